#pragma once

#include <map>

#include "common/Prelude.h"
#include "protocol/Fwd.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace tables {
struct BuildingConfigDefine;
struct BuildingTimeDefine;
}  // namespace tables

namespace game {

class CityBuilding;

/// The name, level and picture of a building, its kind's art at its level; with the building rows and every type's
/// level rows, built once for the run.
class BuildingBaseDetail {
 public:
  /// Throws when the land has no building.
  BuildingBaseDetail(int32_t buildingID, Ref<Text> buildingName, Ref<Text> buildingLv);

  Ref<Text> viewBuildingName, viewBuildingLv;
  Ref<Image> rawImg;
  int32_t BuildingID = 0;
  Ptr<CityBuilding> cityBuilding;

  void showView();
  /// Switches the city's detail camera off, should anything have switched it on.
  static void CloseCam();

  static const std::map<int32_t, Maybe<const BuildingConfigDefine>>& GetBuidingMap();
  static const std::map<int32_t, List<Maybe<const BuildingTimeDefine>>>& GetBuildingTimeListMap();
};

}  // namespace game
