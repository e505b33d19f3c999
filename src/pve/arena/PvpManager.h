#pragma once

#include "network/BaseManager.h"
#include "protocol/Fwd.h"

namespace game {

/// The arena's requests. For now only the panel, which the arena window and the console's `pvprank` ask for.
class PvpManager : public BaseManager {
 public:
  /// The player's arena panel with the opponents offered now; none when no reply came.
  Task<Ptr<SC_OpenPvpPanel>> GetPvpPanel();
};

}  // namespace game
