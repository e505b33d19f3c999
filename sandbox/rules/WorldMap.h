#pragma once

#include <optional>
#include <vector>

#include "protocol/worldmap/Marches.h"
#include "protocol/worldmap/View.h"
#include "sandbox/Rules.h"
#include "sandbox/core/Goods.h"

namespace proto {
struct GroupInfo;
struct WarningInfo;
}  // namespace proto

namespace sandbox {

inline constexpr int kWorldSide = 512;
// Kinds of what stands on the map, as the view reports them.
inline constexpr int kPlayerCityScene = 10, kMonsterScene = 12, kResourceScene = 13, kBossScene = 19;
// The kind of the world bosses' monster rows.
inline constexpr int kWorldBossType = 19001;
// What scouting a tile costs, which its window asks for.
inline constexpr int kScoutFood = 500, kScoutCopper = 200;
// The same as the scouting window's offer lists it, food first and copper second, and as the setting out charges it.
Goods ScoutPrice();
// The tip that tells a lord his army came home without doing what it was sent for: "The target is gone.", also for
// a target that is no longer what the army was sent to, for which the client has no words of its own.
inline constexpr int32_t kTargetGoneTip = 10470;

// What stands on a tile as the player sees it: the own city, a stand-in lord's city, a band of raiders or a resource
// point with whatever of the player's gathers there; none on an empty tile.
Ptr<SC_ViewMoveOne> ObjectAt(Player& player, int x, int y);
// The other account whose city stands on this tile, as his data stands; none for any other tile.
Player* AccountCityAt(Player& player, int x, int y);
// Where the city of the account's lord with that id stands; none for any other id.
std::optional<std::pair<int, int>> AccountCityOf(int64_t lordId);
// A band of raiders beaten on this tile is gone from the player's map: no view, search or march finds it again.
void ClearCamp(Player& player, int x, int y);
// What a resource point at this tile still holds for the player: its store less what the player's armies carried
// home from it; 0 where no point stands.
int64_t PointLeft(Player& player, int x, int y);
// An army turned home from the point at this tile with that much of it.
void TakeFromPoint(Player& player, int x, int y, int64_t amount);
// Whether nothing of the land itself covers the tile.
bool FreeLand(int x, int y);
// The ruins site near the player's city when it stands on this tile (rules/Escort.cpp); none elsewhere.
Ptr<SC_ViewMoveOne> RuinsAt(Player& player, int x, int y);
// The invasion's figure standing on this tile, west of the player's city (rules/Invasion.cpp); none elsewhere.
Ptr<SC_ViewMoveOne> InvasionFigureAt(Player& player, int x, int y);
// Whether a tile holds nothing of the land, no lord's city, raiders or resource, so that a figure may stand there.
bool OpenTile(int x, int y);
// Whether the army rides with a guild caravan on the road (rules/GuildCaravan.cpp).
bool RidesWithTheCaravan(Player& player, int armyId);
// The carts of other lords that the player went to rob, and a stranger guild's caravan on the road, as marches on the
// map (rules/Escort.cpp).
List<Ptr<SC_PushArmyOne>> TrackedCarts(Player& player);
// A great city of the map whose tile this is, as the contest has it; none elsewhere.
Ptr<SC_ViewMoveOne> MapCityAt(Player& player, int x, int y);
// Whether the player holds the great city (rules/Contest.cpp).
bool HoldsCity(Player& player, int cityId);
// The cities the lord holds, by id.
std::vector<int> CitiesHeld(Player& player);
// Begins the record of a city the lord now holds as a second city of his own.
void BeginSecondCity(Player& player, int cityId);
// When the player took the great city, none while it is not held.
std::optional<int64_t> HeldSince(Player& player, int cityId);
// Whether a world boss's 3 × 3 footprint starts at (x, y), on open land that nothing else covers.
bool WorldBossAt(int x, int y);
// The world boss standing at (x, y) as the player sees it, none once it has fallen; its health is the player's
// own tally (Teams.cpp).
Ptr<SC_ViewMoveOne> BossRecord(Player& player, int x, int y);
// The city of a guild mate who leads a rally, where the guild's battle list places him (rules/GuildWar.cpp); none
// elsewhere.
Ptr<SC_ViewMoveOne> MateCityAt(Player& player, int x, int y);
// The guild's fortress standing on this tile once built (rules/GuildWar.cpp); none elsewhere.
Ptr<SC_ViewMoveOne> GuildFortressAt(Player& player, int x, int y);
// The guild's called beast standing on this tile while it has health left (rules/GuildBoss.cpp); none elsewhere.
Ptr<SC_ViewMoveOne> GuildBeastAt(Player& player, int x, int y);
// What an attack on the guild's beast of this model costs (its row's consume); none for a beast that no row prices,
// which is not attacked.
std::optional<Goods> BeastAttackPrice(int32_t modelId);
// The player's own army struck the guild's called beast of this model for that much: its health and ranking follow,
// and the guild hears of it. Gives what the fight paid the player.
Goods StrikeGuildBeast(Player& player, int32_t modelId, int64_t damage);
// The name that the map's label and the battle give the guild's beast of this model.
std::string GuildBeastName(int32_t modelId);
// The major kind of the guild's beasts' monster rows.
inline constexpr int kGuildBeastKind = 5;

// The name of the stand-in lord whose city has this id, empty for any other id.
std::string LordName(int64_t id);
// A stand-in lord's figures: one set, which the city on the map, the lord's card and a scouts' report all give.
struct StandInLord {
  int64_t id = 0;
  std::string name, guild;
  int cityLevel = 1, level = 1, vip = 0, power = 0;
  // The card's tallies: foes slain, resources gathered and the two after them.
  int kills = 0, gathered = 0, three = 0, four = 0;
};
// The stand-in lord whose city has this id; none for any other id.
std::optional<StandInLord> StandInLordOf(int64_t id);
// Whether a stand-in lord of the map is called so.
bool IsLordName(std::string_view name);

// The player's marches that a view shows, as the map draws them.
SC_PushArmy Marches(Player& player);
// A rally as an army's march names it: its leader, the leader's army and the rally's id.
struct RallyTie {
  int64_t leader = 0;
  int32_t army = 0;
  int64_t massId = 0;
  SAVED(leader, army, massId);
};
// Whether the player's army is away from the city: on a march, at work or held for a rally.
bool ArmyAway(Player& player, int armyId);
// Whether the player's army is on its way to (x, y) or stands there, not yet turned home.
bool ArmyBoundFor(Player& player, int armyId, int x, int y);

// The army sets out to reinforce the guild mate's city at (x, y), as the map's menu sends it, and stays there until
// it is recalled: when it arrives, 0 when it did not set out.
int64_t ReinforceMatesCity(Player& player, int armyId, int x, int y);
// The army marches to a great city's battle at (x, y) and stays there until it is recalled.
void MarchToGreatCity(Player& player, int armyId, int x, int y, int64_t cityId);
// Whether the great city's battle takes the lord's army for the guild he supports there (rules/Contest.cpp): 0 while
// it is fought and that guild is one the contest lists, else the tip that tells why not. The join reads it as the
// army sets out, the arrival again, and an army in the battle whenever the lord's guild may have changed.
int32_t WhyNotJoined(Player& player, int64_t cityId);
// The player's armies that stand at the tile to defend or reinforce it, or in its great city's battle.
List<int> ArmiesStationedAt(Player& player, int x, int y);
// The place where armies stand (a mate's city, the guild's fortress) may have moved, or its lord left the guild: every
// lord's army that stands there for a reason that is gone comes home, each lord told why.
void ReadStationedAgain(Player& player);
// The lord and each of the others see each other's city on the map as it now stands for them (a mate's or a
// stranger's), pushed to whoever is online.
void ShowCitiesBetween(Player& lord, const std::vector<Player*>& others);
// The lord's watchtower hears of a march on his city, by one path whoever sent it (rules/Watchtower.cpp); a warning
// of the same id is replaced. A march that turned back or arrived calls its warning off.
void WarnOfMarch(Player& lord, const Ptr<proto::WarningInfo>& info);
void CallOffWarning(Player& lord, int64_t id);

// Whether the army is one of the player's, with soldiers, and at home: one that the map's army picker offers.
bool ArmyAtHome(Player& player, int armyId);
// The power of an army's groups: its soldiers' and its heroes'.
int64_t ArmyPower(Player& player, const List<Ptr<proto::GroupInfo>>& groups);
// The leader's army waits in the city for its rally until the gathering ends at `until`.
void HoldForRally(Player& player, int armyId, const RallyTie& rally, int64_t until);
// An army sets out to join a rally that gathers at (x, y), arrives at `arrives` and waits there until `until`.
void JoinRally(Player& player, int armyId, const RallyTie& rally, int x, int y, int64_t arrives, int64_t until);
// The gathering is over: the player's armies in the rally march from (x, y) to the target, where the rally fights
// (`TakeMarchingRally` gives its members) and sends its report, and then they come home.
void RallyOut(Player& player, int64_t massId, int fromX, int fromY, const SC_ViewMoveOne& target);
// The rally is called off: its armies come home.
void RallyOff(Player& player, int64_t massId);
// The rally that the player's army is in, none for an army of its own or at home.
std::optional<RallyTie> RallyOf(Player& player, int armyId);
// Who gathers at a tile now: the army's id, or 0.
int GathererAt(Player& player, int x, int y);
// What the player's army at work on the point at this tile has loaded so far; 0 when none gathers there.
int64_t GatheringLoad(Player& player, int x, int y);
// Pushes how the player's army at a resource point is doing; false when none of the player's gathers there.
bool SendGatherInfo(Player& player, const SC_ViewMoveOne& point);

}  // namespace sandbox
