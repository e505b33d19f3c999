#pragma once

#include <vector>

#include "config/army/Armies.h"
#include "protocol/army/Armies.h"
#include "sandbox/core/Player.h"
#include "sandbox/rules/BattleSimulator.h"

namespace sandbox {

// Fights a battle of the player's at once and invites the client to watch it (`SC_ReadyJoinBattle`); its ticks follow
// once the client is ready. A monster attack from the map and a team battle end here. A side that is not the player's
// leads no hero of his (`LeadWithHeroesNotOwned`) unless it is another account's. `lose` and `repeat` are tick
// orders that the stream leaves out once or sends twice (0: none), as a poor line would. Gives the index of the
// winning side.
int StartBattle(Player& player, const std::vector<SimSide>& sides, int battleType, int lose = 0, int repeat = 0);

// The damage that the player's own formations dealt in the battle just started; 0 without one.
int64_t DamageDealt(Player& player);
// The health that each formation of a side (by its index in `StartBattle`'s sides) lost in the battle just started,
// in the side's order, heals set against each and never below 0; empty without one.
std::vector<int64_t> HealthLost(Player& player, int side);

// The experience that the battle just started gave the player's hero of that id, which it was granted as the fight
// began; 0 for a hero that did not fight in it or was at its top level. Each of the player's own heroes that fights
// gains what the battle gives its lord (the result's AddExp).
int HeroExpGained(Player& player, int heroId);

// When the battle just started will have been shown to its end: the end of its stream while the client watches it,
// or its whole length from now while the client has yet to join; 0 once it is over, left or discarded.
int64_t BattleShownUntil(Player& player);

// Marks the battle just started as a stage of the ladder: its end record carries stars + 5.
void SetChallengeStar(Player& player, int32_t star);

// The goods that the battle just started paid, as its end record lists them under the result.
void SetBattleSpoils(Player& player, const Goods& goods);

// A player's side made of the groups of one of the player's armies, under the lord's own portrait: each group's hero
// leads its soldiers, whose number gives the formation's strength; at most six groups fight. Each formation fights
// with the bonuses that the windows promise it: the lord's attack, defence and health bonuses (research, talents,
// boosts) for every soldier and for its type, the formation that the army's soldier types earn, and `extra` (a
// stage's own).
SimSide ArmySide(Player& player, std::string name, const List<Ptr<GroupInfo>>& groups, const SimBonus& extra = {});

// The formations of another lord's army that fights on the player's side, as `ArmySide` makes them but with none of
// the player's bonuses (the stand-in knows no other lord's), each led by a hero that the player does not hold, as
// `LeadWithHeroesNotOwned` gives way: the battle's experience goes only to the heroes that the player sent.
std::vector<SimFormation> AlliedFormations(Player& player, const List<Ptr<GroupInfo>>& groups);

// The formation that the groups' soldier types earn at the player's drill ground's level: the first row of that
// level whose soldier types are exactly theirs; none without a drill ground or soldiers.
Ptr<FomationDefine> FormationOf(Player& player, const List<Ptr<GroupInfo>>& groups);

// Whether the groups may be a team for one fight: each with soldiers of a kind the table has, and a hero of the lord's
// at the head of at most one of them (in the army rules).
bool FormsOneFight(Player& player, const List<Ptr<GroupInfo>>& groups);

// A stand-in enemy never leads a hero the player has, nor one that `others` (the other sides of its fight) lead: each
// such hero of the side gives way, as the fight starts, to the first hero of the table with a name and a portrait that
// neither the player, the side nor the others have yet; without one, its soldiers fight unled.
void LeadWithHeroesNotOwned(Player& player, SimSide& enemy, const std::vector<SimSide>& others = {});

// The same for the groups of the stand-in's own lords, in place, before a window shows them: a hero of the player's in
// them gives way to one that he does not hold and that no other of these groups leads, so that what the team's
// details show is what fights and what the report lists. The heroes that take their place have a name and a portrait.
void FieldHeroesNotOwned(Player& player, const List<Ptr<GroupInfo>>& groups);

// The army that a stand-in lord (an arena rival, a lord of the map) fights with: the one that his card's power stands
// for, counted as a lord's army is (soldiers at their kind's power, heroes at theirs). Each group is a hero of the
// lord's level, none that the player holds, at the head of soldiers of the lord's tier, as many groups as it takes for
// their power to make the card's, each hero leading no more than his level lets him while a group is left. `seed`
// (the lord's number) picks the heroes and soldier kinds, so that one lord always fields the same army.
struct StandInArmy {
  SimSide side;                 // as the battle takes it
  List<Ptr<GroupInfo>> groups;  // as a lord's army holds it, for its report
  int64_t power = 0;
};
StandInArmy ArmyOfPower(Player& player, std::string name, std::string head, int64_t power, int level, int64_t seed);

// A sample battle kept as a record of that name without being watched, as a report's engagement names one.
void KeepRecord(Player& player, const std::string& name);

// Keeps the battle that `StartBattle` started last as a record of that name, as the report of that fight names it,
// whether or not it is watched; nothing without one.
void KeepStartedBattle(Player& player, const std::string& name);
// The same record kept by another lord who fought in it (the defender of a city), as his own report names it.
void KeepStartedBattleFor(Player& player, Player& keeper, const std::string& name);

// The player's side of a sample battle, and the bandits it meets.
std::vector<SimSide> SampleArmies(Player& player);

}  // namespace sandbox
