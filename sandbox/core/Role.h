#pragma once

#include "sandbox/core/Player.h"

namespace sandbox {

// The state that the core itself keeps of an account.
struct Player::Role {
  struct Timer {
    std::string job;
    int64_t key = 0;
    int64_t moment = 0;
    SAVED(job, key, moment);
  };

  PlayerData data;
  Currency currency;
  ResourceInfo resources;
  std::map<int, int32_t> otherPoints;  // Those that the player's record has no field for.
  List<Ptr<SC_ItemAddUpdate>> stacks;
  List<Timer> timers;  // Earliest first.
  int64_t lastId = 0;
  uint32_t dice = 1;
  SAVED(data, currency, resources, otherPoints, stacks, timers, lastId, dice);
};

}  // namespace sandbox
