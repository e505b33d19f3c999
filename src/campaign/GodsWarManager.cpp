#include "campaign/GodsWarManager.h"

#include "config/campaign/GodsWar.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "network/GameDocument.h"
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

}  // namespace

GodsWarManager::GodsWarManager() {
  // TODO(campaign): load the campaign map data into mapDictionary and make the war state's lists
  ShowChapterHand = false;
}

void GodsWarManager::AddListener(MessageDispatcher& d) {
  d.On<SC_GodsWarJindu>(this, &GodsWarManager::OnWarChapter);
  d.On<SC_GodsWarAddRound>(this, &GodsWarManager::OnRoundEnd);
  d.On<SC_GodsWarAuto>(this, &GodsWarManager::OnAutoChange);
  d.On<SC_GodsWarRepeat>(this, &GodsWarManager::OnReconnected);
  // TODO(campaign): the war's actions, areas, round state, end, reports, buffs and end handshake
}

// ---- Pushes

void GodsWarManager::OnWarChapter(const Ptr<SC_GodsWarJindu>& message) {
  if (!message || message->Data.empty()) return;
  for (const auto& progress : message->Data) AddChapterProgressToDic(progress);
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

// ---- Chapters

bool GodsWarManager::IsCleared(int32_t id) const {
  const Ptr<GodsWarJindu> progress = GetChapter(id);
  return progress && progress->BestScore > 0;
}

bool GodsWarManager::IsChapterUnLocked(int32_t id) const { return id == 0 || IsCleared(id); }

bool GodsWarManager::IsChapterUnLocked(const List<Maybe<const GodsWarDefine>>& rows) const {
  return std::ranges::any_of(rows, [&](const auto& row) { return row && IsChapterUnLocked(row->NeedId); });
}

int32_t GodsWarManager::GetNewChapterId() const {
  Maybe<const GodsWarDefine> kept;
  for (const auto row : TableLoader::Config().GodsWar()) {
    if (!row || !IsChapterUnLocked(row->NeedId)) continue;
    if (!kept || row->Id > kept->Id) kept = row;
  }
  return kept ? kept->Id : 0;
}

void GodsWarManager::UpdateCurrentChapterId(int32_t id) {
  const Maybe<const GodsWarDefine> row = id > 0 ? ToGodsWarDefine(id) : nullptr;
  currentChapterId_ = row && IsChapterUnLocked(row->NeedId) ? id : GetNewChapterId();
}

Ptr<GodsWarJindu> GodsWarManager::GetChapter(int32_t id) const { return chapterDic.Get(id); }

void GodsWarManager::AddChapterProgressToDic(const Ptr<GodsWarJindu>& progress) {
  if (progress) chapterDic.Set(progress->InsId, progress);
}

// ---- Returning to a war

bool GodsWarManager::NeedReconnect() const { return ReconnectData && ReconnectData->InsId > 0; }

bool GodsWarManager::InGodsWar() const { return UIManager::Instance().FindWindow(kWarMapWindow) || NeedReconnect(); }

void GodsWarManager::DoAfterMapReconnected() { ReconnectData = nullptr; }

// ---- Requests

Task<bool> GodsWarManager::NormalRequest(MessageView message) {
  const auto reply = co_await ServerConnector::SendToGameSvr(message, true).WithAwaiter<SC_OperState>(true);
  co_return reply.Result&& reply.Result->State == 1;
}

Task<bool> GodsWarManager::QuestChapterProgress() {
  const auto reply =
      co_await ServerConnector::SendToGameSvr(CS_GodsWarJindu{}, true).WithAwaiter<SC_GodsWarJindu>(true);
  if (!reply.Result) co_return false;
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
  if (!co_await NormalRequest(CS_GodsWarQuit{.InsId = loadedMapId})) co_return false;
  // TODO(campaign): Release drops the war state (areas, actions, reports, buffs) with the note of a running war
  ReconnectData = nullptr;
  co_return true;
}

Task<bool> GodsWarManager::Oper(int32_t id, Ptr<GodsWarPoint> tarPoint, int32_t oper, int32_t operTar) {
  co_return co_await NormalRequest(CS_GodsWarOper{.Id = id, .TarPoint = tarPoint, .Oper = oper, .OperTar = operTar});
}

Task<bool> GodsWarManager::StartNewRound() {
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
