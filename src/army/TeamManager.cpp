/*
 * Turns calls into team requests for the game server and the server's team pushes into events.
 * Requests answered by plain success or failure go through NormalRequest, while the two queries
 * await a typed reply and hand its record straight to the caller without storing it themselves.
 * The list push is stored in listInfo, which ShowCityBtn reads. SetTime and IsBtnInCD share
 * lastTime, and both measure it on the server's clock, so a change to the device's own time
 * setting is not what they compare.
 */
#include "army/TeamManager.h"

#include "config/app/Global.h"
#include "config/store/TableLoader.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "network/connection/ServerTime.h"
#include "protocol/MessageDispatcher.h"
#include "protocol/worldmap/Teams.h"

namespace game {

REGISTER_MANAGER(TeamManager);

namespace {

int64_t ServerMilliseconds() { return ServerConnector::GameSvrTime().ClientTimeMillisecond(); }

}  // namespace

void TeamManager::AddListener(MessageDispatcher& d) {
  d.On<SC_TeamListInfo>(this, &TeamManager::OnListInfo);
  d.On<SC_TeamInfo>(this, &TeamManager::OnTeamInfoChange);
  d.On<SC_TeamKickSucc>(this, &TeamManager::OnKickOrQuit);
}

Task<bool> TeamManager::CreateTeam(int sceneType, int sceneTypeSub, int armyId, int64_t targetId, int posX, int posY,
                                   int limitPower) {
  return NormalRequest(CS_TeamCrate{.SceneType = sceneType,
                                    .SceneTypeSub = sceneTypeSub,
                                    .ArmyId = armyId,
                                    .LimtPower = limitPower,
                                    .Id = targetId,
                                    .Posx = posX,
                                    .Posy = posY});
}

Task<bool> TeamManager::KickTeam(int64_t teamId, int64_t playerId, int armyId) {
  return NormalRequest(CS_TeamKick{.TeamId = teamId, .PlayerId = playerId, .ArmyId = armyId});
}

Task<bool> TeamManager::CancelTeam(int64_t teamId) { return NormalRequest(CS_TeamCancel{.TeamId = teamId}); }

Task<bool> TeamManager::QuitTeam(int64_t teamId, int armyId) {
  return NormalRequest(CS_TeamQuit{.TeamId = teamId, .ArmyId = armyId});
}

Task<bool> TeamManager::JoinTeam(int myArmyId, int64_t tarPlayerId, int tarArmyId, int64_t teamId) {
  return NormalRequest(
      CS_TeamJion{.MyArmyId = myArmyId, .TarPlayerId = tarPlayerId, .TarArmyId = tarArmyId, .TeamId = teamId});
}

Task<bool> TeamManager::StartTeam(int64_t teamId) { return NormalRequest(CS_TeamGo{.TeamId = teamId}); }

Task<bool> TeamManager::SetPower(int64_t teamId, int64_t power) {
  return NormalRequest(CS_TeamLimtPower{.TeamId = teamId, .Power = power});
}

Task<bool> TeamManager::RefreshTeam(int64_t teamId) { return NormalRequest(CS_TeamRef{.TeamId = teamId}); }

Task<Ptr<SC_TeamInfo>> TeamManager::GetTeamInfo(int64_t teamId) {
  const auto reply =
      co_await ServerConnector::SendToGameSvr(CS_TeamInfo{.TeamId = teamId}).WithAwaiter<SC_TeamInfo>(true);
  // Null stands for a failed request, but a successful reply may hold a null record too, so
  // callers test the pointer alone.
  co_return reply.IsSuccess() ? reply.Result : nullptr;
}

Task<Ptr<SC_TeamListInfo>> TeamManager::GetTeamList(int type) {
  const auto reply =
      co_await ServerConnector::SendToGameSvr(CS_TeamListInfo{.Type = type}).WithAwaiter<SC_TeamListInfo>(true);
  co_return reply.IsSuccess() ? reply.Result : nullptr;
}

Task<bool> TeamManager::NormalRequest(MessageView data) { return SendOperation(data); }

void TeamManager::OnListInfo(const Ptr<SC_TeamListInfo>& datas) {
  // Stored before the event is raised, so a listener that asks ShowCityBtn already gets the answer
  // for the new list.
  listInfo = datas;
  OnListChange.Raise(datas);
}

void TeamManager::OnTeamInfoChange(const Ptr<SC_TeamInfo>& data) {
  // An empty push raises nothing; the team record inside a push is handed on untested, so
  // listeners must expect null.
  if (data) OnTeamChange.Raise(data->TeamInfo);
}

void TeamManager::OnKickOrQuit(const Ptr<SC_TeamKickSucc>& data) { OnQuit.Raise(data->Oper); }

bool TeamManager::ShowCityBtn() const { return listInfo && !listInfo->Info.empty(); }

void TeamManager::SetTime() { lastTime = ServerMilliseconds(); }

bool TeamManager::IsBtnInCD() const {
  // With no invitation sent yet the buttons are usable, whatever the clock reads.
  if (lastTime == 0) return false;
  // The limit itself still counts as cooling down: with a time of 5000 and an invitation at
  // 100000, 105000 is blocked and 105001 is free.
  return ServerMilliseconds() - lastTime <= TableLoader::GlobalConfig().TeamChatHrefTime;
}

}  // namespace game
