#pragma once

#include "common/Prelude.h"
#include "network/BaseManager.h"
#include "protocol/Fwd.h"
#include "protocol/wire/GeneratedMessage.h"

namespace game {

/// Team battles: up to three players' armies against a world boss. The server owns every team; this sends the team
/// requests, relays the team pushes as events and keeps the last list of open teams for the city's team button.
class TeamManager : public BaseManager {
 public:
  Event<Ptr<SC_TeamListInfo>> OnListChange;
  /// None when the server sent no team record.
  Event<Ptr<TeamInfoMsg>> OnTeamChange;
  Event<int32_t> OnQuit;
  /// The last list of open teams; none until the first.
  Ptr<SC_TeamListInfo> listInfo;
  /// Server milliseconds of the last guild invitation; 0 before the first.
  int64_t lastTime = 0;

  // Requests: false or none on any failure. A marching team is State 1; its target is dead when TarDie is 1.
  Task<bool> CreateTeam(int sceneType, int sceneTypeSub, int armyId, int64_t targetId, int posX, int posY,
                        int limitPower);
  Task<bool> KickTeam(int64_t teamId, int64_t playerId, int armyId);
  Task<bool> CancelTeam(int64_t teamId);
  Task<bool> QuitTeam(int64_t teamId, int armyId);
  Task<bool> JoinTeam(int myArmyId, int64_t tarPlayerId, int tarArmyId, int64_t teamId);
  Task<bool> StartTeam(int64_t teamId);
  Task<bool> SetPower(int64_t teamId, int64_t power);
  Task<bool> RefreshTeam(int64_t teamId);
  Task<Ptr<SC_TeamInfo>> GetTeamInfo(int64_t teamId);
  Task<Ptr<SC_TeamListInfo>> GetTeamList(int type);
  static Task<bool> NormalRequest(MessageView data);

  void OnListInfo(const Ptr<SC_TeamListInfo>& datas);
  void OnTeamInfoChange(const Ptr<SC_TeamInfo>& data);
  void OnKickOrQuit(const Ptr<SC_TeamKickSucc>& data);

  /// Whether the city shows its team button: some team is open.
  bool ShowCityBtn() const;
  void SetTime();
  int64_t GetTime() const { return lastTime; }
  /// The invitation buttons cool down for TeamChatHrefTime milliseconds after an invitation.
  bool IsBtnInCD() const;

 protected:
  void AddListener(MessageDispatcher& d) override;
};

}  // namespace game
