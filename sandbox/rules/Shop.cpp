// The paid shop's counts, the first recharge, the two month cards and the chain of gold packs. Nothing is paid for
// real: "pay <offer>" buys an offer as the store would; the pay server's accepted receipts arrive as "paid".

#include <map>
#include <optional>

#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/app/Global.h"
#include "config/heroes/Heroes.h"
#include "config/items/Items.h"
#include "config/records/StorePrice.h"
#include "config/shop/Market.h"
#include "config/shop/PaidShop.h"
#include "protocol/shop/Funds.h"
#include "protocol/shop/Market.h"
#include "protocol/shop/PaidShop.h"
#include "protocol/shop/Recharge.h"
#include "sandbox/Rules.h"
#include "sandbox/rules/Badges.h"
#include "sandbox/rules/Fields.h"
#include "sandbox/rules/Heroes.h"
#include "sandbox/rules/Player.h"
#include "sandbox/rules/Queues.h"
#include "sandbox/web/WebServer.h"

namespace sandbox {
namespace {

struct Purchases {
  std::map<int, int> counts;
  int64_t paidCents = 0;
  int linkPack = 0;
  int firstPayClaimed = 0;    // the last first-recharge tier claimed
  int64_t monthCardFrom = 0;  // when the month card's present 30 days began; 0 for none
  std::vector<int> monthCardClaimed;
  std::map<int, int64_t> cardEnds;    // by card (VipCard): when it ends
  std::map<int, int64_t> cardGifted;  // by card: until when its daily gifts were given
  SAVED(counts, paidCents, linkPack, firstPayClaimed, monthCardFrom, monthCardClaimed, cardEnds, cardGifted);
};

constexpr int kLowCard = 1, kRoyalCard = 2;
constexpr const char* kCardGiftJob = "monthcard";

Purchases& Bought(Player& player) { return player.State<Purchases>(); }

int MonthCardDays() { return Rows<MonthCardDefine>().empty() ? 0 : Rows<MonthCardDefine>().front()->Day; }

int64_t CardEnd(Player& player, int card) {
  Purchases& bought = Bought(player);
  // A card bought before the cards kept their own ends ran from its purchase.
  if (card == kLowCard && !bought.cardEnds.contains(kLowCard) && bought.monthCardFrom != 0) {
    bought.cardEnds[kLowCard] = bought.monthCardFrom + MonthCardDays() * kDay;
    bought.cardGifted[kLowCard] = bought.monthCardFrom;
  }
  const auto end = bought.cardEnds.find(card);
  return end == bought.cardEnds.end() ? 0 : end->second;
}

// The low card's days run in periods of its 30: days added by a purchase while it ran start a new period, with
// nothing of it claimed, once the present one is over.
void TurnCardPeriod(Player& player) {
  if (!player.Has<Purchases>()) return;
  Purchases& bought = Bought(player);
  const int64_t period = MonthCardDays() * kDay, end = CardEnd(player, kLowCard);
  if (period <= 0) return;
  while (bought.monthCardFrom != 0 && bought.monthCardFrom + period <= Now() && bought.monthCardFrom + period < end) {
    bought.monthCardFrom += period;
    bought.monthCardClaimed.clear();
  }
}

// Day n of the card can be claimed from the (n - 1)th day after its period began on, once. Without a running card
// the days are listed, none of them claimable.
// A running card's day: 2 claimed, 1 waiting to be claimed, 0 to come. Days are counted by midnights passed since the
// card was bought, as the daily limits are.
int32_t CardDayState(const Purchases& bought, int day) {
  const int64_t today = Now() / kDay - bought.monthCardFrom / kDay + 1;
  const bool claimed = std::ranges::find(bought.monthCardClaimed, day) != bought.monthCardClaimed.end();
  return claimed ? 2 : day <= today ? 1 : 0;
}

SC_FreshMonthCardInfo MonthCard(Player& player) {
  const Purchases& bought = Bought(player);
  SC_FreshMonthCardInfo info;
  const int64_t end = CardEnd(player, kLowCard);
  if (end <= Now()) {
    for (int day = 1; day <= MonthCardDays(); ++day)
      info.Day.push_back(New<MonthCardEachDay>(MonthCardEachDay{.Day = day, .State = 0}));
    return info;
  }
  info.Open = 1;
  info.Time = end - Now();
  for (int day = 1; day <= MonthCardDays(); ++day) {
    info.Day.push_back(New<MonthCardEachDay>(MonthCardEachDay{.Day = day, .State = CardDayState(bought, day)}));
  }
  return info;
}

// Whether the card's page would list a day to claim, asked without making the page: the badge is reckoned before
// every push.
bool CardDayWaits(Player& player) {
  if (CardEnd(player, kLowCard) <= Now()) return false;
  const Purchases& bought = Bought(player);
  for (int day = 1; day <= MonthCardDays(); ++day) {
    if (CardDayState(bought, day) == 1) return true;
  }
  return false;
}

void ClaimMonthCardDay(Player& player, const CS_GetMonthCardDaily& request) {
  const SC_FreshMonthCardInfo before = MonthCard(player);
  const bool claimable =
      std::ranges::any_of(before.Day, [&](const auto& day) { return day->Day == request.Day && day->State == 1; });
  if (claimable) {
    Bought(player).monthCardClaimed.push_back(request.Day);
    const List<std::string> rewards = game::Split(Rows<MonthCardDefine>().front()->Reward, ',');
    if (request.Day <= rewards.Count()) {
      const List<std::string> pair = game::Split(rewards[request.Day - 1], '#');
      if (pair.Count() == 2) player.Grant(game::ParseInt(pair[0]), game::ParseInt(pair[1]));
    }
  }
  player.Send(MonthCard(player));
}

// What a running card gives at each midnight, as the shop's card shows it: the royal card its daily gold and copper,
// the low card its daily copper (its gold is the day claimed on its page).
Goods CardGift(int card) {
  const GlobalConfigDefine& settings = OnlyRow<GlobalConfigDefine>();
  Goods gift;
  for (const Amount& amount : Goods(card == kLowCard ? settings.EveryMonthCradLower : settings.EveryMonthCradHigh)) {
    if (amount.item == kCopper || (amount.item == kGold && card != kLowCard)) gift.push_back(amount);
  }
  return gift;
}

// Each card's gift for every midnight passed while it ran since its last gift; the next midnight is awaited while
// a card runs.
void GiveCardGifts(Player& player) {
  Purchases& bought = Bought(player);
  bool running = false;
  for (const int card : {kLowCard, kRoyalCard}) {
    const int64_t end = CardEnd(player, card);
    if (end == 0) continue;
    int64_t& gifted = bought.cardGifted[card];
    const int64_t until = std::min(Now(), end);
    if (const int64_t days = until / kDay - gifted / kDay; days > 0) player.Grant(CardGift(card) * days);
    gifted = std::max(gifted, until);
    running |= end > Now();
  }
  if (running) player.StartTimer(kCardGiftJob, 0, (Now() / kDay + 1) * kDay);
}

// A card bought runs its days from now, or adds them to its end while it runs; the second building queue stays open
// while a card runs.
void StartCard(Player& player, int card) {
  Purchases& bought = Bought(player);
  GiveCardGifts(player);
  const int64_t end = CardEnd(player, card), days = MonthCardDays() * kDay;
  if (end > Now()) {
    bought.cardEnds[card] = end + days;
  } else {
    bought.cardEnds[card] = Now() + days;
    bought.cardGifted[card] = Now();
    if (card == kLowCard) {
      bought.monthCardFrom = Now();
      bought.monthCardClaimed.clear();
    }
  }
  OpenTimedQueue(player, bought.cardEnds[card]);
  GiveCardGifts(player);
}

SC_GetRmbShopInfo ShopInfo(Player& player) {
  SC_GetRmbShopInfo info;
  const int64_t low = CardEnd(player, kLowCard), royal = CardEnd(player, kRoyalCard);
  if (low > Now() || royal > Now()) info.MonthCardsOverTime = {low > Now() ? low : 0, royal > Now() ? royal : 0};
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
  if (!tier || bought.paidCents < MoneyInCents(tier->Rmb)) return {.Success = false};
  // All or nothing: a tier whose goods or hero cannot be given is refused before it is marked.
  const Goods goods(tier->RewardId);
  if (tier->HeroId > 0 && !FindRow(&HeroDefine::Id, tier->HeroId)) return {.Success = false};
  bought.firstPayClaimed = tier->Id;
  player.Grant(goods);
  if (tier->HeroId > 0) GiveHeroOrItsShards(player, tier->HeroId);
  player.Send(SC_FirstPayRewardIndex{.RewardIndex = FirstPayTier(player)});
  return {.Success = true};
}

// The first recharge's badge, a server badge of its own that the city's first-recharge button shows: the current tier
// is paid for and waits to be claimed.
constexpr int kFirstPayBadge = 2014;
// The month card's badge, which its tab shows until the page has asked for the card's days: a day waits to be claimed.
constexpr int kMonthCardBadge = 2008;

void ReckonBadge(Player& player, const BadgesReckoned& badges) {
  const Ptr<PayRewardDefine> tier = FindRow(&PayRewardDefine::Id, FirstPayTier(player));
  badges.states[kFirstPayBadge] = tier && Bought(player).paidCents >= MoneyInCents(tier->Rmb) ? 1 : 0;
  badges.states[kMonthCardBadge] = CardDayWaits(player) ? 1 : 0;
}

bool BuyLinkPack(Player& player, const CS_LinkPackReward& request) {
  Purchases& bought = Bought(player);
  const LinkPackDefine& pack = RowById<LinkPackDefine>(request.Id);
  if (!player.Charge(kGold, pack.BuyGold)) return false;
  bought.linkPack = request.Id;
  player.GrantDrop(pack.Reward);
  player.Send(SC_LinkPackPanel{.Id = bought.linkPack});
  return true;
}

// The won price that the sample's stand-in store lists the offer's product at, from which each store region's price
// is set; none for a product that it does not list. The offer's fixed price in yuan is the client's figure for its
// revenue, not what was paid here.
std::optional<double> ListedWon(const RmbShopDefine& offer) {
  static const std::map<std::string, double> prices =
      WebServer::StorePricesFromSettings(WebServer::DefaultSettingsFile());
  const auto price = prices.find(offer.Code);
  return price == prices.end() ? std::nullopt : std::optional(price->second);
}

// What a store region asks for the offer, as the client's own store sets it.
game::StorePrice ListedPrice(const RmbShopDefine& offer, std::string_view region) {
  const std::optional<double> won = ListedWon(offer);
  return won ? game::StorePriceIn(region, *won) : game::StorePrice{};
}

// What a charge for the offer counts toward the recharges, in US cents: the dollar price of its tier, when it is what
// the store asks for the product in that currency. Any other charge is counted as nothing, and logged, but its goods
// are still granted: the player paid the store, and refusing the receipt would keep those from him for good.
int64_t CountedCents(const RmbShopDefine& offer, std::string_view currency, int64_t micros) {
  const std::optional<double> won = ListedWon(offer);
  if (!won) return 0;
  const std::optional<int64_t> cents = game::StoreChargeInCents(*won, currency, micros);
  if (!cents) {
    Log::Error(
        "A charge of {} millionths of {} is no price that the store asks for {}; it counts nothing toward the "
        "recharges",
        micros, currency, offer.Code);
  }
  return cents.value_or(0);
}

// The store's receipt for the offer has reached the server: its goods, the first time its first goods where it has
// any, and its VIP points. The result says which goods were granted, since the client shows those.
// What was charged counts toward the recharges in US cents, the tiers' unit.
void Grant(Player& player, const RmbShopDefine& offer, const game::StorePrice& charged) {
  Purchases& bought = Bought(player);
  const bool first = bought.counts[offer.Id]++ == 0 && !offer.FirstGoods.empty();
  const int64_t paid = CountedCents(offer, charged.currency, charged.micros);
  bought.paidCents += paid;
  player.Grant(Goods(first ? offer.FirstGoods : offer.Goods));
  if (offer.VipExp > 0) AddVipPoints(player, offer.VipExp);
  player.Did(Deed::Kind::MoneyPaid, offer.Id, paid);
  if (offer.VipCard != 0) {
    StartCard(player, offer.VipCard == kLowCard ? kLowCard : kRoyalCard);
    player.Send(MonthCard(player));
  }
  SC_BuyGoodsResult result;
  result.Goods.push_back(New<BuyGoodsStruct>(BuyGoodsStruct{.Goods = offer.Id, .State = first ? 1 : 0}));
  player.Send(result);
  player.Send(SC_FirstPayRewardIndex{.RewardIndex = FirstPayTier(player)});
}

// "pay 3": offer 3 paid in the store, by a buyer in the United States; "pay 3 KR", by one in that store region.
void Pay(Player& player, const List<std::string>& arguments) {
  if (arguments.empty() || arguments.size() > 2) throw KeyError("pay takes an offer and a store region");
  const RmbShopDefine& offer = RowById<RmbShopDefine>(game::ParseInt(arguments[0]));
  Grant(player, offer, ListedPrice(offer, arguments.size() == 2 ? arguments[1] : "US"));
}

// "paid GOOGLE gold_60 KRW 1200000000": the pay server accepted a receipt for the product of that pay type, which the
// offer of region 1 of that channel sells, and which says what the store charged (its currency and millionths of it).
// A receipt that does not say was charged the dollar price.
void Paid(Player& player, const List<std::string>& arguments) {
  if (arguments.size() != 2 && arguments.size() != 4)
    throw KeyError("paid takes a pay type, a product and what was charged");
  const Ptr<RmbShopDefine> offer = FindRow<RmbShopDefine>([&](const RmbShopDefine& row) {
    return row.Region == 1 && row.Channel == arguments[0] && row.Code == arguments[1];
  });
  if (!offer) throw KeyError("No offer sells " + arguments[1] + " on " + arguments[0]);
  if (arguments.size() == 2) return Grant(player, *offer, ListedPrice(*offer, "US"));
  Grant(player, *offer, game::StorePrice{.micros = game::ParseInt64(arguments[3]), .currency = arguments[2]});
}

// The month card's page lists its days, at most a month of them.
constexpr int kMostCardDays = 31;

// The chain of gold packs offers the next pack alone.
bool NextLinkPack(Player& player, int64_t id) {
  return id == Bought(player).linkPack + 1 && FindRow(&LinkPackDefine::Id, static_cast<int>(id));
}

bool IsMarket(Player&, int64_t type) { return FindRow(&MarketDefine::Id, static_cast<int>(type)) != nullptr; }

}  // namespace

SANDBOX_RULES(Shop) {
  rules.Reads<CS_GetRmbShopInfo, CS_LinkPackPanel, CS_MonthCardInfo>();
  rules.OnUpkeep(TurnCardPeriod);
  rules.OnEvent(ReckonBadge);
  rules.On([](Player& player, const CS_GetRmbShopInfo&) { return ShopInfo(player); });
  rules.On([](Player& player, const CS_OpenFirstPayPannel&) {
    return SC_OpenFirstPayPannel{.RewardIndex = FirstPayTier(player),
                                 .Rmb = static_cast<float>(Bought(player).paidCents) / 100};
  });
  rules.On(ClaimFirstPay);
  rules.On([](Player& player, const CS_MonthCardInfo&) { return MonthCard(player); });
  rules.On(ClaimMonthCardDay, Fields<CS_GetMonthCardDaily>{{"Day", kind::Index(1, kMostCardDays).Named("day")}});
  rules.On([](Player& player, const CS_LinkPackPanel&) { return SC_LinkPackPanel{.Id = Bought(player).linkPack}; });
  rules.On(BuyLinkPack, Fields<CS_LinkPackReward>{{"Id", kind::Choice(NextLinkPack).Named("pack")}});
  rules.OnLogin([](Player& player) {
    GiveCardGifts(player);
    player.Send(SC_FirstPayRewardIndex{.RewardIndex = FirstPayTier(player)});
  });
  rules.OnTimer(kCardGiftJob, [](Player& player, int64_t) {
    GiveCardGifts(player);
    // A midnight makes the month card's next day claimable: its page and badge learn it now, not at the next ask.
    if (CardEnd(player, kLowCard) != 0) player.Send(MonthCard(player));
  });
  rules.OnCommand("pay", Pay);
  rules.OnCommand("paid", Paid);
  // The markets' notices: looking at a market clears its own. Nothing here raises one.
  rules.On(
      [](Player& player, const CS_ChangeMarketNotice& request) {
        auto& notices = player.State<SC_MarketNotice>();
        notices.Notice.RemoveWhere(
            [&](const Ptr<MarketNotice>& notice) { return notice->MarketType == request.MarketType; });
        return notices;
      },
      Fields<CS_ChangeMarketNotice>{{"MarketType", kind::Choice(IsMarket).Named("market")}});
}

}  // namespace sandbox
