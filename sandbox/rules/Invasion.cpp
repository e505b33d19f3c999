// The sea raiders' invasion: its panel, gifts to the wall, a command that moves the event from stage to stage, and the
// counter-attack over the enemy lands: the action points of the fourth stage are the army's energy there; each move
// costs energy, and on a land the raiders hold the army fights them, takes the land's spoils when it wins and is thrown
// back when it loses. The instance ends when the energy or the time runs out, when the fortress falls, or when the
// player leaves.

#include <algorithm>
#include <iterator>
#include <string_view>

#include "common/text/Parse.h"
#include "config/army/Armies.h"
#include "config/battle/Battle.h"
#include "config/events/Invasion.h"
#include "config/heroes/Heroes.h"
#include "protocol/army/Armies.h"
#include "protocol/battle/Results.h"
#include "protocol/events/Invasion.h"
#include "protocol/heroes/Heroes.h"
#include "sandbox/Rules.h"
#include "sandbox/core/Tables.h"
#include "sandbox/rules/Battle.h"
#include "sandbox/rules/Fields.h"
#include "sandbox/rules/Heroes.h"
#include "sandbox/rules/Invasion.h"
#include "sandbox/rules/Troops.h"
#include "sandbox/rules/WorldMap.h"

namespace sandbox {
namespace {

constexpr int32_t kHonour = 27;
constexpr int64_t kDay = 24 * 3600 * kSecond;
// How long a hero stays on the wall.
constexpr int64_t kWallWatch = 2 * kDay;
// The job that brings a hero home from the wall at the end of its watch, keyed by the hero.
constexpr const char* kWatchJob = "wallwatch";

constexpr std::string_view kEndJob = "counterattack";
// The figures of the event on the world map: one map object kind, told apart by their row.
constexpr int kNpcScene = 14, kFigureKind = 14001, kFigureModel = 8140001;
// What each figure is called on the map, by the donation it opens (1 resources, 2 soldiers, 3 heroes, 4 the stage).
constexpr std::string_view kFigureNames[] = {"Coast Watch", "Supply Wagon", "Recruiting Post", "Heroes' Camp",
                                             "Coast Watch"};
constexpr int64_t kFigureIds = 4'000'000'000;
constexpr int32_t kDonationStage = 1;

struct CounterAttack {
  int32_t instance = 0;
  int32_t army = 0;         // the army the player leads in it
  int64_t pausedUntil = 0;  // the army cannot move before then
  SAVED(instance, army, pausedUntil);
};

// The army that leads the counter-attack is inside until it leaves or the stage ends; a hero sent to the wall keeps
// its watch.
const ArmyClaim kCounterAttackClaim("counter-attack", [](Player& player, int army) {
  const CounterAttack& attack = player.State<CounterAttack>();
  return attack.instance != 0 && attack.army == army;
});
const HeroClaim kWallWatchClaim("wall watch", [](Player& player, int64_t hero) {
  return HeroInState(player, hero, {HeroState::Waididef});
});

// An event of this type is a fight with the raiders who hold the land; its first outcome is a win, its second a loss.
constexpr int32_t kFightEvent = 1;
constexpr int kRaiderBattle = 2;
// The raiders on a land: two bands, each of this many soldiers and more for each land further along the coast.
constexpr int kRaiderBand = 700, kRaidersPerLand = 25;

SC_WKMainPanel& Panel(Player& player) {
  SC_WKMainPanel& panel = player.State<SC_WKMainPanel>();
  if (panel.Stage == 0) {
    panel.WaidiId = 1;
    panel.Stage = kDonationStage;
    panel.StageEndTime = Now() + 2 * 24 * 3600 * kSecond;
  }
  return panel;
}

SC_WKMainPanel PanelRule(Player& player, const CS_WKMainPanel&) { return Panel(player); }

SC_WKFGins& Instance(Player& player) { return player.State<SC_WKFGins>(); }

Ptr<WokouJXDefine> Rule(int32_t event, int32_t type, int32_t kind) {
  return FindRow<WokouJXDefine>(
      [&](const WokouJXDefine& row) { return row.Id == event && row.FuncType == type && row.Kind == kind; });
}

void AddHonour(SC_WKMainPanel& panel, int64_t honour) {
  auto entry = panel.Awards.Find([](const Ptr<WKKeyValue>& award) { return award->Id == kHonour; });
  if (!entry) {
    entry = New<WKKeyValue>(WKKeyValue{.Id = kHonour});
    panel.Awards.push_back(entry);
  }
  entry->Num = static_cast<int32_t>(std::min<int64_t>(entry->Num + honour, INT32_MAX));
}

int32_t SoldierLevel(int32_t soldier) {
  const auto row = FindRow<SoldierDefine>([&](const SoldierDefine& r) { return r.Id == soldier; });
  return row ? row->Level : 0;
}

int32_t HeroGrade(int32_t hero) {
  const auto row = FindRow<HeroDefine>([&](const HeroDefine& r) { return r.Id == hero; });
  return row ? row->Grade : 0;
}

// All or nothing: every entry must be owned and have a rule, or nothing is taken.
bool Donate(Player& player, const CS_WKjx& request) {
  SC_WKMainPanel& panel = Panel(player);
  // A stage offers nothing once its end has come, when its page says it has ended.
  if (request.WaidiId != panel.WaidiId || request.Data.empty() || Now() >= panel.StageEndTime) return false;
  const int32_t stage = panel.Stage;
  const bool itemsStage = request.JxType == 4;
  if (itemsStage ? stage != 4 : stage != 1) return false;
  int64_t honour = 0, gain = 0;
  auto& troops = player.State<SC_SoldInfo>().SoldInfo;
  auto& heroes = player.State<SC_HerosInfo>().Props;
  // Each of the panel's rows is chosen once: the same one twice would be checked against what is held twice over.
  for (auto entry = request.Data.begin(); entry != request.Data.end(); ++entry) {
    if (*entry && std::any_of(std::next(entry), request.Data.end(),
                              [&](const Ptr<WKKeyValue>& other) { return other && other->Id == (*entry)->Id; })) {
      return false;
    }
  }
  const auto wokou = FindRow<WokouDefine>([&](const WokouDefine& r) { return r.Id == request.WaidiId; });
  for (const auto& entry : request.Data) {
    if (!entry || entry->Num < 1) return false;
    switch (request.JxType) {
      case 1:
      case 4: {
        const auto rule = Rule(request.WaidiId, request.JxType, entry->Id);
        if (!rule || rule->OperMin < 1 || entry->Num % rule->OperMin != 0 || player.Count(entry->Id) < entry->Num) {
          return false;
        }
        const int64_t units = entry->Num / rule->OperMin;
        // An item row's Prestige is the action points that each unit brings, as the item panel previews them.
        if (request.JxType == 4) {
          gain += units * rule->Prestige;
        } else {
          honour += units * rule->Prestige;
          gain += units * rule->Defense;
        }
        break;
      }
      case 2: {
        const auto rule = Rule(request.WaidiId, 2, SoldierLevel(entry->Id));
        if (!rule || rule->OperMin < 1 || entry->Num % rule->OperMin != 0 ||
            TroopCount(troops, entry->Id) < entry->Num) {
          return false;
        }
        honour += static_cast<int64_t>(entry->Num / rule->OperMin) * rule->Prestige;
        gain += static_cast<int64_t>(entry->Num / rule->OperMin) * rule->Defense;
        break;
      }
      case 3: {
        const auto hero = heroes.Find([&](const Ptr<HeroInfoOne>& h) { return h->HeroId == entry->Id; });
        const auto rule = Rule(request.WaidiId, 3, HeroGrade(entry->Id));
        if (!hero || !HeroIsIdle(player, entry->Id) || !rule) return false;
        honour += rule->Prestige;
        gain += rule->Defense;
        break;
      }
      default: return false;
    }
  }
  if (request.JxType == 3) {
    const auto& conf = Rows<WokouConfDefine>();
    const int32_t limit = conf.empty() ? 0 : conf[0]->HeroDefNumMax;
    const int32_t sent = panel.StageHP ? panel.StageHP->HeroNum : 0;
    if (sent + static_cast<int32_t>(request.Data.size()) > limit) return false;
  }
  for (const auto& entry : request.Data) {
    switch (request.JxType) {
      case 1:
      case 4:
        if (!player.Charge(entry->Id, entry->Num)) return false;
        break;
      case 2: ChangeTroops(troops, entry->Id, -entry->Num); break;
      default: {
        const auto hero = heroes.Find([&](const Ptr<HeroInfoOne>& h) { return h->HeroId == entry->Id; });
        hero->State = HeroState::Waididef;
        hero->StateTimeEnd = Now() + kWallWatch;
        player.StartTimer(kWatchJob, hero->HeroId, hero->StateTimeEnd);
        player.Send(SC_HeroInfoOne{.HeroInfoOne = hero});
        if (!panel.StageHP) panel.StageHP = New<StageDataHP>();
        ++panel.StageHP->HeroNum;
      }
    }
  }
  if (request.JxType == 2) player.Send(player.State<SC_SoldInfo>());
  if (itemsStage) {
    if (!panel.StageFG) panel.StageFG = New<StageDataFG>();
    panel.StageFG->Action =
        static_cast<int32_t>(std::min<int64_t>(panel.StageFG->Action + gain, panel.StageFG->ActionMax));
  } else {
    const int64_t top = wokou ? wokou->Defense : INT32_MAX;
    panel.Defense = static_cast<int32_t>(std::min<int64_t>(panel.Defense + gain, top));
    AddHonour(panel, honour);
  }
  player.Send(panel);
  return true;
}

List<Ptr<WokouPaper>> Papers(int64_t now) {
  return {New<WokouPaper>(WokouPaper{.Id = 8140001, .Time = now - 600 * kSecond, .Parm = {"Ann"}}),
          New<WokouPaper>(WokouPaper{.Id = 8140002, .Time = now - 300 * kSecond, .Parm = {"Bertram", "2000 food"}}),
          New<WokouPaper>(WokouPaper{.Id = 8140003, .Time = now - 60 * kSecond, .Parm = {"350"}})};
}

// "invasion stage N" moves the event to stage N with the news and figures a player would find there; "invasion fg 0"
// bars the counter-attack, "invasion fg 1" allows it.
void Invasion(Player& player, const List<std::string>& arguments) {
  SC_WKMainPanel& panel = Panel(player);
  if (panel.WaidiId == 0) panel.WaidiId = 1;
  const int32_t value = game::ParseInt(arguments.at(1));
  if (arguments.at(0) == "fg") {
    panel.CanFG = value;
    player.Send(panel);
    return;
  }
  const int64_t now = Now();
  panel.Stage = value;
  panel.StageEndTime = now + kDay;
  if (value == 2) {
    panel.StageDY = New<StageDataDY>(StageDataDY{.EndTime = now + 3600 * kSecond,
                                                 .Papers = Papers(now),
                                                 .MonNum = 4,
                                                 .Jifen = 180,
                                                 .Jifenawards = {New<WKKeyValue>(WKKeyValue{.Id = 110, .Num = 2})}});
  } else if (value == 3) {
    panel.StageRQ =
        New<StageDataRQ>(StageDataRQ{.LoopTime = now + 900 * kSecond, .CurrLoop = 2, .Papers = Papers(now)});
  } else if (value == 4) {
    // The counter-attack starts with the invasion's first energy, and item gifts add to it up to its most.
    const auto wokou = FindRow<WokouDefine>([&](const WokouDefine& r) { return r.Id == panel.WaidiId; });
    if (!panel.StageFG) {
      panel.StageFG = New<StageDataFG>(
          StageDataFG{.Action = wokou ? wokou->EnergyInit : 0, .ActionMax = wokou ? wokou->EnergyMax : 0});
    }
    panel.CanFG = 1;
  }
  player.Send(panel);
}

// ---- The counter-attack

Ptr<WKLandInfo> LandOf(Player& player, int32_t land) {
  return Instance(player).Lands.Find([&](const Ptr<WKLandInfo>& info) { return info->LandId == land; });
}

// The map is laid out in land order: the lands beside one come into sight when the army reaches it.
void Reveal(Player& player, int32_t land) {
  for (const int32_t next : {land - 1, land + 1}) {
    if (const auto info = LandOf(player, next); info && info->State == 0 && info->Answer < 0) info->Answer = 0;
  }
}

// The action points of the fourth stage follow the energy, so that the page tells what is left.
void KeepActionPoints(Player& player) {
  SC_WKMainPanel& panel = Panel(player);
  if (panel.StageFG) panel.StageFG->Action = std::max(0, Instance(player).Energy);
}

void End(Player& player) {
  player.State<CounterAttack>().instance = 0;
  player.CancelTimer(kEndJob, 0);
  KeepActionPoints(player);
  player.Send(SC_WKInsQuit{});
}

void Build(Player& player, int32_t instance, int32_t energy) {
  SC_WKFGins& record = Instance(player);
  const auto fg = FindRow<WokouFGDefine>([&](const WokouFGDefine& r) { return r.Id == instance; });
  record = SC_WKFGins{.EndTime = Now() + (fg ? fg->Time : 1800) * kSecond, .Energy = energy};
  for (const auto& row : Rows<WokouFGMapDefine>()) {
    if (row->Id != instance) continue;
    record.Lands.push_back(New<WKLandInfo>(WKLandInfo{.State = 0, .LandId = row->LandId, .Event = 0, .Answer = -1}));
  }
  if (!record.Lands.empty()) {
    record.CurrLandId = record.Lands.front()->LandId;
    record.Lands.front()->State = 1;
    record.Lands.front()->Answer = 0;
    Reveal(player, record.CurrLandId);
  }
  player.State<CounterAttack>().instance = instance;
  player.State<CounterAttack>().pausedUntil = 0;
  player.StartTimer(kEndJob, 0, record.EndTime);
}

int32_t FirstEnergy(int32_t instance) {
  const auto wokou = FindRow<WokouDefine>([&](const WokouDefine& r) { return r.Id == instance; });
  return wokou ? wokou->EnergyInit : 20;
}

// The army leads in with the stage's action points; without enough for one move it cannot set out. While it is inside,
// a second start is refused: it would give back the energy spent and the lands' spoils already taken.
bool Start(Player& player, const CS_WKFG& request) {
  if (player.State<CounterAttack>().instance != 0) return false;
  SC_WKMainPanel& panel = Panel(player);
  if (panel.Stage != 4 || panel.CanFG == 0 || request.WaidiId != panel.WaidiId || Now() >= panel.StageEndTime ||
      !ArmyAtHome(player, request.ArmyId)) {
    return false;
  }
  const auto fg = FindRow<WokouFGDefine>([&](const WokouFGDefine& r) { return r.Id == request.WaidiId; });
  const int32_t action = panel.StageFG ? panel.StageFG->Action : 0;
  if (action < std::max(1, fg ? fg->EnergyMove : 1)) return false;
  Build(player, request.WaidiId, action);
  player.State<CounterAttack>().army = request.ArmyId;
  // The lands come before the answer, so that the map is ready when the client opens it.
  player.Send(Instance(player));
  return true;
}

// The raiders' bands on the `step`-th land of the coast.
SimSide Raiders(int32_t step) {
  SimSide side{.playerId = 0, .name = "Sea raiders", .headImg = "Head79"};
  const int band = kRaiderBand + kRaidersPerLand * step;
  side.formations = {{0, 2001, band, 0}, {0, 1002, band, 0}};
  return side;
}

// The army fights the raiders of the land out of sight (the map shows the outcome); true when it won. An army
// without groups meets no resistance, as on the world map.
bool FightForLand(Player& player, int32_t step) {
  const int32_t armyId = player.State<CounterAttack>().army;
  const auto army = player.State<SC_ArmyInfo>().ArmyAll.Find([&](const auto& team) { return team->TeamId == armyId; });
  if (!army || army->ArmyInfo.empty()) return true;
  const std::vector<SimSide> sides = {ArmySide(player, player.Data().Name, army->ArmyInfo), Raiders(step)};
  const auto record = SimulateBattle(LayOutBattle(sides, 90, 100, 60), kRaiderBattle,
                                     OnlyRow<BattleConfigDefine>().TickTime, static_cast<uint32_t>(step), sides);
  return record && record->End && record->End->Win == 0;
}

// A count as the news write it: 12,500.
std::string Grouped(int64_t count) {
  std::string digits = std::to_string(count);
  for (auto at = static_cast<ptrdiff_t>(digits.size()) - 3; at > (digits.front() == '-' ? 1 : 0); at -= 3) {
    digits.insert(static_cast<size_t>(at), ",");
  }
  return digits;
}

// A move costs the map's energy per move; on a land whose raiders still hold it the army fights. A win takes the land
// and its spoils, a loss leaves the army where it stood and refuses the move; either outcome adds its own energy and
// pause and tells the news, whose values are the player's name and the spoils' counts in the reward's order.
bool Move(Player& player, const CS_WKFGMove& request) {
  const int32_t instance = player.State<CounterAttack>().instance;
  SC_WKFGins& record = Instance(player);
  const auto target = LandOf(player, request.LandId);
  const auto fg = FindRow<WokouFGDefine>([&](const WokouFGDefine& r) { return r.Id == instance; });
  const int32_t cost = fg ? fg->EnergyMove : 1;
  // The map offers only a land in sight, and no move while the army's pause lasts.
  if (instance == 0 || !target || request.LandId == record.CurrLandId || record.Energy < cost ||
      (target->State == 0 && target->Answer < 0) || Now() < player.State<CounterAttack>().pausedUntil) {
    return false;
  }
  List<Ptr<WokouFGMapDefine>> lands;
  for (const auto& row : Rows<WokouFGMapDefine>()) {
    if (row->Id == instance) lands.push_back(row);
  }
  const auto row = lands.Find([&](const Ptr<WokouFGMapDefine>& r) { return r->LandId == request.LandId; });
  const auto event =
      row ? FindRow<WokouFGEventDefine>([&](const WokouFGEventDefine& e) { return e.Id == row->EventGroup; }) : nullptr;
  record.Energy -= cost;
  bool taken = true, fortressFell = false;
  // A land is fought for until it is taken; one taken has nothing more to meet.
  if (event && target->State == 0) {
    const auto step = static_cast<int32_t>(std::distance(
        lands.begin(), std::ranges::find_if(lands, [&](const auto& r) { return r->LandId == request.LandId; })));
    taken = event->Type != kFightEvent || FightForLand(player, step);
    const int answer = taken ? 0 : 1;
    target->Event = event->Id;
    target->Answer = answer;
    const int32_t energy[] = {event->Energy1, event->Energy2};
    const int32_t pause[] = {event->StopTime1, event->StopTime2};
    const int32_t award[] = {event->Award1, event->Award2};
    const int32_t tips[] = {event->Tips1, event->Tips2};
    record.Energy += energy[answer];
    if (pause[answer] > 0) {
      player.State<CounterAttack>().pausedUntil = Now() + pause[answer] * kSecond;
      player.Send(SC_WKFGStopTime{.Time = player.State<CounterAttack>().pausedUntil});
    }
    List<std::string> values{player.Data().Name};
    if (award[answer] > 0) {
      for (const Amount& amount : player.GrantDrop(award[answer])) values.push_back(Grouped(amount.count));
    }
    if (tips[answer] > 0) player.Send(SC_WKFGRecord{.Id = tips[answer], .Time = Now(), .Parm = values});
    fortressFell = taken && !lands.empty() && lands.back()->LandId == request.LandId;
  } else if (target->Answer < 0) {
    target->Answer = 0;
  }
  if (taken) {
    record.CurrLandId = request.LandId;
    target->State = 1;
    Reveal(player, request.LandId);
  }
  KeepActionPoints(player);
  player.Send(SC_WKFGLand{.CurrLandId = record.CurrLandId, .Land = target});
  player.Send(record);
  if (record.Energy < cost || fortressFell) End(player);
  return taken;
}

bool Leave(Player& player, const CS_WKInsQuit&) {
  if (player.State<CounterAttack>().instance == 0) return false;
  player.State<CounterAttack>().instance = 0;
  player.CancelTimer(kEndJob, 0);
  KeepActionPoints(player);
  return true;
}

// A player inside a counter-attack is told so at log-in, with the instance's lands.
void LogIn(Player& player) {
  // The event's dates begin at the lord's first log-in, so that its panel only reads them.
  Panel(player);
  const int32_t instance = player.State<CounterAttack>().instance;
  if (instance == 0) return;
  if (Instance(player).Lands.empty()) Build(player, instance, FirstEnergy(instance));
  player.Send(SC_WKRepeat{.InsId = instance});
  player.Send(Instance(player));
}

// ---- The figures on the world map

// West of the city, one open tile every other column along the row two below it.
List<std::pair<int, int>> FigureTiles(Player& player) {
  const PlayerData& data = player.Data();
  List<std::pair<int, int>> tiles;
  const size_t wanted = Rows<WokouNpcDefine>().size();
  for (int x = data.X - 3; x > data.X - 30 && tiles.size() < wanted; x -= 2) {
    if (OpenTile(x, data.Y - 2)) tiles.push_back({x, data.Y - 2});
  }
  return tiles;
}

// A hero's watch on the wall is over: it is idle again.
void WatchEnds(Player& player, int64_t heroId) {
  const auto hero =
      player.State<SC_HerosInfo>().Props.Find([&](const Ptr<HeroInfoOne>& h) { return h->HeroId == heroId; });
  if (!hero || hero->State != HeroState::Waididef) return;
  hero->State = HeroState::Idle;
  hero->StateTimeEnd = 0;
  player.Send(SC_HeroInfoOne{.HeroInfoOne = hero});
}

// ---- What the invasion's windows offer

// The invasion that its panel shows.
bool ThisInvasion(Player& player, int64_t id) {
  const int32_t shown = player.State<SC_WKMainPanel>().WaidiId;
  return shown != 0 && id == shown;
}

// A row of the gift panel that the request's type opens, with a count that the panel's stepper offers: a whole number
// of the row's units of what the lord holds (resources and items in hand, idle soldiers), or one idle hero.
constexpr size_t kMostGifts = 64;
Verdict Giftable(Player& player, const CS_WKjx& request, const WKKeyValue& gift) {
  if (request.JxType == 3) {
    if (!HeroIsIdle(player, gift.Id)) return Refuse("a hero not idle");
    return Unless(gift.Num == 1 && Rule(request.WaidiId, 3, HeroGrade(gift.Id)), "a hero that the panel does not list");
  }
  const bool soldiers = request.JxType == 2;
  if (soldiers && !IsSoldierKind(gift.Id)) return Refuse("no such soldier");
  const auto rule = Rule(request.WaidiId, request.JxType, soldiers ? SoldierLevel(gift.Id) : gift.Id);
  if (!rule || rule->OperMin < 1 || gift.Num % rule->OperMin != 0) return Refuse("a gift that the panel does not list");
  return Unless(gift.Num <= (soldiers ? IdleSoldiers(player, gift.Id) : player.Count(gift.Id)),
                "more than the lord holds");
}

// A land of the running counter-attack that the map shows in sight, other than the army's own.
bool LandInSight(Player& player, int64_t id) {
  const auto land = player.State<CounterAttack>().instance != 0 ? LandOf(player, static_cast<int32_t>(id)) : nullptr;
  return land && id != Instance(player).CurrLandId && (land->State != 0 || land->Answer >= 0);
}

}  // namespace

Ptr<SC_ViewMoveOne> InvasionFigureAt(Player& player, int x, int y) {
  const PlayerData& data = player.Data();
  if (y != data.Y - 2 || x >= data.X || x < data.X - 30) return nullptr;
  const List<std::pair<int, int>> tiles = FigureTiles(player);
  const auto& rows = Rows<WokouNpcDefine>();
  for (size_t i = 0; i < tiles.size() && i < rows.size(); ++i) {
    if (tiles[i] != std::pair{x, y}) continue;
    auto figure = New<SC_ViewMoveOne>(SC_ViewMoveOne{.SceneType = kNpcScene,
                                                     .SceneTypeSub = kFigureKind,
                                                     .Id = kFigureIds + int64_t{x} * kWorldSide + y,
                                                     .ModelId = kFigureModel,
                                                     .X = x,
                                                     .Y = y,
                                                     .Level = 1});
    const auto role = static_cast<size_t>(rows[i]->FuncType);
    figure->Name = kFigureNames[role < std::size(kFigureNames) ? role : 0];
    figure->Npc = New<ViewNpc>(ViewNpc{.EventId = rows[i]->Id});
    return figure;
  }
  return nullptr;
}

void SetCounterAttack(Player& player, int32_t instance) {
  player.State<CounterAttack>().instance = instance;
  Instance(player) = SC_WKFGins{};
}

SANDBOX_RULES(Invasion) {
  rules.Reads<CS_WKMainPanel>();
  rules.OnLogin(LogIn);
  rules.On(PanelRule);
  rules.On(Donate, Fields<CS_WKjx>{
                       {"WaidiId", kind::Choice(ThisInvasion).Named("invasion")},
                       // Resources, soldiers, heroes, and the items of the fourth stage.
                       {"JxType", kind::OneOf({1, 2, 3, 4})},
                       {"Data", kind::Entry<WKKeyValue>(Giftable, kMostGifts)},
                       {"Data.Id", kind::Index(1, kInt32Top).Named("gift").Once()},
                       {"Data.Num", kind::Count(1, kInt32Top)},
                   });
  rules.On(Start, Fields<CS_WKFG>{{"WaidiId", kind::Choice(ThisInvasion).Named("invasion")},
                                  {"ArmyId", kind::ArmyAtHomeWithSoldiers()}});
  rules.On(Move, Fields<CS_WKFGMove>{{"LandId", kind::Choice(LandInSight).Named("land")}});
  rules.On(Leave);
  rules.OnTimer(std::string(kEndJob), [](Player& player, int64_t) {
    if (player.State<CounterAttack>().instance != 0) End(player);
  });
  rules.OnTimer(kWatchJob, WatchEnds);
  rules.OnCommand("invasion", Invasion);
}

}  // namespace sandbox
