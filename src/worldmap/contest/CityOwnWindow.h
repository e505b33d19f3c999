#pragma once

#include "ui/framework/WindowBase.h"
#include "ui/lists/ListView.h"
#include "worldmap/contest/ClippedListView.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace proto {
struct SC_ViewCity;
struct ViewCityInfo;
}  // namespace proto

namespace game {

class ButtonEffect;
class UIToggleGroup;
class UISelectGroup;

/// One held city: its name, kind, place, effects and the count-down to its next award, with its award to view and
/// claim, its information and the way to it.
class CityOwnListItem : public BaseListViewItem {
  REFLECTED;

 public:
  struct TransformData {
    REFLECTED;
    Ref<Text> cityName;
    List<Ref<Text>> funcs;
    Ref<Image> icon;
    Ref<Text> cord, time;
    /// 1: the award can be claimed now; 2: not yet.
    Ref<UISelectGroup> btnNames;
  };

  Ptr<ViewCityInfo> cityData;
  TransformData data;

  void SetData(const std::any& entry, Ref<ListView> listView) override;
  void ShowInfo();
  void GetAward();
  Task<> AwardQuest(List<std::pair<int, int>> items);
  void GoCord();
};

/// The recycling list of one tab's cities.
class CityOwnListView : public ClippedListView {
  REFLECTED;

 public:
  List<Ptr<ViewCityInfo>> datas;
  bool personal = true;

  void ShowData(const List<Ptr<ViewCityInfo>>& cities, bool isPersonal);
};

/// The cities the player holds, personal on one tab and the guild's on the other, with the count against the limit and
/// the claim of every ready award of a tab at once.
class CityOwnWindow : public WindowBase {
  REFLECTED;

 public:
  struct TransformData {
    REFLECTED;
    Ref<UIToggleGroup> toggleGroup;
    Ref<CityOwnListView> listView;
    Ref<Node> noObj;
    Ref<ButtonEffect> recieveBtn;
    Ref<Node> topObj, followObj;
    Ref<Text> cityNum;
  };

  List<Ptr<ViewCityInfo>> personals, gangs;
  int32_t currentIndex = 0;
  TransformData data;

  void DoEnable() override;
  void DoDisable() override;
  void ShowData(const Ptr<SC_ViewCity>& reply);
  void OnSelect(std::string str);
  Task<> OneKeyGot();
  /// The fixed items of the current tab's claimable cities, in list order.
  List<std::pair<int, int>> GetAwards() const;
  void OnClick_Close();

 private:
  void ShowListView(int32_t index);
  void ShowCount();
};

}  // namespace game

namespace game::UIUtils {

/// Asks for the held cities and, with an answer, opens their window over the map.
Task<> ShowOwnCity();

}  // namespace game::UIUtils
