#pragma once

#include "ui/framework/WindowBase.h"
#include "ui/lists/ListView.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class BuildingBaseDetail;
class CityBuildBase;
class UIToggleGroup;

/// What a building is: its picture, name and level, its description, and the table of all its levels.
class BuildDetailsWindow : public WindowBase {
  REFLECTED;

  Ref<Image> ViewRawImage;
  Ref<Text> viewBuildingName, viewBuildingLv, viewBuildingDescription, viewBuildingDescriptionShort;
  Ref<Node> viewTab1, viewTab2;
  Ref<UIToggleGroup> ViewUiToggleGroup;
  Ref<ListView> listView;
  Ptr<BuildingBaseDetail> buildingBaseDetail;
  Ref<CityBuildBase> city;

  void OpenBuildDescription(int32_t buildingID, Ref<CityBuildBase> building);
  void ShowTab1();
  void ShowTab2();
  void OnClose();

  void OnStart() override {}
  void DoEnable() override;
  void DoDisable() override;
};

/// One level of the table: its number, power and effect.
class BuildingDetailListViewItem : public BaseListViewItem {
  REFLECTED;

  Ref<Text> viewlevel, viewPower, viewEffect;

  void SetData(const std::any& data, Ref<ListView> listView) override;
};

}  // namespace game
