#pragma once

#include <initializer_list>

#include "sandbox/Rules.h"

namespace sandbox {

// The role's hero of that hero id; none when the role lacks it.
Ptr<HeroInfoOne> OwnedHero(Player& player, int heroId);
// Whether the role holds the hero and the hero window shows it in one of these states: how a job that marks its
// heroes with a state claims them in the ledger (rules/Ledger.h).
bool HeroInState(Player& player, int64_t heroId, std::initializer_list<HeroState> states);
// Puts the hero in that state, with its captor and the time the state ends (none and 0 for a hero at home), and
// pushes it.
void SetHeroState(Player& player, const Ptr<HeroInfoOne>& hero, HeroState state, Ptr<HeroEnemyData> captor = nullptr,
                  int64_t stateEnd = 0);
// Gives the role that hero, or pushes it again when the role has it.
void AddHero(Player& player, int heroId);
// A hero as a reward: the hero when the role lacks it, else the shards that a hero drawn again comes as (its
// VisitConvert). True when the hero joined.
bool GiveHeroOrItsShards(Player& player, int heroId);
// The experience the hero's level asks for the next; 0 past the table, where levelling stops.
float LevelNeed(const HeroInfoOne& hero);
// Experience for the role's hero of that id, levelling it as far as the lord's level allows, with its record pushed;
// the experience that it took, which is none for a hero the role lacks or one at its top level.
int GrantHeroExperience(Player& player, int heroId, int exp);
// The row's attributes at the hero's level, growing a tenth a level, its star's bonus and what the pieces it wears
// add, the power they make, the experience the next level asks and the troops it leads.
// Experience, loyalty and the rest stay.
void SetLevelAttributes(Player& player, HeroInfoOne& hero);

}  // namespace sandbox
