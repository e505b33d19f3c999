/*
 * Drives the managers behind activities, honors, prayers and the seven-day goals against the
 * sandbox server, without opening a window. Table rows are put in place before LogIn, since the
 * schedule is pushed at log-in. From there a test either pushes a hand-built message and runs two
 * frames before it reads the manager, or awaits a real request. Withhold leaves a request without
 * its reply, so that the await comes back false. Nothing here restores a withheld reply, so those
 * steps stand last in their tests.
 */
#include "config/events/Activities.h"
#include "config/player/Quests.h"
#include "events/activities/ActivityManager.h"
#include "events/honors/AchievementManager.h"
#include "events/prayer/PrayManager.h"
#include "events/sevenday/WeeklyGoalManager.h"
#include "protocol/events/Activities.h"
#include "protocol/events/Lottery.h"
#include "protocol/events/SignIn.h"
#include "protocol/player/Quests.h"
#include "sandbox/core/Tables.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/helpers/Lookups.h"

namespace game {
namespace {

class ActivitiesJourney : public test::SandboxClientTest {
 protected:
  static GameDocument& Document() { return *GameDocument::Instance(); }
  static int64_t Now() { return ServerConnector::GameSvrTime().ClientTimeMillisecond(); }
};

TEST_F(ActivitiesJourney, AnActivityIsOpenFromItsBeginningUntilJustBeforeItsEnd) {
  UseRows<ActivityDefine>("Activity", {{.Id = 5, .PanelType = 4}, {.Id = 6, .PanelType = 4, .Type = 2}, {.Id = 7}});
  LogIn();
  ActivityManager& activities = *Document().ActivityManager;
  EXPECT_TRUE(ActivityManager::CheckActivityIsOpen(ActivityManager::kAlwaysOpen));
  const int64_t now = Now();
  SC_ActivityList list;
  const auto add = [&](int id, int64_t begin, int64_t end, int64_t close, int64_t next) {
    list.Data.push_back(New<ActivityInfo>(
        ActivityInfo{.ActId = id, .CloseTime = close, .NextOpenTime = next, .BigBeginTime = begin, .BigEndTime = end}));
  };
  // Begins 5 s from now and ends at 10 s. Within that, its part closes at 6 s and opens again at 8
  // s.
  add(5, now + 5'000, now + 10'000, now + 6'000, now + 8'000);
  add(5, now - 1'000, now + 1'000'000, 0, 0);  // a second entry of the same activity is not looked at
  add(6, now - 1'000, now + 1'000'000, 0, 0);
  add(404, now - 1'000, now + 1'000'000, 0, 0);
  server->Push(list);
  Frame(2);
  // The list keeps what was pushed, even the repeated 5 and the 404 that has no row. The row is
  // missed only on asking: 404 is not open although its times span the present.
  ASSERT_EQ(activities.activityInstancesList.size(), 4u);
  EXPECT_EQ(activities.GetAmazingActivity().size(), 2u);  // the two of activity 5; type 2 stays out of the centre
  EXPECT_FALSE(activities.IsActivityOpen(404));

  struct Case {
    int64_t at;
    bool open, period;
  };
  // The beginning counts as open and the end does not: 5'000 is open, 10'000 is shut. The part is
  // shut only strictly between its close and its next opening: 6'000 and 8'000 still pass, 7'000
  // fails. It ignores the activity's own span, so it holds at 4'000 and 10'000 too.
  for (const auto& [at, open, period] : {Case{4'000, false, true},
                                         {5'000, true, true},
                                         {6'000, true, true},
                                         {7'000, true, false},
                                         {8'000, true, true},
                                         {10'000, false, true}}) {
    // Advances by what is left until the case's moment, so time spent in earlier cases does not
    // add up. The cases must therefore stay in rising order.
    Advance(test::Seconds(static_cast<double>(now + at - Now()) / 1000.0));
    SCOPED_TRACE(at);
    EXPECT_EQ(activities.IsActivityOpen(5), open);
    EXPECT_EQ(UIUtils::CheckActivityIsOpen(5), open);  // what the HUD's buttons ask
    EXPECT_EQ(activities.IsActivitySmllPartOpen(5), period);
  }

  // An empty schedule closes everything; a request that is not answered keeps the schedule.
  server->Push(SC_ActivityList{});
  Frame(2);
  EXPECT_TRUE(activities.activityInstancesList.empty());
  server->Withhold<CS_ActivityList>();
  EXPECT_FALSE(Await(activities.RequestActivityList()));
}

TEST_F(ActivitiesJourney, TheSandboxRunsEveryActivityForAMonthFromTheRolesCreation) {
  UseRows<ActivityDefine>("Activity", {{.Id = 5, .PanelType = 4}});
  // The sandbox has rows of its own, set apart from those given to UseRows; both need activity 5.
  sandbox::Rows<ActivityDefine>() = {New<ActivityDefine>(ActivityDefine{.Id = 5, .PanelType = 4})};
  LogIn();
  ActivityManager& activities = *Document().ActivityManager;
  EXPECT_TRUE(activities.IsActivityOpen(5));  // pushed at log-in
  ASSERT_TRUE(Await(activities.RequestActivityList()));
  ASSERT_EQ(activities.activityInstancesList.size(), 1u);
  const ActivityInfo& info = *activities.activityInstancesList[0].infoData;
  // Thirty days are 2,592,000,000 ms, more than an int32_t holds, so the product starts from an
  // int64_t.
  EXPECT_EQ(info.BigEndTime - info.BigBeginTime, int64_t{30} * 24 * 3600 * 1000);
  EXPECT_EQ(activities.activityInstancesList[0].activityState(), static_cast<int32_t>(ActivityState::Doing));
}

TEST_F(ActivitiesJourney, HonorsCountTheirClaimableStagesByType) {
  UseRows<HonorDefine>("Honor",
                       {{.Id = 1, .Type = 1}, {.Id = 2, .Type = 2}, {.Id = 3, .Type = 2}, {.Id = 4, .Type = 4}});
  GameDocument::Init();  // the honors are read when the manager is made
  LogIn();
  AchievementManager& honors = *Document().AchievementManager;
  // With nothing to claim, type 1 is the answer.
  EXPECT_EQ(honors.GetRedPointType(), 1);
  EXPECT_FALSE(honors.GetAllHonorsRecievable());
  const auto stage = [](int target, int state) {
    return New<HonorAward>(HonorAward{.TarVal = target, .State = state});
  };
  SC_HonorList list;
  list.All.push_back(New<SC_HonorOne>(SC_HonorOne{.HonrId = 3, .CurrVal = 50, .MaxVal = 100}));
  // With progress at 50, only the stage at 40 counts: 10 is already claimed (state 2) and 80 lies
  // beyond.
  list.All.back()->Awards = {stage(10, 2), stage(40, 1), stage(80, 1)};
  list.All.push_back(New<SC_HonorOne>(SC_HonorOne{.HonrId = 99}));
  int changes = 0;
  honors.OnHonorChange.Add(kNoOwner, [&] { ++changes; });
  server->Push(list);
  Frame(2);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(honors.GetHonorsRecievable(2));
  EXPECT_FALSE(honors.GetHonorsRecievable(1));
  EXPECT_EQ(honors.Count(2), 1);  // 80 is not reached yet, whatever its state says
  EXPECT_EQ(honors.GetRedPointType(), 2);
  EXPECT_EQ(honors.GetRedpointIndexByType(2), 1);
  EXPECT_FALSE(honors.GetHonorByID(99));
  // The pushed record shows 40 as claimable, yet the claim fails: that record alone does not
  // decide it.
  EXPECT_FALSE(Await(honors.HonorAward(3, 40)));

  EXPECT_TRUE(Await(honors.GetGangHonor()));
  server->Withhold<CS_GangHonorList>();
  EXPECT_FALSE(Await(honors.GetGangHonor()));
}

TEST_F(ActivitiesJourney, TheFreePrayerComesBackAfterItsWait) {
  LogIn();
  PrayManager& prayers = *Document().PrayManager;
  ASSERT_TRUE(Await(prayers.GetPrayInfo()));
  EXPECT_TRUE(prayers.RedPointEnable());
  int told = 0;
  prayers.OnPrayDataChange.Add(kNoOwner, [&] { ++told; });
  const Ptr<SC_ParyOne> prayed = Await(prayers.PrayOne(PrayManager::FreePrayType));
  ASSERT_TRUE(prayed);
  EXPECT_GT(prayed->Copper, 0);
  Frame(2);
  EXPECT_EQ(told, 1);
  EXPECT_FALSE(prayers.RedPointEnable());
  // A prayer made too early is still answered, only with no copper, so the result can be
  // dereferenced.
  EXPECT_EQ(Await(prayers.PrayOne(PrayManager::FreePrayType))->Copper, 0);  // not yet

  server->Withhold<CS_PrayInfo>();
  EXPECT_FALSE(Await(prayers.GetPrayInfo()));
  // The failed request leaves no data behind, although an earlier one had succeeded.
  EXPECT_FALSE(prayers.prayData);
}

TEST_F(ActivitiesJourney, SevenDayAnswersPatchTheStateAndTheTimeRunsOnTheDevicesClock) {
  LogIn();
  WeeklyGoalManager& goals = *Document().WeeklyGoalManager;
  EXPECT_EQ(goals.GetRemainTimeInSec(), 0);
  // EndTime is a number of seconds left, counted down from the message's arrival: 100 less the 30
  // advanced below gives 70.
  SC_GetSevenDayInfo info{.EndTime = 100};
  info.EachDay.push_back(New<SevenDayEachDayInfo>(SevenDayEachDayInfo{.DayId = 1}));
  info.EachDay[0]->Data.push_back(New<SevenDayTargetData>(SevenDayTargetData{.Id = 11, .Total = 1}));
  server->Push(info);
  Frame(2);
  EXPECT_FALSE(goals.GetRepointEnableByDay(1));
  Advance(30s);
  EXPECT_NEAR(goals.GetRemainTimeInSec(), 70, 1);

  int changes = 0;
  goals.OnDataChanged.Add(kNoOwner, [&] { ++changes; });
  server->Push(SC_GetSevenDayTargetRw{.Result = 1, .Id = 11, .Day = 1, .State = 1});
  server->Push(SC_GetSevenDayTargetRw{.Result = 0, .Id = 11, .Day = 1, .State = 2});
  server->Push(SC_BuySevenDayGift{.Result = 1, .DayId = 1, .GiftState = 1});
  Frame(2);
  // Three answers but two changes: the one with Result 0 is not applied and tells nobody.
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(goals.GetRepointEnableByDay(1));
  EXPECT_FALSE(goals.GetRepointEnableByDay(2));
  EXPECT_EQ(goals.Data()->EachDay[0]->GiftState, 1);

  // Day 5 is not in the data, so the answer logs an error, yet listeners are still told. The
  // expectation has to be set before the push.
  ExpectError("OnScBuySevenDayGift");
  server->Push(SC_BuySevenDayGift{.Result = 1, .DayId = 5, .GiftState = 1});
  Frame(2);
  EXPECT_EQ(changes, 3);
  // 110 s have now passed of the 100, and the time left stops at 0 instead of going negative.
  Advance(80s);
  ExpectError("");
  EXPECT_EQ(goals.GetRemainTimeInSec(), 0);
}

}  // namespace
}  // namespace game
