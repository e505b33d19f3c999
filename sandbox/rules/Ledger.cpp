/*
 * Keeps two lists of claims, one for armies and one for heroes, which the claim constructors fill
 * and every question walks in the order the claims were added. No holding is stored here: each
 * question runs the claims' callbacks against the player afresh, so an answer is good only for
 * that moment. `MayEdit` builds on the same lookups, and for heroes also on the hero's own state,
 * to pass or refuse a change.
 */
#include "sandbox/rules/Ledger.h"

#include <vector>

#include <fmt/format.h>

#include "protocol/heroes/Heroes.h"
#include "sandbox/rules/Fields.h"
#include "sandbox/rules/Heroes.h"

namespace sandbox {
namespace {

template <class Id>
struct Claim {
  std::string_view job;
  bool (*holds)(Player&, Id);
  // Null means the job never lets its army be edited while it holds it.
  bool (*editable)(Player&, Id) = nullptr;
};

// Function statics, so that a claim made from another file's static finds its list made.
std::vector<Claim<int>>& ArmyClaims() {
  static std::vector<Claim<int>> claims;
  return claims;
}
std::vector<Claim<int64_t>>& HeroClaims() {
  static std::vector<Claim<int64_t>> claims;
  return claims;
}

template <class Id>
const Claim<Id>* ClaimOn(const std::vector<Claim<Id>>& claims, Player& player, Id id) {
  // The first claim that holds the id wins. The pointer returned points into the list, so adding a
  // claim may invalidate it.
  for (const Claim<Id>& claim : claims) {
    if (claim.holds(player, id)) return &claim;
  }
  return nullptr;
}
template <class Id>
std::string_view HeldBy(const std::vector<Claim<Id>>& claims, Player& player, Id id) {
  const Claim<Id>* claim = ClaimOn(claims, player, id);
  return claim ? claim->job : std::string_view();
}

template <class Id>
std::vector<std::string_view> AllHolding(const std::vector<Claim<Id>>& claims, Player& player, Id id) {
  std::vector<std::string_view> jobs;
  for (const Claim<Id>& claim : claims) {
    if (claim.holds(player, id)) jobs.push_back(claim.job);
  }
  return jobs;
}

}  // namespace

ArmyClaim::ArmyClaim(std::string_view job, bool (*holds)(Player&, int), bool (*editable)(Player&, int)) {
  // The job's name is kept as a view, so its text must outlive the list, as a string literal does.
  ArmyClaims().push_back({job, holds, editable});
}
HeroClaim::HeroClaim(std::string_view job, bool (*holds)(Player&, int64_t)) { HeroClaims().push_back({job, holds}); }

std::string_view ArmyHeldBy(Player& player, int army) { return HeldBy(ArmyClaims(), player, army); }
std::string_view HeroHeldBy(Player& player, int64_t hero) { return HeldBy(HeroClaims(), player, hero); }
std::vector<std::string_view> ArmyJobs(Player& player, int army) { return AllHolding(ArmyClaims(), player, army); }
std::vector<std::string_view> HeroJobs(Player& player, int64_t hero) { return AllHolding(HeroClaims(), player, hero); }

Verdict MayEdit(Player& player, Edit edit, int64_t id, int tip) {
  if (id == 0) return Pass();
  if (edit == Edit::Army) {
    // Capped before narrowing, so that a large id cannot wrap onto a real team: 4294967297 would
    // otherwise become 1.
    const auto army = static_cast<int>(std::min<int64_t>(id, kInt32Top));
    const Claim<int>* claim = ClaimOn(ArmyClaims(), player, army);
    if (!claim || (claim->editable && claim->editable(player, army))) return Pass();
    return Refuse(fmt::format("an army that the {} holds", claim->job), tip);
  }
  const auto hero = id > 0 && id <= kInt32Top ? OwnedHero(player, static_cast<int>(id)) : nullptr;
  if (!hero) return Refuse("a hero not held");
  // Comes after the ownership check but before the state is read, so skills pass wherever an owned
  // hero is.
  if (edit == Edit::Skills) return Pass();
  switch (hero->State) {
    case HeroState::Idle: return Pass();
    case HeroState::JoinWar: {
      const int army = ArmyOfHero(player, id);
      // A hero at war without an army counts as the wall's, so he is refused; one in army 3 passes
      // while no job claims army 3.
      const std::string_view job = army != 0 ? ArmyHeldBy(player, army) : "wall's garrison";
      return Unless(job.empty(), fmt::format("a hero whose army the {} holds", job), tip);
    }
    case HeroState::Dispatch:
    case HeroState::Visiting:
    case HeroState::Waididef:
    case HeroState::Gangcitydef:
      // Of the edits that get this far, growth passes and dress is refused.
      return Unless(edit == Edit::Growth, fmt::format("a hero that the {} holds", HeroHeldBy(player, id)), tip);
    default: return Refuse(fmt::format("a hero that the {} holds", HeroHeldBy(player, id)), tip);
  }
}

}  // namespace sandbox
