#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/List.h"
#include "engine/core/Ptr.h"

namespace proto {
struct BattleInitData;
struct BattleRecord;
}  // namespace proto

namespace sandbox {

// What a formation gains in the fight, as fractions: its blows land harder by `attack`, those it takes are lighter by
// `defence`, and it has `health` more to lose (its blows stay those of its men, not of the added health).
struct SimBonus {
  float attack = 0;
  float defence = 0;
  float health = 0;

  SimBonus& operator+=(const SimBonus& other);
  bool operator==(const SimBonus&) const = default;
};

// One formation as the simulator is given it: a hero (0 for none) leading a square of soldiers.
struct SimFormation {
  int hero = 0;
  int soldier = 0;
  int hp = 1000;
  int skill = 0;
  SimBonus bonus;
  // The lord who leads it, when not the side's own: an ally's formation in a team or rally is his, not the player's.
  int64_t master = 0;
};

// One side: a player (0 for the computer) and its formations.
struct SimSide {
  int64_t playerId = 0;
  std::string name;
  std::string headImg;
  std::vector<SimFormation> formations;
  // Another account's lord, whose heroes are his own: they lead as themselves, whichever of them the player also holds.
  bool account = false;
};

// The initial data of a battle between the sides, each laid out in two ranks facing the other on a field of
// `width` × `height`; actor ids run from 1 in side order. A formation's health is its `hp` with its health bonus.
engine::Ptr<proto::BattleInitData> LayOutBattle(const std::vector<SimSide>& sides, int totalSeconds, float width,
                                                float height);

// Fights the battle out, as the game server does: ticks from 1, each `tickTime` long, with moves, targets, attacks
// and misses, energy, charging and skills, pushes, charges, healing rallies, kills, formations that flee, and the
// end. The same seed gives the same battle. The record's end names the winner; `End` is left to the caller. `sides`
// are those that the initial data was laid out from, whose formations' bonuses the fight takes; none without them.
engine::Ptr<proto::BattleRecord> SimulateBattle(engine::Ptr<proto::BattleInitData> initData, int battleType,
                                                float tickTime, uint32_t seed, const std::vector<SimSide>& sides = {});

}  // namespace sandbox
