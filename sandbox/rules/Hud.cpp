// The player's bonuses, which the city's screens apply to what they show, and the steward's tools.

#include <map>

#include "common/text/Parse.h"
#include "common/text/ParseExcelStringTool.h"
#include "config/app/Global.h"
#include "config/city/Facilities.h"
#include "config/city/Science.h"
#include "protocol/app/Session.h"
#include "protocol/city/Automation.h"
#include "protocol/city/Buildings.h"
#include "protocol/city/Resources.h"
#include "protocol/guild/Activities.h"
#include "protocol/player/Player.h"
#include "protocol/player/Privileges.h"
#include "sandbox/Rules.h"
#include "sandbox/rules/Fields.h"

namespace sandbox {
namespace {

// "buff 201 0 1500" gives food production 15 %; the whole set is pushed, as the server does on every change.
void SetBuff(Player& player, const List<std::string>& arguments) {
  if (arguments.size() != 3) throw ArgumentError("buff TYPE VALUE RATE");
  auto& buffs = player.State<SC_Additives>();
  const int type = game::ParseInt(arguments[0]);
  std::erase_if(buffs.All, [&](const Ptr<Additive>& buff) { return buff->Type == type; });
  buffs.All.push_back(New<Additive>(
      Additive{.Type = type, .Value = game::ParseInt(arguments[1]), .ValuePer = game::ParseInt(arguments[2])}));
  player.Send(buffs);
}

// The production that the overview shows: each level of a collecting building makes what collecting it by hand
// yields in an hour, which the city's rules pay with the production bonuses. It follows the buildings as they change.
constexpr int32_t kPerHourAndLevel = 600, kProtected = 200'000;

int32_t CollectedBy(int32_t buildingType) {
  switch (buildingType) {
    case 1006:
    case 1022:
    case 1023: return 12;
    case 1016: return 13;
    case 1017: return 14;
    case 1018: return 15;
    case 1019: return 16;
    default: return 0;
  }
}

void ShowProduction(Player& player) {
  std::map<int32_t, int32_t> produced;
  for (const auto& building : player.State<SC_TerritoryInfo>().BuildingData) {
    if (const int32_t type = CollectedBy(building->BuildingType)) produced[type] += kPerHourAndLevel * building->Level;
  }
  for (int32_t type = 12; type <= 16; ++type) {
    ResourceData& data = player.Resource(type);
    data.Capacity = kProtected;
    data.BaseProduce = produced[type];
  }
}

constexpr int32_t kBuyBuild = 4;

// Which tools are switched on. The steward does no work here: it only remembers its switches.
struct Steward {
  List<int32_t> open;
  int64_t builderEndsAt = 0;  // The bought builder's time.
  // The saved orders: a sort rule (7 for the player's picks), the picks and how many at a time.
  int32_t buildType = 2, buildTime = 5, scienceType = 2, scienceTime = 5;
  List<int32_t> buildPicks, sciencePicks;
  List<GatherAutoConf> gathers;
  SAVED(open, builderEndsAt, buildType, buildTime, scienceType, scienceTime, buildPicks, sciencePicks, gathers);
};

bool IsOpen(Player& player, int32_t type) {
  return std::ranges::find(player.State<Steward>().open, type) != player.State<Steward>().open.end();
}

SC_GetAllAutoToolInfo AllTools(Player& player, const CS_GetAllAutoToolInfo&) {
  SC_GetAllAutoToolInfo reply;
  for (const auto& row : Rows<AutoToolDefine>()) {
    if (row->Type == kBuyBuild) continue;
    reply.Info.push_back(New<AutoToolProInfo>(
        AutoToolProInfo{.Type = row->Type, .TotalTime = row->AutoTime, .Open = IsOpen(player, row->Type) ? 1 : 0}));
  }
  return reply;
}

SC_AutoToolInfo ToolInfo(Player& player);

bool Switch(Player& player, const CS_CtrlAutoTool& request) {
  const auto type = static_cast<int32_t>(request.Type);
  auto& open = player.State<Steward>().open;
  std::erase(open, type);
  if (request.Open == 1) open.push_back(type);
  player.Send(ToolInfo(player));
  return true;
}

SC_AutoToolInfo OneTool(Player& player, const CS_GetAutoToolInfo&) { return ToolInfo(player); }

constexpr int32_t kMaxPicks = 5, kMaxAtATime = 20;

bool IsTool(Player&, int64_t type) {
  return FindRow<AutoToolDefine>([&](const AutoToolDefine& row) { return row.Type == type; }) != nullptr;
}
bool OwnBuildingAt(Player& player, int64_t land) {
  return player.State<SC_TerritoryInfo>().BuildingData.Find([&](const auto& b) { return b->Id == land; }) != nullptr;
}
bool IsScience(Player&, int64_t id) { return FindRow(&ScienceDefine::Id, static_cast<int>(id)) != nullptr; }

bool SaveBuild(Player& player, const CS_BuildAutoConf& request) {
  Steward& steward = player.State<Steward>();
  steward.buildType = static_cast<int32_t>(request.Type);
  steward.buildTime = request.AutoTime;
  steward.buildPicks.assign(request.Pos.begin(), request.Pos.end());
  return true;
}

bool SaveScience(Player& player, const CS_ScienceAutoConf& request) {
  Steward& steward = player.State<Steward>();
  steward.scienceType = static_cast<int32_t>(request.Type);
  steward.scienceTime = request.AutoTime;
  steward.sciencePicks.assign(request.Ids.begin(), request.Ids.end());
  return true;
}

bool SaveGather(Player& player, const CS_GatherAutoConf& request) {
  Steward& steward = player.State<Steward>();
  steward.gathers.clear();
  for (const auto& conf : request.Confs) steward.gathers.push_back(*conf);
  return true;
}

// The builder runs for its row's LifeTime from the purchase, for the row's Consume.
bool BuyBuilder(Player& player, const CS_BuildBuyAuto&) {
  const auto row = FindRow<AutoToolDefine>([](const AutoToolDefine& tool) { return tool.Type == kBuyBuild; });
  // While the builder is hired the HUD shows its time in place of the button: a hire then is refused.
  if (!row || player.State<Steward>().builderEndsAt > Now() || !player.Charge(row->Consume)) return false;
  player.State<Steward>().builderEndsAt = Now() + row->LifeTime * kSecond;
  player.Send(ToolInfo(player));
  return true;
}

SC_AutoToolInfo ToolInfo(Player& player) {
  const auto base = [&](AutoConfigType type) {
    return New<BaseAutoToolInfo>(BaseAutoToolInfo{.Open = IsOpen(player, static_cast<int32_t>(type)) ? 1 : 0});
  };
  const Steward& steward = player.State<Steward>();
  SC_AutoToolInfo reply{.BuyBuild = base(AutoConfigType::BuyBuild),
                        .Build = base(AutoConfigType::Build),
                        .Science = base(AutoConfigType::Science)};
  reply.BuyBuild->EndTime = steward.builderEndsAt;
  reply.Build->Type = static_cast<CustomSortType>(steward.buildType);
  reply.Build->TotalTime = steward.buildTime;
  reply.Build->Ids.Append(steward.buildPicks);
  reply.Science->Type = static_cast<CustomSortType>(steward.scienceType);
  reply.Science->TotalTime = steward.scienceTime;
  reply.Science->Ids.Append(steward.sciencePicks);
  // Until an order is saved the gathering part is left out, and the client shows its defaults.
  if (!steward.gathers.empty() || IsOpen(player, 3)) {
    reply.Gather = New<GatherAutoToolInfo>(GatherAutoToolInfo{.Open = IsOpen(player, 3) ? 1 : 0});
    for (const GatherAutoConf& conf : steward.gathers) reply.Gather->Info.push_back(New<GatherAutoConf>(conf));
  }
  return reply;
}

// The lucky entries of the last collection by hand, four at a time, and which of them were won.
struct HarvestLuck {
  List<int32_t> items, counts, won;
  SAVED(items, counts, won);
};

constexpr int32_t kRollWon = 4, kRollRefused = 0, kRollUnaffordable = 2;

// "luck" deals the four entries that a lucky collection would; the city's collection rule may deal them too.
void DealLuck(Player& player, const List<std::string>& /*arguments*/) {
  HarvestLuck& luck = player.State<HarvestLuck>() = {.items = {13, 14, 15, 10}, .counts = {5000, 5000, 3000, 50}};
  SC_HandRes message;
  for (size_t i = 0; i < luck.items.size(); ++i) {
    message.Luck.push_back(New<HandResLuck>(
        HandResLuck{.ItemId = luck.items[i], .ItemNum = luck.counts[i], .Pos = static_cast<int32_t>(i)}));
  }
  player.Send(message);
}

// Each flip costs the next pair of ResLuckRollCost ("item:count,..."), the last one once they run out.
SC_RollResLuck RollLuck(Player& player, const CS_RollResLuck&) {
  HarvestLuck& luck = player.State<HarvestLuck>();
  List<size_t> open;
  for (size_t i = 0; i < luck.items.size(); ++i) {
    if (std::ranges::find(luck.won, static_cast<int32_t>(i)) == luck.won.end()) open.push_back(i);
  }
  if (open.empty()) return {.Result = kRollRefused};
  const auto costs = game::ParseExcelStringTool::GetIntVec2(OnlyRow<GlobalConfigDefine>().ResLuckRollCost, ',', ':');
  if (costs && !costs->empty()) {
    const game::IntPair cost = (*costs)[std::min(luck.won.size(), costs->size() - 1)];
    if (!player.Charge(cost.x, cost.y)) return {.Result = kRollUnaffordable};
  }
  const size_t prize = open[static_cast<size_t>(player.Roll(0, static_cast<int>(open.size()) - 1))];
  luck.won.push_back(static_cast<int32_t>(prize));
  player.Grant(luck.items[prize], luck.counts[prize]);
  return {.Result = kRollWon,
          .Luck = New<HandResLuck>(HandResLuck{
              .ItemId = luck.items[prize], .ItemNum = luck.counts[prize], .Pos = static_cast<int32_t>(prize)})};
}

}  // namespace

SANDBOX_RULES(Hud) {
  rules.On(RollLuck);
  rules.OnCommand("luck", DealLuck);
  rules.On(AllTools);
  rules.On(Switch, Fields<CS_CtrlAutoTool>{{"Type", kind::Choice(IsTool)}, {"Open", kind::OneOf({0, 1})}});
  rules.On(OneTool, Fields<CS_GetAutoToolInfo>{{"Type", kind::Choice(IsTool)}});
  rules.On(BuyBuilder);
  // The steward's window: an order of its list or the lord's own picks, at most five, and its slider's 1 to 20.
  rules.On(SaveBuild, Fields<CS_BuildAutoConf>{
                          {"Type", kind::Unchecked("an order of the steward's list", 0, kInt32Top)},
                          {"Pos", kind::Choice(OwnBuildingAt).Named("building").Once().AtMostEntries(kMaxPicks)},
                          {"AutoTime", kind::Count(1, kMaxAtATime)},
                          {"AutoUse", kind::OneOf({0, 1})},
                      });
  rules.On(SaveScience, Fields<CS_ScienceAutoConf>{
                            {"Type", kind::Unchecked("an order of the steward's list", 0, kInt32Top)},
                            {"Ids", kind::Choice(IsScience).Once().AtMostEntries(kMaxPicks)},
                            {"AutoTime", kind::Count(1, kMaxAtATime)},
                            {"AutoUse", kind::OneOf({0, 1})},
                        });
  // The gathering page: an army a row, with its four drop-downs.
  rules.On(SaveGather, Fields<CS_GatherAutoConf>{
                           {"Confs", kind::Entries(kMaxPicks)},
                           {"Confs.ArmyId", kind::OwnArmy().Once()},
                           {"Confs.ResType", kind::OneOf({kCopper, kFood, kWood, kStone, kIron})},
                           {"Confs.ResLevel", kind::Index(1, 5)},
                           {"Confs.DisIndex", kind::Index(0, 3)},
                           {"Confs.AutoTime", kind::Count(1, 5)},
                           {"Confs.GatherFriends", kind::OneOf({0})},
                       });
  rules.OnLogin([](Player& player) { player.Send(player.State<SC_Additives>()); });
  rules.OnCreate(ShowProduction, Order::Late);
  rules.OnLogin(ShowProduction);
  rules.BeforePush(ShowProduction);
  rules.OnCommand("buff", SetBuff);
  // A share to a social network only tells the server; no reward is tied to it.
  rules.Ignore<CS_ShareGame>();
}

}  // namespace sandbox
