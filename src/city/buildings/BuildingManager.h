#pragma once

#include <set>

#include "city/buildings/CityBuilding.h"
#include "engine/scene/Node.h"
#include "network/BaseManager.h"

namespace game {

/// The player's city as the server reports it: plots, buildings, opened spaces and harvest points, with the building
/// requests. It lives from log-in to log-out; the city scene, when loaded, is told about each change.
class BuildingManager : public BaseManager {
 public:
  /// None until a territory message brings any.
  Ptr<List<Ptr<LandData>>> LandDatas;
  /// None until a territory message brings any; a building added before that starts the list.
  Ptr<List<Ptr<BuildingData>>> BuildingDatas;
  /// None until the first space opens. Numbers are only added.
  Ptr<std::set<int32_t>> BuildingSpaceDatas;
  /// By land id, in the order the buildings arrived.
  OrderedMap<int32_t, Ptr<CityBuilding>> CityBuildingDic;
  Ptr<List<Ptr<HandResData>>> ListResData;
  Ptr<SC_MarketNotice> marketData;

  /// The land id of the changed building, or 0 after a whole territory message.
  Event<int32_t> OnBuildingDataChanged;
  Event<> OnBuildSpeedUp;
  Event<> OnGatherInfoChange;
  Event<> OnPlayResGotSound;
  Event<const Ptr<SC_UnlockSpace>&> OnUnlockSpace;
  Event<> OnMarketChange;

  // Requests: each ends with whether the server agreed; no answer counts as a refusal.
  Task<bool> BuildBuilding(int32_t posId, int32_t buildType);
  Task<bool> Request_UpdagerBuilding(int32_t landId);
  /// The finished level comes later, with SC_UpgradeResult.
  Task<bool> Request_UseGoldUpdagerBuilding(int32_t landId);
  /// The removal comes later, as a record of type 1000.
  Task<bool> SendRemoveBuilding(int32_t landId);
  /// Hero 0 calls the building's hero back.
  Task<bool> DispatchHero(int32_t heroId, int32_t buildingId);
  Task<bool> BuildGangHelp(int32_t pos);
  Task<bool> ChangeMarket(int32_t marketType);

  // Updates, also for other features after their own replies.
  void UpdateBuildingData(const Ptr<BuildingData>& data, bool updateScenebuild);
  void UpLevelEnd(const Ptr<BuildingData>& data);
  /// None when that very record is known already.
  Ptr<CityBuilding> AddBuilding(const Ptr<BuildingData>& data);
  void RemoveBuilding(int32_t landId);
  /// Replaces a known plot's record; an unknown plot is ignored.
  void UpdateLandData(const Ptr<LandData>& data);
  void SpeedUp(int32_t landID, int64_t time);
  void InitLand(const List<Ptr<LandData>>& list);
  void InitBuilding(const List<Ptr<BuildingData>>& list);
  void InitBuildingSpace(const List<int32_t>& list);

  // Harvests and the market.
  Ptr<HandResGetInfo> GetHandRes(int32_t pos) const;
  Ptr<HandResData> GetHandResDataByPos(int32_t pos) const;
  /// The first point, in list order, whose wait has passed.
  Ptr<HandResData> GetCanGatherBuild() const;
  void AnalysisMarketData();

  /// The building's template from "CityBuild", named "<land>_<type>" and placed at the plot. None without a template.
  Ref<Node> CreateBuilding(int32_t landId, int32_t buildId, Ref<Node> parent);

  // Look-ups. Those that take a building id match any type whose decimal digits contain it, so 1002 names every camp.
  int32_t BuildingCount() const;
  Ptr<CityBuilding> GetBuildingDataByLandId(int32_t LandId) const;
  Ptr<LandData> GetLandDataById(int32_t id) const;
  List<int32_t> GetBuildingSpaceDatas() const;
  Ptr<CityBuilding> GetBuildingDataById(int32_t buildId, bool isMin) const;
  /// `ilde`: a camp that is not training; otherwise one that is.
  Ptr<CityBuilding> GetIdleSoldierCampBuild(bool ilde) const;
  bool IsSoldierCampIdle() const;
  Ptr<CityBuilding> GetSoldCampBuild(bool isMin) const;
  /// Exact type.
  int32_t GetNumOfBuildById(int32_t buildId) const;
  bool IsBuildInState(int32_t buildId, BuildingState state, bool inState) const;
  float GetBuffByLandID(int32_t landId) const;
  /// On false, `conditionInfo` says what is missing; on true it is left as it was.
  bool IsUnlock(int32_t buildTypeId, std::string& conditionInfo) const;
  bool IsUnlock(int32_t buildTypeId) const;
  bool IsDispatchUnlock(int32_t buildTypeId, std::string& conditionInfo) const;
  Ptr<CityBuilding> GetMinOrMaxLevelLandData(bool isMin, bool isLevelMaxIgnore) const;

  /// Whether a type's decimal digits contain the id's.
  static bool TypeMatches(int32_t type, int32_t id);
  /// The player's level; 1 before the player's record has come.
  static int32_t PlayerLevel();

 protected:
  void AddListener(MessageDispatcher& d) override;

 private:
  bool IsUnlock(int32_t buildTypeId, std::string* conditionInfo) const;
  void SC_TerritoryInfo_Listener(const Ptr<SC_TerritoryInfo>& message);
  void SC_UpgradeResult_Listener(const Ptr<SC_UpgradeResult>& message);
  void SC_ReFreshBuilding_Listener(const Ptr<SC_RefreshOneBuild>& message);
  void SC_FreshHandResInfo_Listener(const Ptr<SC_FreshHandResInfo>& message);
  void OnUnlockCitySpace(const Ptr<SC_UnlockSpace>& message);
  void OnHandRes(const Ptr<SC_HandRes>& message);
  void OnMarket(const Ptr<SC_MarketNotice>& message);

  OrderedMap<int32_t, Ptr<HandResGetInfo>> handRes;
};

}  // namespace game
