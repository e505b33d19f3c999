// The stand-in's timed flows and the states that they end, played with the player's own requests on the virtual
// clock: a lord away for a night finds every chain of stages ended, its goods home; a march at the city, a bounty taken
// up and the pot's deposits end when their time does; the VIP's free box is offered again at midnight; and a purchase
// that the pay server has answered is kept through a stop of the server.

#include <gmock/gmock.h>

#include <map>
#include <thread>

#include "config/worldmap/Expeditions.h"
#include "config/worldmap/Map.h"
#include "network/SendMessageExtension.h"
#include "protocol/MsgIdEnum.h"
#include "protocol/army/Armies.h"
#include "protocol/city/Warnings.h"
#include "protocol/events/Bounties.h"
#include "protocol/events/Lottery.h"
#include "protocol/guild/Carts.h"
#include "protocol/guild/Membership.h"
#include "protocol/player/Privileges.h"
#include "protocol/worldmap/Marches.h"
#include "protocol/worldmap/Teams.h"
#include "protocol/worldmap/View.h"
#include "sandbox/core/Goods.h"
#include "sandbox/rules/Queues.h"
#include "sandbox/rules/WorldMap.h"
#include "tests/sandbox/SandboxTest.h"

namespace sandbox {
namespace {

using game::SendOperation;
using game::ServerConnector;

constexpr int kResourceScene = 13, kWrit = 2005001;
constexpr int32_t kAdmitsAtOnce = 101, kAldric = 9001, kFirstBountyTask = 1;

class TimedFlowsTest : public test::SandboxTest {
 protected:
  TimedFlowsTest() {
    LogIn();
    server->RunCommand("addsold 1000");
    Keep({SC_GangCarNum::kMsgId, SC_VipInfo::kMsgId, SC_GemBoxPanel::kMsgId, SC_WarningRelease::kMsgId,
          SC_TowerInfo::kMsgId, SC_TipMsg::kMsgId});
    Frame();
  }

  Player& Me() { return server->CurrentPlayer(); }

  static int64_t CountIn(const Goods& goods, int item) {
    int64_t count = 0;
    for (const Amount& amount : goods) count += amount.item == item ? amount.count : 0;
    return count;
  }

  // The lord signs off, lets the time pass and comes back.
  void Away(std::chrono::milliseconds span) {
    Await(Connection().Close());
    Clock::Advance(span);
    ASSERT_TRUE(LogIn().IsSuccess());
    Frame(3);
  }

  // Army 1 as the formation screen saves it: fifty swordsmen under the first hero, who carry 500.
  void FiftySwordsmen() {
    ASSERT_TRUE(Await(SendOperation(CS_ArmyConf{
        .TeamId = 1,
        .ArmyConf = {New<GroupInfo>(GroupInfo{.Pos = 2003, .HeroId = 10027, .SoldId = 1001, .SoldNum = 50})}})));
  }

  Ptr<SC_ViewMoveOne> NearestResourcePoint() {
    const PlayerData& data = Me().Data();
    const auto view = Ask<SC_ViewMove>(CS_ViewMove{.Oper = ViewMoveOper::OperMove, .Posx = data.X, .Posy = data.Y});
    Ptr<SC_ViewMoveOne> nearest;
    for (const auto& object : view ? view->Infos : List<Ptr<SC_ViewMoveOne>>{}) {
      if (object->SceneType != kResourceScene || !object->Gather) continue;
      // The point's menu gathers only where the lord's office opens it.
      const auto row = FindRow(&ResourcesModelDefine::Id, object->ModelId);
      if (row && row->Condition > data.Guanzhi) continue;
      if (!nearest ||
          std::hypot(object->X - data.X, object->Y - data.Y) < std::hypot(nearest->X - data.X, nearest->Y - data.Y))
        nearest = object;
    }
    return nearest;
  }
};

// Out, gathering, home: each stage starts where the last one ended, so a night away brings the whole load home and
// leaves the point free.
TEST_F(TimedFlowsTest, ANightAwayBringsAGatheringHomeWithItsLoad) {
  FiftySwordsmen();
  const auto point = NearestResourcePoint();
  ASSERT_TRUE(point);
  const int resource = 13 + (point->SceneTypeSub - 13001);
  const int64_t before = Me().Count(resource), store = point->Gather->ResSurplus;
  ServerConnector::SendToGameSvr(
      CS_GotoBattle{.Posx = point->X, .Posy = point->Y, .ArmyId = 1, .GotoType = static_cast<int>(GotoType::GotoAtt)});
  Frame(3);

  Away(std::chrono::hours(10));
  EXPECT_EQ(Me().Count(resource), before + 500);
  EXPECT_EQ(GathererAt(Me(), point->X, point->Y), 0) << "nobody gathers there any more";
  EXPECT_EQ(PointLeft(Me(), point->X, point->Y), store - 500);
  // Home, the army can be sent out again at once.
  ServerConnector::SendToGameSvr(
      CS_GotoBattle{.Posx = point->X, .Posy = point->Y, .ArmyId = 1, .GotoType = static_cast<int>(GotoType::GotoAtt)});
  ASSERT_TRUE(RunUntil([&] { return Me().Count(resource) == before + 1000; }, 10min));
}

// A stand-in captain's team sets out a minute after the player joined, and fights its boss half a minute later: a
// night away ends both, the part is paid and the army is out of the team.
TEST_F(TimedFlowsTest, ANightAwayEndsAStandInCaptainsTeamWithItsFightPaid) {
  const auto teams = Ask<SC_TeamListInfo>(CS_TeamListInfo{});
  ASSERT_TRUE(teams && !teams->Info.empty());
  const Ptr<TeamListInfo> team = teams->Info[0];
  ASSERT_NE(team->PlayerId, Me().Data().Id);
  ASSERT_TRUE(Await(SendOperation(
      CS_TeamJion{.MyArmyId = 1, .TarPlayerId = team->PlayerId, .TarArmyId = team->ArmyId, .TeamId = team->TeamId})));
  const int64_t gold = Me().Count(kGold);

  Away(std::chrono::hours(10));
  EXPECT_GT(Me().Count(kGold), gold) << "the part of the fight";
  const auto after = Ask<SC_TeamInfo>(CS_TeamInfo{.TeamId = team->TeamId});
  ASSERT_TRUE(after && after->TeamInfo);
  EXPECT_EQ(after->TeamInfo->BaseInfo->State, 0) << "not marching";
  for (const auto& unit : after->TeamInfo->Units) EXPECT_NE(unit->PlayerId, Me().Data().Id);
}

// The guild's stand-in leader sets the caravan out 20 seconds after the player is ready, and it is on the road for
// half an hour: a night away brings its rewards home, once.
TEST_F(TimedFlowsTest, ANightAwayBringsTheStandInLeadersCaravanHomeWithItsRewards) {
  ASSERT_TRUE(Await(SendOperation(CS_GangApplyJoin{.GangId = kAdmitsAtOnce, .Oper = 1})));
  ASSERT_TRUE(Await(SendOperation(CS_GangCarNum{})));
  Frame();
  const auto cars = Last<SC_GangCarNum>();
  ASSERT_TRUE(cars && !cars->Info.empty());
  const Ptr<GangCar> car = cars->Info[0];
  ASSERT_TRUE(Await(SendOperation(CS_JoinGangCar{.Id = car->Id, .ArmyId = 1})));
  ASSERT_TRUE(Await(SendOperation(CS_StartGangCar{})));
  Goods rewards;
  for (const auto& reward : car->Reward) rewards.push_back({reward->ItemModelId, reward->ItemNum});
  const int64_t wood = Me().Count(kWood), food = Me().Count(kFood), writs = Me().Count(kWrit);
  // On the road the army rides with the caravan: away, and in the march list until the caravan is home.
  Clock::Advance(std::chrono::seconds(21));
  Frame(3);
  EXPECT_FALSE(ArmyAtHome(Me(), 1));
  const auto riding = Queues(Me()).Queues.Find([](const Ptr<Queue>& queue) { return queue->TypeId == 1; });
  ASSERT_TRUE(riding);
  EXPECT_EQ(riding->State, QueueState::QsGangWscort);
  EXPECT_EQ(riding->TotalTime, car->NeedTime);
  // The leader set out 20 seconds after the player was ready, a second ago.
  EXPECT_NEAR(riding->Time - Now(), int64_t{car->NeedTime - 1} * kSecond, kSecond);

  Away(std::chrono::hours(10));
  EXPECT_TRUE(ArmyAtHome(Me(), 1)) << "home with the caravan";
  EXPECT_EQ(Me().Count(kWood), wood + CountIn(rewards, kWood));
  EXPECT_EQ(Me().Count(kFood), food + CountIn(rewards, kFood));
  EXPECT_EQ(Me().Count(kWrit), writs + 1);
  Away(std::chrono::hours(1));
  EXPECT_EQ(Me().Count(kWood), wood + CountIn(rewards, kWood)) << "once";
}

// The caravan window's Ready for an army that has no troops left since it was named is refused saying so, and the
// lord stays in the caravan, not ready; refilled, the same press marks him ready.
TEST_F(TimedFlowsTest, ReadyForACaravanWithAnArmyLeftWithoutTroopsSaysWhy) {
  constexpr int kNoTroopsTip = 10666;
  FiftySwordsmen();
  ASSERT_TRUE(Await(SendOperation(CS_GangApplyJoin{.GangId = kAdmitsAtOnce, .Oper = 1})));
  ASSERT_TRUE(Await(SendOperation(CS_GangCarNum{})));
  Frame();
  const auto cars = Last<SC_GangCarNum>();
  ASSERT_TRUE(cars && !cars->Info.empty());
  const int64_t car = cars->Info[0]->Id;
  ASSERT_TRUE(Await(SendOperation(CS_JoinGangCar{.Id = car, .ArmyId = 1})));
  // The army editor saves army 1 with no one in it.
  ASSERT_TRUE(Await(SendOperation(CS_ArmyConf{.TeamId = 1, .ArmyConf = {}})));
  const auto ready = [&] {
    EXPECT_TRUE(Await(SendOperation(CS_GangCarNum{})));
    Frame();
    const auto list = Last<SC_GangCarNum>();
    const auto shown = list ? list->Info.Find([&](const auto& each) { return each->Id == car; }) : nullptr;
    const auto self =
        shown ? shown->Member.Find([&](const auto& m) { return m->PlayerId == Me().Data().Id; }) : nullptr;
    return self ? std::optional<bool>(self->Ready == 1) : std::nullopt;
  };

  last.erase(SC_TipMsg::kMsgId);
  EXPECT_FALSE(Await(SendOperation(CS_StartGangCar{})));
  Frame();
  ASSERT_TRUE(Last<SC_TipMsg>());
  EXPECT_EQ(Last<SC_TipMsg>()->MsgId, kNoTroopsTip);
  EXPECT_EQ(ready(), std::optional<bool>(false)) << "still in the caravan, not ready";

  FiftySwordsmen();
  EXPECT_TRUE(Await(SendOperation(CS_StartGangCar{})));
  EXPECT_EQ(ready(), std::optional<bool>(true));
}

// A march that reaches the city is over: its warning is released then for a lord online, and a lord who comes back
// after it arrived finds the tower empty.
TEST_F(TimedFlowsTest, AMarchAtTheCityLeavesTheTowerWhenItArrives) {
  server->RunCommand("attack 2");
  Frame();
  ASSERT_EQ(Me().State<SC_TowerInfo>().TowerInfo.size(), 1u);
  const int64_t first = Me().State<SC_TowerInfo>().TowerInfo[0]->WarningInfo->Id;
  Clock::Advance(std::chrono::minutes(5) + std::chrono::seconds(1));
  Frame(3);
  ASSERT_TRUE(Last<SC_WarningRelease>());
  EXPECT_EQ(Last<SC_WarningRelease>()->Id, first);

  server->RunCommand("attack 1");
  Frame();
  Away(std::chrono::hours(1));
  ASSERT_TRUE(Last<SC_TowerInfo>());
  EXPECT_TRUE(Last<SC_TowerInfo>()->TowerInfo.empty()) << "nothing flashes at the log-in";
}

// The player's bounty that a lord took up can no longer be withdrawn; it ends with the hour that the lord has to carry
// it out, its reward his, and the lord may be given a bounty again.
TEST_F(TimedFlowsTest, ABountyThatALordTookUpEndsAndTheLordIsOfferedAgain) {
  Me().Data().PlayerLevel = 8;
  server->RunCommand("set 10 5000");
  const auto onAldric = [&] {
    const auto panel = Ask<SC_XSReleaseInfo>(CS_XSPanelFB{});
    const auto info = panel ? panel->Infos.Find([](const auto& one) { return one->PlayerId == kAldric; }) : nullptr;
    return info ? info->Isxs : -1;
  };
  const Goods held(RowById<XuanShangDefine>(kFirstBountyTask).Award);
  ASSERT_FALSE(held.empty());
  std::map<int, int64_t> before;
  for (const Amount& amount : held) before[amount.item] = Me().Count(amount.item);
  ASSERT_TRUE(
      Ask<SC_XSReleaseInfo>(CS_XSRelease{.TarPlayerId = kAldric, .TaskId = kFirstBountyTask, .AwardRate = 100}));
  ASSERT_EQ(onAldric(), 1);
  server->RunCommand("bountytaken Aldric");
  ASSERT_EQ(onAldric(), 2) << "taken up";
  Ask<SC_XSReleaseInfo>(CS_XSCancel{.TarPlayerId = kAldric});
  EXPECT_EQ(onAldric(), 2) << "no longer withdrawn";

  Clock::Advance(std::chrono::hours(1) + std::chrono::seconds(1));
  Frame(3);
  EXPECT_EQ(onAldric(), 0);
  for (const auto& [item, count] : before) {
    EXPECT_EQ(Me().Count(item), count - CountIn(held, item)) << "the reward went to the lord who carried it out";
  }
  // The next day's free bounty may go on him again.
  Away(std::chrono::hours(24));
  ASSERT_TRUE(
      Ask<SC_XSReleaseInfo>(CS_XSRelease{.TarPlayerId = kAldric, .TaskId = kFirstBountyTask, .AwardRate = 100}));
  EXPECT_EQ(onAldric(), 1);
}

// A bounty the player took is carried out a minute later and ends with its hour, when the list stops showing it: one
// not claimed by then pays its reward at its end, once.
TEST_F(TimedFlowsTest, ATakenBountyLeftUnclaimedEndsWithItsHourAndPaysThen) {
  Me().Data().PlayerLevel = 8;
  const auto board = Ask<SC_XSTaskList>(CS_XSPanelLB{.Idx = 0});
  ASSERT_TRUE(board && !board->Alllist.empty());
  const Ptr<TaskOne> bounty = board->Alllist[0];
  const Goods reward = Goods(RowById<XuanShangDefine>(bounty->TaskId).Award) * bounty->AwardRate;
  ASSERT_FALSE(reward.empty());
  std::map<int, int64_t> before;
  for (const Amount& amount : reward) before[amount.item] = Me().Count(amount.item);
  const auto taken = Ask<SC_XSTaskList>(CS_XSReceive{.XsId = bounty->XsId});
  ASSERT_TRUE(taken && taken->Mylist.size() == 1u);
  Clock::Advance(std::chrono::seconds(61));
  Frame(3);
  ASSERT_EQ(Ask<SC_XSTaskList>(CS_XSPanelLB{.Idx = 0})->Mylist.at(0)->State, 2) << "carried out";

  Away(std::chrono::hours(2));
  EXPECT_TRUE(Ask<SC_XSTaskList>(CS_XSPanelLB{.Idx = 0})->Mylist.empty());
  for (const auto& [item, count] : before) EXPECT_EQ(Me().Count(item), count + CountIn(reward, item) / 100) << item;
  Ask<SC_XSTaskList>(CS_XSAward{.XsId = bounty->XsId});
  for (const auto& [item, count] : before) EXPECT_EQ(Me().Count(item), count + CountIn(reward, item) / 100) << "once";
}

// The day's free box claimed, the VIP record pushed at midnight offers it again, and it is paid again.
TEST_F(TimedFlowsTest, TheVipFreeBoxIsOfferedAgainAtMidnightToALordOnline) {
  const auto waits = [&] { return (Last<SC_VipInfo>()->VipInfo->DailyTime & 1) != 0; };
  const int64_t food = Me().Count(kFood);
  ASSERT_TRUE(Await(SendOperation(CS_DailyReward{.Level = 0})));
  Frame();
  ASSERT_TRUE(Last<SC_VipInfo>());
  ASSERT_FALSE(waits());
  EXPECT_FALSE(Await(SendOperation(CS_DailyReward{.Level = 0}))) << "once a day";
  const int64_t box = Me().Count(kFood) - food;
  EXPECT_GT(box, 0);

  Clock::Advance(std::chrono::milliseconds(kDay - Now() % kDay + kSecond));
  Frame(3);
  EXPECT_TRUE(waits()) << "pushed at midnight";
  EXPECT_TRUE(Await(SendOperation(CS_DailyReward{.Level = 0})));
  EXPECT_EQ(Me().Count(kFood), food + 2 * box);
}

// The pot's gold ripens a minute after it is put in: in the activity's last minute the page offers no deposit, which
// could never be taken out, and one asked for is refused with nothing charged.
TEST_F(TimedFlowsTest, ThePotTakesNoGoldInItsLastMinute) {
  const auto panel = Ask<SC_GemBoxPanel>(CS_GemBoxPanel{});
  ASSERT_TRUE(panel);
  ASSERT_EQ(panel->IsGemBox, 1);
  Clock::Advance(std::chrono::milliseconds(panel->EndTime - Now() - 90 * kSecond));
  Frame(3);
  ASSERT_EQ(Ask<SC_GemBoxPanel>(CS_GemBoxPanel{})->IsGemBox, 1) << "a minute and a half left: it ripens in time";

  last.erase(SC_GemBoxPanel::kMsgId);
  Clock::Advance(std::chrono::seconds(31));
  Frame(3);
  ASSERT_TRUE(Last<SC_GemBoxPanel>()) << "pushed as the last minute begins";
  EXPECT_EQ(Last<SC_GemBoxPanel>()->IsGemBox, 0);
  const int64_t gold = Me().Count(kGold);
  ServerConnector::SendToGameSvr(CS_GemBoxOne{.Type = 0});
  Frame(3);
  EXPECT_EQ(Me().Count(kGold), gold);
  EXPECT_EQ(Last<SC_GemBoxPanel>()->CurrNum, 0) << "no use spent";
}

// The page takes nothing out once the activity has ended, so ripe gold left in the pot then comes to the lord.
TEST_F(TimedFlowsTest, RipeGoldLeftInThePotAtItsEndComesToTheLord) {
  const auto panel = Ask<SC_GemBoxPanel>(CS_GemBoxPanel{});
  ASSERT_TRUE(panel);
  Clock::Advance(std::chrono::milliseconds(panel->EndTime - Now() - 90 * kSecond));
  Frame(3);
  const int64_t gold = Me().Count(kGold);
  ServerConnector::SendToGameSvr(CS_GemBoxOne{.Type = 0});
  Frame(3);
  ASSERT_EQ(Me().Count(kGold), gold - 100);
  Clock::Advance(std::chrono::seconds(61));
  Frame(3);
  const auto ripe = Ask<SC_GemBoxPanel>(CS_GemBoxPanel{});
  ASSERT_EQ(ripe->IsGemBox, 2);
  ASSERT_GE(ripe->CurrGold, 100);

  Clock::Advance(std::chrono::seconds(30));
  Frame(3);
  EXPECT_EQ(Me().Count(kGold), gold - 100 + ripe->CurrGold);
  EXPECT_EQ(Ask<SC_GemBoxPanel>(CS_GemBoxPanel{})->IsGemBox, 0);
}

// The pay server grants a receipt on its own thread and answers it once the grant has returned: a normal stop of the
// server right after keeps the purchase.
TEST_F(TimedFlowsTest, APurchaseThatThePayServerAnsweredOutlivesAStopRightAfter) {
  const int64_t gold = Me().Count(kGold);
  const std::string userId = "../ann";
  bool granted = false;
  std::thread([&] { granted = server->GrantPurchase(userId, "GOOGLE", "gold_60", "GPA.0001"); }).join();
  ASSERT_TRUE(granted);
  Await(Connection().Close());
  StartServer();
  ASSERT_TRUE(LogIn().IsSuccess());
  EXPECT_EQ(Me().Count(kGold), gold + 120) << "the offer's first goods";
}

}  // namespace
}  // namespace sandbox
