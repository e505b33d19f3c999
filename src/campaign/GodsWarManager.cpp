/*
 * Keeps the client's picture of a campaign war and of the player's chapter progress, and sends the
 * player's orders to the server. Handlers bound in AddListener store the pushes, and several raise
 * events. Fight actions wait in a queue and change the units only when they are handed to
 * UpdateAreaToDictionary. Living and fallen units are held apart by id, and questions about
 * rounds, sides and places are answered from that state. Release drops a war's units, actions and
 * reports, while chapter progress outlives it.
 */
#include "campaign/GodsWarManager.h"

#include "assets/AC_WorldMap.h"
#include "campaign/map/WarMapData.h"
#include "config/campaign/GodsWar.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/tasks/Waits.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "network/ServerConnector.h"
#include "protocol/MessageDispatcher.h"
#include "protocol/app/Session.h"
#include "protocol/campaign/GodsWar.h"
#include "protocol/campaign/GodsWarRecords.h"
#include "ui/framework/UIManager.h"

namespace game {

REGISTER_MANAGER(GodsWarManager);

namespace {

constexpr std::string_view kWarMapWindow = "WarMapWindow";
constexpr int32_t kOwnSide = 6;
constexpr int32_t kNight = 4;
// A buff of this type stops its unit (WAR_BUFF_STUMP_DOWN).
constexpr int32_t kStopBuff = 15;
constexpr int kEndTries = 5;

// Two missing infos are not the same round, so a war's first info counts as a change. In round 3,
// a switch of ArmyType alone is a change too.
bool SameRound(const Ptr<SC_GodsWarInfo>& a, const Ptr<SC_GodsWarInfo>& b) {
  return a && b && a->Round == b->Round && a->TimeType == b->TimeType && a->ArmyType == b->ArmyType;
}

}  // namespace

GodsWarManager::GodsWarManager() {
  isWarBuffDirty = true;
  ShowChapterHand = false;
}

void GodsWarManager::AddListener(MessageDispatcher& d) {
  d.On<SC_GodsWarJindu>(this, &GodsWarManager::OnWarChapter);
  d.On<SC_GodsWarAction>(this, &GodsWarManager::OnWarAction);
  d.On<SC_GodsWarAreas>(this, &GodsWarManager::OnAreaInfos);
  d.On<SC_GodsWarInfo>(this, &GodsWarManager::OnWarInfo);
  d.On<SC_GodsWarAddRound>(this, &GodsWarManager::OnRoundEnd);
  d.On<SC_GodsWarAuto>(this, &GodsWarManager::OnAutoChange);
  d.On<SC_GodsWarEnd>(this, &GodsWarManager::OnEnd);
  d.On<SC_GodsWarRepot>(this, &GodsWarManager::OnReports);
  d.On<SC_GodsWarRepeat>(this, &GodsWarManager::OnReconnected);
  d.On<SC_GodsWarBuffs>(this, &GodsWarManager::OnMapBuffsChange);
  d.On<SC_GodsEndWait>(this, &GodsWarManager::OnWarEndWait);
}

// ---- Pushes

void GodsWarManager::OnWarChapter(const Ptr<SC_GodsWarJindu>& message) {
  if (!message || message->Data.empty()) return;
  for (const auto& progress : message->Data) AddChapterProgressToDic(progress);
  // Raised once after the whole batch is stored, so a listener never sees half of it.
  OnChapterChange.Raise();
}

void GodsWarManager::OnRoundEnd(const Ptr<SC_GodsWarAddRound>& message) {
  roundData = message;
  OnWarRoundEnd.Raise(message);
}

void GodsWarManager::OnAutoChange(const Ptr<SC_GodsWarAuto>& message) { warAuto = message; }

void GodsWarManager::OnReconnected(const Ptr<SC_GodsWarRepeat>& message) {
  ReconnectData = message;
  ChapterId = message ? message->InsId : 0;
}

void GodsWarManager::OnWarAction(const Ptr<SC_GodsWarAction>& message) {
  if (message) AddToActionQueue(message->Gwa);
}

void GodsWarManager::OnAreaInfos(const Ptr<SC_GodsWarAreas>& message) {
  if (!message) return;
  for (const auto& area : message->Gwas) AddAreaToDic(area);
}

void GodsWarManager::OnWarInfo(const Ptr<SC_GodsWarInfo>& message) {
  // Compared before warInfo is replaced, or the message would be compared with itself and no
  // change would ever show. Both events follow the assignment, so listeners already read the new
  // round through IsSelfRound and IsNight.
  const bool same = SameRound(warInfo, message);
  warInfo = message;
  OnWarInfoChange.Raise(message);
  if (!same) OnWarRoundChange.Raise(message);
}

void GodsWarManager::OnEnd(const Ptr<SC_GodsWarEnd>& message) {
  // Release comes first, so OnWarEnd listeners find the units and reports gone and must take what
  // they need from the message.
  Release();
  OnWarEnd.Raise(message);
}

void GodsWarManager::OnReports(const Ptr<SC_GodsWarRepot>& message) {
  if (!message) return;
  for (const auto& report : message->Repots) reports.push_back(report);
}

void GodsWarManager::OnMapBuffsChange(const Ptr<SC_GodsWarBuffs>& message) {
  godsWarBuffs = message;
  isWarBuffDirty = true;
}

void GodsWarManager::OnWarEndWait(const Ptr<SC_GodsEndWait>& /*message*/) { FinishEndHandshake(); }

// Lets the queued actions run out before the server is asked to end the war. Release empties the
// queue as well, so the wait can't outlast the war's state.
Task<> GodsWarManager::FinishEndHandshake() {
  while (!actionQueue.empty()) co_await NextFrame(this);
  // Asks up to five times, with a frame after each answer: two refusals and then a yes make three
  // requests, and five refusals end the loop without an error.
  for (int tries = 0; tries < kEndTries; ++tries) {
    const bool agreed = co_await WaitForEnd();
    co_await NextFrame(this);
    if (agreed) break;
  }
}

// ---- The running war

void GodsWarManager::AddToActionQueue(const Ptr<GodsWarAction>& action) {
  if (action) actionQueue.push_back(action);
}

Ptr<GodsWarAction> GodsWarManager::GetNextAction() {
  if (actionQueue.empty()) return nullptr;
  const Ptr<GodsWarAction> next = actionQueue.front();
  actionQueue.erase(actionQueue.begin());
  return next;
}

void GodsWarManager::UpdateAreaToDictionary(const GodsWarAction& action) {
  AddAreaToDic(action.Att);
  AddAreaToDic(action.Def);
}

void GodsWarManager::AddAreaToDic(const Ptr<GodsWarArea>& area) {
  // Null areas and ids below 1 are turned away here, which is why the loops over the dictionaries
  // use each area unchecked.
  if (!area || area->Id < 1) return;
  if (area->IsDie != 1) {
    AddAreaToNormalDic(area);
    return;
  }
  // The emptied slot goes to the next new id: with units 4, 7 and 9, if 7 falls and 12 appears,
  // loops see 4, 12, 9. GetCanActionArea returns the first match, so this order decides which unit
  // it offers.
  normalAreaDic.erase(area->Id);
  AddAreaToDiedDic(area);
}

void GodsWarManager::AddAreaToNormalDic(const Ptr<GodsWarArea>& area) { normalAreaDic.Set(area->Id, area); }

void GodsWarManager::AddAreaToDiedDic(const Ptr<GodsWarArea>& area) { diedAreaDic.Set(area->Id, area); }

Ptr<GodsWarArea> GodsWarManager::GetNormalAreaById(int32_t id) const { return normalAreaDic.Get(id); }

Ptr<GodsWarArea> GodsWarManager::GetDiedAreaById(int32_t id) const { return diedAreaDic.Get(id); }

Ptr<GodsWarArea> GodsWarManager::GetAreaFromAllById(int32_t id) const {
  const Ptr<GodsWarArea> live = GetNormalAreaById(id);
  return live ? live : GetDiedAreaById(id);
}

Ptr<GodsWarArea> GodsWarManager::GetWarAreaByTerrain(int32_t x, int32_t y) const {
  for (const auto& [id, area] : normalAreaDic) {
    if (area->CurrPoint && area->CurrPoint->X == x && area->CurrPoint->Y == y) return area;
  }
  return nullptr;
}

bool GodsWarManager::IsSelfRound() const { return warInfo && warInfo->ArmyType == kOwnSide; }

bool GodsWarManager::IsNight() const { return warInfo && warInfo->TimeType == kNight; }

bool GodsWarManager::IsAutoBattle() const { return warAuto && warAuto->IsAuto == 1; }

// The side comes from the first unit with this hero, the living before the fallen, so a hero stays
// known after death. An unknown hero counts as not own.
bool GodsWarManager::IsSelf(int32_t heroId) const {
  for (const auto* areas : {&normalAreaDic, &diedAreaDic}) {
    for (const auto& [id, area] : *areas) {
      if (area->Hero && area->Hero->HeroId == heroId) return area->ArmyType == kOwnSide;
    }
  }
  return false;
}

bool GodsWarManager::IsBuffStopAction(int32_t buffId) {
  const Maybe<const GodsWarBuffDefine> row = ToGodsWarBuffDefine(buffId);
  return row && row->Type == kStopBuff;
}

bool GodsWarManager::CanAction(const Ptr<GodsWarArea>& area) const {
  if (!warInfo) return true;
  if (!area) return false;
  const bool stopped =
      std::ranges::any_of(area->BuffIds, [](const auto& buff) { return buff && IsBuffStopAction(buff->Id); });
  if (area->IsDie == 1) return false;
  // A unit is ready while its Round lags behind the war's: at 2 it may act in round 3, and at 3 it
  // waits for round 4. Whose turn it is isn't checked here.
  return area->Round < warInfo->Round && !stopped;
}

Ptr<GodsWarArea> GodsWarManager::GetCanActionArea() const {
  for (const auto& [id, area] : normalAreaDic) {
    if (area->ArmyType == kOwnSide && CanAction(area)) return area;
  }
  return nullptr;
}

// Listeners of OnWarInfoChange are dropped too and must subscribe again for the next war; the
// other events keep theirs. ChapterId stays as it was.
void GodsWarManager::Release() {
  ReconnectData = nullptr;
  warInfo = nullptr;
  OnWarInfoChange.Clear();
  actionQueue.clear();
  normalAreaDic.clear();
  diedAreaDic.clear();
  reports.clear();
}

// ---- Chapters

bool GodsWarManager::IsCleared(int32_t id) const {
  const Ptr<GodsWarJindu> progress = GetChapter(id);
  return progress && progress->BestScore > 0;
}

// Takes the id of the required chapter, a row's NeedId, not that of the chapter to open; 0 stands
// for no requirement.
bool GodsWarManager::IsChapterUnLocked(int32_t id) const { return id == 0 || IsCleared(id); }

bool GodsWarManager::IsChapterUnLocked(const List<Maybe<const GodsWarDefine>>& rows) const {
  return std::ranges::any_of(rows, [&](const auto& row) { return row && IsChapterUnLocked(row->NeedId); });
}

// Picks the highest open id, whatever the table's order. If 1 needs nothing, 2 needs 1 and 3 needs
// 2, clearing 1 leaves 1 and 2 open, so the result is 2. With nothing open it is 0.
int32_t GodsWarManager::GetNewChapterId() const {
  Maybe<const GodsWarDefine> kept;
  for (const auto row : TableLoader::Config().GodsWar()) {
    if (!row || !IsChapterUnLocked(row->NeedId)) continue;
    if (!kept || row->Id > kept->Id) kept = row;
  }
  return kept ? kept->Id : 0;
}

void GodsWarManager::UpdateCurrentChapterId(int32_t id) {
  // An id that is not positive, not in the table or still locked falls back to the newest open
  // chapter.
  const Maybe<const GodsWarDefine> row = id > 0 ? ToGodsWarDefine(id) : nullptr;
  currentChapterId_ = row && IsChapterUnLocked(row->NeedId) ? id : GetNewChapterId();
}

Ptr<GodsWarJindu> GodsWarManager::GetChapter(int32_t id) const { return chapterDic.Get(id); }

void GodsWarManager::AddChapterProgressToDic(const Ptr<GodsWarJindu>& progress) {
  if (progress) chapterDic.Set(progress->InsId, progress);
}

Ptr<GodsWarRefBuff> GodsWarManager::GetMapBuffByTerrain(int32_t x, int32_t y) const {
  if (!godsWarBuffs) return nullptr;
  for (const auto& buff : godsWarBuffs->Buffs) {
    if (buff && buff->CurrPoint && buff->CurrPoint->X == x && buff->CurrPoint->Y == y) return buff;
  }
  return nullptr;
}

void GodsWarManager::LoadMapData(std::string_view text) { mapDictionary = WarMapDictionary::Parse(text); }

// Loads on first use and keeps the result. The empty dictionary for a missing file is kept as
// well, so the error is logged once and not at each call.
const Ptr<WarMapDictionary>& GodsWarManager::MapData::Get() const {
  if (maps_) return maps_;
  // A pack without the map data still starts: the campaign then has no maps to open.
  if (const Ref<TextAsset> file = AC_WorldMap::GetAsset<TextAsset>(AC_WorldMap::Items::GodsWarMapData)) {
    maps_ = WarMapDictionary::Parse(file->bytes);
  } else {
    Log::Error("GodsWarMapData is missing; the campaign has no maps");
    maps_ = New<WarMapDictionary>();
  }
  return maps_;
}

// ---- Returning to a war

bool GodsWarManager::NeedReconnect() const { return ReconnectData && ReconnectData->InsId > 0; }

// A pending return counts as being in the war even before its window opens; DoAfterMapReconnected
// ends that state.
bool GodsWarManager::InGodsWar() const { return UIManager::Instance().FindWindow(kWarMapWindow) || NeedReconnect(); }

void GodsWarManager::DoAfterMapReconnected() { ReconnectData = nullptr; }

// ---- Requests

Task<bool> GodsWarManager::NormalRequest(MessageView message) { return SendOperation(message); }

Task<bool> GodsWarManager::QuestChapterProgress() {
  const auto reply =
      co_await ServerConnector::SendToGameSvr(CS_GodsWarJindu{}, true).WithAwaiter<SC_GodsWarJindu>(true);
  if (!reply.Result) co_return false;
  // Stores the progress as OnWarChapter does but raises no OnChapterChange, so the caller has to
  // refresh what it shows.
  for (const auto& progress : reply.Result->Data) AddChapterProgressToDic(progress);
  co_return true;
}

Task<bool> GodsWarManager::JoinMap(int32_t id, List<Ptr<HeroTeamInfo>> teams) {
  CS_GodsWarJoin request{.InsId = id};
  for (const auto& team : teams) request.Teams.push_back(team);
  const bool joined = co_await NormalRequest(request);
  ChapterId = id;
  co_return joined;
}

Task<bool> GodsWarManager::QuitMap() {
  // A refusal leaves the war's state untouched. An accepted quit releases it without raising
  // OnWarEnd.
  if (!co_await NormalRequest(CS_GodsWarQuit{.InsId = loadedMapId})) co_return false;
  Release();
  co_return true;
}

Task<bool> GodsWarManager::Oper(int32_t id, Ptr<GodsWarPoint> tarPoint, int32_t oper, int32_t operTar) {
  co_return co_await NormalRequest(CS_GodsWarOper{.Id = id, .TarPoint = tarPoint, .Oper = oper, .OperTar = operTar});
}

Task<bool> GodsWarManager::StartNewRound() {
  // Names the round that OnRoundEnd stored last; before any such push the request goes out with
  // its default fields.
  CS_GodsWarAddRound request;
  if (roundData) {
    request.ArmyType = roundData->ArmyType;
    request.Round = roundData->Round;
  }
  co_return co_await NormalRequest(request);
}

Task<bool> GodsWarManager::SetAuto(bool isAuto) {
  co_return co_await NormalRequest(CS_GodsWarAuto{.IsAuto = isAuto ? 1 : 0});
}

Task<Ptr<SC_GodsWarClear>> GodsWarManager::ClearChapter(int32_t id, int32_t count) {
  const auto reply = co_await ServerConnector::SendToGameSvr(CS_GodsWarClear{.InsId = id, .Num = count}, true)
                         .WithAwaiter<SC_GodsWarClear>(true);
  co_return reply.Result;
}

Task<bool> GodsWarManager::WaitForEnd() { co_return co_await NormalRequest(CS_GodsEndWait{}); }

Task<bool> GodsWarManager::BuyTimes(int32_t id, int32_t /*count*/) {
  co_return co_await NormalRequest(CS_GodsWarBuy{.InsId = id});
}

}  // namespace game
