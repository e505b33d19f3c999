#pragma once

#include "common/Prelude.h"
#include "common/containers/OrderedMap.h"
#include "engine/scene/Component.h"
#include "protocol/Fwd.h"
#include "ui/widgets/ModelContainers.h"

namespace engine {
class Camera;
}

namespace game {

class BuildingManager;
class CityBuilding;
class CityBuildBase;
class BuildingLock;
class CitySpace;
class Soldier;
class SoldierManager;
class TrainSoldierGenerator;
enum class ServerState;

/// The root of the city scene, there only while the scene is loaded. It builds the city from the building manager's
/// records each time the scene loads, and applies the manager's changes to single plots and buildings.
class CitySceneManager : public Component, public IGetMaterialPool {
  REFLECTED;

  /// None while no city scene is loaded.
  static Ref<CitySceneManager> Instance();
  /// Whether its first frame has built the city and opened its HUD. A window opened before that is hidden by the HUD,
  /// so a jump into the city opens its window only once it is.
  bool IsSetUp() const { return setUp_; }

  Ref<Camera> mCityCamera;
  Ref<Node> go_CitySpaceParent;
  /// The camera of the building previews, drawing into a texture.
  Ref<Node> BuildDetailCamera;
  /// By land id; each building object registers itself when it starts.
  OrderedMap<int32_t, Ref<CityBuildBase>> cityBuildDic;
  OrderedMap<int32_t, Ref<CitySpace>> citySpaceDic;
  /// The plots that were active under the parent when the scene loaded.
  List<Ref<CitySpace>> citySpaces;
  /// The clouds over the extra building spaces.
  List<Ref<BuildingLock>> buildingSpaceLocks;
  /// The drill ground's figures of troop types 1 to 4: one shows up to 5,000 idle soldiers, two to 20,000, three above.
  List<Ref<Node>> bubing, qiangbing, gongbing, qibing;
  /// The walkers that leave each camp when its batch is done.
  List<Ref<TrainSoldierGenerator>> trainSoldierGenerators;
  /// The lock that the tutorial opens; optional.
  Ref<BuildingLock> guideBuidLock;

  /// The registry's soldier manager, whose troops the drill ground and the camps' walkers show.
  Ref<game::SoldierManager> SoldierManager() const;
  /// Shared by the figures of the scene; made on first use, its materials gone with the scene.
  MaterialPool& GetMaterialPool() override;

  /// Land 0: the plot of smallest id, with `ignoreDiactive` only among shown and unlocked ones.
  Ref<CitySpace> GetCitySpace(int32_t landId, bool ignoreDiactive) const;
  Ref<CityBuildBase> GetCityBuildBase(int32_t landId) const;
  /// Exact type, unlike the building manager's look-ups.
  Ref<CityBuildBase> GetCityBuildBaseById(int32_t id) const;
  Ref<CityBuildBase> GetCityBuildBaseByLandId(int32_t id) const;

  void UpdateOneBuild(const Ptr<CityBuilding>& data);
  void UpdateOneLandSpace(const Ptr<LandData>& data);
  void AllBuildCheckUnlock();
  void AddCityBuildDic(int32_t landId, Ref<CityBuildBase> cityBuildBase);
  void DisableCamera();
  void EnableCamera();
  /// The soldiers of a finished batch walk out of the camp on that land.
  void GenerateTrainSoldier(int32_t pos, int32_t soldierId);
  void SetGuideBuildUnlock();
  /// The figures to show, as the index of the last one: -1 for none.
  static int CheckSoldierNum(const Ptr<Soldier>& soldier);
  void SetDrillGround();
  void OnGuideBuildChange(int32_t guideId);
  void HaveTimeOffSoldier(const List<Ptr<Soldier>>& soldiers);
  void ServerState(game::ServerState state);

  void HideTipMenu();
  void Init();
  void SetUI();
  void SetLand();
  void SetCameraReach();
  void SetBuildingSpace();
  void SetBuilding();

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  void Subscribe(bool on);
  Ref<BuildingManager> buildingManager;
  std::unique_ptr<MaterialPool> materialPool;
  bool setUp_ = false;
};

}  // namespace game
