#pragma once

#include "network/BaseManager.h"

namespace game {

/// The blacksmith: starting a making job, which the divine weapons' forge also goes through.
// TODO(items): the making queue (SC_ItemMakeInfo), its speed-up and the equipment and gem look-ups
class BlackSmithManager : public BaseManager {
 public:
  BlackSmithManager();

  /// True when the server took the job (state 1); otherwise tip 10390 and false. Gold pays for the making when set.
  Task<bool> MakeEquip(int itemMakeId, bool makeByGold);
};

}  // namespace game
