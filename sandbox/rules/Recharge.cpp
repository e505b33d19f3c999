// The paid events beside the shop: the daily recharge (the role's first seven days), the recharge ladder (its first
// thirty), the week's spending (each week of its days), the growth fund (VIP 3, paid in gold, once) and the zero-price
// packs. Recharges are the offers paid through the store; spending is the gold spent.

#include <functional>
#include <map>
#include <optional>
#include <set>

#include "common/text/ParseExcelStringTool.h"
#include "config/app/Global.h"
#include "config/events/Activities.h"
#include "config/items/Items.h"
#include "config/shop/PaidShop.h"
#include "protocol/shop/Funds.h"
#include "protocol/shop/Recharge.h"
#include "sandbox/Rules.h"
#include "sandbox/rules/Badges.h"
#include "sandbox/rules/Calendar.h"
#include "sandbox/rules/Fields.h"

namespace sandbox {
namespace {

constexpr int kEventDays = 7, kFundVip = 3;
constexpr int64_t kLadderLength = 30 * kDay, kWeek = 7 * kDay;
// When a zero-price pack's later rewards can be claimed: at once, then on the days after its purchase's, at midnight.
constexpr int64_t kZeroPackWaits[] = {0, 0, kDay, 3 * kDay};

struct Recharges {
  std::map<int, int64_t> paidOnDay;  // in cents, by day of the event, from 1
  int64_t paidInEvent = 0;           // in cents
  std::vector<int> dailyClaimed, ladderClaimed;
  // The role's first week is week 0, so a record just begun already holds that week's empty spending.
  int64_t week = 0, spentInWeek = 0;
  std::vector<int> costClaimed;
  bool fundBought = false;
  std::vector<int> fundClaimed;
  std::map<int, int64_t> zeroPackBought;          // pack, when
  std::set<std::pair<int, int>> zeroPackClaimed;  // pack, position
  SAVED(paidOnDay, paidInEvent, dailyClaimed, ladderClaimed, week, spentInWeek, costClaimed, fundBought, fundClaimed,
        zeroPackBought, zeroPackClaimed);
};

Recharges& Paid(Player& player) { return player.State<Recharges>(); }
bool Has(const std::vector<int>& ids, int id) { return std::ranges::find(ids, id) != ids.end(); }

// Pairs "item:count,..."; nothing for an empty text.
List<game::IntPair> Pairs(const std::string& text) {
  const auto pairs = game::ParseExcelStringTool::GetIntVec2(text, ',', ':');
  return pairs ? *pairs : List<game::IntPair>{};
}
void GrantPairs(Player& player, const std::string& text) {
  for (const game::IntPair& pair : Pairs(text)) player.Grant(pair.x, pair.y);
}

int EventDay(Player& player) { return RoleDay(player); }

// The week of the role's days; spending starts again with each.
int64_t WeekOf(Player& player) { return (RoleDay(player) - 1) / 7; }
void StartWeek(Player& player) {
  Recharges& paid = Paid(player);
  const int64_t week = WeekOf(player);
  if (paid.week == week) return;
  paid.week = week;
  paid.spentInWeek = 0;
  paid.costClaimed.clear();
}

// ---- Daily recharge: a tier per day, reached by what was recharged on that day.

SC_OpenDailyRechargePanel DailyPanel(Player& player) {
  const Recharges& paid = Paid(player);
  const int today = EventDay(player);
  SC_OpenDailyRechargePanel panel{.StartTime = FirstDay(player), .EndTime = FirstDay(player) + kEventDays * kDay};
  int index = 0;
  for (const auto& row : Rows<DailyRechargeDefine>()) {
    const auto on = paid.paidOnDay.find(row->Days);
    const bool reached = on != paid.paidOnDay.end() && on->second >= int64_t{row->Money} * 100;
    const int state = Has(paid.dailyClaimed, row->Id) ? 2 : reached ? 1 : 0;
    panel.RewardInfo.push_back(
        New<DailyRechargeStruct>(DailyRechargeStruct{.Index = index++, .Id = row->Id, .State = state}));
    if (row->Days == today) {
      panel.NowDayId = row->Id;
      // The panel counts whole dollars, as the tiers do: a part of a dollar reaches no tier on its own.
      panel.NowRecharge = on == paid.paidOnDay.end() ? 0 : static_cast<int32_t>(on->second / 100);
    }
  }
  return panel;
}

SC_GetDailyRechargeReward ClaimDaily(Player& player, const CS_GetDailyRechargeReward& request) {
  SC_GetDailyRechargeReward reply{.Id = request.Id};
  const SC_OpenDailyRechargePanel panel = DailyPanel(player);
  const bool claimable = std::ranges::any_of(
      panel.RewardInfo, [&](const auto& tier) { return tier->Id == request.Id && tier->State == 1; });
  if (!claimable) return reply;
  Paid(player).dailyClaimed.push_back(request.Id);
  GrantPairs(player, RowById<DailyRechargeDefine>(request.Id).Reward);
  reply.Result = 1;
  return reply;
}

// ---- The recharge ladder and the week's spending.

int32_t SecondsLeft(int64_t end) { return static_cast<int32_t>(std::max<int64_t>(0, end - Now()) / kSecond); }

SC_GetTotalChargePanel LadderPanel(Player& player) {
  const Recharges& paid = Paid(player);
  SC_GetTotalChargePanel panel{.Num = static_cast<float>(paid.paidInEvent) / 100,
                               .Time = SecondsLeft(FirstDay(player) + kLadderLength)};
  for (const auto& row : Rows<TotalChargeDefine>()) {
    const int state = Has(paid.ladderClaimed, row->Id) ? -1 : paid.paidInEvent >= int64_t{row->Money} * 100 ? 1 : 0;
    panel.Rewards.push_back(New<TotalChargeRewardInfo>(TotalChargeRewardInfo{.Id = row->Id, .State = state}));
  }
  return panel;
}

SC_GetTotalChargeReward ClaimLadder(Player& player, const CS_GetTotalChargeReward& request) {
  const Ptr<TotalChargeDefine> row = FindRow(&TotalChargeDefine::Id, request.Id);
  Recharges& paid = Paid(player);
  if (!row || Has(paid.ladderClaimed, row->Id) || paid.paidInEvent < int64_t{row->Money} * 100)
    return {.Id = request.Id};
  paid.ladderClaimed.push_back(row->Id);
  GrantPairs(player, row->RewardId);
  return {.Id = request.Id, .Result = true};
}

// The week's spending as it stands: its week turned as time passed (the upkeep's), and a lord who never spent has
// spent nothing in this one.
SC_GetWeekCostPanel CostPanel(Player& player) {
  static const Recharges kNone;
  const int64_t week = WeekOf(player);
  const Recharges& kept = player.Has<Recharges>() ? Paid(player) : kNone;
  const bool thisWeek = kept.week == week;
  const int64_t spent = thisWeek ? kept.spentInWeek : 0;
  const int64_t weekEnd = FirstDay(player) + (week + 1) * kWeek;
  SC_GetWeekCostPanel panel{.Num = static_cast<int32_t>(spent), .Time = SecondsLeft(weekEnd)};
  for (const auto& row : Rows<CostRewardDefine>()) {
    const int state = thisWeek && Has(kept.costClaimed, row->Id) ? -1 : spent >= row->CostNum ? 1 : 0;
    panel.Rewards.push_back(New<WeekCostRewardInfo>(WeekCostRewardInfo{.Id = row->Id, .State = state}));
  }
  return panel;
}

SC_GetWeekCostReward ClaimCost(Player& player, const CS_GetWeekCostReward& request) {
  StartWeek(player);
  const Ptr<CostRewardDefine> row = FindRow(&CostRewardDefine::Id, request.Id);
  Recharges& paid = Paid(player);
  if (!row || Has(paid.costClaimed, row->Id) || paid.spentInWeek < row->CostNum) return {.Id = request.Id};
  paid.costClaimed.push_back(row->Id);
  GrantPairs(player, row->RewardId);
  return {.Id = request.Id, .Result = true};
}

void Count(Player& player, const Deed& deed) {
  if (deed.kind == Deed::Kind::MoneyPaid) {
    Recharges& paid = Paid(player);
    paid.paidOnDay[EventDay(player)] += deed.amount;
    if (Now() < FirstDay(player) + kLadderLength) paid.paidInEvent += deed.amount;
  } else if (deed.kind == Deed::Kind::ItemSpent && deed.subject == kGold) {
    StartWeek(player);
    Paid(player).spentInWeek += deed.amount;
  }
}

// ---- The growth fund: bought once with gold at VIP 3; each milestone pays its gold once its level is reached.

SC_GetFundPanel FundPanel(Player& player) {
  const Recharges& paid = Paid(player);
  SC_GetFundPanel panel{.Time = SecondsLeft(FirstDay(player) + kLadderLength), .Buy = paid.fundBought};
  for (const auto& row : Rows<FundDefine>()) {
    const int state = Has(paid.fundClaimed, row->Id)                               ? -1
                      : paid.fundBought && player.Data().PlayerLevel >= row->Level ? 1
                                                                                   : 0;
    panel.Rewards.push_back(New<FundRewardInfo>(FundRewardInfo{.Id = row->Id, .State = state}));
  }
  return panel;
}

SC_BuyFund BuyFund(Player& player, const CS_BuyFund&) {
  Recharges& paid = Paid(player);
  if (paid.fundBought || player.Data().VipLv < kFundVip) return {};
  if (!player.Charge(kGold, OnlyRow<GlobalConfigDefine>().FundPrice)) return {};
  paid.fundBought = true;
  return {.Result = true};
}

SC_GetFundReward ClaimFund(Player& player, const CS_GetFundReward& request) {
  const Ptr<FundDefine> row = FindRow(&FundDefine::Id, request.Id);
  Recharges& paid = Paid(player);
  if (!row || !paid.fundBought || Has(paid.fundClaimed, row->Id) || player.Data().PlayerLevel < row->Level)
    return {.Id = request.Id};
  paid.fundClaimed.push_back(row->Id);
  player.Grant(kGold, row->Gold);
  return {.Id = request.Id, .Result = true};
}

// ---- Zero-price packs: bought once; each of the three rewards claimed once after its wait.

SC_ZeroPackPanel ZeroPacks(Player& player) {
  const Recharges& paid = Paid(player);
  SC_ZeroPackPanel panel;
  for (const auto& row : Rows<ZeroPackDefine>()) {
    const auto bought = paid.zeroPackBought.find(row->Id);
    auto pack = New<ZeroPackData>(ZeroPackData{.Id = row->Id, .Buy = bought != paid.zeroPackBought.end() ? 1 : 0});
    for (int pos = 1; pos <= 3; ++pos) {
      const int64_t wait = kZeroPackWaits[pos];
      const int64_t at = !pack->Buy ? 0 : wait == 0 ? bought->second : bought->second / kDay * kDay + wait;
      const int state = paid.zeroPackClaimed.contains({row->Id, pos}) ? 2 : pack->Buy && Now() >= at ? 1 : 0;
      pack->Rd.push_back(New<ZeroPackRewardData>(ZeroPackRewardData{.Pos = pos, .State = state, .Time = at}));
    }
    panel.Dt.push_back(pack);
  }
  return panel;
}

bool BuyZeroPack(Player& player, const CS_ZeroPackBuy& request) {
  const Ptr<ZeroPackDefine> row = FindRow(&ZeroPackDefine::Id, request.Id);
  Recharges& paid = Paid(player);
  if (!row || paid.zeroPackBought.contains(row->Id) || !player.Charge(kGold, row->BuyGold)) return false;
  paid.zeroPackBought[row->Id] = Now();
  player.Send(ZeroPacks(player));
  return true;
}

bool ClaimZeroPack(Player& player, const CS_ZeroPackReward& request) {
  const Ptr<ZeroPackDefine> row = FindRow(&ZeroPackDefine::Id, request.Id);
  if (!row || request.Pos < 1 || request.Pos > 3) return false;
  const SC_ZeroPackPanel panel = ZeroPacks(player);
  const bool claimable = std::ranges::any_of(panel.Dt, [&](const auto& pack) {
    return pack->Id == request.Id &&
           std::ranges::any_of(pack->Rd, [&](const auto& rd) { return rd->Pos == request.Pos && rd->State == 1; });
  });
  if (!claimable) return false;
  Paid(player).zeroPackClaimed.insert({request.Id, request.Pos});
  if (request.Pos == 1) {
    const List<game::IntPair> pairs = Pairs(row->Reward);
    if (!pairs.empty()) {
      for (const auto& drop : Rows<DropGroupDefine>()) {
        if (drop->TeamId == pairs[0].x && !drop->Items.empty()) player.Grant(Goods(drop->Items));
      }
    }
  } else {
    player.Grant(kGold, std::lround(row->BuyGold * (request.Pos == 2 ? 0.3 : 0.7)));
  }
  player.Send(ZeroPacks(player));
  return true;
}

// ---- What the windows list: a row of each ladder's table, the zero packs' three rewards.

template <class Row>
bool RowListed(Player&, int64_t id) {
  return FindRow(&Row::Id, static_cast<int>(id)) != nullptr;
}

constexpr int kZeroPackRewards = 3;

// ---- The badges of their tabs: each page's own (its activity row's Redpoint) while one of its rewards waits to be
// claimed, as the page reads its panel.

template <class Panel, class Rewards>
bool AnyClaimable(const Panel& panel, Rewards Panel::* rewards) {
  return std::ranges::any_of(panel.*rewards, [](const auto& reward) { return reward && reward->State == 1; });
}

void ReckonBadges(Player& player, const BadgesReckoned& badges) {
  const bool any = player.Has<Recharges>();
  // None for a page of another feature. Asked before every push, so nothing is made for a page that is not there.
  const auto claimable = [&](std::string_view page) -> std::optional<bool> {
    if (page == "DailyRechargeView")
      return any && AnyClaimable(DailyPanel(player), &SC_OpenDailyRechargePanel::RewardInfo);
    if (page == "TotalRechargeView") return any && AnyClaimable(LadderPanel(player), &SC_GetTotalChargePanel::Rewards);
    if (page == "CostView") return any && AnyClaimable(CostPanel(player), &SC_GetWeekCostPanel::Rewards);
    if (page == "FundView") return any && AnyClaimable(FundPanel(player), &SC_GetFundPanel::Rewards);
    return std::nullopt;
  };
  for (const auto& row : Rows<ActivityDefine>()) {
    if (row->Redpoint <= 0) continue;
    if (const std::optional<bool> waits = claimable(row->WindowName)) badges.states[row->Redpoint] = *waits ? 1 : 0;
  }
}

// The fund's buy button is locked below its VIP level.
bool FundUnlocked(Player& player, const CS_BuyFund&) { return player.Data().VipLv >= kFundVip; }

}  // namespace

SANDBOX_RULES(Recharge) {
  rules.Reads<CS_GetFundPanel, CS_GetTotalChargePanel, CS_GetWeekCostPanel, CS_OpenDailyRechargePanel,
              CS_ZeroPackPanel>();
  rules.On([](Player& player, const CS_OpenDailyRechargePanel&) { return DailyPanel(player); });
  rules.On(ClaimDaily,
           Fields<CS_GetDailyRechargeReward>{{"Id", kind::Choice(RowListed<DailyRechargeDefine>).Named("reward")}});
  rules.On([](Player& player, const CS_GetTotalChargePanel&) { return LadderPanel(player); });
  rules.On(ClaimLadder,
           Fields<CS_GetTotalChargeReward>{{"Id", kind::Choice(RowListed<TotalChargeDefine>).Named("reward")}});
  rules.On([](Player& player, const CS_GetWeekCostPanel&) { return CostPanel(player); });
  rules.OnUpkeep([](Player& player) {
    if (player.Has<Recharges>()) StartWeek(player);
  });
  rules.On(ClaimCost, Fields<CS_GetWeekCostReward>{{"Id", kind::Choice(RowListed<CostRewardDefine>).Named("reward")}});
  rules.On([](Player& player, const CS_GetFundPanel&) { return FundPanel(player); });
  rules.On(BuyFund, Fields<CS_BuyFund>{{"", kind::Needs("the fund below its VIP level", FundUnlocked)}});
  rules.On(ClaimFund, Fields<CS_GetFundReward>{{"Id", kind::Choice(RowListed<FundDefine>).Named("reward")}});
  rules.On([](Player& player, const CS_ZeroPackPanel&) { return ZeroPacks(player); });
  rules.On(BuyZeroPack, Fields<CS_ZeroPackBuy>{{"Id", kind::Choice(RowListed<ZeroPackDefine>).Named("pack")}});
  rules.On(ClaimZeroPack, Fields<CS_ZeroPackReward>{
                              {"Id", kind::Choice(RowListed<ZeroPackDefine>).Named("pack")},
                              {"Pos", kind::Index(1, kZeroPackRewards)},
                          });
  rules.OnEvent(Count);
  rules.OnEvent(ReckonBadges);
}

}  // namespace sandbox
