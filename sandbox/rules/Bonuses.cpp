// The player's bonuses gathered from their sources, each of which replaces its own share when it changes.

#include "sandbox/rules/Bonuses.h"

#include <set>
#include <string>

#include "config/player/Bonuses.h"

namespace sandbox {
namespace {

// What each source has put in the player's bonuses.
struct BonusSources {
  // Keyed by source name and saved with the player, so a later change can still subtract exactly
  // what that source added.
  std::map<std::string, BonusSet> given;
  SAVED(given);
};

}  // namespace

void AddAdditiveRow(BonusSet& set, int additiveId) {
  const auto row = additiveId != 0 ? FindRow(&AdditiveDefine::Id, additiveId) : nullptr;
  if (!row) return;
  // A type not yet in the set starts at zero, and rows of one type add up: flat 50 then 30 gives
  // 80.
  auto& [flat, rate] = set[row->Type];
  (row->Format != 0 ? rate : flat) += row->Value;
}

void SetBonusesOf(Player& player, std::string_view source, const BonusSet& wanted) {
  BonusSet& given = player.State<BonusSources>().given[std::string(source)];
  if (given == wanted) return;
  auto& bonuses = player.State<SC_Additives>().All;
  // Types from both sets are needed: one found only in `given` must be taken back out.
  std::set<int> types;
  for (const auto& [type, amount] : given) types.insert(type);
  for (const auto& [type, amount] : wanted) types.insert(type);
  const auto in = [](const BonusSet& set, int type) {
    const auto found = set.find(type);
    return found == set.end() ? std::pair<int32_t, int32_t>{} : found->second;
  };
  for (const int type : types) {
    Ptr<Additive> bonus = bonuses.Find([&](const Ptr<Additive>& each) { return each && each->Type == type; });
    if (!bonus) bonuses.push_back(bonus = New<Additive>(Additive{.Type = type}));
    // Only the difference is applied, which keeps other sources' shares: 300 before and 500 wanted
    // adds 200, none wanted subtracts 300.
    bonus->Value += in(wanted, type).first - in(given, type).first;
    bonus->ValuePer += in(wanted, type).second - in(given, type).second;
  }
  // Stored after the loop, which still reads the old share through this reference.
  given = wanted;
  player.Send(player.State<SC_Additives>());
}

}  // namespace sandbox
