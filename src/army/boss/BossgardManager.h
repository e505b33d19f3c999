#pragma once

#include "common/Prelude.h"
#include "network/BaseManager.h"

namespace game {

/// World bosses: a tap on one asks the server for its state and opens its window. Holds nothing between taps.
class BossgardManager : public BaseManager {
 public:
  /// Opens `BossgardInfoWindow` on the reply; without one nothing opens.
  Task<> Send_RequestBossInfo(int64_t bossId, int type1, int type2);
};

}  // namespace game
