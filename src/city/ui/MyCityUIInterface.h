#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace game {

class CityBuildBase;
class TipButtonMenu;

/// The city's overlay layer: the one owner of what is drawn over the scene for a building, and of the camera glides to
/// a building.
class MyCityUIInterface : public Component {
  REFLECTED;

  /// The layer of the loaded city; none without one.
  static Ref<MyCityUIInterface> Instance();

  Ref<TipButtonMenu> tipMenu;
  Ref<Node> buildtextParent;

  void ShowTipMenu(Ref<CityBuildBase> cityBuildBase);
  void HideTipMenu();
  void ToggleTipMenu(Ref<CityBuildBase> cityBuildBase);
  /// The camera glides until the building is in the middle.
  void MoveToBuild(Ref<CityBuildBase> cityBuildBase);
  void CloseAllNameText();

  /// Opens the choice of what to build on an empty plot.
  void ShowBuildingChoose(const List<int32_t>& list, int32_t id);
  /// The plot whose choice is open; 0 when none.
  int32_t SelectedSpaceId() const { return selectedSpaceId; }
  void HideBuildingChoose();

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  int32_t selectedSpaceId = 0;
  Ref<class BuildingChooseWindow> buildingChoose;
};

}  // namespace game
