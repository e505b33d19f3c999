#pragma once

#include <algorithm>
#include <cmath>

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
constexpr int kHealTime = 227;
constexpr int kTrainCostOfFirstType = 237;    // one per soldier type, 1 to 4
constexpr int kGatherSpeedOfFirstType = 205;  // one per resource, food to iron
constexpr int kMarchSpeed = 225;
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
