#include "sandbox/rules/Ledger.h"

#include <vector>

namespace sandbox {
namespace {

template <class Id>
struct Claim {
  std::string_view job;
  bool (*holds)(Player&, Id);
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
std::string_view HeldBy(const std::vector<Claim<Id>>& claims, Player& player, Id id) {
  for (const Claim<Id>& claim : claims) {
    if (claim.holds(player, id)) return claim.job;
  }
  return {};
}

}  // namespace

ArmyClaim::ArmyClaim(std::string_view job, bool (*holds)(Player&, int)) { ArmyClaims().push_back({job, holds}); }
HeroClaim::HeroClaim(std::string_view job, bool (*holds)(Player&, int64_t)) { HeroClaims().push_back({job, holds}); }

std::string_view ArmyHeldBy(Player& player, int army) { return HeldBy(ArmyClaims(), player, army); }
std::string_view HeroHeldBy(Player& player, int64_t hero) { return HeldBy(HeroClaims(), player, hero); }

}  // namespace sandbox
