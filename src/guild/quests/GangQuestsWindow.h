#pragma once

#include "common/Prelude.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/UIGridCount.h"

namespace engine {
class Button;
class ToggleGroup;
class Image;
class Text;
}  // namespace engine

namespace game {

class AchievementListView;
class EnemyHeroItem;
class Hero;
class AchievementManager;
class DropGroupData;
class QuestsMainListView;
class UISelectGroup;
class UIToggleGroup;
enum class QuestsType : int32_t;

/// The guild's city or team quests.
class GangQuestsView : public Component {
  REFLECTED;

 public:
  Ref<QuestsMainListView> listView;
  QuestsType questsType{};

  void ShowData(QuestsType type);
  void UpdateData();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

/// The guild's tasks on three pages: its honours, whose score stages pay rewards, and its city and team quests.
class GangQuestsWindow : public WindowBase {
  REFLECTED;

 public:
  static constexpr int kHonorPage = 4, kCityPage = 5, kTeamPage = 6;

  Ref<UIToggleGroup> toggleGroup;
  Ref<AchievementListView> view;
  Ref<Node> honorQuests;
  Ref<GangQuestsView> questsView;
  int32_t currentType = kHonorPage;
  Ref<AchievementManager> _manager;
  int32_t id = 0, score = 0;
  Ptr<DropGroupData> dropData;

  void ShowData();
  void Select(const std::string& type);
  void UpdateView();
  void ShowHonor(bool enable);
  void ShowReward(Ptr<DropGroupData> drop, int32_t honor, int32_t stage, bool canGot);
  Task<> Recieve(List<std::pair<int, int>> items);
  void OnOneDataChanged();
  void OnClose();
  void OnBeKicked();

 protected:
  void DoEnable() override;
  void DoDisable() override;
  void DoReactive() override;
};

/// One resource a guild quest asks for: what it is, how many, and whether the player has them.
class GangResourceItem : public UIGridItemBase {
  REFLECTED;

 public:
  Ref<Image> icon;
  Ref<Text> nameText, numText;
  Ref<UISelectGroup> enoughSelect;
  std::optional<std::pair<int, int>> resource;

  void ShowData(const std::any& data) override;
  void InitData();
};

/// Hands the resources of a guild quest in; opened by name with the quest id.
class GangResourceWindow : public WindowBase {
  REFLECTED;

 public:
  int32_t questId = 0;
  Ref<Button> submitBtn, cancleBtn;
  Ref<UIGridCount> count;

  void DynamicCall(const List<std::string>& param) override;
  void SetInfo();
  Task<> SubmitBtn();
  void CancleBtn();

  /// "<any>_<item id>:<count>" entries separated by ","; an entry that does not read is left out.
  static List<std::pair<int, int>> ParseResources(std::string_view data);

 protected:
  void DoEnable() override;
  void DoDisable() override;
};

/// Sends an idle hero to a guild quest; opened by name with the quest id.
class GangHeroWindow : public WindowBase {
  REFLECTED;

 public:
  int32_t questId = 0;
  Ptr<Hero> hero;
  Ref<Button> submitBtn;
  Ref<UIGridCount> count;
  Ref<Node> noObj;
  Ref<ToggleGroup> group;

  void DynamicCall(const List<std::string>& param) override;
  void SetItems(const List<Ptr<Hero>>& heroes);
  void OnHeroChange(Ptr<Hero> chosen);
  void OnHeroInfoChange(Ptr<Hero> changed);
  Task<> SubmitBtn();

 protected:
  void DoEnable() override;
  void DoDisable() override;
};

}  // namespace game
