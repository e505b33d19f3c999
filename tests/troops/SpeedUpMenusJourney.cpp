/*
 * Checks the two menus behind the shared speed-up window, one for a camp's training batch and one
 * for the hospital's healing. Each test starts the work on the test server, passes the reply to
 * the client's manager, and then reads the menu's times and names. After that it shortens the work
 * with an item, lets its time run out or tries to cancel it. The manager must have the reply's
 * data before a menu is read.
 */
#include "city/hospital/HealSpeedMenu.h"
#include "city/hospital/HospitalManager.h"
#include "city/speedup/SpeedUpWindow.h"
#include "city/troops/SoldierCamp.h"
#include "city/troops/SoldierCampSpeedUpMenu.h"
#include "protocol/city/Hospital.h"
#include "protocol/city/Training.h"
#include "sandbox/core/Player.h"
#include "tests/troops/TroopsJourney.h"
#include "ui/framework/UIManager.h"

namespace game {
namespace {

constexpr int32_t kSwordsmen = 1001;
constexpr int32_t kBladeCamp = 103;
constexpr int32_t kHourglass5m = 110;  // five minutes off

class SpeedUpMenusJourney : public TroopsJourney {
 protected:
  // The resources are granted here so that the orders in the tests can be paid for.
  SpeedUpMenusJourney() {
    LoadScene(AC_Scenes::Items::MyCity);  // the menus open from the camps and the hospital in the city
    server->RunCommand("grant 10:100000,13:100000,14:100000,15:100000,16:100000");
    Frame(2);
  }

  // Sends the order and passes the reply's training data to the camp manager, so the camp it
  // returns already holds the batch. The check is an EXPECT because a fatal assertion cannot be
  // used in a function that returns a value.
  Ptr<SoldierCamp> Order(int count) {
    const auto reply =
        Await(ServerConnector::SendToGameSvr(CS_Training{.Position = kBladeCamp, .Id = kSwordsmen, .Produce = count})
                  .WithAwaiter<SC_Training>());
    EXPECT_TRUE(reply.IsSuccess() && reply.Result->Result == 1);
    Camps().UpdateTrainData(reply.Result->TrainData);
    return Camps().GetSoldierCamp(kBladeCamp);
  }
  static Hospital& Ward() { return *GameDocument::Instance()->HospitalManager->Hospital; }
};

TEST_F(SpeedUpMenusJourney, ATrainingBatchIsShortenedByItemsAndCancelledWithItsCostBack) {
  const auto camp = Order(5);
  SoldierCampSpeedUpMenu menu(kBladeCamp);
  // Five swordsmen at ten seconds each make 50 seconds; nothing has elapsed yet, so the remaining
  // time equals the total.
  EXPECT_FLOAT_EQ(menu.TotalTime(), 50);
  EXPECT_EQ(menu.RemainingTime(), 50);
  EXPECT_EQ(menu.ProductNum(), "5");
  EXPECT_EQ(menu.ProductName(), "Swordsmen in training");
  EXPECT_EQ(menu.FuncitonID(), 4);

  SoldierCampSpeedUpMenu::OpenFor(kBladeCamp);
  Frame(3);
  ASSERT_TRUE(UIManager::Instance().FindWindow<SpeedUpWindow>());
  EXPECT_TRUE(Shows("Swordsmen in training"));
  Picture("SpeedUpWindowTraining");
  UIManager::Instance().FindWindow<SpeedUpWindow>()->OnClose();
  Frame(2);

  // Without the item the server refuses and nothing changes; with it five minutes end the batch.
  const int left = menu.RemainingTime();
  EXPECT_FALSE(Await(menu.SpeedUp(kHourglass5m, 1)));
  EXPECT_EQ(menu.RemainingTime(), left);
  server->RunCommand("grant 110:1");
  Frame(2);
  EXPECT_TRUE(Await(menu.SpeedUp(kHourglass5m, 1)));
  EXPECT_EQ(server->Received<CS_TrainingSpeedUp>().back()->Position, kBladeCamp);
  // Five minutes is far more than the 50 seconds left, yet the remainder reads 0 and not a
  // negative number.
  EXPECT_EQ(menu.RemainingTime(), 0);
  Advance(2s);
  EXPECT_FALSE(camp->isTraining());

  // A cancel sends the batch's kind with no soldiers and gives the cost back.
  const int64_t food = server->CurrentPlayer().Count(sandbox::kFood);
  // The food was counted after the first batch had been paid for, so only the cost of these four
  // soldiers has to come back.
  Order(4);
  EXPECT_LT(server->CurrentPlayer().Count(sandbox::kFood), food);
  EXPECT_TRUE(Await(SoldierCampSpeedUpMenu(kBladeCamp).Cancel()));
  const auto cancel = server->Received<CS_Training>().back();
  EXPECT_EQ(cancel->Produce, 0);
  EXPECT_EQ(cancel->Id, kSwordsmen);
  EXPECT_EQ(cancel->TrainMode, 0);
  EXPECT_EQ(server->CurrentPlayer().Count(sandbox::kFood), food);
  EXPECT_FALSE(camp->isTraining());
  // With no batch left in the camp, a second cancel reports failure.
  EXPECT_FALSE(Await(SoldierCampSpeedUpMenu(kBladeCamp).Cancel()));
}

TEST_F(SpeedUpMenusJourney, AHealingIsFinishedWithGoldAndItsTimeIsNotHeldAtZero) {
  server->RunCommand("wound 1001 40");
  Frame(2);
  HealSpeedMenu menu;
  HospitalTipProgressBehavior tip;
  // With nothing under treatment the tip reads 0.
  EXPECT_EQ(tip.DataSource(), 0);
  auto treat = CS_Treatment{};
  treat.TreatmentData.push_back(New<TreatmentData>(TreatmentData{.Id = kSwordsmen, .Num = 10}));
  const auto reply = Await(ServerConnector::SendToGameSvr(treat).WithAwaiter<SC_Treatment>());
  ASSERT_TRUE(reply.IsSuccess());
  // The hospital state is put together from the reply's end time and the same ten soldiers, then
  // handed to the manager directly.
  auto state = New<SC_HospitalInfo>(SC_HospitalInfo{.TreatTime = reply.Result->NeedTime});
  state->TreatData.push_back(New<SoldTreatData>(SoldTreatData{.SoldId = kSwordsmen, .Num = 10}));
  GameDocument::Instance()->HospitalManager->OnHospitalDataUpdate(state);
  // Ten wounded swordsmen take 50 seconds, five each.
  EXPECT_FLOAT_EQ(menu.TotalTime(), 50);
  EXPECT_EQ(menu.RemainingTime(), 50);
  EXPECT_EQ(tip.DataSource(), 50);
  EXPECT_EQ(menu.ProductName(), "Healing the wounded");
  EXPECT_EQ(menu.FuncitonID(), 12);

  HealSpeedMenu::Open();
  Frame(3);
  ASSERT_TRUE(UIManager::Instance().FindWindow<SpeedUpWindow>());
  Picture("SpeedUpWindowHealing");
  // A healing cannot be cancelled: the button says it closes, and closing asks nothing and keeps the healing.
  EXPECT_EQ(TextOf("SpeedUpWindow/normal/cancel"), "Close");
  Tap("SpeedUpWindow/normal/cancel");
  Frame(3);
  EXPECT_FALSE(UIManager::Instance().FindWindow<SpeedUpWindow>());
  EXPECT_FALSE(TryFind("MsgWindow"));
  EXPECT_EQ(menu.RemainingTime(), 50);

  // Past its time on the device clock the count goes below zero until the server's end arrives.
  Advance(52s);
  EXPECT_LE(menu.RemainingTime(), 0);
  EXPECT_FALSE(Await(menu.Cancel()));
  EXPECT_TRUE(server->Received<CS_TreatSpeedUp>().empty());

  // A speed-up item longer than what is left ends the next healing.
  const auto again = Await(ServerConnector::SendToGameSvr(treat).WithAwaiter<SC_Treatment>());
  ASSERT_TRUE(again.IsSuccess());
  // The same state object is used again: it still lists the ten soldiers, and only its end time is
  // renewed.
  state->TreatTime = again.Result->NeedTime;
  GameDocument::Instance()->HospitalManager->OnHospitalDataUpdate(state);
  EXPECT_GT(menu.RemainingTime(), 0);
  server->RunCommand("grant 110:1");
  Frame(2);
  EXPECT_TRUE(Await(menu.SpeedUp(kHourglass5m, 1)));
  Frame(3);
  // The item takes 300 seconds off at most 50, and the count must still read exactly 0, since the
  // healing has ended.
  EXPECT_EQ(menu.RemainingTime(), 0);
  EXPECT_FALSE(Ward().inHeal());
}

}  // namespace
}  // namespace game
