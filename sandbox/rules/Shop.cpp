// The paid shop's counts, the first recharge, the month card and the chain of gold packs. Nothing is paid for real:
// "pay <offer>" buys an offer as the store would; the pay server's accepted receipts arrive as "paid".

#include "common/text/Parse.h"
#include "config/items/Items.h"
#include "config/shop/PaidShop.h"
#include "protocol/shop/Funds.h"
#include "protocol/shop/PaidShop.h"
#include "protocol/shop/Recharge.h"
#include "sandbox/Rules.h"

namespace sandbox {
namespace {

struct Purchases {
  std::map<int, int> counts;
  double paid = 0;
  int linkPack = 0;
  int firstPayClaimed = 0;  // the last first-recharge tier claimed
  SAVED(counts, paid, linkPack, firstPayClaimed);
};

Purchases& Bought(Player& player) { return player.State<Purchases>(); }

SC_GetRmbShopInfo ShopInfo(Player& player) {
  SC_GetRmbShopInfo info;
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

// The store's receipt for the offer has reached the server: its goods, the first time its first goods.
void Grant(Player& player, const RmbShopDefine& offer) {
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
  rules.On([](Player& player, const CS_GetRmbShopInfo&) { return ShopInfo(player); });
  rules.On([](Player& player, const CS_OpenFirstPayPannel&) {
    return SC_OpenFirstPayPannel{.RewardIndex = FirstPayTier(player), .Rmb = static_cast<float>(Bought(player).paid)};
  });
  rules.On(ClaimFirstPay);
  rules.On([](Player&, const CS_MonthCardInfo&) { return SC_FreshMonthCardInfo{}; });
  rules.On([](Player&, const CS_GetMonthCardDaily&) { return SC_FreshMonthCardInfo{}; });
  rules.On([](Player& player, const CS_LinkPackPanel&) { return SC_LinkPackPanel{.Id = Bought(player).linkPack}; });
  rules.On(BuyLinkPack);
  rules.OnLogin([](Player& player) { player.Send(SC_FirstPayRewardIndex{.RewardIndex = FirstPayTier(player)}); });
  rules.OnCommand("pay", Pay);
  rules.OnCommand("paid", Paid);
}

}  // namespace sandbox
