#pragma once

#include "common/Prelude.h"
#include "events/honors/AchievementManager.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/ListView.h"
#include "ui/widgets/ItemWidgets.h"

namespace proto {
struct HonorAward;
}  // namespace proto

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class DropGroupData;
class UIGridCount;
class UIToggleGroup;

/// What a stage button tells the window: the stage's drop group, the honor, the stage's target, and whether it can be
/// claimed.
using HonorStageClick = Callback<void(Ptr<DropGroupData>, int32_t, int32_t, bool)>;

/// One stage of an honor, on its track: its target, its state, and a tap that shows or claims its reward.
class AchievementRewardItem : public UIRewardItemBase {
  REFLECTED;

 public:
  /// The length of the stage track: the last stage sits at its end.
  static constexpr float width = 896.0f;

  Ptr<HonorAward> honorData;
  int32_t honorId = 0;
  Ref<Node> rectTrans, lineObj;
  HonorStageClick OnClick;

  using UIRewardItemBase::SetState;
  void SetData(Ptr<HonorAward> data, int32_t id, int current, int maxvalue, int currentIndex, int max,
               HonorStageClick handler);
  void SetPosition(int current, int max, int maxvalue);
  void SetState(int current);
  void GotBtn() override;
  void UnCompleteBtn() override;

 private:
  void Click(bool canGot);
};

/// One honor: its description, its progress, its bar and a marker per stage.
class AchievementItem : public BaseListViewItem {
  REFLECTED;

 public:
  Ptr<HonorData> honorData;
  Ref<Text> contentTxt, numTxt;
  Ref<Image> iconImg, progressImg;
  Ref<UIGridCount> gridCount;

  /// Each stage owns an equal share of the bar and the current stage's share fills in proportion; progress past the
  /// last stage fills the bar, and only an honor without stages leaves it empty.
  static float FillAmount(const SC_HonorOne& record);

  void SetData(const std::any& data, Ref<ListView> listView) override;
  uint64_t ShownEntry() const override;
  void ShowData(Ptr<HonorData> data, int index, HonorStageClick handler);
  void InitData(HonorStageClick handler);
  void InitSliderProgress();
  void InitItems(HonorStageClick handler);
};

/// The honors of one type, in a recycling list.
class AchievementListView : public Component {
  REFLECTED;

 public:
  Ref<ListView> list;
  int32_t currentType = 0;
  List<Ptr<HonorData>> datas;
  HonorStageClick OnClick;
  /// Optional: shown while the list is scrolled to its bottom.
  Ref<Node> bottomObj;

  void ShowData(int32_t type, HonorStageClick handler);
  void UpdateData();
  void SetItemData(Ref<BaseListViewItem> item, int index);
  void OnBottom(bool b);
  /// Puts a row at the top of the list, as far as the list scrolls.
  void ScrollTo(int index);

 protected:
  void OnUpdate() override;

 private:
  void Bind(bool keepPosition);
  std::optional<bool> atBottom_;
};

/// The honors, a tab per type, opened at the first type with a stage to claim.
class AchievementWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<UIToggleGroup> toggleGroup;
  Ref<AchievementListView> view;
  int32_t currentType = 1;
  /// The stage being looked at.
  int32_t id = 0;
  int32_t score = 0;
  Ptr<DropGroupData> dropData;

  void ShowData();
  void Select(std::string type);
  void OnOneDataChanged();
  void OnClose();
  void DynamicCall(const List<std::string>& param) override;
  void ShowReward(Ptr<DropGroupData> stageDrop, int32_t honor, int32_t target, bool canGot);
  Task<> Recieve(List<std::pair<int, int>> items);

 protected:
  void DoEnable() override;
  void DoDisable() override;
};

}  // namespace game
