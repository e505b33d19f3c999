// The activities, the sign-in, the seven days, the welfare fund and the treasure pot, as their windows send them.

#include "common/text/Parse.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/text/Strings.h"
#include "config/events/Activities.h"
#include "config/events/SignIn.h"
#include "config/store/TableLoader.h"
#include "items/drops/DropManager.h"
#include "network/GameDocument.h"
#include "protocol/events/Activities.h"
#include "protocol/events/Lottery.h"
#include "protocol/events/SignIn.h"
#include "walk/RequestWalk.h"

namespace test::walk {
namespace {

constexpr int32_t kDrills = 40, kLogInTask = 4001, kLogInGoal = 7101, kFirstDay = 1, kFirstWelfareStep = 1;
constexpr int kGold = 10;

// A drop group's fixed items, as the reward lists that name it read them.
Goods DropOf(int32_t group) {
  Goods goods;
  for (const auto& pair : game::GameDocument::Instance()->DropManager->GetFixedtems(group)) goods[pair.x] += pair.y;
  return goods;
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
          .shown =
              [](Walk&) {
                Goods goods;
                const auto cycle = game::TableLoader::Config().LoginReward();
                if (cycle.empty()) return goods;
                for (const std::string& day : game::Split(cycle[0]->Reward, ',')) {
                  const auto parts = game::Split(day, ':');
                  if (parts.size() != 2 || parts[0] != "1") continue;
                  if (const auto pair = game::ParseExcelStringTool::ToVec2(parts[1], '#')) goods[pair->x] += pair->y;
                }
                return goods;
              },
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
      Quiet{"CS_XSPanelFB", "asks for the bounties posted"},
      Quiet{"CS_XSPanelLB", "asks for the bounties on offer"},
  };
}

WALK_LEFT_OUT(Events) {
  return {
      LeftOut{"CS_BanditAward", "needs bands of the hunt's kind beaten on the map; PlayedGoalsJourney plays it"},
      LeftOut{
          "CS_BuySeasonTarget",
          "buys a season goal outright; not played here: the season's goals need the season's pass and its week open"},
      LeftOut{"CS_DialDraw", "the wheel's prize is rolled; WheelJourney plays it"},
      LeftOut{"CS_GetSeasonTarget",
              "needs a season goal reached, which takes the season's days; not played here (ItemManagerTest asks it of "
              "the manager)"},
      LeftOut{"CS_GetSeasonTargetWeek", "needs a season week reached, which takes the season's days; not played here"},
      LeftOut{"CS_GetTotalLoginRw", "needs three days signed, three midnights; not played here"},
      LeftOut{"CS_LoginRwSignInAdd", "needs a day missed, a midnight passed away from the game; not played here"},
      LeftOut{"CS_ParyOne", "the copper is one to three times the base shown, rolled; PrayJourney plays it"},
      LeftOut{"CS_SeasonTargetReward", "needs a season goal reached, which takes the season's days; not played here"},
      LeftOut{"CS_SeasonTargetSign",
              "the season's sign-in needs the season open; not played here (ItemManagerTest asks it of the manager)"},
      LeftOut{"CS_WKFG", "needs the invasion running; InvasionJourney plays it"},
      LeftOut{"CS_WKFGMove", "needs the invasion running; InvasionJourney plays it"},
      LeftOut{"CS_WKInsQuit", "needs the invasion running; InvasionJourney plays it"},
      LeftOut{"CS_WKjx", "needs the invasion running; InvasionJourney plays it"},
      LeftOut{"CS_WishPoolBuy", "the wish pool's draws are rolled; WishWindowJourney and WishShopJourney play it"},
      LeftOut{"CS_WishPoolGetTotal", "needs the pool's draws counted up to a box; not played here"},
      LeftOut{"CS_WishPoolRoll", "the wish pool's draws are rolled; WishWindowJourney and WishShopJourney play it"},
      LeftOut{"CS_WishPoolShop", "the wish shop's offers are rolled; not played here"},
      LeftOut{"CS_XSAward", "needs a bounty taken and its lord beaten on the map; not played here"},
      LeftOut{"CS_XSCancel", "needs a bounty posted by the player; not played here"},
      LeftOut{"CS_XSGiveUp", "needs a bounty taken; not played here"},
      LeftOut{"CS_XSReceive", "needs a bounty on offer from another lord; BountyJourney plays it"},
      LeftOut{"CS_XSRelease", "posts a bounty on a lord found by name; BountyJourney plays it"},
  };
}
