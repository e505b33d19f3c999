/*
 * Answers the questions that the request checks declared in the header ask about a lord's heroes,
 * armies, soldiers and guild. Each function reads the player's current state or the config tables
 * and changes neither. Ids arrive as 64-bit numbers straight from a request, so they are
 * range-checked before being narrowed to int. Zero stands for "none" in the functions that return
 * a number, and callers rely on that.
 */
#include "sandbox/rules/Fields.h"

#include <cctype>

#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/army/Armies.h"
#include "config/city/Buildings.h"
#include "protocol/army/Armies.h"
#include "protocol/guild/Membership.h"
#include "protocol/heroes/Heroes.h"
#include "sandbox/rules/GuildFund.h"
#include "sandbox/rules/Heroes.h"
#include "sandbox/rules/Troops.h"

namespace sandbox {

bool HoldsHero(Player& player, int64_t heroId) {
  // The range test must come before the cast: 4294967297 would otherwise narrow to 1 and pass as
  // hero 1.
  return heroId > 0 && heroId <= kInt32Top && OwnedHero(player, static_cast<int>(heroId)) != nullptr;
}

bool HeroIsIdle(Player& player, int64_t heroId) {
  return HoldsHero(player, heroId) && HeroHeldBy(player, heroId).empty();
}

int ArmyOfHero(Player& player, int64_t heroId) {
  for (const auto& army : player.State<SC_ArmyInfo>().ArmyAll) {
    if (std::ranges::any_of(army->ArmyInfo, [&](const auto& group) { return group->HeroId == heroId; }))
      return army->TeamId;
  }
  return 0;
}

bool HoldsArmy(Player& player, int64_t armyId) {
  return player.State<SC_ArmyInfo>().ArmyAll.Find([&](const auto& army) { return army->TeamId == armyId; }) != nullptr;
}

Verdict ArmyFreeAtHome(Player& player, int64_t armyId) {
  if (armyId < 1 || armyId > kHighestArmy) return Refuse("no such army");
  // Asked before the at-home test so that an army on a job is refused with its own tip.
  if (!ArmyHeldBy(player, static_cast<int>(armyId)).empty()) return Refuse("an army on a job", kArmyAwayTip);
  return Unless(ArmyAtHome(player, static_cast<int>(armyId)), "an army not at home with soldiers");
}

bool GroupPlaceOnTheGrid(int64_t pos) {
  const int64_t row = pos / 1000, column = pos % 1000;
  // 2005 is row 2, column 5. The sign needs its own test, since -1 divides to row 0 and column -1,
  // which pass both upper limits.
  return pos >= 0 && row <= 4 && column <= 8;
}

bool GroupsOverlap(int64_t a, int64_t b) {
  // Groups clash when both row and column differ by less than 2: 1001 and 2002 do, 1001 and 1003
  // don't. A group also overlaps itself, so CheckGroup tolerates a count of one.
  return std::abs(a / 1000 - b / 1000) < 2 && std::abs(a % 1000 - b % 1000) < 2;
}

int64_t HeroLeads(Player& player, int64_t heroId) {
  const auto hero = heroId > 0 && heroId <= kInt32Top ? OwnedHero(player, static_cast<int>(heroId)) : nullptr;
  return hero ? hero->Troop : 0;
}

int64_t SoldiersInArmy(Player& player, int army, int64_t kind) {
  if (army == 0) return 0;
  int64_t held = 0;
  // The wall's garrison is a separate list, so both are searched for the team id.
  for (const auto* teams : {&player.State<SC_ArmyInfo>().ArmyAll, &player.State<SC_WallArmyInfo>().ArmyWall}) {
    for (const auto& team : *teams) {
      if (team->TeamId != army) continue;
      for (const auto& group : team->ArmyInfo) held += group->SoldId == kind ? group->SoldNum : 0;
    }
  }
  return held;
}

bool IsSoldierKind(int64_t kind) {
  return kind > 0 && kind <= kInt32Top && FindRow(&SoldierDefine::Id, static_cast<int>(kind)) != nullptr;
}

int64_t IdleSoldiers(Player& player, int64_t kind) {
  if (!IsSoldierKind(kind)) return 0;
  return TroopCount(player.State<SC_SoldInfo>().SoldInfo, static_cast<int>(kind));
}

bool ListedToSpeedUp(int function, int64_t item) {
  const auto row = FindRow(&BuildingFunctionDefine::Id, function);
  if (!row) return false;
  for (const auto& entry : game::Split(row->Speeditem, ',')) {
    // Only the part before the colon is compared: in "7:2,9:1", item 9 matches and item 2 does
    // not.
    const auto parts = game::Split(entry, ':');
    if (!parts.empty() && game::TryParseInt(game::Trim(parts[0])) == item) return true;
  }
  return false;
}

int32_t GuildDuty(Player& player) {
  const SC_GangMain& guild = GuildMain(player);
  return player.Data().GangId > 0 && guild.Gang ? guild.Duty : 0;
}

bool HoldsGuildRight(Player& player, int32_t GangDutyDefine::* column) {
  const Ptr<GangDutyDefine> duty = FindRow(&GangDutyDefine::Id, GuildDuty(player));
  return duty && (*duty).*column > 0;
}

bool HasLetters(std::string_view text) {
  // isspace is undefined for negative values, which bytes of non-ASCII text can be where char is
  // signed. Empty text gives false.
  return std::ranges::any_of(text, [](char letter) { return std::isspace(static_cast<unsigned char>(letter)) == 0; });
}

}  // namespace sandbox

namespace sandbox {

int64_t FitSoldiers(Player& player, int64_t kind) {
  int64_t fit = IdleSoldiers(player, kind);
  for (const auto& army : player.State<SC_ArmyInfo>().ArmyAll) {
    // Negative counts add nothing, so they can't lower the total.
    for (const auto& group : army->ArmyInfo) fit += group->SoldId == kind ? std::max(group->SoldNum, 0) : 0;
  }
  return fit;
}

}  // namespace sandbox
