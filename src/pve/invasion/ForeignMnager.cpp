/*
 * Keeps the client's state of the foreign invasion event in step with the server. Pushes arrive
 * through the handlers registered in `AddListener`; these update the shared fields first and then
 * raise an event, so listeners read the new state from the manager. Requests go out through
 * `NormalRequest` and change local state after acceptance, except that `StartFG` prepares the map
 * beforehand. Lands are joined from three sources: the server's info, the config row and the point
 * in the data file, matched by event id and land id.
 */
#include "pve/invasion/ForeignMnager.h"

#include "network/SendMessageExtension.h"
#include "pve/invasion/ForeignWindow.h"

#include "assets/AC_WorldMap.h"
#include "common/text/Format.h"
#include "config/events/Invasion.h"
#include "config/store/TableLoaderExtension.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "protocol/MessageDispatcher.h"
#include "protocol/app/Session.h"
#include "protocol/events/Invasion.h"
#include "ui/framework/UIManager.h"

namespace game {

REGISTER_MANAGER(ForeignMnager);

namespace {

constexpr std::string_view kEnemyMapWindow = "EnemyMapWindow";

// Null while there is no game document, so callers test the result before using it.
Ref<ForeignMnager> Manager() {
  const Ref<GameDocument> document = GameDocument::Instance();
  return document ? document->ForeignMnager : Ref<ForeignMnager>();
}

}  // namespace

// ---- Lands

Maybe<const WokouFGMapDefine> EnemyLandData::define() {
  // A row once found is kept and no longer depends on `wdID`; a failed lookup leaves null behind
  // and is tried again at the next call.
  if (define_) return define_;
  const Ref<ForeignMnager> manager = Manager();
  if (!manager || !landInfo) return nullptr;
  define_ = ToWaidiFGMapDefine(manager->wdID, landInfo->LandId);
  return define_;
}

Ptr<FamousPointData> EnemyLandData::pointData() {
  const Ref<ForeignMnager> manager = Manager();
  const Maybe<const WokouFGMapDefine> row = define();
  if (!manager || !row) return nullptr;
  // The key pairs the loaded event with the land id: event 3 and land 12 look for point 12 of map
  // 3.
  const auto found = manager->pointDatas.find({manager->wdID, row->LandId});
  if (found == manager->pointDatas.end()) {
    Log::Warning("在{0}字典里找不到Key:{1}", "FamousPointData", Format("({0}, {1})", manager->wdID, row->LandId));
    return nullptr;
  }
  return found->second;
}

// ---- Records

ForeignRecordData::ForeignRecordData(const SC_WKFGRecord& message) : time(message.Time) { Add(message); }

void ForeignRecordData::Add(const SC_WKFGRecord& message) {
  datas.push_back({.Id = message.Id, .Time = message.Time, .Parm = {message.Parm.begin(), message.Parm.end()}});
}

// ---- The manager

ForeignMnager::ForeignMnager() {
  const Ref<TextAsset> file = AC_WorldMap::GetAsset<TextAsset>(AC_WorldMap::Items::famousData);
  if (file) {
    AddEnemyMapData(file->bytes);
  } else {
    Log::Error("famousData is missing; the enemy maps are empty");
    // An empty object instead of null, so that `enemyData` can be read without a test after
    // construction.
    enemyData = New<FamousData>();
  }
  needReconnect = false;
}

void ForeignMnager::AddEnemyMapData(std::string_view text) {
  enemyData = FamousData::Parse(text);
  for (const auto& [mapId, map] : enemyData->maps) {
    for (const auto& point : map->points) {
      // Insertion fails when the key is taken, which leaves the earlier point in the index. The
      // repeated one still stands in its map's own list.
      if (!pointDatas.try_emplace({mapId, point->id}, point).second) {
        Log::Error("famousData: map {0} has point {1} twice; the first is kept", mapId, point->id);
      }
    }
  }
}

void ForeignMnager::AddListener(MessageDispatcher& d) {
  d.On<SC_WKMainPanel>(this, &ForeignMnager::OnPanel);
  d.On<SC_WKFGRecord>(this, &ForeignMnager::OnRecord);
  d.On<SC_WKFGLand>(this, &ForeignMnager::OnLandInfo);
  d.On<SC_WKFGins>(this, &ForeignMnager::OnLandInfos);
  d.On<SC_WKRepeat>(this, &ForeignMnager::OnReConnect);
  d.On<SC_GMmsg>(this, &ForeignMnager::OnGMMsg);
  d.On<SC_WKInsQuit>(this, &ForeignMnager::OnQuit);
  d.On<SC_WKFGStopTime>(this, &ForeignMnager::OnStopTime);
}

// Merges the config rows into the lands: a land already held gets its row replaced but keeps its
// server info, and listeners' pointers to it stay good. An event without rows changes nothing.
void ForeignMnager::AnalysisLandDatas(int32_t mapId) {
  const auto rows = ToWokouFGMapListDefine(mapId);
  if (!rows) return;
  for (const auto row : *rows) {
    if (const auto held = landDatas.Find(row->LandId)) {
      (*held)->SetDefine(row);
    } else {
      const auto land = New<EnemyLandData>();
      land->SetDefine(row);
      landDatas.Set(row->LandId, land);
    }
  }
}

// ---- Pushes

void ForeignMnager::OnPanel(const Ptr<SC_WKMainPanel>& message) { OnPanelChange.Raise(message); }

void ForeignMnager::OnRecord(const Ptr<SC_WKFGRecord>& message) {
  if (!message) return;
  // Records with equal time share one group, so a push with a known time extends that group and a
  // new time appends another. Either way the listeners are told.
  const auto group = std::ranges::find_if(records, [&](const auto& record) { return record->time == message->Time; });
  if (group != records.end()) {
    (*group)->Add(*message);
  } else {
    records.push_back(New<ForeignRecordData>(*message));
  }
  OnRecordChange.Raise();
}

void ForeignMnager::OnLandInfo(const Ptr<SC_WKFGLand>& message) {
  if (!message) return;
  // Taken before the test below, so a push that carries no land still moves the current one,
  // though without raising `OnLandChange`.
  currentLandID = message->CurrLandId;
  if (!message->Land) return;
  const auto land = landDatas.Find(message->Land->LandId);
  // This push updates a known land and throws for an unknown one, whereas `OnLandInfos` creates
  // what it does not find.
  if (!land) throw std::out_of_range(Format("land {0} is not on the loaded map", message->Land->LandId));
  (*land)->SetLandInfo(message->Land);
  OnLandChange.Raise(*land);
}

void ForeignMnager::OnLandInfos(const Ptr<SC_WKFGins>& message) {
  if (!message) return;
  ReInfos = message;
  currentLandID = message->CurrLandId;
  for (const auto& info : message->Lands) {
    if (!info) continue;
    if (const auto held = landDatas.Find(info->LandId)) {
      (*held)->SetLandInfo(info);
    } else {
      // Such a land has no row yet; `define()` looks it up later from `wdID` and the land id.
      const auto land = New<EnemyLandData>();
      land->SetLandInfo(info);
      landDatas.Set(info->LandId, land);
    }
  }
  // Raised once after the whole batch, so listeners do not see a half-updated map.
  OnLandsChange.Raise();
}

void ForeignMnager::OnReConnect(const Ptr<SC_WKRepeat>& message) {
  if (!message) return;
  // From here `InForeignReattack` answers true, even though the map window is not open yet.
  needReconnect = true;
  wdID = message->InsId;
  AnalysisLandDatas(message->InsId);
}

void ForeignMnager::OnGMMsg(const Ptr<SC_GMmsg>& message) {
  if (!message) return;
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<EnemyConsoleWindow>(kFullScreen)) {
    window->Show(message);
  }
}

void ForeignMnager::OnQuit(const Ptr<SC_WKInsQuit>& /*message*/) {
  stopTime = nullptr;
  // An instance that ended before the city was entered must not be reopened there.
  needReconnect = false;
  OnWKQuit.Raise();
}

void ForeignMnager::OnStopTime(const Ptr<SC_WKFGStopTime>& message) {
  // Stored before the event is raised, because the event carries no data and listeners have to
  // read the field.
  stopTime = message;
  OnStopTimeChange.Raise();
}

// ---- Requests

Task<bool> ForeignMnager::NormalRequest(MessageView message) { return SendOperation(message); }

Task<Ptr<SC_WKMainPanel>> ForeignMnager::GetPanel() {
  const auto reply = co_await ServerConnector::SendToGameSvr(CS_WKMainPanel{}, true).WithAwaiter<SC_WKMainPanel>(true);
  co_return reply.Result;
}

Task<bool> ForeignMnager::Donate(int32_t id, int32_t type, List<Ptr<WKKeyValue>> datas) {
  // Awaited in the expression that builds the message: the temporary lives until that expression
  // ends, and so through the whole wait.
  co_return co_await NormalRequest(CS_WKjx{.WaidiId = id, .JxType = type, .Data = datas});
}

Task<bool> ForeignMnager::StartFG(int32_t id, int32_t armyId) {
  // Set before the request, so that lands pushed while the reply is pending find their rows under
  // this event.
  wdID = id;
  AnalysisLandDatas(id);
  co_return co_await NormalRequest(CS_WKFG{.WaidiId = id, .ArmyId = armyId});
}

Task<bool> ForeignMnager::FGMove(int32_t landid) {
  // A refused move leaves the current land as it was.
  if (!co_await NormalRequest(CS_WKFGMove{.LandId = landid})) co_return false;
  currentLandID = landid;
  co_return true;
}

Task<bool> ForeignMnager::Quit() {
  // The stop time and the records go once the server has accepted; after a refusal the instance
  // goes on with both.
  if (!co_await NormalRequest(CS_WKInsQuit{})) co_return false;
  stopTime = nullptr;
  records.clear();
  co_return true;
}

// ---- Queries

bool ForeignMnager::IsLandVisible(const EnemyLandData& land) {
  // An answer of 0 already counts, so Answer -1 with State 0 is hidden, while Answer 0 or State 1
  // is visible. A land without server info is hidden.
  return land.landInfo && (land.landInfo->Answer >= 0 || land.landInfo->State > 0);
}

ForeignCityType ForeignMnager::GetType(EnemyLandData& land) const {
  const auto row = land.define();
  // Tested before visibility, so the land the army stands on is `Self` whether or not it has been
  // searched.
  if (row && row->LandId == currentLandID) return ForeignCityType::Self;
  return IsLandVisible(land) ? ForeignCityType::Searched : ForeignCityType::UnSearch;
}

bool ForeignMnager::InForeignReattack() const {
  // The flag covers the time between the reconnect push and the opening of the window.
  return UIManager::Instance().FindWindow(kEnemyMapWindow) || needReconnect;
}

}  // namespace game
