#pragma once

#include "common/Prelude.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/ListView.h"
#include "ui/lists/UIGridCount.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class UISelectGroup;
class UITextTime;
class UIToggleGroup;

/// One city the guild holds: its effects, its place and its periodic reward.
class GangCityListItem : public BaseListViewItem {
  REFLECTED;

 public:
  Ref<Text> nameLbl, cordLbl, timeLbl;
  List<Ref<Text>> effectLbls;
  Ref<Image> icon;
  Ref<UISelectGroup> btnNames;

  Ptr<GangHouseCity> cityData;

  void SetData(const std::any& data, Ref<ListView> listView) override;
  void ShowInfo();
  void GoWorld();
  void GetAward();
  Task<> AwardQuest(List<std::pair<int, int>> items);

 private:
  void SetReward();
};

/// The cities the guild holds.
class GangCityListView : public Component {
  REFLECTED;

 public:
  Ref<ListView> list;
  List<Ptr<GangHouseCity>> datas;

  void ShowData(const List<Ptr<GangHouseCity>>& citys);
};

/// The cities page of the treasury, with the guild's city score.
class GangCityView : public Component {
  REFLECTED;

 public:
  Ref<GangCityListView> listView;
  Ref<Text> infoLbl;
  Ref<Node> noneObj;

  void ShowData(const Ptr<SC_GangHouse>& data);
};

/// The treasury page: the guild's stock, the player's salary, its claim state and the count-down to the next one.
class GangPackageView : public Component {
  REFLECTED;

 public:
  Ref<UIGridCount> curGrid, gridCount;
  Ref<UISelectGroup> select;
  Ref<Node> TimeObj;
  Ref<Text> timeTxt, gangLv, gangDuty;

  Ptr<SC_GangHouse> houseData;

  void ShowData(const Ptr<SC_GangHouse>& data, int salary);
  /// Redraws from the manager's house data (the frame hook of a component is another thing).
  void OnHouseChange();
  Task<> GotSalary();
  void QuestGangHouseData();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetSelf(const List<Ptr<GangRes>>& entries, int duty);
  void SetTime(const SC_GangHouse& data, int salary);
};

/// The guild treasury, on two pages: its stock and the salary, and the cities it holds.
class GangPackageWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<UIToggleGroup> toggleGroup;
  Ref<GangPackageView> packView;
  Ref<GangCityView> cityView;

  Ptr<SC_GangHouse> gangData;
  int32_t currentType = 1;

  void ShowData();
  void UpdateData();
  Task<> SetView(int type);
  void EnablePackView(bool enable);
  void ToggleGroup(const std::string& index);
  void CloseBtn();
  void OnBeKicked();

 protected:
  void DoEnable() override;
  void DoDisable() override;
  void DoReactive() override;
};

}  // namespace game
