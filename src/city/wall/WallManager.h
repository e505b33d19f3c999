#pragma once

#include "network/BaseManager.h"
#include "protocol/Fwd.h"

namespace game {

class ArmyFormation;

/// The wall's requests. The server keeps the wall's state and every rule of it; nothing is stored here.
class WallManager : public BaseManager {
 public:
  /// Opens the wall window with the server's state.
  Task<> Send_RequestData();
  /// The open wall window shows the repaired state; a refusal shows a tip.
  Task<> Send_Repair(int32_t type);
  /// The server answers with the garrison message, which the army manager handles.
  void Send_RequestWallArmy(int32_t type, Action callback);
  Task<> Send_SaveWallArmy(Ptr<ArmyFormation> army);
  /// −1 keeps the setting that is not being changed.
  Task<> Send_WallSetting(int32_t autoSoldier, int32_t priority);
};

}  // namespace game
