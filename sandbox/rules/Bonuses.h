#pragma once

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>

#include "config/app/Global.h"
#include "config/items/Items.h"
#include "protocol/city/Buildings.h"
#include "protocol/player/Privileges.h"
#include "sandbox/Rules.h"

namespace sandbox {

// The bonus types that shorten or cheapen the jobs whose gold price the client shows.
namespace bonus {
constexpr int kBuildFreeTime = 3;
constexpr int kBuildTime = 219;
constexpr int kBuildCost = 221;
constexpr int kResearchTime = 220;
constexpr int kResearchCost = 222;
constexpr int kTrainTimeOfFirstType = 213;  // one per soldier type, 1 to 4
constexpr int kTrainTime = 217;
constexpr int kTrainCost = 218;
constexpr int kTrainNumOfFirstType = 209;  // one per soldier type, 1 to 4
constexpr int kTrainNum = 232;
constexpr int kHealTime = 227;
constexpr int kTrainCostOfFirstType = 237;    // one per soldier type, 1 to 4
constexpr int kGatherSpeedOfFirstType = 205;  // one per resource, food to iron
constexpr int kMarchSpeed = 225;
constexpr int kProductionOfFood = 201;  // food to iron, 201 to 204
constexpr int kProductionOfCopper = 233;
constexpr int kProduction = 234;   // every resource
constexpr int kGatherSpeed = 241;  // every resource
// The fight bonuses, rates of every soldier's figure and of each soldier type's own (1 to 4 from the first).
constexpr int kAttack = 306;
constexpr int kAttackOfFirstType = 309;  // two apart: each type's attack, then its strategy attack
constexpr int kDefence = 317;
constexpr int kDefenceOfFirstType = 320;  // two apart, as the attacks
constexpr int kHealth = 328;
constexpr int kHealthOfFirstType = 329;
// An official rank's "Troop attack", which the offices' window names and the fights take.
constexpr int kOfficeAttack = 8103;
}  // namespace bonus

// A bonus of the player's set: a flat part and a rate (a fraction), as the client reads them.
struct Bonus {
  int32_t flat = 0;
  float rate = 0;
};

inline Bonus BonusOf(Player& player, int type) {
  const auto found =
      player.State<SC_Additives>().All.Find([&](const Ptr<Additive>& buff) { return buff && buff->Type == type; });
  if (!found) return {};
  return {.flat = found->Value, .rate = static_cast<float>(found->ValuePer) / 10000.0f};
}

// A soldier type's own bonus of a family whose first type is `first`; none outside the four types.
inline Bonus TypeBonusOf(Player& player, int first, int soldierType) {
  return soldierType >= 1 && soldierType <= 4 ? BonusOf(player, first + soldierType - 1) : Bonus{};
}

// What one source (a learned technology, the talents, the running boosts) adds to the player's bonuses, by bonus
// type: a flat part and a rate in ten-thousandths, as the bonuses keep them.
using BonusSet = std::map<int, std::pair<int32_t, int32_t>>;

// The bonus that a row of the Additive table gives: a row shown with a scale (`Format`) is a rate in ten-thousandths,
// one shown as it stands a flat amount. An id with no row adds nothing.
void AddAdditiveRow(BonusSet& set, int additiveId);

// Puts `wanted` in the player's bonuses in place of what `source` gave before, on top of other sources, and pushes
// the bonuses when they change.
void SetBonusesOf(Player& player, std::string_view source, const BonusSet& wanted);

// Settles what the city's stores made under the production bonuses in force since the last settling, up to `until`,
// and takes the bonuses in force now from then on (rules/City.cpp). Every request, timer and command settles after
// it; a change that belongs to an earlier moment (a boost that ran out while the lord was away) settles at it.
void SettleYields(Player& player, int64_t until);

// The share that the hero posted in the building on `land` adds, a fraction.
inline float LandBonus(Player& player, int land) {
  const auto building = player.State<SC_TerritoryInfo>().BuildingData.Find(
      [&](const Ptr<BuildingData>& b) { return b && b->Id == land; });
  return building ? static_cast<float>(building->Additive) / 100.0f : 0.0f;
}

// A whole number of seconds less the player's bonus of `type`, with the same 32-bit steps as the client.
inline int32_t LessBonus(Player& player, int32_t seconds, int type) {
  const Bonus bonus = BonusOf(player, type);
  const float share = -bonus.rate * static_cast<float>(seconds);
  return static_cast<int32_t>(static_cast<uint32_t>(seconds) - static_cast<uint32_t>(bonus.flat) +
                              static_cast<uint32_t>(static_cast<int32_t>(std::ceil(share))));
}

// The gold that buys `seconds` of a job, in single precision and rounded up, as the client prices it.
inline int64_t GoldForTime(float seconds) {
  const float worth = OnlyRow<GlobalConfigDefine>().TimeToWorth * seconds / RowById<ItemDefine>(kGold).Cost;
  return static_cast<int64_t>(std::ceil(worth));
}

}  // namespace sandbox
