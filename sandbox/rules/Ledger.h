#pragma once

// The one ledger of what each of the lord's armies and heroes is doing. Every job that takes an army or a hero claims
// it here by saying, from its own records, which it holds now: so a claim lasts exactly as long as the job's record,
// the job's end, recall, leave or stop gives it back by ending that record, and an account saved before the ledger
// existed loads with its claims as they were. Every start asks the ledger (through `ArmyAtHome` and `HeroIsIdle`, and
// the gate's kinds on them), so an army or hero is in one job at a time; every edit asks `MayEdit`, so what a job holds
// changes only as the job changes it.

#include <string_view>
#include <vector>

#include "sandbox/Rules.h"

namespace sandbox {

// "This army is away on a task.": the army picker's tip for an army that a job holds.
inline constexpr int kArmyAwayTip = 11082;

// A job's claim on the lord's armies (team ids) or heroes (hero ids): whether it holds this one now. A claim is made
// once, as a static of the job's own rules file. A job whose own window changes the army it holds (a boss team's
// Set team, while the team waits) says when it may, `editable`; the job then holds the army so changed.
struct ArmyClaim {
  ArmyClaim(std::string_view job, bool (*holds)(Player&, int army), bool (*editable)(Player&, int army) = nullptr);
};
struct HeroClaim {
  HeroClaim(std::string_view job, bool (*holds)(Player&, int64_t hero));
};

// The job that holds the army or the hero now, empty when none does.
std::string_view ArmyHeldBy(Player& player, int army);
std::string_view HeroHeldBy(Player& player, int64_t hero);
// Every job whose claim holds it now: one at most, but for a captive hero still in an army ("army", "captivity").
std::vector<std::string_view> ArmyJobs(Player& player, int army);
std::vector<std::string_view> HeroJobs(Player& player, int64_t hero);

// What a request changes: an army's groups (the army editor's save, its Refill and its disband), a hero's growth (his
// level, stars, loyalty and the skills he learns), what a hero wears, or his skills' levels and a reset of his growth,
// which the skills page and the reset offer wherever he is: every job fights with the hero's own record, so what it
// holds changes with him.
enum class Edit : uint8_t { Army, Growth, Dress, Skills };

// The one question that every request which edits an army, a hero or what a hero wears asks before it changes
// anything; the gate asks it for each field that the request declares with `kind::Edits` (sandbox/rules/Fields.h). It
// refuses, with the window's tip, what a job holds: an army that a job holds, unless the job lets its army be changed
// now; a hero whose army a job holds, or whom
// a job holds outside the city. As the hero window has it, a hero posted to a building, visiting, on the wall's watch
// or defending the guild's city still grows, where he serves; what he wears changes only at home or in an army at
// home. Id 0 (the bag, no hero) passes.
Verdict MayEdit(Player& player, Edit edit, int64_t id, int tip);

}  // namespace sandbox
