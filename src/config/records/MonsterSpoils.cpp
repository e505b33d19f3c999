/*
 * Picks the drop group for a win over a monster, with SpoilsOf leaving the choice between first
 * and usual award to PaysFirstAward.
 */
#include "config/records/MonsterSpoils.h"

#include "config/worldmap/Map.h"

namespace game {
namespace {

constexpr int kDefenders = 12050, kInvaders = 12051, kGuildBeast = 5;

}  // namespace

bool PaysFirstAward(const tables::MonsterModelDefine& row, bool firstStillToCome) {
  // The defenders and invaders are told by Type, the guild's beast by the broader TypeBig.
  return firstStillToCome && row.Type != kDefenders && row.Type != kInvaders && row.TypeBig != kGuildBeast;
}

int SpoilsOf(const tables::MonsterModelDefine& row, bool firstStillToCome) {
  return PaysFirstAward(row, firstStillToCome) ? row.FirstAward : row.Awards;
}

}  // namespace game
