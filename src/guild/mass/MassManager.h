#pragma once

#include "common/Prelude.h"
#include "network/BaseManager.h"
#include "protocol/Fwd.h"

namespace proto {
class MessageView;
}

namespace game {

/// The guild's rallies: the list as the server last reported it, every rally detail that arrives, and the five rally
/// requests. It shows nothing; callers tip. Replies are also pushes, so listeners see every reply and every push.
class MassManager : public BaseManager {
 public:
  MassManager();

  /// The rallies in the server's order. Refilled, never replaced: holders of a reference see every update. The
  /// battle list sorts and prunes it in place; nothing else writes it.
  List<Ptr<MassUnitHall>> massLists;
  /// The details of the last `GetMassInfo`; none after a request without reply or about a rally that ended.
  Ptr<SC_MassInfo> currentMass;
  Event<const Ptr<SC_MassInfo>&> OnMassInfoChange;
  Event<> OnMassListChange;

  /// False without a reply, when the list stays as it was.
  Task<bool> GetMassLists();
  /// The new rally's details, or none.
  Task<Ptr<SC_MassInfo>> CreateMass(CS_MassSend massData);
  /// The rally's details, or none when it no longer exists (`playerId` below 1).
  Task<Ptr<SC_MassInfo>> GetMassInfo(int64_t playerId, int32_t armyId, int64_t massId);
  Task<bool> ApplyJoinMass(int32_t myArmyId, int64_t tarPlayerId, int32_t tarArmyId, int64_t massId);
  Task<bool> CancelMass(int32_t armyId, int64_t massId);
  /// Sends the message; true only when the server's answer says it succeeded.
  Task<bool> NormalRequest(MessageView message);

  void MassInfo(const Ptr<SC_MassInfo>& message);
  void MassList(const Ptr<SC_MassList>& message);

 protected:
  void AddListener(MessageDispatcher& d) override;

 private:
  void Refill(const SC_MassList& message);
};

}  // namespace game
