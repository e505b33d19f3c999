#pragma once

#include "ui/framework/WindowBase.h"
#include "ui/lists/EasyGrid.h"
#include "ui/lists/ListView.h"

namespace engine {
class Image;
class Text;
class Toggle;
}  // namespace engine

namespace proto {
struct SC_Seach_City;
struct WorldInfo;
}  // namespace proto

namespace tables {
struct MapSearchDefine;
}

namespace game {

class SliderPro;
class TagSwitchButton;

/// One kind of target on a tab of the search window.
class SearchTypeItem : public EasyGridItem {
  REFLECTED;

 public:
  struct UI {
    REFLECTED;
    Ref<Text> name;
    Ref<Image> icon;
    Ref<Toggle> toggle;
  };

  UI ui;
  Maybe<const MapSearchDefine> data;

  void SetData(const std::any& entry) override;
  void RefreshUI();
  void Select() override;
  Maybe<const MapSearchDefine> GetData() const { return data; }
  /// The toggle changed: the window takes this row when it came on.
  void OnToggle(bool isOn);
};

/// Looks for the nearest target of a kind and level, or lists the map cities of a kind.
class WorldMapSearchWindow : public WindowBase {
  REFLECTED;

 public:
  /// Tabs: the kinds opened first, the monsters, the cities.
  static constexpr int32_t kFirstTab = 1, kMonsterTab = 2, kCityTab = 3;

  struct UI {
    REFLECTED;
    Ref<EasyGrid> types;
    Ref<SliderPro> slider;
    Ref<Node> sliderObj;
    Ref<Node> monsterMode;
    Ref<Node> normalMode;
    Ref<TagSwitchButton> monsterSwitch;
  };

  UI ui;
  /// The tab toggles, in the order of their tabs.
  List<Ref<Toggle>> tabs;
  Maybe<const MapSearchDefine> searchData;
  int32_t searchLv = 0;
  bool inited = false;
  int32_t curIndex = 0;
  int32_t monsterType = 0;

  /// The rows of a tab in their order.

  void OnStart() override;
  void OnClick_SwitchTag(int32_t index);
  /// A tab toggle changed: the tab opens when its toggle came on.
  void OnTab(int32_t index);
  void InitTagAndLv(int32_t index, int32_t lv, Maybe<const MapSearchDefine> data);
  void RefreshData(Maybe<const MapSearchDefine> data);
  void SetLv(float lv);
  void OnClick_SelectType(Ref<SearchTypeItem> item, bool isOn);
  void OnClick_SelectMonsterType(int32_t type);
  void OnClick_SendSearch();
  void SendSearch();
  void SendSearchCity();
  void OnClick_Close();
};

/// One city of a city search.
class SearchCityItem : public BaseListViewItem {
  REFLECTED;

 public:
  struct UI {
    REFLECTED;
    Ref<Image> cityIcon;
    Ref<Text> cityName, cityOwner, cityPos;
  };

  UI ui;
  Ptr<WorldInfo> data;

  void SetData(const std::any& entry, Ref<ListView> listView) override;
  void RefreshUI();
  void OnClick_GotoCity();
};

/// The cities a city search found, in the order of the reply.
class WorldMapSearchCityWindow : public WindowBase {
  REFLECTED;

 public:
  struct UI {
    REFLECTED;
    Ref<ListView> cityList;
  };

  UI ui;

  void Init(const Ptr<SC_Seach_City>& data);
  void Close();
  void OnClick_Close();
};

}  // namespace game
