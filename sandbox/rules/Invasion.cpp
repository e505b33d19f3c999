// The sea raiders' invasion: gifts to the wall, and a command that moves the event from stage to stage. The figures
// of the event stand on the world map as the table places them; their panel is the campaign rules' (one record per
// player).

#include "config/events/Invasion.h"
#include "common/text/Parse.h"
#include "config/army/Armies.h"
#include "config/heroes/Heroes.h"
#include "protocol/army/Armies.h"
#include "protocol/events/Invasion.h"
#include "protocol/heroes/Heroes.h"
#include "sandbox/Rules.h"
#include "sandbox/core/Tables.h"
#include "sandbox/rules/Troops.h"

namespace sandbox {
namespace {

constexpr int32_t kHonour = 27;
constexpr int64_t kDay = 24 * 3600 * kSecond;
// How long a hero stays on the wall.
constexpr int64_t kWallWatch = 2 * kDay;

SC_WKMainPanel& Panel(Player& player) { return player.State<SC_WKMainPanel>(); }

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
  if (request.WaidiId != panel.WaidiId || request.Data.empty()) return false;
  const int32_t stage = panel.Stage;
  const bool itemsStage = request.JxType == 4;
  if (itemsStage ? stage != 4 : stage != 1) return false;
  int64_t honour = 0, gain = 0;
  auto& troops = player.State<SC_SoldInfo>().SoldInfo;
  auto& heroes = player.State<SC_HerosInfo>().Props;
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
        honour += static_cast<int64_t>(entry->Num / rule->OperMin) * rule->Prestige;
        gain += static_cast<int64_t>(entry->Num / rule->OperMin) * rule->Defense;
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
        if (!hero || hero->State != HeroState::Idle || !rule) return false;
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
    if (!panel.StageFG) panel.StageFG = New<StageDataFG>(StageDataFG{.Action = 40, .ActionMax = 100});
    panel.CanFG = 1;
  }
  player.Send(panel);
}

}  // namespace

SANDBOX_RULES(Invasion) {
  rules.On(Donate);
  rules.OnCommand("invasion", Invasion);
}

}  // namespace sandbox
