/*
 * Carries the ruins requests to the server through coroutines and keeps the record that comes
 * back. The Send_ methods talk to the server and write successful answers into the record where
 * they concern it; the methods after them wrap those calls with tips or the window.
 * EnterRelicAsync hands the window the same record object, so a later refresh or recall written
 * into it reaches the window without another request.
 */
#include "worldmap/relic/RelicManager.h"

#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "protocol/worldmap/Relics.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/localisation/LanguageManager.h"
#include "worldmap/relic/RelicWindow.h"

namespace game {

REGISTER_MANAGER(RelicManager);

namespace {

constexpr TextId kUnreachable{10552}, kExploring{10553}, kRefreshed{10554};

}  // namespace

Task<bool> RelicManager::Send_RequestRelicData() {
  const auto reply = co_await SendWithAwaiter<SC_YiJiInfo>(kNoOwner, CS_YiJiInfo{});
  if (!reply.Result) co_return false;
  data = reply.Result;
  co_return true;
}

// Info is replaced inside the existing record. Putting a new record object into `data` here would
// leave the open window holding the old one.
Task<bool> RelicManager::Send_RefreshRelic(int type, int id) {
  const auto reply = co_await SendWithAwaiter<SC_RefreshYiJi>(kNoOwner, CS_RefreshYiJi{.Type = type, .TargetId = id});
  if (!reply.Result || reply.Result->Result != 1) co_return false;
  // The list may come shorter than before; the window reads a missing target as one without grade.
  if (data) data->Info = reply.Result->Info;
  co_return true;
}

// Success leaves the record untouched, so the time of the new exploration arrives with the next
// Send_RequestRelicData.
Task<bool> RelicManager::Send_StartExplore(CS_StartYiJi request) {
  const auto reply = co_await SendWithAwaiter<SC_StartYiJi>(kNoOwner, request);
  co_return reply.Result&& reply.Result->Result == 1;
}

Task<bool> RelicManager::Send_StopExplore() {
  const auto reply = co_await SendWithAwaiter<SC_HalfEndYiJi>(kNoOwner, CS_HalfEndYiJi{});
  if (!reply.Result || reply.Result->Result != 1) co_return false;
  // Without a record there is nothing to update, yet the recall still counts as done.
  if (data) {
    data->Back = reply.Result->Back;
    data->NeedTime = reply.Result->NeedTime;
  }
  co_return true;
}

Task<> RelicManager::EnterRelicAsync() {
  if (!co_await Send_RequestRelicData()) {
    UIUtils::SimpleTips(ToLanguage(kUnreachable));
    co_return;
  }
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<RelicWindow>(kFullScreen)) window->Init(data);
}

Task<bool> RelicManager::StartExplore(int64_t relicId, int targetId, int armyId, std::pair<int, int> pos) {
  const bool started = co_await Send_StartExplore(
      CS_StartYiJi{.SpriteId = relicId, .TargetId = targetId, .ArmyId = armyId, .X = pos.first, .Y = pos.second});
  if (started) UIUtils::SimpleTips(ToLanguage(kExploring));
  co_return started;
}

Task<> RelicManager::RefreshRelic(int type, int targetId) {
  if (co_await Send_RefreshRelic(type, targetId)) UIUtils::SimpleTips(ToLanguage(kRefreshed));
}

Task<bool> RelicManager::StopExplore() { return Send_StopExplore(); }

}  // namespace game
