// The paid events beside the shop, the linked and zero-price packs, as their pages send them.

#include "common/text/ParseExcelStringTool.h"
#include "common/text/Strings.h"
#include "config/app/Global.h"
#include "config/shop/Market.h"
#include "config/shop/PaidShop.h"
#include "config/store/TableLoader.h"
#include "guild/GangManager.h"
#include "items/market/ItemMarketManager.h"
#include "network/GameDocument.h"
#include "protocol/events/Lottery.h"
#include "protocol/shop/Funds.h"
#include "protocol/shop/Market.h"
#include "protocol/shop/Recharge.h"
#include "walk/RequestWalk.h"

namespace test::walk {
namespace {

// Lists the Shop feature's requests for the walk: rows whose goods must change exactly as shown,
// quiet requests that change none, and untapped cases that must be refused. What a row expects is
// read at run time from the config tables or the client's market manager, not written here as
// amounts, so a changed table cell changes the expectation with it. The grocery's cases share the
// list that the client's market manager holds: a `prepare` has it requested, and Buyable and
// RefreshPrice then read it without sending anything. A `prepare` also does the paying and
// granting, before the goods are compared, so those amounts stay out of `shown`.
constexpr int32_t kFundVipPoints = 1500, kFirstMilestone = 1, kFirstDayTier = 1, kFreePack = 1, kZeroPack = 1,
                  kAtOnce = 1;
// The item id under which gold is counted in Goods, the same id that the `grant 10:...` commands
// use. Prices stand under it as negative numbers.
constexpr int kGold = 10;

// The zero-price pack's drop group paid at once: the first of "group:share,...".
int32_t ZeroPackDrop() {
  // Only the first pair's group is used and its share is dropped: "5:100,6:50" gives 5. A missing
  // pack, or a cell that is empty or does not parse, gives 0.
  for (const auto row : game::TableLoader::Config().ZeroPack()) {
    if (row->Id != kZeroPack) continue;
    const auto first = game::ParseExcelStringTool::GetIntVec2(row->Reward, ',', ':');
    return first && !first->empty() ? first->front().x : 0;
  }
  return 0;
}

// Looked up on each call and not kept, so each test gets the manager of the game document that is
// current then. The document must exist already: call this from a row's functions, not while the
// lists are being built.
game::ItemMarketManager& Markets() { return *game::GameDocument::Instance()->ItemMarketManager; }

// In a guild, whose members alone see its shop (the fortress market): one of the stand-ins' that admits at once, as
// its join window lets a lord in.
void InAGuild(Walk& w) {
  constexpr int64_t kAdmitsAtOnce = 101;
  if (w.Me().Data().GangId > 0) return;
  w.Await(game::GameDocument::Instance()->GangManager->JoinGang(kAdmitsAtOnce, 1));
  w.Frame(2);
}

// The grocery's first goods on its window that is open and may be bought twice over, and its row.
std::pair<engine::Ptr<game::GoodsData>, engine::Maybe<const game::MarketGoodsDefine>> Buyable() {
  // Reads the list the client already holds, so a request for it must have been answered first
  // (GroceryOpen does this). With no list, or no goods that qualify, both halves of the pair come
  // back empty, and callers test the first before using either.
  const auto data = Markets().GetMarketDataByType(game::MarketType::MktpGrocery);
  if (!data) return {};
  for (const auto& goods : data->GoodsData) {
    const auto row = Markets().MarketGoodsDefines.Find(goods->Index);
    // -1 passes as no limit. Otherwise at least 2 must be left, because the CS_BuyGoods row buys
    // one and then one more at once. So 2 passes and 1 does not, and -2, the mark of goods not
    // open yet, fails too, being neither -1 nor 2 or more.
    const bool left = goods->GoodsNum == -1 || goods->GoodsNum >= 2;
    const bool stocked = goods->GoodsTotalNum == -1 || goods->GoodsTotalNum >= 2;
    // The lookup may miss, or find an entry that holds nothing, so both are tested before the row
    // is handed out.
    if (row && *row && left && stocked) return {goods, *row};
  }
  return {};
}

// The grocery's list asked for as its window asks, with the purse to buy from it.
void GroceryOpen(Walk& w) {
  w.Command("buildlv 1001 3");  // the city's market opens with the third level of the hall
  w.Command("grant 10:1000");
  w.Command("grant 12:100000");
  // Asked through the manager, because Buyable and the untapped grocery cases read the list back
  // from it. It comes after the level command, since the market has to be open when its list is
  // asked for.
  w.Await(Markets().RequestData(game::MarketType::MktpGrocery));
  w.Frame(2);
}

// Buys goods of the grocery as its amount window sends it; whether the stand-in took it.
bool BuyFromGrocery(Walk& w, const game::GoodsData& goods, int num) {
  // Goods are named by both index and position, which lets an untapped case falsify the position
  // alone. This goes through the manager and not through Ask or Operate, so Replied() says nothing
  // about it; use the returned value.
  const bool took = w.Await(Markets().BuyGoods(game::MarketType::MktpGrocery, goods.Index, goods.Position, num));
  w.Frame(2);
  return took;
}

// The price of the grocery's next paid refresh, as its window reads its refresh row from the refreshes left.
Goods RefreshPrice() {
  const auto data = Markets().GetMarketDataByType(game::MarketType::MktpGrocery);
  int total = 0;
  for (const auto& row : game::TableLoader::Config().Market()) {
    if (row->Id == static_cast<int>(game::MarketType::MktpGrocery)) total = row->Refresh;
  }
  // Turns the refreshes left into the number of the next one, counted from 1. With 5 a day and 5
  // left it is 5 - 5 + 1 = 1; after one refresh 4 are left and it is 2, which is why the row's
  // second send is read again and may cost something else.
  const int next = total - (data ? data->HandTime : 0) + 1;
  // Both the market and the number must match, as the number alone does not say whose refresh it
  // is. Without a matching row the price is empty, which the walk takes as a refresh that changes
  // no goods.
  for (const auto& refresh : game::TableLoader::Config().MarketRefresh()) {
    if (refresh->MarketType == static_cast<int>(game::MarketType::MktpGrocery) && refresh->Time == next)
      return Cost(refresh->Consume);
  }
  return {};
}

// What a linked pack's card shows: its drop, for the gold on its button.
Goods LinkPackShown(int32_t id) {
  for (const auto row : game::TableLoader::Config().LinkPack()) {
    if (row->Id != id) continue;
    Goods goods = DropOf(row->Reward);
    // Subtracts from what the drop may already hold under gold, so both fold into one change: a
    // drop of 300 gold for a price of 100 shows +200. A free pack skips this and gets no gold
    // entry at all.
    if (row->BuyGold != 0) goods[kGold] -= row->BuyGold;
    return goods;
  }
  return {};
}

}  // namespace
}  // namespace test::walk

using namespace test::walk;

// Only the function is registered at static initialisation; the list is built when the walk calls
// it, and the table reads inside the lambdas wait until a test runs them. A row that does not set
// `again` has Again::Refused, so its second send must be refused and change nothing.
WALK_ROWS(Shop) {
  return {
      Row{.request = "CS_GetDailyRechargeReward",
          .what = "claims the first day's recharge tier, reached by a recharge that day, from the daily recharge page",
          .prepare =
              [](Walk& w) {
                w.Command("pay 21");  // $1.99, past the first day's $1
                w.Ask<game::SC_OpenDailyRechargePanel>(game::CS_OpenDailyRechargePanel{});
              },
          .shown =
              [](Walk&) {
                // The tier is found by the same id that `send` claims. If the table had no such
                // row, the empty goods would not hide it: a claim that pays would fail as a change
                // that was not shown.
                for (const auto row : game::TableLoader::Config().DailyRecharge()) {
                  if (row->Id == kFirstDayTier) return Gain(row->Reward);
                }
                return Goods{};
              },
          .send =
              [](Walk& w) {
                // The reply is dropped on purpose: `send` runs again for the refused second claim,
                // so an expectation of success here would fail the row.
                w.Ask<game::SC_GetDailyRechargeReward>(game::CS_GetDailyRechargeReward{.Id = kFirstDayTier});
              }},
      Row{.request = "CS_LinkPackReward",
          .what = "buys the chain's first pack, free, from its card",
          .prepare = [](Walk& w) { w.Ask<game::SC_LinkPackPanel>(game::CS_LinkPackPanel{}); },
          .shown = [](Walk&) { return LinkPackShown(kFreePack); },
          .send = [](Walk& w) { w.Operate(game::CS_LinkPackReward{.Id = kFreePack}); },
          .check = [](Walk& w) { EXPECT_EQ(w.Ask<game::SC_LinkPackPanel>(game::CS_LinkPackPanel{}).Id, kFreePack); }},
      Row{.request = "CS_LinkPackReward",
          .what = "buys the chain's second pack, once the first is had, for the gold that its card shows",
          .prepare =
              [](Walk& w) {
                // Granted before the goods are first read, so the row sees only the price leave
                // and not this gold arrive.
                w.Command("grant 10:1000");
                // The chain opens in order, so the first pack has to be had before the second can
                // be bought; the untapped CS_LinkPackReward case shows the refusal without it. Its
                // goods arrive during `prepare` and so are not part of what the row compares.
                w.Operate(game::CS_LinkPackReward{.Id = kFreePack});
                w.Ask<game::SC_LinkPackPanel>(game::CS_LinkPackPanel{});
              },
          .shown = [](Walk&) { return LinkPackShown(kFreePack + 1); },
          .send = [](Walk& w) { w.Operate(game::CS_LinkPackReward{.Id = kFreePack + 1}); },
          .check =
              [](Walk& w) { EXPECT_EQ(w.Ask<game::SC_LinkPackPanel>(game::CS_LinkPackPanel{}).Id, kFreePack + 1); }},
      Row{.request = "CS_ZeroPackBuy",
          .what = "buys the zero-price pack at the price its button shows",
          .prepare = [](Walk& w) { w.Ask<game::SC_ZeroPackPanel>(game::CS_ZeroPackPanel{}); },
          .shown =
              [](Walk&) {
                for (const auto row : game::TableLoader::Config().ZeroPack()) {
                  // Only the price is expected, because buying pays nothing yet: the pack's reward
                  // comes with CS_ZeroPackReward, which the next row plays. The price is widened
                  // to 64 bits before it is negated, to fit the type of a Goods count.
                  if (row->Id == kZeroPack) return Goods{{kGold, -int64_t{row->BuyGold}}};
                }
                return Goods{};
              },
          .send = [](Walk& w) { w.Operate(game::CS_ZeroPackBuy{.Id = kZeroPack}); }},
      Row{.request = "CS_ZeroPackReward",
          .what = "claims the bought zero-price pack's reward paid at once, from its first slot",
          .prepare = [](Walk& w) { w.Operate(game::CS_ZeroPackBuy{.Id = kZeroPack}); },
          .shown = [](Walk&) { return DropOf(ZeroPackDrop()); },
          .send = [](Walk& w) { w.Operate(game::CS_ZeroPackReward{.Id = kZeroPack, .Pos = kAtOnce}); }},
      Row{.request = "CS_GetFirstPayReward",
          .what = "claims the first recharge's tier after a first payment, from its window",
          .prepare = [](Walk& w) { w.Command("pay 1"); },
          .shown =
              [](Walk&) {
                // This claim carries no id, so the first row of the table stands for the tier. The
                // empty check comes before the index, since an empty table has no first row to
                // read.
                const auto tiers = game::TableLoader::Config().PayReward();
                return tiers.empty() ? Goods{} : Gain(tiers[0]->RewardId);
              },
          .send = [](Walk& w) { w.Ask<game::SC_GetFirstPayReward>(game::CS_GetFirstPayReward{}); },
          .check = [](Walk& w) { EXPECT_TRUE(w.Replied()); }},
      Row{.request = "CS_GetTotalChargeReward",
          .what = "claims the recharge ladder's first tier, reached by a payment, from its row",
          .prepare = [](Walk& w) { w.Command("pay 21"); },
          .shown =
              [](Walk&) {
                // `send` claims id 1 while this reads the table's first row, so the two agree only
                // as long as the tier with id 1 stays first in the table.
                const auto tiers = game::TableLoader::Config().TotalCharge();
                return tiers.empty() ? Goods{} : Gain(tiers[0]->RewardId);
              },
          .send = [](Walk& w) { w.Ask<game::SC_GetTotalChargeReward>(game::CS_GetTotalChargeReward{.Id = 1}); }},
      Row{.request = "CS_GetWeekCostReward",
          .what = "claims the week's first spending tier, reached by gold put in the treasure pot, from its row",
          .prepare = [](Walk& w) { w.Post(game::CS_GemBoxOne{.Type = 0}); },
          .shown =
              [](Walk&) {
                // As with the ladder above, the first row must be the tier with id 1. The gold
                // spent to reach the tier goes in `prepare`, so only the tier's reward is expected
                // here.
                const auto tiers = game::TableLoader::Config().CostReward();
                return tiers.empty() ? Goods{} : Gain(tiers[0]->RewardId);
              },
          .send = [](Walk& w) { w.Ask<game::SC_GetWeekCostReward>(game::CS_GetWeekCostReward{.Id = 1}); }},
      Row{.request = "CS_GetMonthCardDaily",
          .what = "claims the month card's day from its page, the card bought; the next day's the next day",
          .prepare = [](Walk& w) { w.Command("pay 11"); },
          .shown =
              [](Walk& w) {
                const auto cards = game::TableLoader::Config().MonthCard();
                // Asked anew at each reading, because a daily row reads `shown` again after
                // midnight, when another day of the card is the one to claim.
                const auto info = w.Ask<game::SC_FreshMonthCardInfo>(game::CS_MonthCardInfo{});
                const auto day = info.Day.Find([](const auto& one) { return one->State == 1; });
                // State 1 marks the day that can be claimed now. With none, nothing is due and the
                // goods are expected to stay as they are.
                if (cards.empty() || !day) return Goods{};
                const auto days = game::Split(cards[0]->Reward, ',');
                // Days count from 1 and the split cell from 0. For a cell "10#50,12#300", day 2
                // reads index 1 and gives 300 of item 12. A day past the end of the cell gives no
                // pair, and so no goods.
                const auto pair =
                    day->Day <= days.Count() ? game::ParseExcelStringTool::ToVec2(days[day->Day - 1], '#') : nullptr;
                return pair ? Goods{{pair->x, pair->y}} : Goods{};
              },
          .send =
              [](Walk& w) {
                const auto info = w.Ask<game::SC_FreshMonthCardInfo>(game::CS_MonthCardInfo{});
                const auto day = info.Day.Find([](const auto& one) { return one->State == 1; });
                // When no day is open, as may be on the send again at once, the round number
                // serves as the day, so a request still goes out to be refused and is not silently
                // skipped.
                w.Post(game::CS_GetMonthCardDaily{.Day = day ? day->Day : w.Round()});
              },
          .daily = true},
      Row{.request = "CS_RefreshMarket",
          .what = "refreshes the grocery's goods for the price of its next paid refresh, which its question names; "
                  "the next costs the next row",
          .prepare =
              [](Walk& w) {
                w.Command("buildlv 1001 3");  // the city's market opens with the third level of the hall
                w.Command("grant 10:1000");
                // The list has to be in the manager before `shown` runs, since RefreshPrice
                // reckons the price from the refreshes left that the list carries.
                w.Await(Markets().RequestData(game::MarketType::MktpGrocery));
                w.Frame(2);
              },
          .shown =
              [](Walk& w) {
                // The window's count-down asks for the list again when it is out of date, each frame.
                Markets().GetCountDownInt(game::MarketType::MktpGrocery);
                // Gives a list that the call above asked for time to arrive. Without these frames
                // the price read after midnight could still come from the refreshes left the day
                // before.
                w.Frame(3);
                return RefreshPrice();
              },
          .send =
              [](Walk& w) {
                w.Await(Markets().GoldRequestData(game::MarketType::MktpGrocery));
                w.Frame(2);
              },
          .again = Again::Differs,
          .daily = true},
      Row{.request = "CS_BuyGoods",
          .what = "buys one of the grocery's first goods that may be bought twice, at the price on its card; the "
                  "same again",
          .prepare = GroceryOpen,
          .shown =
              [](Walk&) {
                // Nothing is bought between this reading and the send that follows it, so both
                // calls to Buyable settle on the same goods.
                const auto [goods, row] = Buyable();
                if (!goods) return Goods{};
                // The price counts as taken and one piece as given: a price of "10:20" for goods
                // with id 501 reads as -20 of item 10 and +1 of item 501.
                return Cost(row->Price) + Goods{{row->Id, 1}};
              },
          .send =
              [](Walk& w) {
                const auto [goods, row] = Buyable();
                // Stops the lambda before the empty pointer is dereferenced below. ASSERT_TRUE
                // returns without a value, so it fits here only because `send` returns nothing.
                ASSERT_TRUE(goods) << "the grocery lists goods that may be bought twice";
                BuyFromGrocery(w, *goods, 1);
              },
          .again = Again::Repeats},
      Row{.request = "CS_BuyFund",
          .what = "buys the growth fund at VIP 3 at the price its page shows; it is bought once",
          .prepare = [](Walk& w) { w.Command("vip " + std::to_string(kFundVipPoints)); },
          .shown = [](Walk&) { return Goods{{kGold, -int64_t{game::TableLoader::GlobalConfig().FundPrice}}}; },
          .send = [](Walk& w) { w.Ask<game::SC_BuyFund>(game::CS_BuyFund{}); },
          .check = [](Walk& w) { EXPECT_TRUE(w.Replied()); }},
      Row{.request = "CS_GetFundReward",
          .what = "claims the fund's first milestone, the fund bought and the lord at its level, from its row",
          .prepare =
              [](Walk& w) {
                // The order matters: the fund is sold only from VIP 3, so the points come before
                // the purchase. The price is paid here, which leaves the milestone's gold as the
                // one change the row expects.
                w.Command("vip " + std::to_string(kFundVipPoints));
                w.Ask<game::SC_BuyFund>(game::CS_BuyFund{});
                for (const auto row : game::TableLoader::Config().Fund()) {
                  if (row->Id == kFirstMilestone) w.Me().Data().PlayerLevel = row->Level;
                }
              },
          .shown =
              [](Walk&) {
                for (const auto row : game::TableLoader::Config().Fund()) {
                  if (row->Id == kFirstMilestone) return Goods{{kGold, row->Gold}};
                }
                return Goods{};
              },
          .send = [](Walk& w) { w.Ask<game::SC_GetFundReward>(game::CS_GetFundReward{.Id = kFirstMilestone}); },
          .check = [](Walk& w) { EXPECT_TRUE(w.Replied()); }},
  };
}

WALK_QUIET(Shop) {
  using game::MarketType;
  // An entry with only a name and a reason is sent without fields. The others give a `send`, and
  // the empty braces before it hold the place of `prepare`, because these entries are filled by
  // position.
  return {
      Quiet{"CS_ChangeMarketNotice",
            "clears a market's notice",
            {},
            [](Walk& w) {
              // This message carries the market as a plain integer, hence the cast;
              // CS_NewMarketInfo below takes the enum itself.
              w.Post(game::CS_ChangeMarketNotice{.MarketType = static_cast<int>(MarketType::MktpGrocery)});
            }},
      Quiet{"CS_GetFundPanel", "asks for the growth fund's milestones"},
      Quiet{"CS_GetRmbShopInfo", "asks for the paid shop's offers"},
      Quiet{"CS_GetTotalChargePanel", "asks for the recharge ladder"},
      Quiet{"CS_GetWeekCostPanel", "asks for the week's spending tiers"},
      Quiet{"CS_LinkPackPanel", "asks for the linked packs bought"},
      Quiet{"CS_LockGoods",
            "locks or frees a market's goods against its refresh",
            {},
            [](Walk& w) {
              w.Command("buildlv 1001 3");  // the city's market opens with the third level of the hall
              const auto market =
                  w.Ask<game::SC_NewMarketInfo>(game::CS_NewMarketInfo{.MarketType = MarketType::MktpGrocery});
              // A reply without market data and a list without goods both end as a null `first`,
              // so one test covers the two.
              const auto first = market.MarketData && !market.MarketData->GoodsData.empty()
                                     ? market.MarketData->GoodsData.front()
                                     : nullptr;
              EXPECT_TRUE(first) << "the grocery lists goods";
              // The expectation above records a failure but does not stop the lambda, so each
              // field falls back to 0 when there are no goods, and a null pointer is not read.
              w.Ask<game::SC_LockGoods>(game::CS_LockGoods{.MarketType = MarketType::MktpGrocery,
                                                           .Pos = first ? first->Position : 0,
                                                           .Index = first ? first->Index : 0,
                                                           .LockType = game::GoodsUnlockType::GultLock});
            }},
      Quiet{"CS_MonthCardInfo", "asks for the month card's days"},
      Quiet{"CS_NewMarketInfo",
            "asks for a market's goods",
            {},
            [](Walk& w) { w.Post(game::CS_NewMarketInfo{.MarketType = MarketType::MktpGrocery}); }},
      Quiet{"CS_OpenDailyRechargePanel", "asks for the daily recharge's tiers"},
      Quiet{"CS_OpenFirstPayPannel", "asks for the first recharge's tier"},
      Quiet{"CS_ZeroPackPanel", "asks for the zero-price packs"},
  };
}

// Each `send` returns whether the request was taken, and true fails the case. Ask returns a reply
// with default fields when it is refused or unanswered, so reading `Result` or `Success` then
// gives false. Several cases grant gold first, so that a refusal comes from the rule under test
// and not from an empty purse.
WALK_UNTAPPED(Shop) {
  return {
      Untapped{.request = "CS_LockGoods",
               .what = "locks a goods of the fortress market, whose window shows no locks",
               .prepare = InAGuild,
               .send =
                   [](Walk& w) {
                     // The fortress list is asked for to get a real position and index. With goods
                     // that exist, what is wrong with the lock is the market it is sent for.
                     const auto market = w.Ask<game::SC_NewMarketInfo>(
                         game::CS_NewMarketInfo{.MarketType = game::MarketType::MktpFortress});
                     const auto first = market.MarketData && !market.MarketData->GoodsData.empty()
                                            ? market.MarketData->GoodsData.front()
                                            : nullptr;
                     if (!first) {
                       // Returning false alone would pass as a refusal although nothing was sent,
                       // so the failure is recorded by hand. ASSERT_TRUE cannot be used here, as
                       // it would return without a value from a lambda that returns bool.
                       ADD_FAILURE() << "the fortress market lists goods";
                       return false;
                     }
                     return w.Ask<game::SC_LockGoods>(game::CS_LockGoods{.MarketType = game::MarketType::MktpFortress,
                                                                         .Pos = first->Position,
                                                                         .Index = first->Index,
                                                                         .LockType = game::GoodsUnlockType::GultLock})
                                .Result == 1;
                   }},
      Untapped{.request = "CS_GetDailyRechargeReward",
               .what = "claims the first day's recharge tier with no recharge that day",
               .send =
                   [](Walk& w) {
                     // The same claim as in the row, with no `pay` command before it, so the
                     // missing recharge is the only difference.
                     return w.Ask<game::SC_GetDailyRechargeReward>(game::CS_GetDailyRechargeReward{.Id = kFirstDayTier})
                                .Result == 1;
                   }},
      Untapped{.request = "CS_LinkPackReward",
               .what = "buys the chain's second pack before its first, which its card shows locked",
               .prepare = [](Walk& w) { w.Command("grant 10:10000"); },
               .send = [](Walk& w) { return w.Operate(game::CS_LinkPackReward{.Id = kFreePack + 1}); }},
      Untapped{.request = "CS_ZeroPackBuy",
               .what = "buys a zero-price pack that the page does not list",
               .prepare = [](Walk& w) { w.Command("grant 10:10000"); },
               .send = [](Walk& w) { return w.Operate(game::CS_ZeroPackBuy{.Id = 99}); }},
      Untapped{.request = "CS_ZeroPackReward",
               .what = "claims the reward of a zero-price pack that was not bought",
               .send = [](Walk& w) { return w.Operate(game::CS_ZeroPackReward{.Id = kZeroPack, .Pos = kAtOnce}); }},
      Untapped{.request = "CS_GetFirstPayReward",
               .what = "claims the first recharge's tier before any payment",
               .send = [](Walk& w) { return w.Ask<game::SC_GetFirstPayReward>(game::CS_GetFirstPayReward{}).Success; }},
      Untapped{.request = "CS_GetTotalChargeReward",
               .what = "claims the recharge ladder's first tier before any payment",
               .send =
                   [](Walk& w) {
                     return w.Ask<game::SC_GetTotalChargeReward>(game::CS_GetTotalChargeReward{.Id = 1}).Result;
                   }},
      Untapped{
          .request = "CS_GetWeekCostReward",
          .what = "claims the week's first spending tier with no gold spent",
          .send =
              [](Walk& w) { return w.Ask<game::SC_GetWeekCostReward>(game::CS_GetWeekCostReward{.Id = 1}).Result; }},
      Untapped{.request = "CS_GetMonthCardDaily",
               .what = "claims the month card's first day with no card bought",
               .send =
                   [](Walk& w) {
                     // Its answer is the card's page, sent either way; the goods tell.
                     w.Post(game::CS_GetMonthCardDaily{.Day = 1});
                     // A fixed answer, not one read from the reply, so this case rests wholly on
                     // the walk's comparison of the goods.
                     return false;
                   }},
      Untapped{.request = "CS_RefreshMarket",
               .what = "refreshes the city's market before the Town Hall opens it, which its tab shows locked",
               .prepare = [](Walk& w) { w.Command("grant 10:1000"); },
               .send =
                   [](Walk& w) {
                     // No `buildlv` command comes before this, unlike in the rows that use the
                     // grocery, so the market is still locked. The gold is there, which rules out
                     // the price as the reason for a refusal.
                     return w.Ask<game::SC_RefreshMarket>(
                                 game::CS_RefreshMarket{.Type = static_cast<int>(game::MarketType::MktpGrocery)})
                                .Result == 1;
                   }},
      Untapped{
          .request = "CS_RefreshMarket",
          .what = "refreshes a market that the city does not have",
          .prepare = [](Walk& w) { w.Command("grant 10:1000"); },
          .send =
              [](Walk& w) { return w.Ask<game::SC_RefreshMarket>(game::CS_RefreshMarket{.Type = 99}).Result == 1; }},
      Untapped{.request = "CS_BuyGoods",
               .what = "buys the fortress market's goods that a held great city opens, holding no great city",
               .prepare =
                   [](Walk& w) {
                     // Membership comes first because only a guild's members see this market;
                     // without it `send` would find no goods to try.
                     InAGuild(w);
                     w.Command("grant 10:1000,21:5000");
                   },
               .send =
                   [](Walk& w) {
                     constexpr int kCityGoods = 900101;  // opened by holding great city 1
                     const auto list = w.Ask<game::SC_NewMarketInfo>(
                         game::CS_NewMarketInfo{.MarketType = game::MarketType::MktpFortress});
                     const auto goods =
                         list.MarketData
                             ? list.MarketData->GoodsData.Find([](const auto& one) { return one->Index == kCityGoods; })
                             : nullptr;
                     if (!goods) {
                       ADD_FAILURE() << "the fortress market lists the city's goods";
                       return false;
                     }
                     // Makes sure that the goods really are locked. If they were open, a refusal
                     // below would have some other cause and the case would prove nothing about
                     // the lock.
                     EXPECT_EQ(goods->GoodsNum, -2) << "its card shows them locked";
                     return w.Ask<game::SC_BuyGoods>(game::CS_BuyGoods{.MarketType = game::MarketType::MktpFortress,
                                                                       .Pos = goods->Position,
                                                                       .Index = kCityGoods,
                                                                       .Num = 1})
                                .Result == 1;
                   }},
      Untapped{.request = "CS_BuyGoods",
               .what = "buys one more of the grocery's goods than its card says are left, and none",
               .prepare = GroceryOpen,
               .send =
                   [](Walk& w) {
                     const auto data = Markets().GetMarketDataByType(game::MarketType::MktpGrocery);
                     // Above 0 means a real limit with some left. That passes over -1 (no limit),
                     // -2 (not open) and 0 (none left), so one more than this count is always too
                     // many.
                     const auto goods =
                         data ? data->GoodsData.Find([](const auto& one) { return one->GoodsNum > 0; }) : nullptr;
                     if (!goods) {
                       ADD_FAILURE() << "the grocery lists goods with a limit";
                       return false;
                     }
                     const bool none = BuyFromGrocery(w, *goods, 0);
                     // The purchase stands to the left of `||` so that it is sent whatever became
                     // of the first; the other way round, a purchase of none that was taken would
                     // skip it. With 5 left it asks for 6. Either one being taken fails the case.
                     return BuyFromGrocery(w, *goods, goods->GoodsNum + 1) || none;
                   }},
      Untapped{.request = "CS_BuyGoods",
               .what = "buys goods of the grocery that its card shows not open yet, and goods at a place it does "
                       "not list them",
               .prepare = GroceryOpen,
               .send =
                   [](Walk& w) {
                     const auto data = Markets().GetMarketDataByType(game::MarketType::MktpGrocery);
                     const auto closed =
                         data ? data->GoodsData.Find([](const auto& one) { return one->GoodsNum == -2; }) : nullptr;
                     // Buyable does not accept goods marked -2, so these are never the closed ones
                     // found above, and the two differ in position as well.
                     const auto [goods, row] = Buyable();
                     if (!closed || !goods) {
                       ADD_FAILURE() << "the grocery lists goods not open yet and goods open";
                       return false;
                     }
                     // Sent with the closed goods' own index and position, so that being closed is
                     // the only thing wrong with it.
                     const bool notOpen = BuyFromGrocery(w, *closed, 1);
                     // A copy, so that the false position does not end up in the list the manager
                     // holds. It joins the open goods' index to the closed goods' position: a
                     // place that the list does have, but with other goods in it.
                     game::GoodsData elsewhere = *goods;
                     elsewhere.Position = closed->Position;
                     // To the left of `||` for the same reason as in the case before: it has to be
                     // sent even if the first purchase was taken.
                     return BuyFromGrocery(w, elsewhere, 1) || notOpen;
                   }},
      Untapped{.request = "CS_BuyFund",
               .what = "buys the growth fund below VIP 3, where its page shows it locked",
               .prepare = [](Walk& w) { w.Command("grant 10:10000"); },
               .send = [](Walk& w) { return w.Ask<game::SC_BuyFund>(game::CS_BuyFund{}).Result; }},
      Untapped{.request = "CS_GetFundReward",
               .what = "claims the fund's first milestone at its level without the fund",
               .prepare =
                   [](Walk& w) {
                     // Brings the lord to the milestone's level as the row does, but buys no fund,
                     // so the fund is all that the claim lacks.
                     for (const auto row : game::TableLoader::Config().Fund()) {
                       if (row->Id == kFirstMilestone) w.Me().Data().PlayerLevel = row->Level;
                     }
                   },
               .send =
                   [](Walk& w) {
                     return w.Ask<game::SC_GetFundReward>(game::CS_GetFundReward{.Id = kFirstMilestone}).Result;
                   }},
  };
}

// Empty because no request of this feature is left unplayed. It is still registered, as each
// feature's file has one list of every kind.
WALK_LEFT_OUT(Shop) { return {}; }
