// The events' days, goals, power and rankings, played with the player's own requests on the virtual clock: each day
// that a window counts turns at midnight, an activity ends with the race it opens, a level goal starts at the level
// held, the power counts every soldier and hero and is pushed as it changes, and the might ranking ranks every mate.

#include <gmock/gmock.h>

#include "network/SendMessageExtension.h"
#include "protocol/MsgIdEnum.h"
#include "protocol/army/Armies.h"
#include "protocol/city/Training.h"
#include "protocol/events/Activities.h"
#include "protocol/events/SignIn.h"
#include "protocol/guild/Membership.h"
#include "protocol/heroes/Recruiting.h"
#include "protocol/player/Player.h"
#include "protocol/player/Quests.h"
#include "protocol/shop/Funds.h"
#include "protocol/shop/Recharge.h"
#include "protocol/social/Rankings.h"
#include "sandbox/core/Goods.h"
#include "tests/sandbox/SandboxTest.h"

namespace sandbox {
namespace {

using game::SendOperation;
using game::ServerConnector;

constexpr int32_t kChampions = 30, kPowerRace = 1, kDrillWeek = 40;
constexpr int32_t kRaiseABuildingToThree = 4004, kRaiseABuildingToTwo = 7102, kTownHallHonour = 201;
constexpr int32_t kAdmitsAtOnce = 101, kBladeCamp = 103, kSwordsmen = 1001;

class StandInEventsTest : public test::SandboxTest {
 protected:
  StandInEventsTest() { Keep({SC_PlayerPower::kMsgId, SC_HonorList::kMsgId}); }

  Player& Me() { return server->CurrentPlayer(); }

  static void ToHour(int hour) {
    const int64_t at = Now() % kDay, wanted = hour * kHour;
    Clock::Advance(std::chrono::milliseconds((wanted - at + kDay) % kDay));
  }
  static void PastMidnight() { Clock::Advance(std::chrono::milliseconds(kDay - Now() % kDay + kSecond)); }
};

// A role made at ten in the evening is on its second day two hours later, for the daily recharge and the seven days.
TEST_F(StandInEventsTest, ARoleMadeLateInTheEveningHasItsSecondDayAtMidnight) {
  ToHour(22);
  ASSERT_TRUE(LogIn().IsSuccess());
  PastMidnight();
  Frame();

  const auto week = Ask<SC_GetSevenDayInfo>(CS_GetSevenDayInfo{});
  ASSERT_TRUE(week);
  EXPECT_EQ(week->OpenDay, 2);
  EXPECT_EQ(week->EndTime, SecondsUntil(Today() * kDay + 6 * kDay));

  // Recharged on the second day, its tier is reached and paid once.
  // $0.99 is short of the day's $1, and counts as no whole dollar; $1.99 more reaches it.
  server->RunCommand("pay 1");
  const auto short_ = Ask<SC_OpenDailyRechargePanel>(CS_OpenDailyRechargePanel{});
  ASSERT_TRUE(short_);
  EXPECT_EQ(short_->NowRecharge, 0);
  EXPECT_EQ(Ask<SC_GetDailyRechargeReward>(CS_GetDailyRechargeReward{.Id = 2})->Result, 0);
  server->RunCommand("pay 21");
  const auto panel = Ask<SC_OpenDailyRechargePanel>(CS_OpenDailyRechargePanel{});
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->NowDayId, 2);
  EXPECT_EQ(panel->NowRecharge, 2);  // $2.98
  EXPECT_EQ(panel->EndTime, Today() * kDay + 6 * kDay);
  const int64_t gold = Me().Count(kGold), copper = Me().Count(kCopper);
  const auto claim = Ask<SC_GetDailyRechargeReward>(CS_GetDailyRechargeReward{.Id = 2});
  ASSERT_TRUE(claim);
  EXPECT_EQ(claim->Result, 1);
  EXPECT_EQ(Me().Count(kGold), gold + 60);
  EXPECT_EQ(Me().Count(kCopper), copper + 5'000);
  EXPECT_EQ(Ask<SC_GetDailyRechargeReward>(CS_GetDailyRechargeReward{.Id = 2})->Result, 0);
  EXPECT_EQ(Me().Count(kGold), gold + 60);
}

// A zero-price pack bought late in the evening pays its first share back after the midnight, not a whole day later.
TEST_F(StandInEventsTest, AZeroPricePacksLaterRewardsOpenAtTheMidnightsAfterItsPurchase) {
  ToHour(22);
  ASSERT_TRUE(LogIn().IsSuccess());
  const int64_t gold = Me().Count(kGold);
  ASSERT_TRUE(Await(SendOperation(CS_ZeroPackBuy{.Id = 1})));
  ASSERT_EQ(Me().Count(kGold), gold - 100);
  EXPECT_FALSE(Await(SendOperation(CS_ZeroPackReward{.Id = 1, .Pos = 2}))) << "still the day of the purchase";
  PastMidnight();
  Frame();
  EXPECT_TRUE(Await(SendOperation(CS_ZeroPackReward{.Id = 1, .Pos = 2})));
  EXPECT_EQ(Me().Count(kGold), gold - 100 + 30);
  EXPECT_FALSE(Await(SendOperation(CS_ZeroPackReward{.Id = 1, .Pos = 2}))) << "once";
  EXPECT_FALSE(Await(SendOperation(CS_ZeroPackReward{.Id = 1, .Pos = 3}))) << "its day is the third after";
  EXPECT_EQ(Me().Count(kGold), gold - 100 + 30);
}

// "Champions of the Realm" closes when the power race it opens does, and the race pays at that moment.
TEST_F(StandInEventsTest, AnActivityAndTheRaceItOpensEndAtOneMoment) {
  ToHour(21);
  ASSERT_TRUE(LogIn().IsSuccess());
  const auto schedule = Ask<SC_ActivityList>(CS_ActivityList{});
  ASSERT_TRUE(schedule);
  const auto champions = schedule->Data.Find([](const auto& activity) { return activity->ActId == kChampions; });
  ASSERT_TRUE(champions);
  const auto race = Ask<SC_GetRankFightPanel>(CS_GetRankFightPanel{.RankType = kPowerRace});
  ASSERT_TRUE(race);
  // The race's time left is in whole seconds, rounded up.
  EXPECT_NEAR(champions->CloseTime, Now() + race->Time * kSecond, kSecond);
  EXPECT_EQ(champions->CloseTime % kDay, 0) << "the race ends at a midnight";
}

// Every building stands at level 1: a goal to raise one reads 1 of its target in the drills, the seven days and the
// honours, and a level gained moves it on from there.
TEST_F(StandInEventsTest, ALevelGoalStartsAtTheLevelAlreadyHeld) {
  ASSERT_TRUE(LogIn().IsSuccess());
  const auto drills = Ask<SC_TaskActivityInfo>(CS_TaskActivityInfo{.ActivityId = kDrillWeek});
  ASSERT_TRUE(drills);
  const auto task = drills->Infos.Find([](const auto& one) { return one->TaskId == kRaiseABuildingToThree; });
  ASSERT_TRUE(task);
  EXPECT_EQ(task->CurrVal, 1);
  EXPECT_EQ(task->MaxVal, 3);

  const auto week = Ask<SC_GetSevenDayInfo>(CS_GetSevenDayInfo{});
  ASSERT_TRUE(week);
  Ptr<SevenDayTargetData> goal;
  for (const auto& day : week->EachDay) {
    if (!goal) goal = day->Data.Find([](const auto& one) { return one->Id == kRaiseABuildingToTwo; });
  }
  ASSERT_TRUE(goal);
  EXPECT_EQ(goal->Cur, 1);
  EXPECT_EQ(goal->Total, 2);

  const auto honours = Last<SC_HonorList>();
  ASSERT_TRUE(honours);
  const auto hall = honours->All.Find([](const auto& one) { return one->HonrId == kTownHallHonour; });
  ASSERT_TRUE(hall);
  EXPECT_EQ(hall->CurrVal, 1);
}

// Soldiers trained and dismissed and heroes recruited change the lord's power, and each change is pushed.
TEST_F(StandInEventsTest, ThePowerCountsTroopsAndHeroesAndIsPushedAsItChanges) {
  ASSERT_TRUE(LogIn().IsSuccess());
  server->RunCommand("grant 10:100000,13:1000000,14:1000000,15:1000000,16:1000000");
  Frame();
  const int64_t before = Me().Data().Power;
  const auto trained =
      Ask<SC_Training>(CS_Training{.Position = kBladeCamp, .Id = kSwordsmen, .Produce = 100, .TrainMode = 1});
  ASSERT_TRUE(trained);
  Frame();
  const int64_t afterTraining = Me().Data().Power;
  EXPECT_GT(afterTraining, before);
  ASSERT_TRUE(Last<SC_PlayerPower>());
  EXPECT_EQ(Last<SC_PlayerPower>()->Power, afterTraining);

  ASSERT_TRUE(
      Await(SendOperation(CS_SoldCastOff{.CastOff = {New<SoldBean>(SoldBean{.SoldId = kSwordsmen, .SoldNum = 100})}})));
  Frame();
  EXPECT_EQ(Me().Data().Power, before);
  EXPECT_EQ(Last<SC_PlayerPower>()->Power, before);

  // The muster's five heroes join at once.
  ASSERT_TRUE(Ask<SC_TiggerHeroRoll>(CS_TiggerHeroRoll{}));
  ASSERT_TRUE(Await(SendOperation(CS_GetAllTiggerHero{})));
  Frame();
  EXPECT_GT(Me().Data().Power, before);
  EXPECT_EQ(Last<SC_PlayerPower>()->Power, Me().Data().Power);
}

// Every mate that the guild's member list shows with a might stands in the might ranking by it.
TEST_F(StandInEventsTest, TheMightRankingRanksEveryMateOfTheMemberList) {
  ASSERT_TRUE(LogIn().IsSuccess());
  ASSERT_TRUE(Await(SendOperation(CS_GangApplyJoin{.GangId = kAdmitsAtOnce, .Oper = 1})));
  const auto members = Ask<SC_GangUnits>(CS_GangUnits{});
  ASSERT_TRUE(members);
  std::map<std::string, int64_t> ranked;
  const auto first = Ask<SC_Get_rank_info>(CS_Get_rank_info{.RankType = 1, .Index = 0});
  ASSERT_TRUE(first);
  for (int page = 0; page * 8 < first->MaxCount; ++page) {
    const auto rows = Ask<SC_Get_rank_info>(CS_Get_rank_info{.RankType = 1, .Index = page});
    ASSERT_TRUE(rows);
    for (const auto& row : rows->RankStructs) ranked[row->Infos[0]] = std::stoll(row->Infos[2]);
  }
  for (const auto& unit : members->Units) {
    if (unit->PlayerId == Me().Data().Id) continue;
    ASSERT_TRUE(ranked.contains(unit->Name)) << unit->Name << " with " << unit->Power;
    EXPECT_EQ(ranked[unit->Name], unit->Power) << unit->Name;
  }
}

}  // namespace
}  // namespace sandbox
