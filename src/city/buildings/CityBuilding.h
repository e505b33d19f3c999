#pragma once

#include "common/Prelude.h"
#include "common/containers/OrderedMap.h"
#include "protocol/Fwd.h"

namespace tables {
struct BuildingConfigDefine;
struct BuildingFunctionDefine;
}  // namespace tables

namespace game {

/// One building of the city: the server's record, its type's table row and the rows of its functions. Of the record's
/// active states the one whose function has the smallest `Priority` is the current state, which decides how the
/// building is drawn and what a tap offers.
class CityBuilding {
 public:
  explicit CityBuilding(Ptr<BuildingData> buildingData);

  /// The same object the building manager keeps in its list; replaced by each update.
  Ptr<BuildingData> buildingData;
  BuildingState buildingState{};
  /// By function id, in the order of the type's `Function` list. Filled once.
  OrderedMap<int32_t, Maybe<const BuildingFunctionDefine>> functions;

  void UpdateData(Ptr<BuildingData> data);
  /// None while the table has no row for the type; looked up again until it has.
  Maybe<const BuildingConfigDefine> StaticData();
  bool IsMaxLevel();
  /// Seconds left of the running job, never below 0.
  int32_t UpgradeTime() const;

  List<BuildingState> GetAllStates() const;
  /// Adds or drops one state of the record (once each), then chooses the current state again.
  void SetState(BuildingState stat, bool isActive);
  void SetState();
  void SetFunction();
  int32_t StateSort(BuildingState x, BuildingState y) const;

 private:
  Maybe<const BuildingConfigDefine> staticData;
};

}  // namespace game
