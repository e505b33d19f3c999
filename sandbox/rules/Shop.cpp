// The paid shop's counts, the first recharge, the month card and the chain of gold packs. Nothing is paid for real:
// "pay <offer>" buys an offer as the store would.

#include "common/text/Parse.h"
#include "config/items/Items.h"
#include "config/shop/PaidShop.h"
#include "protocol/shop/Funds.h"
#include "protocol/shop/Market.h"
#include "protocol/shop/PaidShop.h"
#include "protocol/shop/Recharge.h"
#include "sandbox/Rules.h"

namespace sandbox {
namespace {

struct Purchases {
  std::map<int, int> counts;
  double paid = 0;
  int linkPack = 0;
  SAVED(counts, paid, linkPack);
};

Purchases& Bought(Player& player) { return player.State<Purchases>(); }

SC_GetRmbShopInfo ShopInfo(Player& player) {
  SC_GetRmbShopInfo info;
  for (const auto& [id, count] : Bought(player).counts) {
    info.GoodsInfo.push_back(New<GoodsLimitStruct>(GoodsLimitStruct{.Id = id, .BuyNum = count}));
  }
  return info;
}

int FirstPayTier(Player& player) {
  for (const auto& row : Rows<PayRewardDefine>()) {
    if (Bought(player).paid < row->Rmb) return row->Id;
  }
  return Rows<PayRewardDefine>().empty() ? 0 : Rows<PayRewardDefine>().back()->Id;
}

void GrantDrop(Player& player, int dropId) {
  for (const auto& row : Rows<DropGroupDefine>()) {
    if (row->TeamId == dropId && !row->Items.empty()) player.Grant(Goods(row->Items));
  }
}

bool BuyLinkPack(Player& player, const CS_LinkPackReward& request) {
  Purchases& bought = Bought(player);
  if (request.Id != bought.linkPack + 1) return false;
  const Ptr<LinkPackDefine> pack = FindRow(&LinkPackDefine::Id, request.Id);
  if (!pack || !player.Charge(kGold, pack->BuyGold)) return false;
  bought.linkPack = request.Id;
  GrantDrop(player, pack->Reward);
  player.Send(SC_LinkPackPanel{.Id = bought.linkPack});
  return true;
}

// "pay 3": the store's receipt for offer 3 has reached the server.
void Pay(Player& player, const List<std::string>& arguments) {
  const RmbShopDefine& offer = RowById<RmbShopDefine>(game::ParseInt(arguments.at(0)));
  Purchases& bought = Bought(player);
  const bool first = bought.counts[offer.Id]++ == 0;
  bought.paid += offer.CnyTest;
  player.Grant(Goods(first && !offer.FirstGoods.empty() ? offer.FirstGoods : offer.Goods));
  player.Did(Deed::Kind::MoneyPaid, offer.Id, static_cast<int64_t>(offer.CnyTest));
  SC_BuyGoodsResult result;
  result.Goods.push_back(New<BuyGoodsStruct>(BuyGoodsStruct{.Goods = offer.Id, .State = first ? 1 : 0}));
  player.Send(result);
  player.Send(SC_FirstPayRewardIndex{.RewardIndex = FirstPayTier(player)});
}

}  // namespace

SANDBOX_RULES(Shop) {
  rules.On([](Player& player, const CS_GetRmbShopInfo&) { return ShopInfo(player); });
  rules.On([](Player& player, const CS_OpenFirstPayPannel&) {
    return SC_OpenFirstPayPannel{.RewardIndex = FirstPayTier(player), .Rmb = static_cast<float>(Bought(player).paid)};
  });
  // A tier's reward is the store's part: until a payment reaches it, nothing is granted.
  rules.On([](Player&, const CS_GetFirstPayReward&) { return SC_GetFirstPayReward{.Success = false}; });
  rules.On([](Player&, const CS_MonthCardInfo&) { return SC_FreshMonthCardInfo{}; });
  rules.On([](Player&, const CS_GetMonthCardDaily&) { return SC_FreshMonthCardInfo{}; });
  rules.On([](Player& player, const CS_LinkPackPanel&) { return SC_LinkPackPanel{.Id = Bought(player).linkPack}; });
  rules.On(BuyLinkPack);
  rules.OnLogin([](Player& player) { player.Send(SC_FirstPayRewardIndex{.RewardIndex = FirstPayTier(player)}); });
  rules.OnCommand("pay", Pay);
  // The markets' notices: looking at a market clears its own. Nothing here raises one.
  rules.On([](Player& player, const CS_ChangeMarketNotice& request) {
    auto& notices = player.State<SC_MarketNotice>();
    notices.Notice.RemoveWhere(
        [&](const Ptr<MarketNotice>& notice) { return notice->MarketType == request.MarketType; });
    return notices;
  });
}

}  // namespace sandbox
