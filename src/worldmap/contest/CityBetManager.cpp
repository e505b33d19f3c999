/*
 * Asks the server about contested cities, sends the player's actions there and passes the server's
 * pushes on as events. Each query waits for its reply; some also keep it in a member as the latest
 * answer, others only return it. Most actions report success as a bool through SendOperation. A
 * call to battle also puts a question to the player, whose yes leads to the world map.
 */
#include "worldmap/contest/CityBetManager.h"

#include "config/store/TableLoaderExtension.h"
#include "config/worldmap/Map.h"
#include "engine/tasks/Waits.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "protocol/MessageDispatcher.h"
#include "protocol/worldmap/CityContest.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/WindowBase.h"
#include "ui/helpers/Dialogs.h"
#include "ui/localisation/LanguageManager.h"
#include "worldmap/WorldMapControl.h"

namespace game {

REGISTER_MANAGER(CityBetManager);

namespace {

constexpr TextId kCallToBattle{10419};

}  // namespace

// SC_ViewCity and SC_CityVieInfo are also the reply types that ViewCity, GetCityAward and
// CityViewInfo wait for.
void CityBetManager::AddListener(MessageDispatcher& d) {
  d.On<SC_ViewCity>(this, &CityBetManager::OnCity);
  d.On<SC_CityVieInfo>(this, &CityBetManager::OnCityView);
  d.On<SC_CityCallBattle>(this, &CityBetManager::OnMassBattle);
}

// ---- Queries

Task<Ptr<SC_SeeCity>> CityBetManager::CityInfo(int32_t cityId) {
  // The result is stored unchecked, so a reply without one clears what was kept. The member holds
  // the answer that came last, whichever city it was for.
  const auto reply = co_await SendWithAwaiter<SC_SeeCity>(kNoOwner, CS_SeeCity{.CityId = cityId});
  currentCityInfo = reply.Result;
  co_return reply.Result;
}

Task<Ptr<SC_CityVieInfo>> CityBetManager::CityViewInfo(int32_t cityId) {
  const auto reply = co_await SendWithAwaiter<SC_CityVieInfo>(kNoOwner, CS_CityVieInfo{.CityId = cityId});
  cityViewInfo = reply.Result;
  co_return reply.Result;
}

Task<Ptr<SC_CityVieJL>> CityBetManager::CityViewRecord(int32_t cityId) {
  const auto reply = co_await SendWithAwaiter<SC_CityVieJL>(kNoOwner, CS_CityVieJL{.CityId = cityId});
  cityViewRecord = reply.Result;
  co_return reply.Result;
}

Task<Ptr<SC_CityScoreJL>> CityBetManager::CityScoreRecord(int32_t cityId) {
  const auto reply = co_await SendWithAwaiter<SC_CityScoreJL>(kNoOwner, CS_CityScoreJL{.CityId = cityId});
  cityScoreRecord = reply.Result;
  co_return reply.Result;
}

// The type goes out as Oper. The answer has the same form as ViewCity's and is returned without
// being kept.
Task<Ptr<SC_ViewCity>> CityBetManager::GetCityAward(int32_t cityId, int32_t type) {
  const auto reply = co_await SendWithAwaiter<SC_ViewCity>(kNoOwner, CS_CityAward{.Oper = type, .CityId = cityId});
  co_return reply.Result;
}

Task<Ptr<SC_ViewCity>> CityBetManager::ViewCity() {
  const auto reply = co_await SendWithAwaiter<SC_ViewCity>(kNoOwner, CS_ViewCity{});
  co_return reply.Result;
}

Task<Ptr<SC_CityVieReady>> CityBetManager::GetCityViewReady(int32_t cityId) {
  const auto reply = co_await SendWithAwaiter<SC_CityVieReady>(kNoOwner, CS_CityVieReady{.CityId = cityId});
  co_return reply.Result;
}

// ---- Actions

Task<bool> CityBetManager::NormalRequest(IMessage message) { co_return co_await SendOperation(message); }

// Not a coroutine itself: it hands on the task of NormalRequest, which takes the message by value
// and so holds it until the operation is done.
Task<bool> CityBetManager::CityView(int32_t cityId, int32_t gold) {
  return NormalRequest(New<CS_CityVie>(CS_CityVie{.CityId = cityId, .Gold = gold}));
}

Task<bool> CityBetManager::JoinCityBattle(int32_t sceneType, int32_t cityId, int32_t armId) {
  return NormalRequest(
      New<CS_GotoBattleCity>(CS_GotoBattleCity{.SceneType = sceneType, .Id = cityId, .ArmyId = armId}));
}

Task<bool> CityBetManager::SupportGang(int32_t cityId, int64_t gangId) {
  co_return co_await SendOperation(CS_CitySupportGang{.CityID = cityId, .GangId = gangId});
}

// Sends without waiting, so the caller learns nothing of the outcome.
void CityBetManager::MassBattle(int32_t cityId) { ServerConnector::SendToGameSvr(CS_CityCallBattle{.CityId = cityId}); }

// ---- Server messages

void CityBetManager::OnCity(const Ptr<SC_ViewCity>& message) { OnCityChange.Raise(message); }

void CityBetManager::OnCityView(const Ptr<SC_CityVieInfo>& message) { OnCityInfoChange.Raise(message); }

void CityBetManager::OnMassBattle(const Ptr<SC_CityCallBattle>& message) {
  OnMassBattleStart.Raise(message);
  // A city the tables do not know still gets its question, with an empty name.
  const Maybe<const MapCityDefine> city = ToMapCityDefine(message->CityId);
  const std::string name = city ? ToLanguage(city->NameId) : std::string();
  // Copied out of the message because the answer may come long after this handler has returned.
  const int32_t x = message->X, y = message->Y;
  UIUtils::MsgWindowAsk(FormatText(kCallToBattle, name, x, y), {this, [this, x, y] { GoToCall(x, y); }}, {});
}

Task<> CityBetManager::GoToCall(int32_t x, int32_t y) {
  // The question is still the top window while its answer runs: the window under it decides, once it has closed.
  co_await NextFrame(this);
  const Ref<WindowBase> top = UIManager::Instance().ReturnPeekWin();
  if (top) {
    const std::string& name = top->node->Name();
    // A part of the name is enough. With either map window on top the player stays there, and the
    // call leads nowhere.
    if (name.contains("EnemyMapWindow") || name.contains("WarMapWindow")) co_return;
  }
  // Reached also when no window is left open. The task is not awaited, so this one ends without
  // waiting for the map to be entered.
  WorldMapControl::Instance().EnterWorldMap(x, y, true);
}

}  // namespace game
