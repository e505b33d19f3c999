#pragma once

#include "network/BaseManager.h"
#include "protocol/Fwd.h"

namespace game {

/// The player's record as the server reports it. Only what entering the game needs is here so far.
// TODO(player): currencies, resources, VIP, buffs, counters, kick-out handling and their change events
class PlayerManager : public BaseManager {
 public:
  /// None until the server sent it.
  Ptr<PlayerData> mPlayerData;
  bool OpenServerTimeArrived = false;

  /// Once the record and the server's opening time are in.
  bool InitCompleted() override;
  /// Tells the platform's SDK about the role, when the settings ask for it.
  void SubmitSDKData();

 protected:
  void AddListener(MessageDispatcher& d) override;
};

}  // namespace game
