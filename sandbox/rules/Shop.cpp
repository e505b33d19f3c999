// The paid shop's counts, the first recharge, the month card and the chain of gold packs. Nothing is paid for real:
// "pay <offer>" buys an offer as the store would; the pay server's accepted receipts arrive as "paid".

#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/items/Items.h"
#include "config/shop/PaidShop.h"
#include "protocol/shop/Funds.h"
#include "protocol/shop/Market.h"
#include "protocol/shop/PaidShop.h"
#include "protocol/shop/Recharge.h"
#include "sandbox/Rules.h"
#include "sandbox/rules/Badges.h"
#include "sandbox/rules/Player.h"

namespace sandbox {
namespace {

struct Purchases {
  std::map<int, int> counts;
  double paid = 0;
  int linkPack = 0;
  int firstPayClaimed = 0;    // the last first-recharge tier claimed
  int64_t monthCardFrom = 0;  // when the running month card was bought; 0 for none
  std::vector<int> monthCardClaimed;
  SAVED(counts, paid, linkPack, firstPayClaimed, monthCardFrom, monthCardClaimed);
};

Purchases& Bought(Player& player) { return player.State<Purchases>(); }

int MonthCardDays() { return Rows<MonthCardDefine>().empty() ? 0 : Rows<MonthCardDefine>().front()->Day; }

int64_t MonthCardEnd(Player& player) {
  const int64_t from = Bought(player).monthCardFrom;
  return from == 0 ? 0 : from + MonthCardDays() * kDay;
}

// Day n of the card can be claimed from the (n - 1)th day after the purchase on, once. Without a running card the
// days are listed, none of them claimable.
SC_FreshMonthCardInfo MonthCard(Player& player) {
  const Purchases& bought = Bought(player);
  SC_FreshMonthCardInfo info;
  const int64_t end = MonthCardEnd(player);
  if (end <= Now()) {
    for (int day = 1; day <= MonthCardDays(); ++day)
      info.Day.push_back(New<MonthCardEachDay>(MonthCardEachDay{.Day = day, .State = 0}));
    return info;
  }
  info.Open = 1;
  info.Time = end - Now();
  const int64_t today = (Now() - bought.monthCardFrom) / kDay + 1;
  for (int day = 1; day <= MonthCardDays(); ++day) {
    const bool claimed = std::ranges::find(bought.monthCardClaimed, day) != bought.monthCardClaimed.end();
    info.Day.push_back(New<MonthCardEachDay>(MonthCardEachDay{.Day = day,
                                                              .State = claimed        ? 2
                                                                       : day <= today ? 1
                                                                                      : 0}));
  }
  return info;
}

void ClaimMonthCardDay(Player& player, const CS_GetMonthCardDaily& request) {
  const SC_FreshMonthCardInfo before = MonthCard(player);
  const bool claimable =
      std::ranges::any_of(before.Day, [&](const auto& day) { return day->Day == request.Day && day->State == 1; });
  if (claimable) {
    const List<std::string> rewards = game::Split(Rows<MonthCardDefine>().front()->Reward, ',');
    if (request.Day <= rewards.Count()) {
      const List<std::string> pair = game::Split(rewards[request.Day - 1], '#');
      if (pair.Count() == 2) player.Grant(game::ParseInt(pair[0]), game::ParseInt(pair[1]));
    }
    Bought(player).monthCardClaimed.push_back(request.Day);
  }
  player.Send(MonthCard(player));
}

SC_GetRmbShopInfo ShopInfo(Player& player) {
  SC_GetRmbShopInfo info;
  if (const int64_t end = MonthCardEnd(player); end > Now()) info.MonthCardsOverTime = {end, 0};
  for (const auto& [id, count] : Bought(player).counts) {
    info.GoodsInfo.push_back(New<GoodsLimitStruct>(GoodsLimitStruct{.Id = id, .BuyNum = count}));
  }
  return info;
}

// The first tier not yet claimed; past the last one when all are, which the client shows as done.
int FirstPayTier(Player& player) {
  for (const auto& row : Rows<PayRewardDefine>()) {
    if (row->Id > Bought(player).firstPayClaimed) return row->Id;
  }
  return Rows<PayRewardDefine>().empty() ? 0 : Rows<PayRewardDefine>().back()->Id + 1;
}

// The current tier, once paid for, and only once.
SC_GetFirstPayReward ClaimFirstPay(Player& player, const CS_GetFirstPayReward&) {
  Purchases& bought = Bought(player);
  const Ptr<PayRewardDefine> tier = FindRow(&PayRewardDefine::Id, FirstPayTier(player));
  if (!tier || bought.paid < tier->Rmb) return {.Success = false};
  bought.firstPayClaimed = tier->Id;
  player.Grant(Goods(tier->RewardId));
  if (tier->HeroId > 0) player.Grant(tier->HeroId, 1);
  player.Send(SC_FirstPayRewardIndex{.RewardIndex = FirstPayTier(player)});
  return {.Success = true};
}

// The first recharge's badge, a server badge of its own that the city's first-recharge button shows: the current tier
// is paid for and waits to be claimed.
constexpr int kFirstPayBadge = 2014;

void ReckonBadge(Player& player, const BadgesReckoned& badges) {
  const Ptr<PayRewardDefine> tier = FindRow(&PayRewardDefine::Id, FirstPayTier(player));
  badges.states[kFirstPayBadge] = tier && Bought(player).paid >= tier->Rmb ? 1 : 0;
}

bool BuyLinkPack(Player& player, const CS_LinkPackReward& request) {
  Purchases& bought = Bought(player);
  if (request.Id != bought.linkPack + 1) return false;
  const Ptr<LinkPackDefine> pack = FindRow(&LinkPackDefine::Id, request.Id);
  if (!pack || !player.Charge(kGold, pack->BuyGold)) return false;
  bought.linkPack = request.Id;
  player.GrantDrop(pack->Reward);
  player.Send(SC_LinkPackPanel{.Id = bought.linkPack});
  return true;
}

// The store's receipt for the offer has reached the server: its goods, the first time its first goods where it has
// any, and its VIP points. The result says which goods were granted, since the client shows those.
void Grant(Player& player, const RmbShopDefine& offer) {
  Purchases& bought = Bought(player);
  const bool first = bought.counts[offer.Id]++ == 0 && !offer.FirstGoods.empty();
  bought.paid += offer.CnyTest;
  player.Grant(Goods(first ? offer.FirstGoods : offer.Goods));
  if (offer.VipExp > 0) AddVipPoints(player, offer.VipExp);
  player.Did(Deed::Kind::MoneyPaid, offer.Id, static_cast<int64_t>(offer.CnyTest));
  if (offer.VipCard == 1 && MonthCardEnd(player) <= Now()) {
    bought.monthCardFrom = Now();
    bought.monthCardClaimed.clear();
  }
  if (offer.VipCard != 0) player.Send(MonthCard(player));
  SC_BuyGoodsResult result;
  result.Goods.push_back(New<BuyGoodsStruct>(BuyGoodsStruct{.Goods = offer.Id, .State = first ? 1 : 0}));
  player.Send(result);
  player.Send(SC_FirstPayRewardIndex{.RewardIndex = FirstPayTier(player)});
}

// "pay 3": offer 3 paid in the store.
void Pay(Player& player, const List<std::string>& arguments) {
  Grant(player, RowById<RmbShopDefine>(game::ParseInt(arguments.at(0))));
}

// "paid GOOGLE gold_60": the pay server accepted a receipt for the product of that pay type, which the offer of region
// 1 of that channel sells.
void Paid(Player& player, const List<std::string>& arguments) {
  if (arguments.size() != 2) throw KeyError("paid takes a pay type and a product");
  const Ptr<RmbShopDefine> offer = FindRow<RmbShopDefine>([&](const RmbShopDefine& row) {
    return row.Region == 1 && row.Channel == arguments[0] && row.Code == arguments[1];
  });
  if (!offer) throw KeyError("No offer sells " + arguments[1] + " on " + arguments[0]);
  Grant(player, *offer);
}

}  // namespace

SANDBOX_RULES(Shop) {
  rules.OnEvent(ReckonBadge);
  rules.On([](Player& player, const CS_GetRmbShopInfo&) { return ShopInfo(player); });
  rules.On([](Player& player, const CS_OpenFirstPayPannel&) {
    return SC_OpenFirstPayPannel{.RewardIndex = FirstPayTier(player), .Rmb = static_cast<float>(Bought(player).paid)};
  });
  rules.On(ClaimFirstPay);
  rules.On([](Player& player, const CS_MonthCardInfo&) { return MonthCard(player); });
  rules.On(ClaimMonthCardDay);
  rules.On([](Player& player, const CS_LinkPackPanel&) { return SC_LinkPackPanel{.Id = Bought(player).linkPack}; });
  rules.On(BuyLinkPack);
  rules.OnLogin([](Player& player) { player.Send(SC_FirstPayRewardIndex{.RewardIndex = FirstPayTier(player)}); });
  rules.OnCommand("pay", Pay);
  rules.OnCommand("paid", Paid);
  // The markets' notices: looking at a market clears its own. Nothing here raises one.
  rules.On([](Player& player, const CS_ChangeMarketNotice& request) {
    auto& notices = player.State<SC_MarketNotice>();
    notices.Notice.RemoveWhere(
        [&](const Ptr<MarketNotice>& notice) { return notice->MarketType == request.MarketType; });
    return notices;
  });
}

}  // namespace sandbox
