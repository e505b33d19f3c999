/*
 * Tests the client's soldier lists, camps and batch limits, first on hand-built messages and then
 * against the test server. The early tests feed messages or bonuses straight into the managers and
 * compare the resulting lists and limits with worked numbers. The last two order batches through
 * the server, pass on the reply where the camp's timer is needed, and compare resource counts
 * before and after. Times are set relative to the server clock, and lists are compared as ordered
 * pairs of kind and count.
 */
#include "tests/troops/TroopsJourney.h"
#include "city/hud/AdditiveTypeDefine.h"
#include "city/hud/BuffManager.h"
#include "city/troops/Soldier.h"
#include "city/troops/SoldierCamp.h"
#include "city/troops/SoldierCampManager.h"
#include "city/troops/SoldierManager.h"
#include "network/connection/ServerTime.h"
#include "protocol/army/Armies.h"
#include "protocol/city/Buildings.h"
#include "protocol/city/Training.h"
#include "protocol/player/Player.h"
#include "protocol/player/Privileges.h"

namespace game {
namespace {

constexpr int32_t kSwordsmen = 1001, kVeteranSwordsmen = 1002, kGuardSwordsmen = 1003;
constexpr int32_t kSpearmen = 2001;
// The camps' plots: blade 103, spear 104, bow 105, horse 102.
constexpr int32_t kBladeCamp = 103, kSpearCamp = 104;

using Beans = std::initializer_list<std::pair<int, int>>;

// Builds a soldier message by hand. Each pair becomes its own entry in the order given, so a kind
// listed twice stays listed twice.
Ptr<SC_SoldInfo> Idle(Beans idle, Beans injured = {}) {
  auto message = New<SC_SoldInfo>();
  for (const auto& [id, count] : idle)
    message->SoldInfo.push_back(New<SoldBean>(SoldBean{.SoldId = id, .SoldNum = count}));
  for (const auto& [id, count] : injured) {
    message->SoldInjured.push_back(New<SoldBean>(SoldBean{.SoldId = id, .SoldNum = count}));
  }
  return message;
}

// Each group becomes one slot of the army; an empty list gives an army that holds no soldiers.
Ptr<ArmyInfoOne> Army(int32_t team, std::initializer_list<GroupInfo> groups) {
  auto army = New<ArmyInfoOne>(ArmyInfoOne{.TeamId = team});
  for (const auto& group : groups) army->ArmyInfo.push_back(New<GroupInfo>(group));
  return army;
}

// Reduces soldiers to pairs of kind and count, so that a comparison also covers order and repeated
// kinds.
List<std::pair<int, int>> Counts(const List<Ptr<Soldier>>& list) {
  List<std::pair<int, int>> counts;
  for (const auto& soldier : list) counts.push_back({soldier->soldierId, soldier->num});
  return counts;
}

TEST_F(TroopsJourney, SoldierListsFollowThePushesAndMergeByKindOnlyWhenAsked) {
  Troops().UpdateAll(Idle({{kSwordsmen, 5}, {kSwordsmen, 7}, {kSpearmen, 4}}, {{kVeteranSwordsmen, 9}}));
  EXPECT_EQ(Counts(Troops().GetIdleSoldier()),
            (List<std::pair<int, int>>{{kSwordsmen, 5}, {kSwordsmen, 7}, {kSpearmen, 4}}));

  auto all = New<SC_ArmyInfo>();
  // A slot whose SoldId is 0 is empty: its 30 must not appear in the deployed list below.
  all->ArmyAll.push_back(Army(1, {{.SoldId = kSwordsmen, .SoldNum = 100}, {.SoldId = 0, .SoldNum = 30}}));
  all->ArmyAll.push_back(Army(2, {{.SoldId = kSwordsmen, .SoldNum = 50}, {.SoldId = kGuardSwordsmen, .SoldNum = 3}}));
  Troops().UpdateDeployed(all);
  // Deployed soldiers are merged by kind across armies: 100 from team 1 and 50 from team 2 make
  // 150.
  EXPECT_EQ(Counts(Troops().GetDeployedSoldier()),
            (List<std::pair<int, int>>{{kSwordsmen, 150}, {kGuardSwordsmen, 3}}));

  // One army's slots are replaced, the other keeps its own.
  Troops().UpdateDeployed(New<SC_ArmyInfoOne>(SC_ArmyInfoOne{.ArmyInfoOne = Army(2, {})}));
  EXPECT_EQ(Counts(Troops().GetDeployedSoldier()), (List<std::pair<int, int>>{{kSwordsmen, 100}}));
  // The 100 deployed swordsmen are added to the first idle entry of their kind, 5 + 100 = 105; the
  // second entry keeps its 7.
  EXPECT_EQ(Counts(Troops().GetAllFineSoldier()),
            (List<std::pair<int, int>>{{kSwordsmen, 105}, {kSwordsmen, 7}, {kSpearmen, 4}}));
  EXPECT_EQ(Counts(Troops().GetAllSoldier()),
            (List<std::pair<int, int>>{{kSwordsmen, 105}, {kSwordsmen, 7}, {kSpearmen, 4}, {kVeteranSwordsmen, 9}}));

  // A full message without team 1 drops its soldiers.
  auto none = New<SC_ArmyInfo>();
  none->ArmyAll.push_back(Army(2, {{.SoldId = kSpearmen, .SoldNum = 6}}));
  Troops().UpdateDeployed(none);
  EXPECT_EQ(Counts(Troops().GetDeployedSoldier()), (List<std::pair<int, int>>{{kSpearmen, 6}}));
  EXPECT_EQ(Troops().GetSecondCityMesById(7), nullptr);
}

TEST_F(TroopsJourney, AKindReadsItsRowAndAMissingKindKeepsItsCount) {
  const auto swordsmen = New<Soldier>(kSwordsmen, 3);
  EXPECT_FLOAT_EQ(swordsmen->baseAttrProps.Get(propKey::Hp, 0), 120.0f);
  EXPECT_FLOAT_EQ(swordsmen->trainCost.Get(ItemResType::Food, 0), 50.0f);
  EXPECT_FLOAT_EQ(swordsmen->cureCost.Get(ItemResType::Iron, 0), 5.0f);
  // The expected text says that the soldier's static data is empty. Both declarations stand before
  // the constructor, which is where the missing row is noticed.
  ExpectError("士兵静态数据为空");
  AllowError("99999");
  const auto unknown = New<Soldier>(99999, 4);
  EXPECT_EQ(unknown->num, 4);
  EXPECT_TRUE(unknown->trainCost.empty());
  EXPECT_FALSE(unknown->CanTraining());
  // Types 0 and 5 lie outside the known range and fall back to the sprite of type 1.
  for (const int type : {0, 1, 5}) {
    EXPECT_EQ(Soldier::GetSoldierSpriteByType(type).Get(), Soldier::GetSoldierSpriteByType(1).Get()) << type;
  }
  // The second level of swordsmen needs a camp of level 3; level 2 is not enough.
  EXPECT_TRUE(Soldier::CanTraningCampLv(3, kVeteranSwordsmen));
  EXPECT_FALSE(Soldier::CanTraningCampLv(2, kVeteranSwordsmen));
}

TEST_F(TroopsJourney, LogInBringsTheFourCampsAndTheBatchLimitCountsEveryBonus) {
  ASSERT_EQ(Camps().SoldierCampDic.size(), 4u);
  const auto blade = Camps().GetSoldierCamp(kBladeCamp);
  ASSERT_TRUE(blade);
  EXPECT_FALSE(blade->isTraining());
  EXPECT_EQ(blade->Level(), 1);
  const auto list = blade->GetSoldierList(1);
  ASSERT_TRUE(list);
  // The list holds every level of the camp's kind, lowest first, even when none has been chosen
  // and each count is 0.
  EXPECT_EQ(Counts(*list), (List<std::pair<int, int>>{{kSwordsmen, 0}, {kVeteranSwordsmen, 0}, {kGuardSwordsmen, 0}}));
  EXPECT_EQ(blade->GetSoldierList(7), nullptr);

  // The end is read against the server clock: 1.5 s left is a second, 0.999 s is none.
  blade->trainingCampData->NeedTime = Now() + 1500;
  EXPECT_EQ(blade->TrainingTime(), 1);
  blade->trainingCampData->NeedTime = Now() + 999;
  EXPECT_FALSE(blade->isTraining());
  // An end at either end of the range: long past, or further ahead than a count can hold.
  blade->trainingCampData->NeedTime = std::numeric_limits<int64_t>::min();
  // The distance from now to the smallest 64-bit value does not itself fit in 64 bits, so a plain
  // subtraction would overflow here.
  EXPECT_FALSE(blade->isTraining());
  blade->trainingCampData->NeedTime = std::numeric_limits<int64_t>::max();
  // A remainder too large for the 32-bit result is held at its maximum instead of wrapping round.
  EXPECT_EQ(blade->TrainingTime(), std::numeric_limits<int32_t>::max());

  // Level 1 trains 100 at once; 30 + 20 + 1.15 × 100.
  EXPECT_EQ(SoldierCamp::TrainLimit(1, 1), 100);
  // ValuePer counts ten-thousandths, so 1000 and 500 together add 15 percent.
  Buff({{.Type = AdditiveTypeDefine::MakesoldNum, .Value = 20, .ValuePer = 1000},
        {.Type = AdditiveTypeDefine::MakesoldNumD, .Value = 30, .ValuePer = 500}});
  EXPECT_EQ(SoldierCamp::TrainLimit(1, 1), 165);
  // The MakesoldNumD bonus does not apply when the first argument is 2: 20 + 1.10 × 100 = 130.
  EXPECT_EQ(SoldierCamp::TrainLimit(2, 1), 130);
}

TEST_F(TroopsJourney, TheAffordableBatchStopsAtTheScarcestResourceOrTheLimit) {
  const auto swordsmen = New<Soldier>(kSwordsmen, 0);  // 50 food, 30 wood, 0 stone, 10 iron each
  // Makes a lookup that returns the given food and plenty of everything else, so food is the
  // resource that runs short.
  const auto holding = [](int64_t food) {
    return [food](ItemResType resource) -> int64_t { return resource == ItemResType::Food ? food : 100000; };
  };
  // 475 food at 50 each covers nine and a half soldiers, and the half is dropped.
  EXPECT_EQ(SoldierCamp::UseResoureCurrMaxProductNum(swordsmen, 1, holding(475)), 9);
  // A flat 60 off the whole price pays for a tenth: ⌈500 − 60⌉ ≤ 475.
  Buff({{.Type = AdditiveTypeDefine::MakesoldUse, .Value = 60}});
  // An eleventh soldier would bring the price to 550 − 60 = 490, more than the 475 held.
  EXPECT_EQ(SoldierCamp::UseResoureCurrMaxProductNum(swordsmen, 1, holding(475)), 10);
  // With food in plenty the result stops at the camp's batch limit of 100.
  EXPECT_EQ(SoldierCamp::UseResoureCurrMaxProductNum(swordsmen, 1, holding(1000000)), 100);
  EXPECT_EQ(SoldierCamp::UseResoureCurrMaxProductNum(nullptr, 1, holding(1000)), 0);
}

TEST_F(TroopsJourney, CampsAreChosenByLevelStateAndTroopType) {
  // Only the blade camp on plot 103 is raised, to level 3.
  auto hall = Buildings().GetBuildingDataByLandId(kBladeCamp)->buildingData->Clone();
  // A copy is changed, not the live data, so the new level arrives through UpdateBuildingData.
  hall->Level = 3;
  Buildings().UpdateBuildingData(hall, false);
  EXPECT_EQ(Camps().IdleAndMaxLvCamp()->trainingCampData->Position, kBladeCamp);
  // For spears: an idle camp on a spear plot beats a higher idle camp elsewhere.
  EXPECT_EQ(Camps().GetTrainingAndMaxLvCamp(2)->trainingCampData->Position, kSpearCamp);
  // Type 0 stands for any troop type, so the highest camp wins.
  EXPECT_EQ(Camps().GetTrainingAndMaxLvCamp(0)->trainingCampData->Position, kBladeCamp);

  // A training spear camp is the one to show for spears, and the busy blade camp stays the highest for any type.
  auto spear = Camps().GetSoldierCamp(kSpearCamp)->trainingCampData;
  // The kind and the end time are written straight into the camp's data, so no order is sent to
  // the server.
  spear->SoldId = kSpearmen;
  spear->NeedTime = Now() + 60000;
  auto blade = Camps().GetSoldierCamp(kBladeCamp)->trainingCampData;
  blade->SoldId = kSwordsmen;
  blade->NeedTime = Now() + 90000;
  EXPECT_EQ(Camps().GetTrainingAndMaxLvCamp(2)->trainingCampData->Position, kSpearCamp);
  EXPECT_EQ(Camps().GetTrainingAndMaxLvCamp(0)->trainingCampData->Position, kBladeCamp);
  // Only the busy camp is ruled out; which of the idle ones is chosen is left open.
  EXPECT_NE(Camps().IdleAndMaxLvCamp()->trainingCampData->Position, kBladeCamp);

  // Promotion needs a higher kind that the camp can train; the top kind never promotes.
  EXPECT_TRUE(New<Soldier>(kSwordsmen, 1)->CanPromoted());
  // The blade camp is at level 3, which trains the second level but not yet the third, so only the
  // first level can move up.
  EXPECT_FALSE(Camps().SoldierIsPromoted(kVeteranSwordsmen));
  EXPECT_FALSE(Camps().SoldierIsPromoted(kGuardSwordsmen));
  EXPECT_FALSE(Camps().SoldierIsPromoted(kSpearmen));
}

TEST_F(TroopsJourney, AnOrderedBatchIsChargedAndCreditedWhenItsTimeRunsOut) {
  server->RunCommand("grant 13:10000,14:10000,15:10000,16:10000");
  Frame(2);
  const int64_t food = server->CurrentPlayer().Count(sandbox::kFood);
  const auto reply =
      Await(ServerConnector::SendToGameSvr(CS_Training{.Position = kBladeCamp, .Id = kSwordsmen, .Produce = 5})
                .WithAwaiter<SC_Training>());
  ASSERT_TRUE(reply.IsSuccess());
  EXPECT_EQ(reply.Result->Result, 1);
  // Five swordsmen at 50 food each cost 250, taken when the order is placed.
  EXPECT_EQ(server->CurrentPlayer().Count(sandbox::kFood), food - 250);
  Camps().UpdateTrainData(reply.Result->TrainData);
  const auto camp = Camps().GetSoldierCamp(kBladeCamp);
  EXPECT_EQ(camp->TrainingTime(), 50);

  // Reads the first idle entry of the kind, or 0 when there is none.
  const auto idleSwordsmen = [] {
    const auto soldier = Troops().GetIdleSoldier().Find([](const auto& s) { return s->soldierId == kSwordsmen; });
    return soldier ? soldier->num : 0;
  };
  const int before = idleSwordsmen();
  int announced = 0;
  Troops().idleEvent.Add(kNoOwner, [&](const List<Ptr<Soldier>>&) { ++announced; });
  // The batch takes 50 seconds: 49 stay short of its end, and the next two pass it.
  Advance(49s);
  EXPECT_EQ(announced, 0);
  Advance(2s);
  EXPECT_FALSE(camp->isTraining());
  EXPECT_EQ(idleSwordsmen(), before + 5);
  // At least one, because the number of announcements for a finished batch is not fixed.
  EXPECT_GE(announced, 1);

  // Wounded soldiers leave the idle list.
  server->RunCommand("wound 1001 2");
  Frame(2);
  EXPECT_EQ(Counts(Troops().GetInjuredSoldier()), (List<std::pair<int, int>>{{kSwordsmen, 2}}));
  // Five trained less two wounded leaves three more than before.
  EXPECT_EQ(idleSwordsmen(), before + 3);
}

// A batch ordered with a cost bonus is charged less than the table's price; cancelling it gives back what was
// charged, not the table's price.
TEST_F(TroopsJourney, ACancelledBatchGivesBackWhatItWasCharged) {
  server->RunCommand("grant 13:10000,14:10000,15:10000,16:10000");
  // The 2000 counts ten-thousandths, which is the fifth taken off the price below.
  server->RunCommand("buff 218 0 2000");
  Frame(2);
  // Reads all four resources in a fixed order, with food at index 0, so one comparison covers
  // every kind of cost.
  const auto goods = [&] {
    List<int64_t> held;
    for (const int item : {sandbox::kFood, sandbox::kWood, sandbox::kStone, sandbox::kIron}) {
      held.push_back(server->CurrentPlayer().Count(item));
    }
    return held;
  };
  const List<int64_t> before = goods();
  const auto order = [&](int produce) {
    return Await(
        ServerConnector::SendToGameSvr(CS_Training{.Position = kBladeCamp, .Id = kSwordsmen, .Produce = produce})
            .WithAwaiter<SC_Training>());
  };
  const auto ordered = order(5);
  ASSERT_TRUE(ordered.IsSuccess());
  ASSERT_EQ(ordered.Result->Result, 1);
  // 50 food a swordsman, a fifth off.
  EXPECT_EQ(server->CurrentPlayer().Count(sandbox::kFood), before[0] - 200);
  // An order for 0 soldiers cancels the running batch.
  const auto cancelled = order(0);
  ASSERT_TRUE(cancelled.IsSuccess());
  EXPECT_EQ(cancelled.Result->Result, 1);
  // Giving back the table's price would return 250 food for the 200 paid and leave the player 50
  // ahead.
  EXPECT_EQ(goods(), before);
  // Nothing runs to be cancelled again.
  const auto again = order(0);
  // The refusal may come as a failed reply or as a result other than 1; a failed reply is read as
  // 0, so both pass.
  EXPECT_NE(again.IsSuccess() ? again.Result->Result : 0, 1);
  EXPECT_EQ(goods(), before);
}

}  // namespace
}  // namespace game
