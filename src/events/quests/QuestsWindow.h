#pragma once

#include "common/Prelude.h"
#include "engine/scene/Asset.h"
#include "events/quests/QuestsManager.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/ListView.h"
#include "ui/widgets/ItemWidgets.h"

namespace engine {
class Button;
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace game {

class DropGroupData;
class UIGridCount;
class UISelectGroup;
class UIToggleGroup;

/// The quests of one kind, claimable first, in a recycling list. Also used by the guild's quest windows.
class QuestsMainListView : public Component {
  REFLECTED;

 public:
  Ref<ListView> list;
  List<Ptr<QuestsData>> lists;
  QuestsType currentType = QuestsType::None;
  /// Optional: shown while the list is scrolled to its top, to its bottom, and while it is empty.
  Ref<Node> topObj, bottomObj, noObj;

  void SetData(QuestsType type);
  void SetItemData(Ref<BaseListViewItem> row, int index);
  void OnTop(bool top);
  void OnBottom(bool bottom);

 protected:
  void OnUpdate() override;

 private:
  std::optional<bool> atTop_, atBottom_;
};

/// The daily list: the same list with daily rows.
class QuestsDailyListView : public QuestsMainListView {
  REFLECTED;
};

/// One main, random or guild quest: its title, description, progress, rewards, and its jump or claim.
class QuestsMainListItem : public BaseListViewItem {
  REFLECTED;

 public:
  static constexpr float maxWidth = 376;
  /// The row's buttons, as bits of its select group.
  enum class ButtonState : int { None = 0, Reieve = 1, Go = 2, Doing = 4, Recieved = 8 };
  /// The row's progress marker.
  enum class DoneState : int { None = 0, Doing = 1, Done = 2 };

  Ptr<QuestsData> questsData;
  bool isRandom = false;
  Ref<Text> titleLbl, descLbl, progresLbl;
  Ref<UISelectGroup> stateSelect, btnSelect;
  Ref<UIGridCount> gridCount;
  Ref<Button> recieveBtn, goBtn;
  Ref<Node> rect, content;

  void SetData(const std::any& data, Ref<ListView> listView) override;
  uint64_t ShownEntry() const override;
  void SetData(Ptr<QuestsData> data, int index);
  void InitData();
  void InitButtons();
  void InitItems();
  void GoBtn();
  Task<> RecieveBtn();
  void ShowReward();

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  Ptr<DropGroupData> RewardGroup() const;
};

/// One daily quest: its icon, title, progress, at most three rewards, and its jump or claim.
class QuestsDailyListItem : public BaseListViewItem {
  REFLECTED;

 public:
  static constexpr int kMaxRewards = 3;
  using ButtonState = QuestsMainListItem::ButtonState;

  Ptr<QuestsData> questsData;
  bool isRandom = false;
  Ref<Text> titleLbl, descLbl, progresLbl;
  Ref<Image> iconImg;
  Ref<Node> recievedObj, horizontal, contentRect;
  Ref<UIGridCount> gridCount;
  Ref<UISelectGroup> btnSelect;
  Ref<Button> recieveBtn, goBtn;

  void SetData(const std::any& data, Ref<ListView> listView) override;
  uint64_t ShownEntry() const override;
  void SetData(Ptr<QuestsData> data, int index);
  void InitData();
  void InitButtons();
  void InitItems();
  void GoBtn();
  Task<> RecieveBtn();
  void SetScrollrect(int itemCount);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  Ptr<DropGroupData> RewardGroup() const;
  /// The template's icon, shown for quests without a picture of their own.
  AssetRef<Sprite> defaultIcon_;
  bool iconTaken_ = false;
};

/// One score reward on the daily bar: its score, its state, and a tap that previews or claims it.
class QuestsDailyItem : public UIRewardItemBase {
  REFLECTED;

 public:
  Ptr<QuestsDaily> daily;
  /// The bar's length: the largest score sits at its end.
  float width = 850;
  Ref<Node> line;

  void SetData(Ptr<QuestsDaily> gear, int current, int max);
  void GotBtn() override;
  void UnCompleteBtn() override;

 private:
  void Preview(bool canGot);
};

/// The main quests.
class QuestsMainView : public Component {
  REFLECTED;

 public:
  Ref<QuestsMainListView> listView;
  bool init = true;

  void UpdateData();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

/// The daily quests, the day's score with its rewards, and the time until they start again.
class QuestsDailyView : public Component {
  REFLECTED;

 public:
  Ref<QuestsDailyListView> grid;
  Ref<Text> dailyCurrent, freshTime;
  Ref<Image> progress;
  Ref<UIGridCount> awardGrid;
  float timeInterval = 1;
  float currentTime = 0;
  bool startCountTime = false;
  bool init = true;

  void UpdateData();
  void UpdateAwardItems();
  void UpdateTimes();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;
};

/// The random quests, how many were done, and a refresh of the list.
class QuestsRandomView : public Component {
  REFLECTED;

 public:
  Ref<QuestsMainListView> listView;
  Ref<Button> warningBtn, refreshBtn;
  Ref<Text> completeTimes, refreshLbl, refreshCount;
  bool init = true;

  void UpdateData();
  void UpdateCountData();
  Task<> RefreshBtn();
  Task<> Refresh();
  void WarningBtn();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

/// The quest book: main, daily and random quests, one tab each.
class QuestsWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<Button> closeBtn;
  Ref<UIToggleGroup> toggleGroup;
  /// In tab order; a tab's value is its view's index.
  List<Ref<Node>> views;
  Ref<Node> randomBtnObj;
  /// The score whose reward is shown.
  int32_t score = 0;

  void ShowData();
  void DynamicCall(const List<std::string>& param) override;
  void ToggleGroup(std::string index);
  void CloseBtn();
  void ShowReward(Ptr<DropGroupData> dropData, int32_t rewardScore, bool canGot);
  Task<> Recieve(List<std::pair<int, int>> items);

 protected:
  void DoEnable() override;
  void DoDisable() override;
};

}  // namespace game
