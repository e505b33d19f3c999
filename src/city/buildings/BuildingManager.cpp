/*
 * Keeps the client's copy of the player's city: lands, buildings, opened spaces, harvest points
 * and market notices. Server messages and the replies to build and upgrade requests pass through
 * shared update methods, which change the records, refresh the city scene if there is one and
 * raise events. Buildings are held twice, as records in BuildingDatas and as objects by land id in
 * CityBuildingDic, so adding and removing must touch both. The look-ups at the end read this state
 * to pick buildings and to decide what is unlocked.
 */
#include "city/buildings/BuildingManager.h"

#include "assets/AC_CityBuild.h"
#include "city/buildings/CityBuildBase.h"
#include "city/hud/RollItemWindow.h"
#include "city/scene/CitySceneManager.h"
#include "common/text/ParseExcelStringTool.h"
#include "config/app/Global.h"
#include "config/city/Buildings.h"
#include "config/city/DispatchOrder.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/scene/Node.h"
#include "guide/progress/GuideManager.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "network/ServerConnector.h"
#include "network/connection/ServerTime.h"
#include "player/PlayerManager.h"
#include "protocol/app/Session.h"
#include "protocol/city/Buildings.h"
#include "protocol/city/Resources.h"
#include "protocol/player/Player.h"
#include "protocol/shop/Market.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

REGISTER_MANAGER(BuildingManager);

namespace {

constexpr TextId kBuildFailed{11037};
constexpr TextId kNeedPlayerLevel{10433};
constexpr TextId kUnknownCondition{10434};
constexpr TextId kNeedBuildingLevel{10435};
constexpr TextId kNeedBuildingForDispatch{10436};
constexpr int32_t kRemovedType = 1000;
constexpr int32_t kSoldierCamps = 1002;

// Deadlines from the server are compared with the server's clock in milliseconds, not with the
// device's own.
int64_t ServerNow() { return ServerConnector::GameSvrTime().ClientTimeMillisecond(); }

}  // namespace

void BuildingManager::AddListener(MessageDispatcher& d) {
  d.On<SC_TerritoryInfo>(this, &BuildingManager::SC_TerritoryInfo_Listener);
  d.On<SC_UpgradeResult>(this, &BuildingManager::SC_UpgradeResult_Listener);
  d.On<SC_RefreshOneBuild>(this, &BuildingManager::SC_ReFreshBuilding_Listener);
  d.On<SC_FreshHandResInfo>(this, &BuildingManager::SC_FreshHandResInfo_Listener);
  d.On<SC_UnlockSpace>(this, &BuildingManager::OnUnlockCitySpace);
  d.On<SC_HandRes>(this, &BuildingManager::OnHandRes);
  d.On<SC_MarketNotice>(this, &BuildingManager::OnMarket);
}

// ---- Server messages

void BuildingManager::SC_TerritoryInfo_Listener(const Ptr<SC_TerritoryInfo>& message) {
  // An empty section leaves the known data as it is, so a message may carry just some of the
  // sections.
  if (!message->LandData.empty()) InitLand(message->LandData);
  if (!message->BuildingData.empty()) InitBuilding(message->BuildingData);
  if (!message->Space.empty()) InitBuildingSpace(message->Space);
  if (!message->Res.empty()) ListResData = New<List<Ptr<HandResData>>>(message->Res);
  // Zero stands for a general change; UpdateBuildingData raises the same event with the id of the
  // one building that changed.
  OnBuildingDataChanged.Raise(0);
}

void BuildingManager::InitLand(const List<Ptr<LandData>>& list) { LandDatas = New<List<Ptr<LandData>>>(list); }

void BuildingManager::InitBuilding(const List<Ptr<BuildingData>>& list) {
  BuildingDatas = New<List<Ptr<BuildingData>>>(list);
  for (const auto& data : list) {
    // A known building keeps its object and takes the new record, so references held elsewhere
    // stay valid.
    if (const auto known = CityBuildingDic.Find(data->Id)) {
      (*known)->UpdateData(data);
    } else {
      // The new building tells the player manager its level as it takes the record.
      CityBuildingDic.Add(data->Id, New<CityBuilding>(data));
    }
  }
}

void BuildingManager::InitBuildingSpace(const List<int32_t>& list) {
  if (!BuildingSpaceDatas) BuildingSpaceDatas = New<std::set<int32_t>>();
  // Spaces are merged, not replaced: the set only grows here, and an id that comes twice is stored
  // once.
  BuildingSpaceDatas->insert(list.begin(), list.end());
}

void BuildingManager::SC_UpgradeResult_Listener(const Ptr<SC_UpgradeResult>& message) {
  // Applied whatever the code says: a cancel comes this way too.
  UpLevelEnd(message->BuildingData);
}

void BuildingManager::SC_ReFreshBuilding_Listener(const Ptr<SC_RefreshOneBuild>& message) {
  UpdateBuildingData(message->Build, true);
}

void BuildingManager::SC_FreshHandResInfo_Listener(const Ptr<SC_FreshHandResInfo>& message) {
  // A refresh can come before any territory message brought harvest points, so the list may have
  // to start here.
  if (!ListResData) ListResData = New<List<Ptr<HandResData>>>();
  for (const auto& info : message->Info) {
    if (const auto known = GetHandResDataByPos(info->Pos)) {
      // Only the two times are copied into the known point; its other fields, PlayState among
      // them, keep their values.
      known->Endtime = info->Endtime;
      known->Pretime = info->Pretime;
    } else {
      ListResData->push_back(info);
    }
  }
  OnGatherInfoChange.Raise();
}

void BuildingManager::OnUnlockCitySpace(const Ptr<SC_UnlockSpace>& message) {
  for (const auto& land : message->Land) UpdateLandData(land);
  // A refusal opens nothing, though its lands are still applied.
  if (message->Result == 1) InitBuildingSpace({static_cast<int32_t>(message->Space)});
  // Raised for a refusal too, so listeners have to look at Result themselves.
  OnUnlockSpace.Raise(message);
}

void BuildingManager::OnHandRes(const Ptr<SC_HandRes>& message) {
  bool matched = false;
  for (const auto& info : message->Info) {
    if (const auto point = GetHandResDataByPos(info->Pos)) {
      point->PlayState = true;
      matched = true;
    }
    // Stored even if no harvest point is known at this position. A later harvest there replaces
    // the entry that GetHandRes returns.
    handRes.Set(info->Pos, info);
  }
  RollItemWindow::OpenIfLucky(message);
  // Raised once per message, however many points it matched.
  if (matched) OnPlayResGotSound.Raise();
}

void BuildingManager::OnMarket(const Ptr<SC_MarketNotice>& message) {
  marketData = message;
  AnalysisMarketData();
}

void BuildingManager::AnalysisMarketData() {
  if (!marketData) return;
  const int64_t now = ServerNow();
  for (const auto& notice : marketData->Notice) {
    // Moves a notice from state 0 to 1 once its time has passed: with Time 5000 it changes at
    // 5001, not at 5000. Other states are left alone, so the method can be repeated as time goes
    // on.
    if (notice->State == 0 && notice->Time < now) notice->State = 1;
  }
  OnMarketChange.Raise();
}

// ---- Requests

Task<bool> BuildingManager::BuildBuilding(int32_t posId, int32_t buildType) {
  const auto reply = co_await SendWithAwaiter<SC_Build>(this, CS_Build{.Id = posId, .BuildingType = buildType});
  // Result is read only after this check. Success here concerns the exchange itself, while RetCode
  // carries the server's decision.
  if (!reply.IsSuccess()) co_return false;
  if (reply.Result->RetCode != BuildRetCode::BdSuccess) {
    const std::string tip = ToLanguage(kBuildFailed) + std::to_string(static_cast<int>(reply.Result->RetCode));
    UIUtils::SimpleTips(tip, 0.6f, 1.2f);
    co_return false;
  }
  UpdateLandData(reply.Result->LandData);
  // AddBuilding may return none for a record that is already listed; the request still counts as
  // successful.
  AddBuilding(reply.Result->BuildingData);
  co_return true;
}

Task<bool> BuildingManager::Request_UpdagerBuilding(int32_t landId) {
  const auto reply = co_await SendWithAwaiter<SC_BuildingUpgrade>(this, CS_BuildingUpgrade{.Id = landId, .Mode = 1});
  if (!reply.IsSuccess() || reply.Result->RetCode != BuildingUpgradeRetCode::UpSuceess) co_return false;
  UpdateBuildingData(reply.Result->BuildingData, true);
  co_return true;
}

Task<bool> BuildingManager::Request_UseGoldUpdagerBuilding(int32_t landId) {
  const auto reply = co_await SendWithAwaiter<SC_BuildingUpgrade>(this, CS_BuildingUpgrade{.Id = landId, .Mode = 2});
  // Unlike the Mode 1 request, this one does not apply the reply's building data. The local record
  // stays as it was until something else updates it.
  co_return reply.IsSuccess() && reply.Result->RetCode == BuildingUpgradeRetCode::UpSuceess;
}

Task<bool> BuildingManager::SendRemoveBuilding(int32_t landId) {
  // Success does not take the building out of the local data; RemoveBuilding does that.
  co_return co_await SendOperation(CS_RemoveResBuild{.Pos = landId});
}

Task<bool> BuildingManager::DispatchHero(int32_t heroId, int32_t buildingId) {
  co_return co_await SendOperation(CS_HeroDispatch{.Id = buildingId, .HeroId = heroId});
}

Task<bool> BuildingManager::BuildGangHelp(int32_t pos) {
  co_return co_await SendOperation(CS_BuildGangHelp{.Postion = pos});
}

Task<bool> BuildingManager::ChangeMarket(int32_t marketType) {
  const auto reply = co_await SendWithAwaiter<SC_MarketNotice>(this, CS_ChangeMarketNotice{.MarketType = marketType});
  if (!reply.IsSuccess()) co_return false;
  marketData = reply.Result;
  co_return true;
}

// ---- Local updates

void BuildingManager::UpdateBuildingData(const Ptr<BuildingData>& data, bool updateScenebuild) {
  const auto building = CityBuildingDic.Find(data->Id);
  // An unknown id is dropped without an event, so a new building must be in the dictionary before
  // it comes here.
  if (!building) return;
  (*building)->UpdateData(data);
  if (updateScenebuild) {
    if (const auto scene = CitySceneManager::Instance()) scene->UpdateOneBuild(*building);
  }
  // Raised after the record and the scene are up to date, so listeners read the new state from
  // both.
  OnBuildingDataChanged.Raise(data->Id);
}

void BuildingManager::UpLevelEnd(const Ptr<BuildingData>& data) {
  // The record comes first because the unlock check below depends on building levels; checking
  // earlier would still see the old level.
  UpdateBuildingData(data, true);
  if (const auto scene = CitySceneManager::Instance()) {
    scene->AllBuildCheckUnlock();
    if (const auto build = scene->GetCityBuildBase(data->Id)) build->ShowUpLevelEffect();
  }
}

Ptr<CityBuilding> BuildingManager::AddBuilding(const Ptr<BuildingData>& data) {
  // Until a territory message brought buildings there is no list: the first new building starts it.
  if (!BuildingDatas) BuildingDatas = New<List<Ptr<BuildingData>>>();
  // The caller gets none for a record already in the list and must be ready for that.
  if (BuildingDatas->Contains(data)) return {};
  BuildingDatas->push_back(data);
  const auto building = New<CityBuilding>(data);
  CityBuildingDic.Set(data->Id, building);
  // Works only after the dictionary entry above exists. It brings the building into the scene and
  // raises the change event.
  UpdateBuildingData(data, true);
  return building;
}

void BuildingManager::RemoveBuilding(int32_t landId) {
  // The land record itself stays and is only marked with the removed type, while the building
  // leaves the list, the dictionary and the scene's own dictionary. No event is raised here.
  if (const auto land = GetLandDataById(landId)) land->DefaultBuildID = kRemovedType;
  if (BuildingDatas) {
    const int at = BuildingDatas->IndexWhere([&](const auto& data) { return data->Id == landId; });
    if (at >= 0) BuildingDatas->RemoveAt(at);
  }
  CityBuildingDic.erase(landId);
  if (const auto scene = CitySceneManager::Instance()) scene->cityBuildDic.erase(landId);
}

void BuildingManager::UpdateLandData(const Ptr<LandData>& data) {
  if (!LandDatas) return;
  const int at = LandDatas->IndexWhere([&](const auto& land) { return land->Id == data->Id; });
  // Replaces known lands only; a land missing from the list is ignored, as is every land before
  // the list has arrived.
  if (at < 0) return;
  (*LandDatas)[at] = data;
  if (const auto scene = CitySceneManager::Instance()) scene->UpdateOneLandSpace(data);
}

void BuildingManager::SpeedUp(int32_t landID, int64_t time) {
  const auto building = CityBuildingDic.Find(landID);
  if (!building) return;
  (*building)->buildingData->NeedTime = time;
  OnBuildSpeedUp.Raise();
}

// ---- Harvests

Ptr<HandResGetInfo> BuildingManager::GetHandRes(int32_t pos) const { return handRes.Get(pos); }

Ptr<HandResData> BuildingManager::GetHandResDataByPos(int32_t pos) const {
  if (!ListResData) return {};
  return ListResData->Find([&](const auto& point) { return point->Pos == pos; });
}

Ptr<HandResData> BuildingManager::GetCanGatherBuild() const {
  if (!ListResData) return {};
  const int64_t now = ServerNow();
  const int32_t wait = TableLoader::GlobalConfig().HandResWaitTime;
  // Whole seconds are compared, with the rest cut off. For a wait of 60, a point 60,999 ms old
  // gives 60 and is not ready, while 61,000 ms gives 61 and is. The first ready point in list
  // order is returned.
  return ListResData->Find([&](const auto& point) { return (now - point->Pretime) / 1000 > wait; });
}

// ---- Scene objects

Ref<Node> BuildingManager::CreateBuilding(int32_t landId, int32_t buildId, Ref<Node> parent) {
  std::string name = "build" + std::to_string(buildId);
  // Soldier camps have an asset per land: type 1002 on land 12 asks for build1002_12, while other
  // types use the type alone.
  if (buildId == kSoldierCamps) name += "_" + std::to_string(landId);
  // A name that the catalog lacks gets the container's default, the bare plot with its scaffolding.
  const Ref<Node> building = AC_CityBuild::GetAssetFromCityBuild<Node>(name);
  if (!building) return {};
  building->SetName(std::to_string(landId) + "_" + std::to_string(buildId));
  if (parent) {
    // The new node becomes a sibling of the given one, not its child, and takes over its place and
    // rotation.
    building->SetParent(parent->Parent());
    building->SetPosition(parent->Position());
    building->SetRotation(parent->Rotation());
  }
  return building;
}

// ---- Look-ups

bool BuildingManager::TypeMatches(int32_t type, int32_t id) { return dispatch_order::TypeMatches(type, id); }

int32_t BuildingManager::BuildingCount() const { return CityBuildingDic.Count(); }

Ptr<CityBuilding> BuildingManager::GetBuildingDataByLandId(int32_t LandId) const { return CityBuildingDic.Get(LandId); }

Ptr<LandData> BuildingManager::GetLandDataById(int32_t id) const {
  if (!LandDatas) return {};
  return LandDatas->Find([&](const auto& land) { return land->Id == id; });
}

List<int32_t> BuildingManager::GetBuildingSpaceDatas() const {
  if (!BuildingSpaceDatas) return {};
  // Ids come out ascending and without duplicates, because they are kept in a set.
  return List<int32_t>(BuildingSpaceDatas->begin(), BuildingSpaceDatas->end());
}

Ptr<CityBuilding> BuildingManager::GetBuildingDataById(int32_t buildId, bool isMin) const {
  // Soldier camps take another route: isMin has no effect, and the result is a camp that is not
  // training. None can therefore mean that all camps are busy, not that there are none.
  if (buildId == kSoldierCamps) return GetIdleSoldierCampBuild(true);
  Ptr<CityBuilding> pick;
  for (const auto& [land, building] : CityBuildingDic) {
    if (!TypeMatches(building->buildingData->BuildingType, buildId)) continue;
    const int32_t level = building->buildingData->Level;
    // The comparisons are strict, so among equal levels the building met first stays the pick.
    if (!pick || (isMin ? level < pick->buildingData->Level : level > pick->buildingData->Level)) pick = building;
  }
  return pick;
}

Ptr<CityBuilding> BuildingManager::GetIdleSoldierCampBuild(bool ilde) const {
  for (const auto& [land, building] : CityBuildingDic) {
    if (!TypeMatches(building->buildingData->BuildingType, kSoldierCamps)) continue;
    // With true this finds a camp without the training state, with false one that has it.
    if (building->buildingData->State.Contains(BuildingState::BdstTrain) != ilde) return building;
  }
  return {};
}

// False when all camps are training and also when there is no camp at all.
bool BuildingManager::IsSoldierCampIdle() const { return static_cast<bool>(GetIdleSoldierCampBuild(true)); }

// Compares one building per camp type, asking for the highest of the type even when isMin is set;
// isMin decides only between the types.
Ptr<CityBuilding> BuildingManager::GetSoldCampBuild(bool isMin) const {
  Ptr<CityBuilding> pick;
  for (const int32_t type : UIUtils::SoldCampId_New) {
    // A camp type without a building takes no part.
    const auto camp = GetBuildingDataById(type, false);
    if (!camp) continue;
    if (!pick) {
      pick = camp;
      continue;
    }
    const int32_t mine = pick->buildingData->Level, theirs = camp->buildingData->Level;
    // On equal levels the later type wins. With isMin and levels 3, 5, 3, the first camp survives
    // the 5 but gives way to the last, since 3 < 3 is false.
    if (!(isMin ? mine < theirs : mine > theirs)) pick = camp;
  }
  return pick;
}

int32_t BuildingManager::GetNumOfBuildById(int32_t buildId) const {
  if (!BuildingDatas) return 0;
  int32_t count = 0;
  // Counts exact types, without the wider matching of TypeMatches; each comparison adds 0 or 1.
  for (const auto& data : *BuildingDatas) count += data->BuildingType == buildId;
  return count;
}

bool BuildingManager::IsBuildInState(int32_t buildId, BuildingState state, bool inState) const {
  for (const auto& [land, building] : CityBuildingDic) {
    // With inState false this looks for a building of the type that is in some other state.
    // Without a building of the type the answer is false either way.
    if (TypeMatches(building->buildingData->BuildingType, buildId) && (building->buildingState == state) == inState) {
      return true;
    }
  }
  return false;
}

float BuildingManager::GetBuffByLandID(int32_t landId) const {
  const auto building = CityBuildingDic.Get(landId);
  // Additive is in hundredths, so 25 becomes 0.25; a land without a building gives 0.
  return building ? static_cast<float>(building->buildingData->Additive) / 100.0f : 0.0f;
}

int32_t BuildingManager::PlayerLevel() {
  const auto document = GameDocument::Instance();
  const auto player = document ? document->PlayerManager : Ref<PlayerManager>();
  // Until the player's data is there, level 1 is assumed, so level conditions of 1 or less already
  // pass.
  return player && player->mPlayerData ? player->mPlayerData->PlayerLevel : 1;
}

bool BuildingManager::IsUnlock(int32_t buildTypeId, std::string& conditionInfo) const {
  return IsUnlock(buildTypeId, &conditionInfo);
}

bool BuildingManager::IsUnlock(int32_t buildTypeId) const { return IsUnlock(buildTypeId, nullptr); }

// The reason is written only for a caller that shows it: the city's buildings check their lock on each change.
bool BuildingManager::IsUnlock(int32_t buildTypeId, std::string* conditionInfo) const {
  const auto row = ToBuildingConfigDefine(buildTypeId);
  // A type the tables lack cannot be built, so it counts as locked, with no reason to give.
  if (!row) return false;
  // Unlocked by default wins over whatever condition the row also names.
  if (row->DefaultUnlock > 0) return true;
  switch (row->UnlockConditionType) {
    case 1: {
      if (PlayerLevel() >= row->UnlockValue) return true;
      if (conditionInfo) *conditionInfo = FormatText(kNeedPlayerLevel, row->UnlockValue);
      return false;
    }
    case 2: {
      // The highest building of the needed type decides. If there is none the type stays locked,
      // whatever UnlockValue says.
      const auto needed = GetBuildingDataById(row->UnlockNeedBuildingID, false);
      if (needed && needed->buildingData->Level >= row->UnlockValue) return true;
      if (conditionInfo) {
        const auto neededRow = ToBuildingConfigDefine(row->UnlockNeedBuildingID);
        const std::string name = neededRow ? ToLanguage(neededRow->NameId) : std::string();
        *conditionInfo = FormatText(kNeedBuildingLevel, name + std::to_string(row->UnlockValue));
      }
      return false;
    }
    default:
      // A condition type not handled above keeps the building locked.
      if (conditionInfo) *conditionInfo = FormatText(kUnknownCondition, row->UnlockConditionType);
      return false;
  }
}

bool BuildingManager::IsDispatchUnlock(int32_t buildTypeId, std::string& conditionInfo) const {
  const auto row = ToBuildingConfigDefine(buildTypeId);
  // The opposite default to IsUnlock: a type without a row or without an order counts as open.
  // conditionInfo is written only when the answer is false.
  if (!row || row->Order.empty()) return true;
  const auto [type, level] = dispatch_order::OrderOf(row->Order);
  const auto needed = GetBuildingDataById(type, false);
  // A missing building counts as level 0, so a required level of 0 passes even without one.
  if ((needed ? needed->buildingData->Level : 0) >= level) return true;
  const auto neededRow = ToBuildingConfigDefine(type);
  conditionInfo =
      FormatText(kNeedBuildingForDispatch, neededRow ? ToLanguage(neededRow->NameId) : std::string(), level);
  return false;
}

Ptr<CityBuilding> BuildingManager::GetMinOrMaxLevelLandData(bool isMin, bool isLevelMaxIgnore) const {
  Ptr<CityBuilding> pick;
  for (const auto& [land, building] : CityBuildingDic) {
    const auto& data = *building->buildingData;
    std::string ignored;
    if (!IsUnlock(data.BuildingType, ignored)) continue;
    if (isLevelMaxIgnore) {
      const auto best = GetBuildingDataById(data.BuildingType, false);
      // Leaves out buildings that have reached the maximum level, which is read from the static
      // data of the best building of the same type. Without that data the candidate is skipped as
      // well.
      if (!best || !best->StaticData() || data.Level >= best->StaticData()->Maxlevel) continue;
    }
    if (!pick) {
      pick = building;
      continue;
    }
    const auto& mine = *pick->buildingData;
    // Keeps the current pick if it is strictly better by level; the next line settles equal levels
    // in favour of the smaller type number. With level 4 on both sides, a pick of type 1003 gives
    // way to type 1001, but not the other way round.
    if (isMin ? mine.Level < data.Level : mine.Level > data.Level) continue;
    if (mine.Level == data.Level && mine.BuildingType < data.BuildingType) continue;
    pick = building;
  }
  // None if no building passed the filters.
  return pick;
}

}  // namespace game
