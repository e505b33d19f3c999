/*
 * Tests the hospital ward along two routes: requests answered by the test server, and hospital
 * states handed straight to the manager. Both end in the one ward that the game document's manager
 * holds, whose countdown is moved on with Advance. After a server command the tests run frames, so
 * that its update has reached the client before the ward or the troops are read.
 */
#include "city/hospital/HospitalManager.h"
#include "city/troops/Soldier.h"
#include "protocol/city/Hospital.h"
#include "tests/troops/TroopsJourney.h"

namespace game {
namespace {

constexpr int32_t kSwordsmen = 1001;

class HospitalJourney : public TroopsJourney {
 protected:
  static HospitalManager& Manager() { return *GameDocument::Instance()->HospitalManager; }
  static Hospital& Ward() { return *Manager().Hospital; }

  // Builds a hospital state as the server would send it. With a count of 0 the soldier list stays
  // empty, which the ward takes as nothing healing, whatever the seconds say.
  static Ptr<SC_HospitalInfo> Healing(int32_t seconds, int32_t count) {
    auto info = New<SC_HospitalInfo>(SC_HospitalInfo{.TreatTime = seconds, .Capacity = 2000});
    if (count > 0) info->TreatData.push_back(New<SoldTreatData>(SoldTreatData{.SoldId = kSwordsmen, .Num = count}));
    return info;
  }
};

TEST_F(HospitalJourney, TheWardFollowsTheWoundedAndCountsDownOnTheDeviceClock) {
  ASSERT_TRUE(Ward().nearlyMessage);
  EXPECT_EQ(Ward().nearlyMessage->Capacity, 2000);
  EXPECT_FALSE(Ward().inHeal());
  int changes = 0;
  Ward().HospitalDataChangeAction.Add(kNoOwner, [&] { ++changes; });

  server->RunCommand("wound 1001 40");
  Frame(2);
  EXPECT_TRUE(Ward().neadTeal);
  // Compares addresses: the ward lists the very objects that the troops hold, not copies.
  EXPECT_EQ(Ward().needHealingList.front().Get(), Troops().GetInjuredSoldier().front().Get());
  EXPECT_EQ(changes, 1);

  Manager().OnHospitalDataUpdate(Healing(100, 40));
  EXPECT_TRUE(Ward().inHeal());
  Advance(30s);
  EXPECT_EQ(Ward().healNeedTime(), 70);
  // A later state with soldiers restarts the count; one without replaces the seconds but keeps the moment.
  Manager().OnHospitalDataUpdate(Healing(50, 40));
  EXPECT_EQ(Ward().healNeedTime(), 50);
  Advance(10s);
  // One change came from the wounding and one from each state with soldiers; time passing adds
  // none.
  EXPECT_EQ(changes, 3);
  Manager().OnHospitalDataUpdate(Healing(45, 0));
  EXPECT_FALSE(Ward().inHeal());
  // The 10 seconds already gone since the last restart count against the new 45.
  EXPECT_EQ(Ward().healNeedTime(), 35);
  EXPECT_EQ(changes, 3);
  Advance(60s);
  // 60 seconds pass with 35 left, and the count stops at 0 instead of going negative.
  EXPECT_EQ(Ward().healNeedTime(), 0);
}

TEST_F(HospitalJourney, HealingOverTimeEndsWithTheSoldiersBackAndGoldFinishesItAtOnce) {
  server->RunCommand("grant 10:100000,13:100000,14:100000,15:100000,16:100000");
  server->RunCommand("wound 1001 40");
  Frame(2);
  auto treat = CS_Treatment{};
  treat.TreatmentData.push_back(New<TreatmentData>(TreatmentData{.Id = kSwordsmen, .Num = 10}));
  const auto reply = Await(ServerConnector::SendToGameSvr(treat).WithAwaiter<SC_Treatment>());
  ASSERT_TRUE(reply.IsSuccess());
  EXPECT_EQ(reply.Result->Result, 1);
  EXPECT_EQ(reply.Result->NeedTime, 50);
  // Soldiers leave the wounded as soon as their healing starts: 40 - 10.
  EXPECT_EQ(Troops().GetInjuredSoldier().front()->num, 30);

  // Starts at -1 so that a callback with 0 seconds left can be told from no callback.
  int speedUps = -1;
  Ward().OnSpeedUpSuc.Add(kNoOwner, [&](int32_t seconds) { speedUps = seconds; });
  // Puts the ward into healing with the time the server replied, since the speed-up below is
  // refused when nothing heals.
  Manager().OnHospitalDataUpdate(Healing(reply.Result->NeedTime, 10));
  EXPECT_TRUE(Await(Ward().InHealSpeedUpRequest(10, 1)));
  EXPECT_EQ(speedUps, 0);
  EXPECT_EQ(Ward().healNeedTime(), 0);
  EXPECT_FALSE(Ward().inHeal());

  // Nothing heals now, so a second speed-up is refused and changes nothing.
  EXPECT_FALSE(Await(Ward().InHealSpeedUpRequest(10, 1)));
  EXPECT_THROW(Manager().Tell(1, nullptr), NotImplementedError);
}

// A request that names a kind twice asks for more of it than are wounded, each entry within the count: it is refused,
// and nothing is charged, healed or given up.
TEST_F(HospitalJourney, ARequestNamingAKindTwiceIsRefused) {
  server->RunCommand("grant 10:100000,13:100000,14:100000,15:100000,16:100000");
  server->RunCommand("wound 1001 40");
  Frame(2);
  const int64_t food = server->CurrentPlayer().Count(sandbox::kFood);
  const int64_t gold = server->CurrentPlayer().Count(sandbox::kGold);
  for (const int mode : {0, 1}) {
    CS_Treatment treat{.TrainMode = mode};
    // Each entry asks for 30 of the 40 wounded, but together they ask for 60.
    for (int i = 0; i < 2; ++i) {
      treat.TreatmentData.push_back(New<TreatmentData>(TreatmentData{.Id = kSwordsmen, .Num = 30}));
    }
    const auto reply = Await(ServerConnector::SendToGameSvr(treat).WithAwaiter<SC_Treatment>());
    // A failed reply counts as 0 and its result is not read, so both a failed request and a result
    // other than 1 pass as a refusal.
    EXPECT_NE(reply.IsSuccess() ? reply.Result->Result : 0, 1) << "mode " << mode;
  }
  CS_GiveUpTreatMent giveUp;
  for (int i = 0; i < 2; ++i) {
    giveUp.GiveUpData.push_back(New<TreatmentData>(TreatmentData{.Id = kSwordsmen, .Num = 30}));
  }
  const auto given = Await(ServerConnector::SendToGameSvr(giveUp).WithAwaiter<SC_GiveUpTreatMent>());
  EXPECT_NE(given.IsSuccess() ? given.Result->Result : 0, 1);
  // Gives any update the server might push time to arrive, so that the checks below would notice a
  // charge or a loss.
  Frame(2);
  EXPECT_EQ(server->CurrentPlayer().Count(sandbox::kFood), food);
  EXPECT_EQ(server->CurrentPlayer().Count(sandbox::kGold), gold);
  EXPECT_EQ(Troops().GetInjuredSoldier().front()->num, 40);
  EXPECT_FALSE(Ward().inHeal());
}

}  // namespace
}  // namespace game
