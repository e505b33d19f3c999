#pragma once

// The one ledger of what each of the lord's armies and heroes is doing. Every job that takes an army or a hero claims
// it here by saying, from its own records, which it holds now: so a claim lasts exactly as long as the job's record,
// the job's end, recall, leave or stop gives it back by ending that record, and an account saved before the ledger
// existed loads with its claims as they were. Every start asks the ledger (through `ArmyAtHome` and `HeroIsIdle`, and
// the gate's kinds on them), so an army or hero is in one job at a time.

#include <string_view>

#include "sandbox/Rules.h"

namespace sandbox {

// "This army is away on a task.": the army picker's tip for an army that a job holds.
inline constexpr int kArmyAwayTip = 11082;

// A job's claim on the lord's armies (team ids) or heroes (hero ids): whether it holds this one now. A claim is made
// once, as a static of the job's own rules file.
struct ArmyClaim {
  ArmyClaim(std::string_view job, bool (*holds)(Player&, int army));
};
struct HeroClaim {
  HeroClaim(std::string_view job, bool (*holds)(Player&, int64_t hero));
};

// The job that holds the army or the hero now, empty when none does.
std::string_view ArmyHeldBy(Player& player, int army);
std::string_view HeroHeldBy(Player& player, int64_t hero);

}  // namespace sandbox
