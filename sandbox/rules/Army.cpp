// The role's armies and idle soldiers. A saved army holds its heroes (they are at war, at home) and its soldiers,
// which leave the idle pool until the army lets them go.

#include <cmath>
#include <map>
#include <set>

#include "config/army/Armies.h"
#include "config/army/TrainingCamp.h"
#include "config/worldmap/Map.h"
#include "protocol/army/Armies.h"
#include "protocol/city/Buildings.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/worldmap/CityContest.h"
#include "sandbox/Rules.h"
#include "sandbox/rules/Battle.h"
#include "sandbox/rules/Fields.h"
#include "sandbox/rules/Heroes.h"
#include "sandbox/rules/Power.h"
#include "sandbox/rules/Troops.h"
#include "sandbox/rules/WorldMap.h"

namespace sandbox {
namespace {

constexpr int kTeams = 5;
constexpr int kMaxGroups = 5;
constexpr SC_ArmyNum kArmyNum{.AttNum = 2, .DefNum = 1};

List<Ptr<SoldBean>>& Idle(Player& player) { return player.State<SC_SoldInfo>().SoldInfo; }

int IdleCount(Player& player, int soldierId) {
  const auto stack = Idle(player).Find([&](const auto& bean) { return bean->SoldId == soldierId; });
  return stack ? stack->SoldNum : 0;
}

void AddIdle(Player& player, int soldierId, int count) {
  if (soldierId == 0 || count == 0) return;
  auto& idle = Idle(player);
  auto stack = idle.Find([&](const auto& bean) { return bean->SoldId == soldierId; });
  if (!stack) idle.push_back(stack = New<SoldBean>(SoldBean{.SoldId = soldierId}));
  stack->SoldNum += count;
  std::erase_if(idle, [](const auto& bean) { return bean->SoldNum <= 0; });
}

Ptr<ArmyInfoOne> Team(Player& player, int teamId) {
  return player.State<SC_ArmyInfo>().ArmyAll.Find([&](const auto& team) { return team->TeamId == teamId; });
}

// The wall's five garrison teams, 11 to 15.
List<Ptr<ArmyInfoOne>>& Garrison(Player& player) { return player.State<SC_WallArmyInfo>().ArmyWall; }

bool ValidPosition(int pos) {
  const int row = pos / 1000, column = pos % 1000;
  return row >= 0 && row <= 4 && column >= 0 && column <= 8;
}

// Two groups may not share a cell of the 6 × 10 grid.
bool Overlap(int a, int b) { return std::abs(a / 1000 - b / 1000) < 2 && std::abs(a % 1000 - b % 1000) < 2; }

// The hero's state from `from` to `to`; a hero in any other state keeps it.
void SetHeroState(Player& player, int heroId, HeroState from, HeroState to) {
  const auto hero = OwnedHero(player, heroId);
  if (!hero || hero->State != from) return;
  hero->State = to;
  player.Send(SC_HeroInfoOne{.HeroInfoOne = hero});
}

void StartRole(Player& player) {
  for (const auto& [soldierId, count] : {std::pair{1001, 2000}, {2001, 1500}, {3001, 1500}, {4001, 800}}) {
    AddIdle(player, soldierId, count);
  }
  auto& teams = player.State<SC_ArmyInfo>().ArmyAll;
  for (int id = 1; id <= kTeams; ++id) teams.push_back(New<ArmyInfoOne>(ArmyInfoOne{.TeamId = id}));
  for (int id = 11; id < 11 + kTeams; ++id) Garrison(player).push_back(New<ArmyInfoOne>(ArmyInfoOne{.TeamId = id}));
  // The first army stands ready: its first hero with swordsmen.
  teams[0]->ArmyInfo.push_back(New<GroupInfo>(GroupInfo{.Pos = 2003, .HeroId = 10027, .SoldId = 1001, .SoldNum = 500}));
  AddIdle(player, 1001, -500);
  if (const auto hero = OwnedHero(player, 10027)) hero->State = HeroState::JoinWar;
}

void LetIn(Player& player) {
  player.Send(kArmyNum);
  player.Send(player.State<SC_ArmyInfo>());
  player.Send(player.State<SC_SoldInfo>());
}

// A hero leads his group of an army, the wall's garrison among them, until he is taken out of it.
const HeroClaim kArmyClaim("army", [](Player& player, int64_t hero) {
  return ArmyOfHero(player, hero) != 0 || HeroInState(player, hero, {HeroState::JoinWar});
});

// Takes the groups into the team when every hero is free for it and the idle soldiers suffice.
bool SaveTeam(Player& player, const Ptr<ArmyInfoOne>& team, const List<Ptr<GroupInfo>>& groups) {
  if (!team || static_cast<int>(groups.size()) > kMaxGroups) return false;
  std::map<int, int> wanted;  // Soldiers by id, beyond what the army holds now.
  for (const auto& group : team->ArmyInfo) wanted[group->SoldId] -= group->SoldNum;
  for (size_t i = 0; i < groups.size(); ++i) {
    const auto& group = *groups[i];
    const auto hero = OwnedHero(player, group.HeroId);
    const bool inThisTeam =
        std::ranges::any_of(team->ArmyInfo, [&](const auto& held) { return held->HeroId == group.HeroId; });
    if (!hero || (!HeroIsIdle(player, group.HeroId) && !inThisTeam) || !ValidPosition(group.Pos)) return false;
    if (group.SoldNum < 0 || (group.SoldId == 0) != (group.SoldNum == 0) || group.SoldNum > hero->Troop) return false;
    if (group.SoldId != 0 && !FindRow(&SoldierDefine::Id, group.SoldId)) return false;
    for (size_t j = 0; j < i; ++j) {
      if (groups[j]->HeroId == group.HeroId || Overlap(groups[j]->Pos, group.Pos)) return false;
    }
    wanted[group.SoldId] += group.SoldNum;
  }
  for (const auto& [soldierId, count] : wanted) {
    if (soldierId != 0 && count > IdleCount(player, soldierId)) return false;
  }
  for (const auto& [soldierId, count] : wanted) AddIdle(player, soldierId, -count);
  // A hero who leaves the army is home, and one who joins it is at war; one whom the army keeps, or who is held
  // away from it (a captor's, for ransom), keeps his state.
  for (const auto& group : team->ArmyInfo) {
    const bool stays = std::ranges::any_of(groups, [&](const auto& kept) { return kept->HeroId == group->HeroId; });
    if (!stays) SetHeroState(player, group->HeroId, HeroState::JoinWar, HeroState::Idle);
  }
  team->ArmyInfo.clear();
  for (const auto& group : groups) {
    auto saved = group->Clone();
    saved->Power = 0;
    team->ArmyInfo.push_back(saved);
    SetHeroState(player, group->HeroId, HeroState::Idle, HeroState::JoinWar);
  }
  player.Send(SC_ArmyInfoOne{.ArmyInfoOne = team});
  player.Send(player.State<SC_SoldInfo>());
  return true;
}

// An army away on the map keeps what marched with it.
bool SaveArmy(Player& player, const CS_ArmyConf& request) {
  return SaveTeam(player, Team(player, request.TeamId), request.ArmyConf);
}

// The garrison is saved as an army is, and told back as one team; the whole garrison would reopen its editor.
bool SaveGarrison(Player& player, const CS_WallArmyConf& request) {
  const auto team = Garrison(player).Find([&](const auto& held) { return held->TeamId == request.TeamId; });
  return SaveTeam(player, team, request.ArmyConf);
}

// Fills each group up to what its hero leads, from the idle soldiers of its kind.
bool Supply(Player& player, const CS_AutoAddSold& request) {
  const auto team = Team(player, request.ArmyId);
  for (const auto& group : team->ArmyInfo) {
    const auto hero = OwnedHero(player, group->HeroId);
    if (!hero || group->SoldId == 0) continue;
    const int added = std::min(hero->Troop - group->SoldNum, IdleCount(player, group->SoldId));
    if (added <= 0) continue;
    group->SoldNum += added;
    AddIdle(player, group->SoldId, -added);
  }
  player.Send(SC_ArmyInfoOne{.ArmyInfoOne = team});
  player.Send(player.State<SC_SoldInfo>());
  return true;
}

}  // namespace

int CampTypeOf(int troopType) { return game::training_camp::CampOf(troopType); }

namespace {

// The level of the player's highest camp of that building type; 0 without one.
int CampLevel(Player& player, int buildingType) {
  int level = 0;
  for (const auto& building : player.State<SC_TerritoryInfo>().BuildingData) {
    if (building->BuildingType == buildingType) level = std::max(level, building->Level);
  }
  return level;
}

// What a stack is promoted into: the highest level of its type that its camp can train, when that is above its own.
Ptr<SoldierDefine> PromotionOf(Player& player, const SoldierDefine& kind) {
  const int campLevel = CampLevel(player, CampTypeOf(kind.Type));
  Ptr<SoldierDefine> target;
  for (const auto& row : Rows<SoldierDefine>()) {
    if (row->Type != kind.Type || row->Unlock > campLevel) continue;
    if (!target || row->Level > target->Level) target = row;
  }
  return target && target->Level > kind.Level ? target : nullptr;
}

// n soldiers are worth n × their value; the promoted stack is as many of the target as that buys, rounded down.
int PromotedCount(const SoldierDefine& from, const SoldierDefine& to, int count) {
  if (to.Value == 0) return 0;
  return static_cast<int>(
      std::floor(static_cast<float>(count) * static_cast<float>(from.Value) / static_cast<float>(to.Value)));
}

// Each stack becomes the highest level its camp trains, at the worth of the soldiers given up.
bool Promote(Player& player, const CS_SoldUpLevel& request) {
  List<std::pair<Ptr<SoldierDefine>, Ptr<SoldierDefine>>> steps;
  for (const auto& bean : request.SoldUp) {
    const auto kind = FindRow(&SoldierDefine::Id, bean->SoldId);
    const auto target = kind ? PromotionOf(player, *kind) : nullptr;
    if (!target) return false;
    steps.push_back({kind, target});
  }
  for (size_t i = 0; i < steps.size(); ++i) {
    const auto& bean = request.SoldUp[static_cast<int>(i)];
    AddIdle(player, bean->SoldId, -bean->SoldNum);
    AddIdle(player, steps[i].second->Id, PromotedCount(*steps[i].first, *steps[i].second, bean->SoldNum));
  }
  player.Send(player.State<SC_SoldInfo>());
  return true;
}

bool Dismiss(Player& player, const CS_SoldCastOff& request) {
  for (const auto& bean : request.CastOff) AddIdle(player, bean->SoldId, -bean->SoldNum);
  player.Send(player.State<SC_SoldInfo>());
  return true;
}

}  // namespace

namespace {

// ---- What the army windows offer.

// One of the lord's armies, whose editor opens. What a job holds is the ledger's to refuse (`kind::Edits`): the
// editor greys its save, Refill and disband for an army away, and a tap on one says why in the window's own words.
bool ArmyOfTheLord(Player& player, int64_t id) { return Team(player, static_cast<int>(id)) != nullptr; }
// An army that a job holds, even one whose job lets it be saved again, is never saved empty: the editor greys its
// disband, and a tap on it says why.
template <class Request>
Verdict NotDisbandedInAJob(Player& player, const Request& request) {
  return Unless(!request.ArmyConf.empty() || ArmyHeldBy(player, request.TeamId).empty(),
                "an army that a job holds, saved empty", kArmyAwayTip);
}
auto EditedArmy(auto offered, int64_t lowest, int64_t highest) {
  return kind::Edits(Edit::Army, kArmyAwayTip, kind::Choice(offered, lowest, highest).Named("army"));
}
bool GarrisonTeam(Player& player, int64_t id) {
  return Garrison(player).Find([&](const auto& held) { return held->TeamId == id; }) != nullptr;
}
template <class Request>
int TheTeam(Player&, const Request& request) {
  return request.TeamId;
}
// A stack of the idle soldiers' list: as many as are idle.
constexpr auto IdleStack = [](Player& player, const auto&, const SoldBean& bean) {
  return Unless(bean.SoldNum <= IdleSoldiers(player, bean.SoldId), "more soldiers than are idle");
};
constexpr size_t kSoldierKinds = 64;

}  // namespace

bool FormsOneFight(Player& player, const List<Ptr<GroupInfo>>& groups) {
  if (groups.empty() || static_cast<int>(groups.size()) > kMaxGroups) return false;
  std::set<int> heroes;
  return std::ranges::all_of(groups, [&](const Ptr<GroupInfo>& group) {
    if (!group || group->SoldNum < 1 || !FindRow(&SoldierDefine::Id, group->SoldId)) return false;
    return group->HeroId == 0 || (OwnedHero(player, group->HeroId) && heroes.insert(group->HeroId).second);
  });
}

int64_t TroopsPower(Player& player) {
  double power = 0;
  const auto add = [&](int soldierId, int count) {
    if (const auto soldier = count > 0 ? FindRow(&SoldierDefine::Id, soldierId) : nullptr) {
      power += static_cast<double>(soldier->Power) * count;
    }
  };
  for (const auto& bean : Idle(player)) add(bean->SoldId, bean->SoldNum);
  for (const auto* teams : {&player.State<SC_ArmyInfo>().ArmyAll, &Garrison(player)}) {
    for (const auto& team : *teams) {
      for (const auto& group : team->ArmyInfo) add(group->SoldId, group->SoldNum);
    }
  }
  return static_cast<int64_t>(power);
}

int64_t HeroesPower(Player& player) {
  double power = 0;
  for (const auto& hero : player.State<SC_HerosInfo>().Props) {
    const auto prop =
        hero->Props.Find([](const auto& held) { return held->Key == static_cast<int>(propKey::CombatPower); });
    if (prop) power += prop->Value;
  }
  return static_cast<int64_t>(power);
}

SANDBOX_RULES(Army) {
  // After the heroes, whose states the first army changes.
  rules.OnCreate(StartRole, Order::Late);
  rules.OnLogin(LetIn);
  rules.On(SaveArmy, Fields<CS_ArmyConf>{{"TeamId", EditedArmy(ArmyOfTheLord, 1, kTeams)},
                                         {"", kind::Needs("", NotDisbandedInAJob<CS_ArmyConf>)},
                                         {"ArmyConf", kind::Groups(&CS_ArmyConf::ArmyConf, TheTeam<CS_ArmyConf>)}});
  rules.On(SaveGarrison,
           Fields<CS_WallArmyConf>{{"TeamId", EditedArmy(GarrisonTeam, 11, 10 + kTeams)},
                                   {"ArmyConf", kind::Groups(&CS_WallArmyConf::ArmyConf, TheTeam<CS_WallArmyConf>)}});
  rules.On(Supply, Fields<CS_AutoAddSold>{{"ArmyId", EditedArmy(ArmyOfTheLord, 1, kTeams)}});
  rules.On(Promote, Fields<CS_SoldUpLevel>{{"SoldUp", kind::Entry<SoldBean>(IdleStack, kSoldierKinds).NotEmpty()},
                                           {"SoldUp.SoldId", kind::SoldierKind().Once()},
                                           {"SoldUp.SoldNum", kind::Count(1, kMostSoldiers)}});
  rules.On(Dismiss, Fields<CS_SoldCastOff>{{"CastOff", kind::Entry<SoldBean>(IdleStack, kSoldierKinds).NotEmpty()},
                                           {"CastOff.SoldId", kind::SoldierKind().Once()},
                                           {"CastOff.SoldNum", kind::Count(1, kMostSoldiers)}});
}

}  // namespace sandbox
