// Battles: the simulator fights a battle out at once, and the stream hands it to the client tick by tick, as a game
// server would while it fights. A tick that the client asks for again is sent again; the end comes as SC_FightEnd,
// and the finished battle is kept as a record by name.

#include "sandbox/rules/Battle.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "common/text/Parse.h"
#include "config/battle/Battle.h"
#include "config/court/Offices.h"
#include "config/heroes/Heroes.h"
#include "config/player/Bonuses.h"
#include "protocol/battle/LiveBattle.h"
#include "protocol/battle/Results.h"
#include "protocol/battle/Ticks.h"
#include "protocol/city/Buildings.h"
#include "sandbox/Rules.h"
#include "sandbox/rules/Bonuses.h"
#include "sandbox/rules/Heroes.h"
#include "sandbox/rules/Player.h"

namespace sandbox {
namespace {

constexpr std::string_view kTickJob = "battle_tick";
// The experience that a battle gives the lord, and each of the lord's heroes that fights in it.
constexpr int kFightExp = 120;

enum class Fight { None = 0, End = 1, Fighting = 2, Discard = 3 };

struct Battles {
  int64_t id = 0;
  Ptr<BattleRecord> current;
  int sent = 0;   // the highest order streamed so far
  int state = 0;  // a Fight value
  int64_t endsAt = 0;
  int lose = 0, repeat = 0;
  std::map<std::string, Ptr<BattleRecord>> records;
  // The experience that the current battle gave each of the player's heroes, by hero id.
  std::map<int, int> heroExp;
  SAVED(id, current, sent, state, endsAt, lose, repeat, records, heroExp);
};

Battles& BattlesOf(Player& player) { return player.State<Battles>(); }

int64_t TickMillis() { return static_cast<int64_t>(OnlyRow<BattleConfigDefine>().TickTime * 1000); }

std::string RecordName(int64_t id) { return "battle_" + std::to_string(id); }

void Finish(Player& player) {
  Battles& battles = BattlesOf(player);
  if (!battles.current || battles.state != static_cast<int>(Fight::Fighting)) return;
  battles.state = static_cast<int>(Fight::End);
  player.CancelTimer(kTickJob, battles.id);
  battles.records[RecordName(battles.id)] = battles.current;
  // The result shows the lord's experience rising by AddExp from NowExp: it is granted as the result goes out, so
  // the lord's page agrees with it.
  const Ptr<FightEnd>& end = battles.current->End;
  end->NowLevel = player.Data().PlayerLevel;
  end->NowExp = player.Data().Experience;
  player.Send(SC_FightEnd{.End = end});
  player.Grant(kPlayerExp, end->AddExp);
}

void SendTicks(Player& player, List<Ptr<TickData>> ticks, bool ahead) {
  if (ticks.empty()) return;
  player.Send(SC_BattleTick{.HasPreTick = ahead ? 1 : 0, .Ticks = std::move(ticks)});
}

// One tick each tick time; the last one ends the battle.
void StreamNext(Player& player, int64_t key) {
  Battles& battles = BattlesOf(player);
  if (key != battles.id || !battles.current || battles.state != static_cast<int>(Fight::Fighting)) return;
  const auto& ticks = battles.current->Ticks;
  if (battles.sent >= ticks.Count()) return Finish(player);
  const Ptr<TickData> tick = ticks[battles.sent++];
  if (tick->Order != battles.lose) {
    SendTicks(player, {tick}, false);
    if (tick->Order == battles.repeat) SendTicks(player, {tick}, false);
  }
  if (battles.sent >= ticks.Count()) return Finish(player);
  player.StartTimer(kTickJob, battles.id, Now() + TickMillis());
}

void Ready(Player& player, const CS_ReadyJoinBattle& request) {
  Battles& battles = BattlesOf(player);
  if (request.Id != battles.id || !battles.current) return;
  // A viewer whose line went down asks again once it is back: a battle that has ended meanwhile, or was called off, is
  // not fought (nor paid) a second time; the fight state that follows says so.
  if (battles.state == static_cast<int>(Fight::End) || battles.state == static_cast<int>(Fight::Discard)) return;
  player.Send(SC_BattleInitData{.InitData = battles.current->InitData});
  if (battles.state == static_cast<int>(Fight::Fighting)) {
    // A viewer who joins late is sent what was fought so far, ahead of the rest.
    List<Ptr<TickData>> past(battles.current->Ticks.begin(), battles.current->Ticks.begin() + battles.sent);
    SendTicks(player, past, true);
    return;
  }
  battles.state = static_cast<int>(Fight::Fighting);
  battles.sent = 0;
  battles.endsAt = Now() + TickMillis() * (battles.current->Ticks.Count() + 1);
  player.StartTimer(kTickJob, battles.id, Now() + TickMillis());
}

SC_PlayerFightState State(Player& player, const CS_PlayerFightState& request) {
  Battles& battles = BattlesOf(player);
  if (request.Id != battles.id) return {.State = static_cast<int>(Fight::None)};
  return {.State = battles.state};
}

void Resend(Player& player, const CS_TickRequest& request) {
  Battles& battles = BattlesOf(player);
  if (!battles.current) return;
  List<Ptr<TickData>> ticks;
  for (const int order : request.TickOrders) {
    if (order >= 1 && order <= battles.sent) ticks.push_back(battles.current->Ticks[order - 1]);
  }
  SendTicks(player, ticks, false);
}

// A viewer who leaves gives the battle up: it ends as lost, without a result to show.
SC_LeaveFight Leave(Player& player, const CS_LeaveFight&) {
  Battles& battles = BattlesOf(player);
  if (battles.state == static_cast<int>(Fight::Fighting)) {
    battles.state = static_cast<int>(Fight::End);
    player.CancelTimer(kTickJob, battles.id);
    auto end = New<FightEnd>();
    end->Win = 1;
    end->NotShow = true;
    player.Send(SC_FightEnd{.End = end});
  }
  return {};
}

// A skill aimed by hand: the simulator fought the whole battle when it began, so an aim changes nothing of it.
void AimSkill(Player&, const CS_HeroSkillRequest&) {}

SC_GetBattleRecord Record(Player& player, const CS_GetBattleRecord& request) {
  const auto& records = BattlesOf(player).records;
  const auto found = records.find(request.RecordName);
  return {.Record = found == records.end() ? nullptr : found->second};
}

// "battle [lose] [repeat]": a sample battle, with a tick lost and one sent twice when asked. "battle discard" calls the
// running one off, as the server does when it cannot finish it; "battle end" fights it to its end at once.
void GmBattle(Player& player, const List<std::string>& arguments) {
  if (!arguments.empty() && arguments[0] == "end") {
    Finish(player);
    return;
  }
  if (!arguments.empty() && arguments[0] == "discard") {
    Battles& battles = BattlesOf(player);
    if (battles.state != static_cast<int>(Fight::Fighting)) return;
    battles.state = static_cast<int>(Fight::Discard);
    player.CancelTimer(kTickJob, battles.id);
    return;
  }
  const int lose = arguments.Count() > 0 ? game::ParseInt(arguments[0]) : 0;
  const int repeat = arguments.Count() > 1 ? game::ParseInt(arguments[1]) : 0;
  StartBattle(player, SampleArmies(player), 1, lose, repeat);
}

// "battlerecord <name>": a sample battle kept as a record of that name, without being watched.
void GmRecord(Player& player, const List<std::string>& arguments) {
  if (!arguments.empty()) KeepRecord(player, arguments[0]);
}

// "lookrecord <name>": the server offers a kept record for watching.
void GmLook(Player& player, const List<std::string>& arguments) {
  const auto& records = BattlesOf(player).records;
  if (arguments.empty() || !records.contains(arguments[0])) return;
  player.Send(SC_LookBattleRecord{.Record = records.at(arguments[0])});
}

// A battle whose end came while the player was away has ended.
void AtLogin(Player& player) {
  Battles& battles = BattlesOf(player);
  if (battles.state == static_cast<int>(Fight::Fighting) && Now() >= battles.endsAt) Finish(player);
}

// The building whose level chooses the formations.
constexpr int kDrillGround = 1015;

// A formation row's bonus for a soldier of that type: its effect ("kind:percent", kind 1 attack, 2 defence, 3 troops)
// goes to the types that Effect1 lists, or to every soldier when it lists none.
SimBonus FormationBonus(const FomationDefine& row, int soldierType) {
  if (!row.Effect1.empty() && std::ranges::find(row.Effect1, soldierType) == row.Effect1.end()) return {};
  const auto colon = row.Effect.find(':');
  if (colon == std::string::npos) return {};
  const int kind = game::ParseInt(row.Effect.substr(0, colon));
  const float share = static_cast<float>(game::ParseInt(row.Effect.substr(colon + 1))) / 100.0f;
  switch (kind) {
    case 1: return {.attack = share};
    case 2: return {.defence = share};
    case 3: return {.health = share};
    default: return {};
  }
}

// The lord's bonuses for a soldier of that type: every soldier's rate and its own type's.
SimBonus LordBonus(Player& player, int soldierType) {
  const auto rate = [&](int every, int firstOfType, int step) {
    const float own =
        soldierType >= 1 && soldierType <= 4 ? BonusOf(player, firstOfType + (soldierType - 1) * step).rate : 0.0f;
    return BonusOf(player, every).rate + own;
  };
  return {.attack = rate(bonus::kAttack, bonus::kAttackOfFirstType, 2),
          .defence = rate(bonus::kDefence, bonus::kDefenceOfFirstType, 2),
          .health = rate(bonus::kHealth, bonus::kHealthOfFirstType, 1)};
}

// What the lord's official rank adds to every soldier's attack: the "Troop attack" rows of its bonuses (a new lord's
// are the clerk's), at the percent that the offices' window shows, the value over the row's scale.
float OfficeAttack(Player& player) {
  const int32_t rank = player.Data().TrueGuanzhi > 0 ? player.Data().TrueGuanzhi : 1;
  const auto row = FindRow(&GuanZhiDefine::Id, rank);
  if (!row) return 0;
  float rate = 0;
  for (const int32_t additive : row->Buff) {
    const auto bonus = FindRow(&AdditiveDefine::Id, additive);
    if (!bonus || bonus->Type != bonus::kOfficeAttack) continue;
    rate += static_cast<float>(bonus->Value) / static_cast<float>(bonus->Format != 0 ? bonus->Format : 1) / 100.0f;
  }
  return rate;
}

int SoldierType(int soldierId) {
  const auto row = soldierId != 0 ? FindRow(&SoldierDefine::Id, soldierId) : nullptr;
  return row ? row->Type : 0;
}

// The figures of the current battle that the player leads.
std::set<int32_t> OwnActors(const Battles& battles, Player& player) {
  std::set<int32_t> own;
  for (const auto& actor : battles.current->InitData->ActorDatas) {
    if (actor->MasterId == player.Data().Id) own.insert(actor->FormationActorId);
  }
  return own;
}

}  // namespace

void KeepRecord(Player& player, const std::string& name) {
  auto initData = LayOutBattle(SampleArmies(player), 90, 100, 60);
  BattlesOf(player).records[name] = SimulateBattle(initData, 1, OnlyRow<BattleConfigDefine>().TickTime, 7);
}

void KeepStartedBattle(Player& player, const std::string& name) { KeepStartedBattleFor(player, player, name); }

void KeepStartedBattleFor(Player& player, Player& keeper, const std::string& name) {
  const Battles& battles = BattlesOf(player);
  if (battles.current) BattlesOf(keeper).records[name] = battles.current;
}

std::vector<SimSide> SampleArmies(Player& player) {
  const auto skillOf = [](int hero) { return RowById<HeroDefine>(hero).Skill; };
  SimSide own{.playerId = player.Data().Id, .name = player.Data().Name, .headImg = player.Data().Avatar};
  own.formations = {{10027, 1001, 3000, skillOf(10027)},
                    {10072, 3001, 2400, skillOf(10072)},
                    {0, 2001, 2000, 0},
                    {10019, 4001, 2600, skillOf(10019)}};
  SimSide bandits{.playerId = 0, .name = "Red Hand bandits", .headImg = "Head79"};
  bandits.formations = {{10054, 2001, 2800, skillOf(10054)},
                        {10086, 1002, 2600, skillOf(10086)},
                        {0, 3002, 1800, 0},
                        {10035, 4002, 2400, skillOf(10035)}};
  return {own, bandits};
}

Ptr<FomationDefine> FormationOf(Player& player, const List<Ptr<GroupInfo>>& groups) {
  int32_t level = 0;
  for (const auto& building : player.State<SC_TerritoryInfo>().BuildingData) {
    if (building && building->BuildingType == kDrillGround) level = std::max(level, building->Level);
  }
  if (level == 0) return nullptr;
  List<int32_t> types;
  for (const auto& group : groups) {
    const int type = group ? SoldierType(group->SoldId) : 0;
    if (type != 0 && !types.Contains(type)) types.push_back(type);
  }
  if (types.empty()) return nullptr;
  return FindRow<FomationDefine>([&](const FomationDefine& formation) {
    return formation.Buildlv == level && formation.Needsold.size() == types.size() &&
           std::ranges::all_of(formation.Needsold, [&](int32_t type) { return types.Contains(type); });
  });
}

SimSide ArmySide(Player& player, std::string name, const List<Ptr<GroupInfo>>& groups, const SimBonus& extra) {
  SimSide side{.playerId = player.Data().Id, .name = std::move(name), .headImg = AvatarOf(player)};
  const Ptr<FomationDefine> formation = FormationOf(player, groups);
  const float officeAttack = OfficeAttack(player);
  for (const auto& group : groups) {
    if (side.formations.size() >= 6) break;
    const auto hero = FindRow(&HeroDefine::Id, group->HeroId);
    const int soldier = group->SoldId != 0 ? group->SoldId : 1001;
    SimBonus bonus = LordBonus(player, SoldierType(soldier));
    bonus.attack += officeAttack;
    if (formation) bonus += FormationBonus(*formation, SoldierType(soldier));
    bonus += extra;
    side.formations.push_back(
        {group->HeroId, soldier, std::max(1200, group->SoldNum * 3), hero ? hero->Skill : 0, bonus});
  }
  return side;
}

std::vector<SimFormation> AlliedFormations(Player& player, const List<Ptr<GroupInfo>>& groups) {
  SimSide ally{.formations = ArmySide(player, {}, groups).formations};
  for (SimFormation& formation : ally.formations) formation.bonus = {};
  LeadWithHeroesNotOwned(player, ally);
  return ally.formations;
}

namespace {

// The first hero of the table that the player does not hold and `taken` does not name, and that a window can show by
// name and portrait.
Ptr<HeroDefine> HeroNotOwned(Player& player, const std::function<bool(int)>& taken) {
  return FindRow<HeroDefine>([&](const HeroDefine& row) {
    return row.NameId != 0 && !row.HeadIcon.empty() && !OwnedHero(player, row.Id) && !taken(row.Id);
  });
}

}  // namespace

StandInArmy ArmyOfPower(Player& player, std::string name, std::string head, int64_t power, int level, int64_t seed) {
  constexpr int kMostGroups = 5;
  constexpr int32_t kHeroes[] = {10035, 10041, 10048, 10063};
  const int tier = level >= 20 ? 3 : level >= 10 ? 2 : 1;
  const auto pick = [&](int group, int64_t among) {
    return static_cast<size_t>((seed + group) % among + among) % among;
  };
  const auto soldierOf = [&](int group) {
    const int soldier = (static_cast<int>(pick(group, 4)) + 1) * 1000 + tier;
    return FindRow(&SoldierDefine::Id, soldier) ? soldier : 1001;
  };
  const auto heroPower = [&](int hero) {
    HeroInfoOne scratch{.HeroId = hero, .Level = std::max(1, level)};
    SetLevelAttributes(player, scratch);
    const auto found =
        scratch.Props.Find([](const auto& prop) { return prop->Key == static_cast<int>(propKey::CombatPower); });
    return found ? static_cast<int64_t>(found->Value) : 0;
  };
  const int64_t leads = 500 + 50 * int64_t{std::max(1, level)};
  StandInArmy army{.side = SimSide{.playerId = 0, .name = std::move(name), .headImg = std::move(head)}};
  for (int groups = 1; groups <= kMostGroups; ++groups) {
    SimSide side = army.side;
    for (int group = 0; group < groups; ++group) {
      const int32_t hero = kHeroes[pick(group, std::ssize(kHeroes))];
      side.formations.push_back({hero, soldierOf(group), 0, RowById<HeroDefine>(hero).Skill});
    }
    LeadWithHeroesNotOwned(player, side);
    int64_t heroes = 0, perSoldier = 0;
    for (const SimFormation& formation : side.formations) {
      if (formation.hero != 0) heroes += heroPower(formation.hero);
      perSoldier += RowById<SoldierDefine>(formation.soldier).Power;
    }
    const int64_t soldiers = std::clamp<int64_t>((power - heroes) / std::max<int64_t>(1, perSoldier), 1, INT32_MAX / 3);
    if (soldiers > leads && groups < kMostGroups) continue;
    army.power = heroes;
    for (SimFormation& formation : side.formations) {
      const auto count = static_cast<int32_t>(soldiers);
      formation.hp = std::max(1200, count * 3);  // as a lord's group fights (ArmySide)
      army.power += int64_t{count} * RowById<SoldierDefine>(formation.soldier).Power;
      army.groups.push_back(
          New<GroupInfo>(GroupInfo{.HeroId = formation.hero, .SoldId = formation.soldier, .SoldNum = count}));
    }
    army.side = std::move(side);
    break;
  }
  return army;
}

void LeadWithHeroesNotOwned(Player& player, SimSide& enemy, const std::vector<SimSide>& others) {
  const auto fielded = [](const SimSide& side, int hero) {
    return std::ranges::any_of(side.formations, [&](const SimFormation& one) { return one.hero == hero; });
  };
  const auto elsewhere = [&](int hero) {
    return std::ranges::any_of(others, [&](const SimSide& side) { return fielded(side, hero); });
  };
  const auto taken = [&](int hero) { return fielded(enemy, hero) || elsewhere(hero); };
  for (SimFormation& formation : enemy.formations) {
    if (formation.hero == 0 || (!OwnedHero(player, formation.hero) && !elsewhere(formation.hero))) continue;
    const Ptr<HeroDefine> free = HeroNotOwned(player, taken);
    formation.hero = free ? free->Id : 0;
    formation.skill = free ? free->Skill : 0;
  }
}

void FieldHeroesNotOwned(Player& player, const List<Ptr<GroupInfo>>& groups) {
  const auto taken = [&](int hero) {
    return std::ranges::any_of(groups, [&](const Ptr<GroupInfo>& group) { return group && group->HeroId == hero; });
  };
  for (const Ptr<GroupInfo>& group : groups) {
    if (!group || group->HeroId == 0 || !OwnedHero(player, group->HeroId)) continue;
    const Ptr<HeroDefine> free = HeroNotOwned(player, taken);
    group->HeroId = free ? free->Id : 0;
  }
}

int StartBattle(Player& player, const std::vector<SimSide>& given, int battleType, int lose, int repeat) {
  // No side but the player's own fields a hero of his: a monster, a boss or a stand-in lord leads one that he does not
  // hold, so that only the heroes he sent fight as his and learn from the fight. Another account's lord leads his own.
  // Nor does it field a hero that another side of the fight leads.
  std::vector<SimSide> sides = given;
  for (size_t at = 0; at < sides.size(); ++at) {
    SimSide& side = sides[at];
    if (side.playerId == player.Data().Id || side.account) continue;
    std::vector<SimSide> others = sides;
    others.erase(others.begin() + static_cast<std::ptrdiff_t>(at));
    LeadWithHeroesNotOwned(player, side, others);
  }
  Battles& battles = BattlesOf(player);
  if (battles.state == static_cast<int>(Fight::Fighting)) player.CancelTimer(kTickJob, battles.id);
  battles.id = player.NewId();
  auto initData = LayOutBattle(sides, 90, 100, 60);
  battles.current = SimulateBattle(initData, battleType, OnlyRow<BattleConfigDefine>().TickTime,
                                   static_cast<uint32_t>(battles.id), sides);
  battles.current->End->NowLevel = player.Data().PlayerLevel;
  battles.current->End->NowExp = player.Data().Experience;
  battles.current->End->AddExp = kFightExp;
  // The heroes learn from the fight as it is fought, so that its report and their pages read what they gained.
  battles.heroExp.clear();
  for (const SimSide& side : sides) {
    if (side.playerId != player.Data().Id) continue;
    for (const SimFormation& formation : side.formations) {
      if (formation.hero == 0 || battles.heroExp.contains(formation.hero) || !OwnedHero(player, formation.hero)) {
        continue;
      }
      battles.heroExp[formation.hero] = GrantHeroExperience(player, formation.hero, kFightExp);
    }
  }
  battles.state = static_cast<int>(Fight::None);
  battles.sent = 0;
  battles.lose = lose;
  battles.repeat = repeat;
  auto preview = New<BattlePreview>();
  for (const auto& actor : initData->ActorDatas) {
    if (actor->HeroConfigId != 0) preview->Heroes.push_back(actor->HeroConfigId);
    if (actor->SoldierConfigId != 0) preview->Soldiers.push_back(actor->SoldierConfigId);
  }
  player.Send(SC_ReadyJoinBattle{.Id = battles.id, .Preview = preview, .BattleType = battleType});
  return battles.current->End->Win;
}

int64_t DamageDealt(Player& player) {
  const Battles& battles = BattlesOf(player);
  if (!battles.current || !battles.current->InitData) return 0;
  const std::set<int32_t> own = OwnActors(battles, player);
  int64_t dealt = 0;
  for (const auto& tick : battles.current->Ticks) {
    for (const auto& event : tick->TickEvents) {
      if (event->Damage && own.contains(event->Damage->UseId)) dealt += std::max(0, event->Damage->Num);
    }
  }
  return dealt;
}

std::vector<int64_t> HealthLost(Player& player, int side) {
  const Battles& battles = BattlesOf(player);
  if (!battles.current || !battles.current->InitData) return {};
  std::map<int32_t, size_t> index;  // actor id → the formation's place in its side
  for (const auto& actor : battles.current->InitData->ActorDatas) {
    if (actor->Group == side) index.emplace(actor->FormationActorId, index.size());
  }
  std::vector<int64_t> lost(index.size(), 0);
  for (const auto& tick : battles.current->Ticks) {
    for (const auto& event : tick->TickEvents) {
      if (event->Damage && index.contains(event->Damage->ActorId)) {
        lost[index.at(event->Damage->ActorId)] += std::max(0, event->Damage->Num);
      }
      if (event->Heal && index.contains(event->Heal->ActorId)) {
        lost[index.at(event->Heal->ActorId)] -= std::max(0, event->Heal->Num);
      }
    }
  }
  for (int64_t& each : lost) each = std::max<int64_t>(each, 0);
  return lost;
}

int HeroExpGained(Player& player, int heroId) {
  const auto& gained = BattlesOf(player).heroExp;
  const auto found = gained.find(heroId);
  return found == gained.end() ? 0 : found->second;
}

int64_t BattleShownUntil(Player& player) {
  const Battles& battles = BattlesOf(player);
  if (!battles.current) return 0;
  switch (static_cast<Fight>(battles.state)) {
    case Fight::Fighting: return battles.endsAt;
    case Fight::None: return Now() + TickMillis() * (battles.current->Ticks.Count() + 1);
    default: return 0;
  }
}

void SetChallengeStar(Player& player, int32_t star) {
  Battles& battles = BattlesOf(player);
  if (battles.current && battles.current->End) battles.current->End->ChallengeStar = star;
}

void SetBattleSpoils(Player& player, const Goods& goods) {
  Battles& battles = BattlesOf(player);
  if (!battles.current || !battles.current->End) return;
  auto& items = battles.current->End->Items;
  items.clear();
  // One line an item, however many sources paid it.
  for (const auto [item, count] : goods) {
    const auto listed = items.Find([&](const Ptr<ItemSturct>& line) { return line->Itemid == item; });
    if (listed) {
      listed->ItemNum = static_cast<int32_t>(std::clamp<int64_t>(listed->ItemNum + count, 0, INT32_MAX));
    } else {
      items.push_back(New<ItemSturct>(ItemSturct{.Itemid = item, .ItemNum = static_cast<int32_t>(count)}));
    }
  }
}

// A battle lasts 90 seconds, of ticks no shorter than a tenth of one: the viewer asks for no tick beyond.
constexpr int64_t kMostTicks = 900;
// A record's name, as a report or a battle names it.
constexpr size_t kLongestRecordName = 64;
// An aim on the battle's plane falls within the field of 100 by 60 that the battle lays out, or near it.
constexpr int64_t kPlaneReach = 1000;

// The battle that the viewer watches is the one last begun, which the rule tells apart.
SANDBOX_RULES(Battle) {
  rules.On(Ready, Fields<CS_ReadyJoinBattle>{
                      {"Id", kind::Unchecked("the battle's id, which the rule holds to the one begun", 0)}});
  rules.On(State, Fields<CS_PlayerFightState>{
                      {"Id", kind::Unchecked("the battle's id, which the rule holds to the one begun", 0)}});
  rules.On(Resend, Fields<CS_TickRequest>{{"TickOrders", kind::Index(1, kMostTicks).AtMostEntries(kMostTicks).Once()}});
  rules.On(Leave);
  rules.On(AimSkill,
           Fields<CS_HeroSkillRequest>{
               {"ActorId", kind::Unchecked("an actor of the battle, whose aim changes nothing", 0, kInt32Top)},
               {"Vector.X", kind::Unchecked("a point of the battle's plane", -kPlaneReach, kPlaneReach)},
               {"Vector.Y", kind::Unchecked("a point of the battle's plane", -kPlaneReach, kPlaneReach)}});
  rules.On(Record, Fields<CS_GetBattleRecord>{{"RecordName", kind::Text(kLongestRecordName)}});
  rules.OnTimer(std::string(kTickJob), StreamNext);
  rules.OnLogin(AtLogin, Order::Late);
  rules.OnCommand("battle", GmBattle);
  rules.OnCommand("battlerecord", GmRecord);
  rules.OnCommand("lookrecord", GmLook);
}

}  // namespace sandbox
