// The city wall: its durability, free repairs after a rest, quick repairs for gold, and the garrison's switches.
// "damage 500" takes durability off the wall.

#include <algorithm>

#include "common/text/Parse.h"
#include "config/city/Facilities.h"
#include "protocol/army/Armies.h"
#include "protocol/city/Buildings.h"
#include "protocol/city/Wall.h"
#include "sandbox/Rules.h"
#include "sandbox/rules/Fields.h"

namespace sandbox {
namespace {

constexpr int kWall = 1007;
constexpr int kFreeRepair = 1, kQuickRepair = 2;
constexpr int64_t kRest = 10 * kMinute;
constexpr int kQuickRepairGold = 100;

// The wall keeps the damage it took rather than its hit points, so that a wall raised a level reads its new full
// durability less what was struck off, and one never struck is whole at every level.
struct Wall {
  int damage = 0;
  int64_t normalFreeTime = 0;
  int autoSold = 0, battleSort = 0;
  SAVED(damage, normalFreeTime, autoSold, battleSort);
};

Ptr<BuildingWallDefine> Level(Player& player) {
  const auto building = player.State<SC_TerritoryInfo>().BuildingData.Find(
      [](const Ptr<BuildingData>& b) { return b->BuildingType == kWall; });
  return FindRow(&BuildingWallDefine::Level, building ? building->Level : 1);
}

Wall& State(Player& player) { return player.State<Wall>(); }

int MaxHp(Player& player) {
  const auto level = Level(player);
  return level ? level->DefenseNum : 0;
}

// The hit points now: the full durability of the wall's level less the damage, never below nothing.
int Hp(Player& player) { return std::max(0, MaxHp(player) - State(player).damage); }

Ptr<WallDefenseData> Data(Player& player) {
  return New<WallDefenseData>(WallDefenseData{.NormalFreeTime = State(player).normalFreeTime, .Hp = Hp(player)});
}

SC_WallDefenseInfo Info(Player& player) {
  const auto level = Level(player);
  return {.Data = Data(player), .CurrFly = level ? level->Fly / 2 : 0};
}

SC_WallDefenseFix Fix(Player& player, const CS_WallDefenseFix& request) {
  Wall& wall = State(player);
  const int full = MaxHp(player);
  if (full <= 0 || Hp(player) >= full) return {};
  wall.damage = full - Hp(player);
  if (request.FixType == kQuickRepair) {
    if (!player.Charge(kGold, kQuickRepairGold)) return {};
    wall.damage = 0;
  } else if (request.FixType == kFreeRepair) {
    if (wall.normalFreeTime > Now()) return {};
    wall.damage = std::max(0, wall.damage - full / 5);
    wall.normalFreeTime = Now() + kRest;
  } else {
    return {};
  }
  return {.Result = 1, .Data = Data(player)};
}

// Each switch is off (0) or on (1), or -1 to leave it; a position the garrison editor has no button for is refused, as
// the editor could not show it.
bool Set(Player& player, const CS_WallArmySet& request) {
  if (!request.Info) return false;
  Wall& wall = State(player);
  if (request.Info->AutoSold >= 0) wall.autoSold = request.Info->AutoSold;
  if (request.Info->BattleSort >= 0) wall.battleSort = request.Info->BattleSort;
  return true;
}

// "damage <hit points>"
void Damage(Player& player, const List<std::string>& arguments) {
  Wall& wall = State(player);
  wall.damage = std::clamp(wall.damage + game::ParseInt(arguments.at(0)), 0, MaxHp(player));
}

// The garrison teams, which the army rules keep, with the wall's switches; this opens the garrison editor.
SC_WallArmyInfo GarrisonInfo(Player& player, const CS_WallArmyInfo&) {
  const Wall& wall = State(player);
  SC_WallArmyInfo info{.ArmyWall = player.State<SC_WallArmyInfo>().ArmyWall};
  info.Info = New<WallSetInfo>(WallSetInfo{.AutoSold = wall.autoSold, .BattleSort = wall.battleSort});
  return info;
}

}  // namespace

SANDBOX_RULES(Wall) {
  rules.Reads<CS_WallDefenseInfo>();
  rules.On([](Player& player, const CS_WallDefenseInfo&) { return Info(player); });
  rules.On(Fix, Fields<CS_WallDefenseFix>{{"FixType", kind::OneOf({kFreeRepair, kQuickRepair})}});
  // Each switch is off (0) or on (1), or -1 to leave it.
  rules.On(Set, Fields<CS_WallArmySet>{{"Info.AutoSold", kind::OneOf({-1, 0, 1})},
                                       {"Info.BattleSort", kind::OneOf({-1, 0, 1})}});
  // The garrison editor always asks for its type 2.
  rules.On(GarrisonInfo, Fields<CS_WallArmyInfo>{{"Type", kind::OneOf({2})}});
  rules.OnCommand("damage", Damage);
}

}  // namespace sandbox
