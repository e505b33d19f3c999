// The activities, the sign-in, the seven days, the welfare fund and the treasure pot, as their windows send them.

#include "common/text/Parse.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/text/Strings.h"
#include "config/events/Activities.h"
#include "config/events/SignIn.h"
#include "config/events/WishPool.h"
#include "config/store/TableLoader.h"
#include "config/worldmap/Expeditions.h"
#include "events/bounties/OfferRewardWindow.h"
#include "network/GameDocument.h"
#include "protocol/events/Activities.h"
#include "protocol/events/Bounties.h"
#include "protocol/events/Invasion.h"
#include "protocol/events/Lottery.h"
#include "protocol/events/Season.h"
#include "protocol/events/SignIn.h"
#include "protocol/events/WishPool.h"
#include "walk/RequestWalk.h"

namespace test::walk {
namespace {

constexpr int32_t kDrills = 40, kLogInTask = 4001, kLogInGoal = 7101, kFirstDay = 1, kFirstWelfareStep = 1;
constexpr int kGold = 10;

// A day's reward of the sign-in cycle, "<day>:<item>#<count>", as the sign-in page lists it.
Goods SignInDay(int day) {
  Goods goods;
  const auto cycle = game::TableLoader::Config().LoginReward();
  if (cycle.empty()) return goods;
  for (const std::string& entry : game::Split(cycle[0]->Reward, ',')) {
    const auto parts = game::Split(entry, ':');
    if (parts.size() != 2 || game::ParseInt(parts[0]) != day) continue;
    if (const auto pair = game::ParseExcelStringTool::ToVec2(parts[1], '#')) goods[pair->x] += pair->y;
  }
  return goods;
}

// The sign-in box opened at that many days signed, as its preview lists it.
Goods SignInBox(int days) {
  const auto cycle = game::TableLoader::Config().LoginReward();
  if (cycle.empty()) return {};
  for (const std::string& entry : game::Split(cycle[0]->TotalReward, ',')) {
    const auto parts = game::Split(entry, ':');
    if (parts.size() != 2 || game::ParseInt(parts[0]) != days) continue;
    for (const auto row : game::TableLoader::Config().LoginTotalReward()) {
      if (row->Id == game::ParseInt(parts[1])) return Gain(row->Reward);
    }
  }
  return {};
}

// The sign-in's day that the client holds as today, from the days it was told.
void SignToday(Walk& w) { w.Ask<game::SC_SignRewawrd>(game::CS_LoginRwSignIn{}); }

// The bounty that a row plays: taken, posted or claimed again by the same id.
int64_t gBounty = 0;
constexpr int64_t kAldric = 9001;
constexpr int32_t kFirstBountyTask = 1, kAtFace = 100, kRaised = 150, kBountyLevel = 8;

void BeBountyLevel(Walk& w) {
  w.Me().Data().PlayerLevel = kBountyLevel;
  w.Frame(2);
}

// The board's first open bounty, taken; its id kept for the row.
void TakeFirstBounty(Walk& w) {
  BeBountyLevel(w);
  const auto board = w.Ask<game::SC_XSTaskList>(game::CS_XSPanelLB{.Idx = 0});
  gBounty = board.Alllist.empty() ? 0 : board.Alllist[0]->XsId;
  w.Ask<game::SC_XSTaskList>(game::CS_XSReceive{.XsId = gBounty});
}

// The player's taken bounty as the accept side lists it.
game::TaskOne MyBounty(Walk& w) {
  const auto page = w.Ask<game::SC_XSTaskList>(game::CS_XSPanelLB{.Idx = 0});
  const auto task = page.Mylist.Find([](const auto& one) { return one->XsId == gBounty; });
  return task ? *task : game::TaskOne{};
}

// A bounty's reward at its rate, as its card lists the items.
Goods BountyReward(int32_t taskId, int32_t rate) {
  Goods goods;
  const auto row = game::OfferReward::TaskRow(taskId);
  if (!row) return goods;
  for (const auto& item : game::OfferReward::Award(*row)) goods[item.x] += game::OfferReward::RatedCount(item.y, rate);
  return goods;
}

// The release side's entry for Aldric: the bounty the player has put on him, if any.
game::ReleaseInfo OnAldric(Walk& w) {
  const auto panel = w.Ask<game::SC_XSReleaseInfo>(game::CS_XSPanelFB{});
  const auto info = panel.Infos.Find([](const auto& one) { return one->PlayerId == kAldric; });
  return info ? *info : game::ReleaseInfo{};
}

// The invasion at its counter-attack, as its fourth stage's page offers it; the army that leads it.
constexpr int32_t kFirstArmy = 1;

void AtTheCounterAttack(Walk& w) { w.Command("invasion stage 4"); }

void StrikeBack(Walk& w) {
  const auto panel = w.Ask<game::SC_WKMainPanel>(game::CS_WKMainPanel{});
  w.Operate(game::CS_WKFG{.WaidiId = panel.WaidiId, .ArmyId = kFirstArmy});
}

constexpr int32_t kFirstWishBox = 1, kGoldOffer = 3, kTenWishes = 1;

// A season request as the season's page sends it: the sample runs no season, so the stand-in refuses it.
Row Seasonal(std::string_view request, std::string_view what, std::function<void(Walk&)> send) {
  return Row{.request = request, .what = what, .send = std::move(send), .check = [](Walk& w) {
               EXPECT_FALSE(w.Replied()) << "no season runs, so nothing of it is claimed";
             }};
}

// The drills' log-in task, as the activity's page lists it.
game::TaskOneInfo LogInTask(Walk& w) {
  const auto info = w.Ask<game::SC_TaskActivityInfo>(game::CS_TaskActivityInfo{.ActivityId = kDrills});
  const auto task = info.Infos.Find([](const auto& one) { return one->TaskId == kLogInTask; });
  return task ? *task : game::TaskOneInfo{};
}

}  // namespace
}  // namespace test::walk

using namespace test::walk;
using namespace std::chrono_literals;

WALK_ROWS(Events) {
  return {
      Row{.request = "CS_TaskActivityAward",
          .what = "claims the drills' log-in task, done by logging in, from its row",
          .shown =
              [](Walk&) {
                for (const auto row : game::TableLoader::Config().Task()) {
                  if (row->Id == kLogInTask) return DropOf(row->Reward);
                }
                return Goods{};
              },
          .send =
              [](Walk& w) {
                w.Ask<game::SC_TaskOne>(game::CS_TaskActivityAward{.Id = LogInTask(w).Id, .TaskId = kLogInTask});
              },
          .check = [](Walk& w) { EXPECT_EQ(LogInTask(w).State, 3) << "claimed"; }},
      Row{.request = "CS_GetSevenDayTargetRw",
          .what = "claims the first day's log-in goal of the seven days from its row",
          .shown =
              [](Walk&) {
                Goods goods;
                for (const auto row : game::TableLoader::Config().SevenDay()) {
                  if (row->Id != kLogInGoal) continue;
                  for (const std::string& part : game::Split(row->Reward, ',')) {
                    const auto fields = game::Split(part, ':');
                    if (fields.size() == 3 && fields[0] == "1")
                      goods[game::ParseInt(fields[1])] += game::ParseInt(fields[2]);
                  }
                }
                return goods;
              },
          .send =
              [](Walk& w) {
                w.Ask<game::SC_GetSevenDayTargetRw>(game::CS_GetSevenDayTargetRw{.Id = kLogInGoal, .Day = kFirstDay});
              }},
      Row{.request = "CS_BuySevenDayGift",
          .what = "buys the first day's gift of the seven days at the price its card shows",
          .shown =
              [](Walk&) {
                Goods goods;
                for (const auto row : game::TableLoader::Config().SevenDayConfig()) {
                  if (row->Id != kFirstDay) continue;
                  if (const auto pairs = game::ParseExcelStringTool::GetIntVec2(row->Reward, ',', ':')) {
                    for (const auto& pair : *pairs) goods[pair.x] += pair.y;
                  }
                  goods[kGold] -= row->Consume;
                }
                return goods;
              },
          .send = [](Walk& w) { w.Ask<game::SC_BuySevenDayGift>(game::CS_BuySevenDayGift{.Day = kFirstDay}); }},
      Row{.request = "CS_LoginRwSignIn",
          .what = "signs in for the first day from the sign-in page",
          .shown = [](Walk&) { return SignInDay(kFirstDay); },
          .send = [](Walk& w) { w.Post(game::CS_LoginRwSignIn{}); },
          .check =
              [](Walk& w) {
                const auto info = w.Ask<game::SC_GetLoginRwInfo>(game::CS_GetLoginRwInfo{});
                EXPECT_EQ(info.SignTime, 1) << "the first day signed";
              }},
      Row{.request = "CS_GetWellbeingReward",
          .what = "claims the welfare fund's first step, open to every lord, from its row",
          .shown =
              [](Walk&) {
                for (const auto row : game::TableLoader::Config().Wellbeing()) {
                  if (row->Id == kFirstWelfareStep) return Goods{{kGold, row->Gold}};
                }
                return Goods{};
              },
          .send =
              [](Walk& w) {
                w.Ask<game::SC_GetWellbeingReward>(game::CS_GetWellbeingReward{.Id = kFirstWelfareStep});
              }},
      Row{.request = "CS_GemBoxOne",
          .what = "puts the pot's deposit in, as its button names it; a second deposit waits for the first to ripen",
          .prepare = [](Walk& w) { w.Ask<game::SC_GemBoxPanel>(game::CS_GemBoxPanel{}); },
          .shown =
              [](Walk& w) {
                const auto panel = w.Ask<game::SC_GemBoxPanel>(game::CS_GemBoxPanel{});
                return Goods{{kGold, -int64_t{panel.BaseGold}}};
              },
          .send = [](Walk& w) { w.Post(game::CS_GemBoxOne{.Type = 0}); },
          .check =
              [](Walk& w) {
                const auto panel = w.Ask<game::SC_GemBoxPanel>(game::CS_GemBoxPanel{});
                EXPECT_EQ(panel.CurrNum, 1);
              }},
      Row{.request = "CS_WKFG",
          .what = "leads the counter-attack from the fourth stage's page; inside it, a second start is refused",
          .prepare = AtTheCounterAttack,
          .send = StrikeBack,
          .check =
              [](Walk& w) {
                EXPECT_TRUE(w.Replied());
                auto& lands = w.Me().State<game::SC_WKFGins>();
                EXPECT_FALSE(lands.Lands.empty()) << "the instance's lands";
                const int32_t energy = lands.Energy;
                const int32_t at = lands.CurrLandId;
                StrikeBack(w);
                EXPECT_FALSE(w.Replied()) << "already inside";
                EXPECT_EQ(w.Me().State<game::SC_WKFGins>().Energy, energy);
                EXPECT_EQ(w.Me().State<game::SC_WKFGins>().CurrLandId, at);
              }},
      Row{.request = "CS_WKInsQuit",
          .what = "leaves the counter-attack from its map; once out, there is nothing to leave",
          .prepare =
              [](Walk& w) {
                AtTheCounterAttack(w);
                StrikeBack(w);
              },
          .send = [](Walk& w) { w.Operate(game::CS_WKInsQuit{}); },
          .check = [](Walk& w) { EXPECT_TRUE(w.Replied()); }},
      Row{.request = "CS_LoginRwSignInAdd",
          .what = "makes up the first day, missed, at the price its question names, from the sign-in page",
          .prepare = [](Walk& w) { w.Command("signin 2"); },
          .shown =
              [](Walk& w) {
                const auto info = w.Ask<game::SC_GetLoginRwInfo>(game::CS_GetLoginRwInfo{});
                Goods goods = SignInDay(kFirstDay);
                for (const auto row : game::TableLoader::Config().LoginRewardAdd()) {
                  if (row->Id != info.AddTime + 1) continue;
                  const auto parts = game::Split(row->Consume, ':');
                  if (parts.size() == 2) goods[game::ParseInt(parts[0])] -= game::ParseInt(parts[1]);
                }
                return goods;
              },
          .send = [](Walk& w) { w.Ask<game::SC_SignRewawrd>(game::CS_LoginRwSignInAdd{.Day = kFirstDay}); },
          .check =
              [](Walk& w) {
                const auto info = w.Ask<game::SC_GetLoginRwInfo>(game::CS_GetLoginRwInfo{});
                EXPECT_EQ(info.AddTime, 1) << "one make-up done";
                EXPECT_EQ(info.SignTime, 1) << "the first day signed";
              }},
      Row{.request = "CS_GetTotalLoginRw",
          .what = "opens the box of three days signed, signed on three days, from its preview",
          .prepare =
              [](Walk& w) {
                SignToday(w);
                w.Command("signin 2");
                SignToday(w);
                w.Command("signin 3");
                SignToday(w);
              },
          .shown = [](Walk&) { return SignInBox(3); },
          .send = [](Walk& w) { w.Ask<game::SC_SignRewawrd>(game::CS_GetTotalLoginRw{.Day = 3}); },
          .check =
              [](Walk& w) {
                const auto info = w.Ask<game::SC_GetLoginRwInfo>(game::CS_GetLoginRwInfo{});
                const auto box = info.Trw.Find([](const auto& one) { return one->NeedDay == 3; });
                ASSERT_TRUE(box);
                EXPECT_EQ(box->State, 2) << "opened";
              }},
      Row{.request = "CS_WishPoolGetTotal",
          .what = "claims the wish pool's box of ten wishes, ten wished, from its row",
          .prepare = [](Walk& w) { w.Ask<game::SC_WishPoolRoll>(game::CS_WishPoolRoll{.Ten = kTenWishes}); },
          .shown =
              [](Walk&) {
                for (const auto row : game::TableLoader::Config().WishPoolTotal()) {
                  if (row->Id == kFirstWishBox) return Gain(row->Item);
                }
                return Goods{};
              },
          .send = [](Walk& w) { w.Operate(game::CS_WishPoolGetTotal{.Id = kFirstWishBox}); },
          .check =
              [](Walk& w) {
                const auto info = w.Ask<game::SC_WishPoolInfo>(game::CS_WishPoolInfo{});
                const auto box = info.Total.Find([](const auto& one) { return one->Id == kFirstWishBox; });
                ASSERT_TRUE(box);
                EXPECT_EQ(box->State, 2) << "claimed";
              }},
      Row{.request = "CS_WishPoolBuy",
          .what = "buys one of the wish shop's gold offer at the price its card shows; three may be bought",
          .shown =
              [](Walk&) {
                for (const auto row : game::TableLoader::Config().WishPoolShop()) {
                  if (row->Id != kGoldOffer) continue;
                  Goods goods = Goods{{row->ItemId, 1}};
                  for (const auto& [item, count] : Gain(row->Consume)) goods[item] -= count;
                  return goods;
                }
                return Goods{};
              },
          .send = [](Walk& w) { w.Operate(game::CS_WishPoolBuy{.Id = kGoldOffer, .Num = 1}); },
          .again = Again::Repeats,
          .check =
              [](Walk& w) {
                const auto shop = w.Ask<game::SC_WishPoolShop>(game::CS_WishPoolShop{});
                const auto offer = shop.Shop.Find([](const auto& one) { return one->Id == kGoldOffer; });
                ASSERT_TRUE(offer);
                EXPECT_EQ(offer->Time, 2) << "two left";
              }},
      Row{.request = "CS_XSRelease",
          .what = "puts the day's free bounty on Aldric at 150 %, the reward held as the release side lists it",
          .prepare = BeBountyLevel,
          .shown =
              [](Walk&) {
                Goods goods;
                for (const auto& [item, count] : BountyReward(kFirstBountyTask, kRaised)) goods[item] = -count;
                return goods;
              },
          .send =
              [](Walk& w) {
                w.Ask<game::SC_XSReleaseInfo>(
                    game::CS_XSRelease{.TarPlayerId = kAldric, .TaskId = kFirstBountyTask, .AwardRate = kRaised});
              },
          .check =
              [](Walk& w) {
                const auto info = OnAldric(w);
                EXPECT_EQ(info.Isxs, 1) << "posted, and withdrawable";
                EXPECT_EQ(w.Ask<game::SC_XSReleaseInfo>(game::CS_XSPanelFB{}).FreeNum, 0);
              }},
      Row{.request = "CS_XSCancel",
          .what = "withdraws the player's untaken bounty on Aldric; the reward held comes back",
          .prepare =
              [](Walk& w) {
                BeBountyLevel(w);
                w.Ask<game::SC_XSReleaseInfo>(
                    game::CS_XSRelease{.TarPlayerId = kAldric, .TaskId = kFirstBountyTask, .AwardRate = kAtFace});
              },
          .shown =
              [](Walk& w) {
                const auto info = OnAldric(w);
                return info.Info ? BountyReward(info.Info->TaskId, info.Info->AwardRate) : Goods{};
              },
          .send = [](Walk& w) { w.Ask<game::SC_XSReleaseInfo>(game::CS_XSCancel{.TarPlayerId = kAldric}); },
          .check = [](Walk& w) { EXPECT_EQ(OnAldric(w).Isxs, 0) << "no bounty on him"; }},
      Row{.request = "CS_XSReceive",
          .what = "takes the board's first bounty; it is carried out a minute later",
          .prepare =
              [](Walk& w) {
                BeBountyLevel(w);
                const auto board = w.Ask<game::SC_XSTaskList>(game::CS_XSPanelLB{.Idx = 0});
                gBounty = board.Alllist.empty() ? 0 : board.Alllist[0]->XsId;
              },
          .send = [](Walk& w) { w.Ask<game::SC_XSTaskList>(game::CS_XSReceive{.XsId = gBounty}); },
          .check =
              [](Walk& w) {
                const auto page = w.Ask<game::SC_XSTaskList>(game::CS_XSPanelLB{.Idx = 0});
                EXPECT_EQ(page.Num, 4) << "a take of the day's five spent";
                EXPECT_EQ(MyBounty(w).State, 1) << "taken";
                w.Advance(61s);
                EXPECT_EQ(MyBounty(w).State, 2) << "carried out";
              }},
      Row{.request = "CS_XSGiveUp",
          .what = "gives up the bounty taken; it leaves the player's list and is never carried out",
          .prepare = TakeFirstBounty,
          .send = [](Walk& w) { w.Ask<game::SC_XSTaskList>(game::CS_XSGiveUp{.XsId = gBounty}); },
          .check =
              [](Walk& w) {
                EXPECT_EQ(MyBounty(w).XsId, 0) << "gone from the list";
                w.Advance(61s);
                EXPECT_EQ(MyBounty(w).XsId, 0) << "not carried out after all";
              }},
      Row{.request = "CS_XSAward",
          .what = "claims the taken bounty, carried out, its reward at its rate as its card lists it",
          .prepare =
              [](Walk& w) {
                TakeFirstBounty(w);
                w.Advance(61s);
              },
          .shown =
              [](Walk& w) {
                const auto task = MyBounty(w);
                return BountyReward(task.TaskId, task.AwardRate);
              },
          .send = [](Walk& w) { w.Ask<game::SC_XSTaskList>(game::CS_XSAward{.XsId = gBounty}); },
          .check = [](Walk& w) { EXPECT_EQ(MyBounty(w).XsId, 0) << "claimed, the bounty leaves the list"; }},
      Seasonal("CS_GetSeasonTarget", "claims a season level's reward",
               [](Walk& w) { w.Operate(game::CS_GetSeasonTarget{.Level = 1}); }),
      Seasonal("CS_GetSeasonTargetWeek", "claims a season week's reward",
               [](Walk& w) { w.Operate(game::CS_GetSeasonTargetWeek{.Week = 1}); }),
      Seasonal("CS_SeasonTargetReward", "claims a season week's goal",
               [](Walk& w) { w.Operate(game::CS_SeasonTargetReward{.Id = 1, .Week = 1, .TaskId = 1}); }),
      Seasonal("CS_BuySeasonTarget", "buys the season's goals outright",
               [](Walk& w) { w.Operate(game::CS_BuySeasonTarget{}); }),
      Seasonal("CS_SeasonTargetSign", "signs the season's week",
               [](Walk& w) { w.Operate(game::CS_SeasonTargetSign{}); }),
  };
}

WALK_QUIET(Events) {
  return {
      Quiet{"CS_ActivityList", "asks for the activities' schedule"},
      Quiet{"CS_BanditPanel", "asks for the bandit hunt's tasks"},
      Quiet{"CS_DialPanel", "asks for the wheel's prizes"},
      Quiet{"CS_GemBoxPanel", "asks for the treasure pot's state"},
      Quiet{"CS_GetLoginRwInfo", "asks for the sign-in's days"},
      Quiet{"CS_GetMyRank", "asks for the invasion's ranking of the player"},
      Quiet{"CS_GetRankFightPanel", "asks for a rank race's places"},
      Quiet{"CS_GetSevenDayInfo", "asks for the seven days' goals"},
      Quiet{"CS_GetWellbeingPanel", "asks for the welfare fund's steps"},
      Quiet{"CS_PrayInfo", "asks for the prayers left"},
      Quiet{"CS_SeasonTargetInfo", "asks for the season's goals"},
      Quiet{"CS_SeasonTargetPanel", "asks for the season's page"},
      Quiet{"CS_SeasontargetRedPoint", "asks for the season's badge"},
      Quiet{"CS_TaskActivityInfo", "asks for a task activity's tasks"},
      Quiet{"CS_WKMainPanel", "asks for the invasion's page"},
      Quiet{"CS_WishPoolInfo", "asks for the wish pool's state"},
      Quiet{"CS_WishPoolShop", "asks for the wish shop's offers and what is left of each"},
      Quiet{"CS_XSPanelFB", "asks for the bounties posted"},
      Quiet{"CS_XSPanelLB", "asks for the bounties on offer"},
  };
}

WALK_LEFT_OUT(Events) {
  return {
      LeftOut{"CS_BanditAward",
              "needs bands of the hunt's kind and level beaten on the map; "
              "PlayedGoalsJourney.TheBanditHuntCountsTheBandsOfItsKindAndLevelBeaten claims it with the gold and food "
              "before and after, and a second claim pays nothing"},
      LeftOut{"CS_DialDraw",
              "the wheel's prize is rolled by the stand-in, so no window shows it before the draw; "
              "WheelJourney.OneDrawStopsOnTheServersPrizeAndTheWheelCannotBeLeftWhileItTurns checks that the prize "
              "drawn, and nothing else, is paid"},
      LeftOut{"CS_ParyOne",
              "the copper is one to three times the base shown, rolled; "
              "PrayJourney.TheFreePrayerFliesItsCoinsToTheCounterAndThenWaits checks the counter against the "
              "stand-in's copper, above what it showed before"},
      LeftOut{"CS_WKFGMove",
              "the army fights each land out of sight, by the battle simulator; "
              "CounterAttackJourney.TheArmyFightsForEachLandUpToTheFortressAndItsSpoils checks each land's spoils "
              "before and after"},
      LeftOut{"CS_WKjx",
              "a gift to the wall needs the invasion's first stage; "
              "ForeignWindowJourney.DonatingResourcesRaisesTheWallAndTheHonour checks the food given before and after"},
      LeftOut{"CS_WishPoolRoll",
              "the wishes are rolled; WishWindowJourney.TheFreeWishComesWithoutAskingAndTheResultsWishAgain checks "
              "every item's count before and after"},
  };
}
