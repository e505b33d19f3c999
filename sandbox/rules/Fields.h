#pragma once

// The gate's kinds that know the lord's state: what a request's field names of his, checked as the window that sends
// it would have let it be chosen (sandbox/core/Gate.h, docs/sandbox.md's "The gate"). A feature with a kind of its
// own (a stage of its ladder, a mate of its guild) writes it beside its rules with Choice or Needs.

#include "config/guild/Guild.h"
#include "config/items/Items.h"
#include "protocol/army/Armies.h"
#include "sandbox/Rules.h"
#include "sandbox/rules/Ledger.h"
#include "sandbox/rules/WorldMap.h"

namespace sandbox {

// Tips that the windows show for what these kinds refuse.
inline constexpr int kNoGuildRightTip = 0;

// ---- Edits: a field that names what the request changes.

namespace kind {
// `of` as declared, for a field whose value names what the request changes: `whoOf(player, value)` gives the army or
// hero (the value itself by default, 0 for none). The ledger's `MayEdit` is asked first, and refuses with the window's
// `tip` what a job holds; then `of`'s own check runs.
template <class Check>
auto Edits(Edit edit, int tip, Kind<Check> of, auto whoOf) {
  auto check = [edit, tip, whoOf, inner = std::move(of.check)](Player& player, const auto& request,
                                                               const FieldValue& value) -> Verdict {
    if (Verdict ledger = MayEdit(player, edit, whoOf(player, value.number), tip); !ledger) return ledger;
    return inner(player, request, value);
  };
  return Kind<decltype(check)>{.name = of.name,
                               .lowest = of.lowest,
                               .highest = of.highest,
                               .longest = of.longest,
                               .letters = of.letters,
                               .once = of.once,
                               .mayBeEmpty = of.mayBeEmpty,
                               .coversRecord = of.coversRecord,
                               .typed = of.typed,
                               .ledger = LedgerUse::Edits,
                               .check = check};
}
template <class Check>
auto Edits(Edit edit, int tip, Kind<Check> of) {
  return Edits(edit, tip, std::move(of), [](Player&, int64_t id) { return id; });
}
}  // namespace kind

// The hero who wears the piece of the bag (by its stack's id), 0 for none.
int64_t WearerOf(Player& player, int64_t stackId);

// ---- Heroes: by hero id.

// The role holds the hero.
bool HoldsHero(Player& player, int64_t heroId);
// The role holds the hero and it is idle: at home, in no army, not posted, away, captive or dispatched.
bool HeroIsIdle(Player& player, int64_t heroId);
// The army (team id) that the hero stands in, 0 for none.
int ArmyOfHero(Player& player, int64_t heroId);

namespace kind {
inline auto HeldHero() {
  return Choice(
             [](Player& player, const auto&, int64_t id) { return Unless(HoldsHero(player, id), "a hero not held"); },
             1, kInt32Top)
      .Named("hero");
}
// A hero held whom the request grows (his level, stars, loyalty or skills), where the hero window lets him grow; the
// window's `tip` says why not.
inline auto HeroToGrow(int tip) { return Edits(Edit::Growth, tip, HeldHero()); }
// A hero held whose skills' levels the request raises or whose growth it resets, which the windows offer wherever he
// is.
inline auto HeroWhoseSkillsRise() { return Edits(Edit::Skills, 0, HeldHero()); }
}  // namespace kind

// Idle, or already of the army that `armyOf(player, request)` names (the army being changed).
namespace kind {
inline auto IdleHero(auto armyOf) {
  return Choice(
             [armyOf](Player& player, const auto& request, int64_t id) -> Verdict {
               if (!HoldsHero(player, id)) return Refuse("a hero not held");
               const int army = armyOf(player, request);
               return Unless(HeroIsIdle(player, id) || (army != 0 && ArmyOfHero(player, id) == army),
                             "a hero not idle");
             },
             1, kInt32Top)
      .Named("hero")
      .Claims();
}
inline auto IdleHero() {
  return IdleHero([](Player&, const auto&) { return 0; });
}
}  // namespace kind

// ---- Armies: by team id, 1 to 5 (and 11 to 15 for the wall's garrison).

inline constexpr int kHighestArmy = 15;
bool HoldsArmy(Player& player, int64_t armyId);

// One of the lord's armies, with soldiers and at home, as the map's army picker offers it: the picker tells an army
// that a job holds with its tip, and sends nothing.
Verdict ArmyFreeAtHome(Player& player, int64_t armyId);
namespace kind {
inline auto ArmyAtHomeWithSoldiers() {
  return Choice([](Player& player, const auto&, int64_t id) { return ArmyFreeAtHome(player, id); }, 1, kHighestArmy)
      .Named("army")
      .Claims();
}
}  // namespace kind

// One of the lord's armies wherever it is: a request that calls it back, speeds it or looks at it.
namespace kind {
inline auto OwnArmy() {
  return Choice([](Player& player, const auto&, int64_t id) { return Unless(HoldsArmy(player, id), "no such army"); },
                1, kHighestArmy)
      .Named("army")
      .Reads();
}
}  // namespace kind

// One of the lord's armies that is out on the map (a recall, a speed-up of a march).
namespace kind {
inline auto ArmyAwayFromHome() {
  return Choice(
             [](Player& player, const auto&, int64_t id) {
               return Unless(HoldsArmy(player, id) && ArmyAway(player, static_cast<int>(id)), "an army not away");
             },
             1, kHighestArmy)
      .Named("army")
      .Reads();
}
}  // namespace kind

// ---- Soldiers.

inline constexpr int64_t kMostSoldiers = 100'000'000;
// Whether the kind of soldier exists.
bool IsSoldierKind(int64_t kind);
// The lord's idle soldiers of that kind at home.
int64_t IdleSoldiers(Player& player, int64_t kind);

namespace kind {
inline auto SoldierKind() {
  return Choice([](Player&, const auto&, int64_t id) { return Unless(IsSoldierKind(id), "no such soldier"); }, 1,
                kInt32Top)
      .Named("soldiers");
}
}  // namespace kind

// A number of the soldiers that `kindOf(player, request)` names, at most those idle at home.
namespace kind {
inline auto IdleSoldierCount(auto kindOf, int64_t lowest = 1) {
  return Count(lowest, kMostSoldiers,
               [kindOf](Player& player, const auto& request) { return IdleSoldiers(player, kindOf(player, request)); })
      .Named("soldiers");
}
}  // namespace kind

// ---- An army's groups: a list of GroupInfo, a hero each with the soldiers he leads, on the formation's grid.

// A cell of the formation's grid (row × 1000 + column, rows 0 to 4, columns 0 to 8), and whether two groups would
// share a cell.
bool GroupPlaceOnTheGrid(int64_t pos);
bool GroupsOverlap(int64_t a, int64_t b);
// How many soldiers the hero leads; 0 for one not held.
int64_t HeroLeads(Player& player, int64_t heroId);
// The soldiers of that kind that the army (team id) holds now, which a change of the army may use again.
int64_t SoldiersInArmy(Player& player, int army, int64_t kind);

struct GroupsRule {
  size_t most = 5;              // groups at most
  bool soldiersNeeded = false;  // each group brings soldiers (a fight); otherwise a hero may stand without
  bool heroNeeded = true;       // each group has a hero
};

// The checks that every muster of groups shares, for one group among `groups`: its hero held (where a group needs one
// or names one) and free to lead here, `mayLead(hero)`; on the formation's grid apart from the others, where the record
// has a place; soldiers of a kind, no more than the hero leads, and of each kind in all no more than `usable(kind)`.
template <class Record>
Verdict CheckGroup(Player& player, const Record& group, const auto& groups, const GroupsRule& rule, auto mayLead,
                   auto usable, std::string_view notUsable) {
  if (group.HeroId != 0 || rule.heroNeeded) {
    if (!HoldsHero(player, group.HeroId)) return Refuse("a hero not held");
    if (!mayLead(group.HeroId)) return Refuse("a hero not idle");
  }
  constexpr bool kPlaced = requires { group.Pos; };
  if constexpr (kPlaced) {
    if (!GroupPlaceOnTheGrid(group.Pos)) return Refuse("a place off the formation's grid");
  }
  int heroes = 0, sharing = 0;
  int64_t ofTheKind = 0;
  for (const auto& other : groups) {
    if (!other) continue;
    if (group.HeroId != 0 && other->HeroId == group.HeroId) ++heroes;
    if constexpr (kPlaced) {
      if (GroupsOverlap(other->Pos, group.Pos)) ++sharing;
    }
    if (other->SoldId == group.SoldId) ofTheKind += std::max(other->SoldNum, 0);
  }
  if (heroes > 1) return Refuse("a hero named twice");
  if (sharing > 1) return Refuse("two groups on one cell");
  if (group.SoldNum < 0 || (group.SoldId == 0) != (group.SoldNum == 0)) return Refuse("soldiers without a kind");
  if (group.SoldNum == 0) return Unless(!rule.soldiersNeeded, "a group without soldiers");
  if (!IsSoldierKind(group.SoldId)) return Refuse("no such soldier");
  if (group.HeroId != 0 && group.SoldNum > HeroLeads(player, group.HeroId))
    return Refuse("more soldiers than the hero leads");
  return Unless(ofTheKind <= usable(group.SoldId), std::string(notUsable));
}

namespace kind {
// The groups of `list` (the request's member that holds them), declared on that member's path: each hero held, once,
// and idle or of the army that `armyOf(player, request)` names (0 for none); each group on the grid, apart from the
// others; soldiers of a kind, no more than the hero leads, and of each kind no more than the lord holds idle, with
// what that army holds now. The figures a group carries (power, level) are the stand-in's to reckon.
template <class Request>
auto Groups(const List<Ptr<GroupInfo>> Request::* list, auto armyOf, GroupsRule rule = {}) {
  auto check = [list, armyOf, rule](Player& player, const auto& request, const FieldValue& value) -> Verdict {
    const int army = armyOf(player, request);
    return CheckGroup(
        player, *static_cast<const GroupInfo*>(value.record), request.*list, rule,
        [&](int64_t hero) { return HeroIsIdle(player, hero) || (army != 0 && ArmyOfHero(player, hero) == army); },
        [&](int64_t kind) { return IdleSoldiers(player, kind) + SoldiersInArmy(player, army, kind); },
        "soldiers not held idle");
  };
  return Kind<decltype(check)>{
      .name = "army", .longest = rule.most, .coversRecord = true, .ledger = LedgerUse::Claims, .check = check};
}
}  // namespace kind

// ---- Items: by item id, or by the id of a stack of the bag.

// Held, and one that `listed(row)` says the window lists for this use.
namespace kind {
inline auto HeldItem(auto listed) {
  return Choice(
             [listed](Player& player, const auto&, int64_t id) -> Verdict {
               const Ptr<ItemDefine> row =
                   id > 0 && id <= kInt32Top ? FindRow(&ItemDefine::Id, static_cast<int>(id)) : nullptr;
               if (!row || player.Count(static_cast<int>(id)) < 1) return Refuse("an item not held");
               return Unless(listed(*row), "an item that the window does not list here");
             },
             1, kInt32Top)
      .Named("item");
}
inline auto HeldItem() {
  return HeldItem([](const ItemDefine&) { return true; });
}
}  // namespace kind

// Whether the speed-up list of that building function (its row's `Speeditem`: 4 training, 5 research, 12 healing,
// 18 a march) names the item; item 10, gold, finishes the job where it is listed.
bool ListedToSpeedUp(int function, int64_t item);
// A speed-up item that the job's menu lists: held, or gold where the menu finishes with gold.
namespace kind {
inline auto SpeedUpItem(int function) {
  return Choice(
             [function](Player& player, const auto&, int64_t id) -> Verdict {
               if (!ListedToSpeedUp(function, id)) return Refuse("an item that this speed-up menu does not list");
               return Unless(id == kGold || player.Count(static_cast<int>(id)) >= 1, "an item not held");
             },
             1, kInt32Top)
      .Named("item");
}
inline auto HeldStack(auto listed) {
  return Choice(
             [listed](Player& player, const auto&, int64_t id) -> Verdict {
               const auto stack = player.FindStack(id);
               if (!stack) return Refuse("a stack not held");
               const Ptr<ItemDefine> row = FindRow(&ItemDefine::Id, stack->ModelId);
               return Unless(row && listed(*row), "an item that the window does not list here");
             },
             1, std::numeric_limits<int64_t>::max())
      .Named("item");
}
inline auto HeldStack() {
  return HeldStack([](const ItemDefine&) { return true; });
}
}  // namespace kind

// ---- Places on the map.

// A coordinate of the world map, which the window's menu offers at a tile there when `offered(player, request)`.
namespace kind {
inline auto Place() { return Index(0, kWorldSide - 1).Named("place"); }
inline auto Place(auto offered) {
  return Choice(
             [offered](Player& player, const auto& request, int64_t) {
               return Unless(offered(player, request), "a place where the map's menu offers nothing of the kind");
             },
             0, kWorldSide - 1)
      .Named("place");
}
}  // namespace kind

// ---- The guild.

// The lord's duty in his guild, 0 when he has none.
int32_t GuildDuty(Player& player);
// Whether the column of the guild's duty table grants the lord's duty its right.
bool HoldsGuildRight(Player& player, int32_t GangDutyDefine::* column);
// A guild right: the column of the guild's duty table that the window checks for the sender's duty.
namespace kind {
inline auto GuildRight(int32_t GangDutyDefine::* column, int tip = kNoGuildRightTip) {
  return Needs(
             "a guild right that the lord's duty lacks",
             [column](Player& player, const auto&) { return HoldsGuildRight(player, column); }, tip)
      .Named("guild right");
}
}  // namespace kind

// A member of a guild at all.
namespace kind {
inline auto InAGuild() {
  return Needs("a lord in no guild", [](Player& player, const auto&) { return GuildDuty(player) != 0; });
}
}  // namespace kind

// ---- Texts.

// Whether a text holds something besides spaces.
bool HasLetters(std::string_view text);
// A text that the player types and that the window sends only with something besides spaces in it (a name, a title, a
// line of chat), of at most that many letters.
namespace kind {
inline auto FilledText(size_t letters) {
  auto check = [](Player&, const auto&, const FieldValue& value) {
    return Unless(HasLetters(value.text), "a text of nothing but spaces");
  };
  return Kind<decltype(check)>{.name = "text", .letters = letters, .check = check};
}
}  // namespace kind

// ---- Others: a lord, a guild or a city that the window offers, by id.
namespace kind {
inline auto Other(std::string_view what, auto offered, int64_t highest = std::numeric_limits<int64_t>::max()) {
  return Choice(
             [offered, what](Player& player, const auto& request, int64_t id) {
               return Unless(Ask(offered, player, request, id), std::string(what) + " that the window does not offer");
             },
             1, highest)
      .Named(what);
}
}  // namespace kind

}  // namespace sandbox

// ---- A fight's groups that the picker musters as a mirror of the lord's forces (a stage, an arena fight or
// defence, a campaign war): no soldier leaves the city for it, so any hero held may lead, once, and of each kind of
// soldier no more than the lord holds fit, idle or in his armies.
namespace sandbox {

// The lord's soldiers of that kind that are fit: idle at home and in his armies.
int64_t FitSoldiers(Player& player, int64_t kind);

namespace kind {
// The records of `listOf(request)` (each with HeroId, SoldId and SoldNum, and a Pos on the formation's grid where it
// has one), declared on that list's path: heroes held, once; groups on the grid apart; soldiers of a kind, no more
// than the hero leads, and of each kind no more than the lord holds fit. The figures a record carries (power, level,
// stars) are the stand-in's to reckon.
template <class Record>
auto MirrorGroups(auto listOf, GroupsRule rule = {}) {
  auto check = [listOf, rule](Player& player, const auto& request, const FieldValue& value) -> Verdict {
    return CheckGroup(
        player, *static_cast<const Record*>(value.record), listOf(request), rule, [](int64_t) { return true; },
        [&](int64_t kind) { return FitSoldiers(player, kind); }, "soldiers that the lord does not hold");
  };
  return Kind<decltype(check)>{
      .name = "army", .longest = rule.most, .coversRecord = true, .ledger = LedgerUse::Reads, .check = check};
}
}  // namespace kind

}  // namespace sandbox
