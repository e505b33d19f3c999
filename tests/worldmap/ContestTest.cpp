/*
 * Exercises the county garrison list, the city contest and the siege page, mostly against a
 * sandbox server that the tests script. A test calls a manager or window directly, or pushes a
 * server message, and then checks the requests the server recorded, the window's state or the text
 * on screen. Requests and replies need frames or time to pass, so assertions about them follow
 * RunUntil, Frame, Advance or Await. Scripted answers have to be in place before the request they
 * are meant for. The army list test alone needs no server, since it builds its input in memory.
 */
#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "player/rankings/RankRewards.h"
#include "protocol/worldmap/CityContest.h"
#include "protocol/worldmap/SystemArmies.h"
#include "sandbox/GameServer.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/WindowBase.h"
#include "worldmap/contest/CityBetManager.h"
#include "worldmap/contest/CityBetViews.h"
#include "worldmap/contest/CityBetWindow.h"
#include "worldmap/contest/SiegeTask.h"
#include "worldmap/county/CountyManager.h"
#include "worldmap/county/WorldCountyWindow.h"

namespace game {
namespace {

using Type = CountyArmyData::DataType;
constexpr int kHero = 10027;

Ptr<SysArmyGroupInfo> Group(int hero) { return New<SysArmyGroupInfo>(SysArmyGroupInfo{.HeroId = hero, .SoldNum = 1}); }

// Each entry of dispatchedGroups is one army with that many groups, so {1, 2, 1} gives three
// armies with ids 1, 2 and 3. Robot ids count up from 100, which lets a test tell the two kinds
// apart by id alone. The city is fixed at 4, and tests that push this garrison rely on that.
SC_SysArmyDef Garrison(int robots, List<int> dispatchedGroups) {
  SC_SysArmyDef garrison{.Cityid = 4};
  for (int i = 0; i < robots; ++i) {
    auto robot = New<SysArmyInfo>(SysArmyInfo{.ArmyId = 100 + i, .SoldEndTime = 5, .Power = 9});
    robot->Sold.push_back(Group(kHero));
    garrison.ArmyRobot.push_back(robot);
  }
  for (int i = 0; i < dispatchedGroups.Count(); ++i) {
    auto army = New<DispatchArmyInfo>(DispatchArmyInfo{.ArmyId = i + 1, .Power = 7});
    for (int g = 0; g < dispatchedGroups[i]; ++g) army->Sold.push_back(Group(kHero));
    garrison.ArmyDispatch.push_back(army);
  }
  return garrison;
}

// The limit counts player armies only, never robots. With two robots, one dispatched army and a
// limit of 3, the list is 100, 101, then army 1, then free slots 2 and 3, whose ids carry on from
// the dispatched ones.
TEST(CountyArmyList, SystemArmiesThenDispatchedArmiesThenFreeSlotsUpToTheLimit) {
  struct Case {
    int robots;
    List<int> dispatched;
    int limit;
    List<Type> types;
    List<int> ids;
  };
  const List<Case> cases{
      {2, {3}, 3, {Type::Robot, Type::Robot, Type::Player, Type::Player, Type::Player}, {100, 101, 1, 2, 3}},
      // More dispatched armies than the limit: all of them, and no free slot.
      {0, {1, 2, 1}, 2, {Type::Player, Type::Player, Type::Player}, {1, 2, 3}},
      {1, {}, 2, {Type::Robot, Type::Player, Type::Player}, {100, 1, 2}},
  };
  for (const Case& c : cases) {
    const List<Ptr<CountyArmyData>> armies = CountyArmyData::Build(Garrison(c.robots, c.dispatched), c.limit);
    // Must stop the test on a mismatch, because the loop below indexes the expected lists by the
    // actual count.
    ASSERT_EQ(armies.Count(), c.types.Count());
    for (int i = 0; i < armies.Count(); ++i) {
      EXPECT_EQ(armies[i]->dataType, c.types[i]) << i;
      EXPECT_EQ(armies[i]->armyId, c.ids[i]) << i;
    }
  }
  const List<Ptr<CountyArmyData>> armies = CountyArmyData::Build(Garrison(2, {3}), 3);
  EXPECT_EQ(armies[0]->time, 5);
  // A dispatched army is padded to five groups; a free slot has none and no power.
  ASSERT_EQ(armies[2]->soldierInfo.Count(), 5);
  // The army was built with three groups, so index 2 is its last real one and indexes 3 and 4 are
  // null padding.
  EXPECT_TRUE(armies[2]->soldierInfo[2] && !armies[2]->soldierInfo[3] && !armies[2]->soldierInfo[4]);
  EXPECT_TRUE(armies[3]->soldierInfo.empty());
  EXPECT_EQ(armies[3]->power, 0);
}

class ContestTest : public test::SignedInOverCityTest {
 protected:
  static GameDocument& Document() { return *GameDocument::Instance(); }
};

// Send_Order and Send_Dispatch take no county. The order must go out for 9, the county opened
// last, and not for 7.
TEST_F(ContestTest, GarrisonRequestsCarryTheLastCountyAndADispatchSendsOnlyItsGroups) {
  CountyManager& county = *Document().CountyManager;
  county.OpenCityDef(7);
  county.OpenCityDef(9);
  county.Send_Order(101, 2);
  // Null stands for an empty position. Only heroes 1 and 2 go out, closed up, so hero 2 moves from
  // position 2 to index 1 of the message.
  const List<Ptr<SysArmyGroupInfo>> groups{Group(1), nullptr, Group(2), nullptr, nullptr};
  county.Send_Dispatch(1, &groups);
  const List<Ptr<SysArmyGroupInfo>> none{nullptr, nullptr, nullptr, nullptr, nullptr};
  county.Send_Dispatch(2, &none);
  // Leaving the groups out has to send the same empty dispatch as a list of nulls.
  county.Send_Dispatch(3);
  // The dispatches are sent last, so waiting for the third also covers the garrison and order
  // requests read below.
  RunUntil([&] { return server->Received<CS_DispatchArmyMake>().size() == 3; });
  EXPECT_EQ(server->Received<CS_SysArmyDef>().back()->CityId, 9);
  EXPECT_EQ(server->Received<CS_SysArmyMake>().back()->Cityid, 9);
  const auto dispatches = server->Received<CS_DispatchArmyMake>();
  ASSERT_EQ(dispatches[0]->ArmyDispatch.size(), 2u);
  EXPECT_EQ(dispatches[0]->ArmyDispatch[1]->HeroId, 2);
  EXPECT_TRUE(dispatches[1]->ArmyDispatch.empty());
  EXPECT_TRUE(dispatches[2]->ArmyDispatch.empty());
}

TEST_F(ContestTest, OnlyACountysGarrisonOpensTheGarrisonWindow) {
  server->Push(SC_SysArmyDef{.Cityid = 6});
  server->Push(SC_SysArmyDef{.Cityid = 404});
  // A window that must not appear gives nothing to wait for, so a fixed number of frames passes
  // instead.
  Frame(5);
  EXPECT_FALSE(UIManager::Instance().FindWindow<WorldCountyWindow>());
  server->Push(Garrison(1, {}));
  RunUntil([] { return static_cast<bool>(UIManager::Instance().FindWindow<WorldCountyWindow>()); });
  const Ref<WorldCountyWindow> window = UIManager::Instance().FindWindow<WorldCountyWindow>();
  ASSERT_TRUE(window);
  // A refresh keeps the army shown when it is still there.
  window->SelectArmyData(window->armyDatas[2]);
  // Before this push, index 2 was the free slot with id 2, after robot 100 and slot 1. Now army 1
  // is dispatched, yet slot 2 is still listed, so the selection has to survive the rebuilt list.
  server->Push(Garrison(1, {2}));
  // The first garrison had no dispatched army, so a non-empty list shows that the second one has
  // arrived.
  RunUntil([&] { return window->data && !window->data->ArmyDispatch.empty(); });
  EXPECT_EQ(window->curArmyData->armyId, 2);
  EXPECT_TRUE(window->curArmyData->selected);
}

TEST_F(ContestTest, AQueryWithoutAnAnswerEmptiesItsStoredReply) {
  CityBetManager& contest = *Document().CityBetManager;
  ASSERT_TRUE(Await(contest.CityInfo(4)));
  EXPECT_TRUE(contest.currentCityInfo);
  // Withheld only after one answered query, so that there is a stored reply to be emptied.
  server->Withhold<CS_SeeCity>();
  AllowError("");  // the time-out is logged
  // Started without awaiting, so that the clock can be moved to the time-out while the request is
  // pending.
  const auto asking = contest.CityInfo(4);
  Advance(30s);
  EXPECT_FALSE(Await(asking));
  EXPECT_FALSE(contest.currentCityInfo);
  // A refused support is a failure.
  server->Refuse<CS_CitySupportGang>();
  EXPECT_FALSE(Await(contest.SupportGang(1, 7101)));
}

TEST_F(ContestTest, ANewerHeldCityRequestEndsAnOlderClaimWithoutAnAnswer) {
  CityBetManager& contest = *Document().CityBetManager;
  server->Withhold<CS_CityAward>();
  const auto claiming = contest.GetCityAward(6, 2);
  // Has to start while the claim is still pending. Awaiting the claim first would leave no newer
  // request to end it.
  const auto viewing = contest.ViewCity();
  EXPECT_FALSE(Await(claiming));
  EXPECT_TRUE(Await(viewing));
}

TEST_F(ContestTest, ACallToBattleAtAnUnknownCityStillAsksWithAnEmptyName) {
  CityBetManager& contest = *Document().CityBetManager;
  int started = 0;
  contest.OnMassBattleStart.Add(kNoOwner, [&](const Ptr<SC_CityCallBattle>&) { ++started; });
  server->Push(SC_CityCallBattle{.CityId = 404, .X = 12, .Y = 34});
  RunUntil([] { return static_cast<bool>(UIManager::Instance().FindWindow("MsgWindow")); });
  EXPECT_EQ(started, 1);
  // The two spaces before the bracket are where the missing city name would stand.
  EXPECT_TRUE(Shows("Your guild calls you to battle at  (12,34). March there now?")) << AllTexts();
}

TEST_F(ContestTest, APledgeIsCheckedAgainstTheFirstMinimumAndThePledgeSoFar) {
  struct Case {
    int32_t last, have, min, amount;
    std::string tip;  // empty when the pledge goes out
  };
  const List<Case> cases{
      {0, 0, 100, 0, "Choose an amount to pledge first."},
      {0, 50, 100, 50, "A first pledge must be at least 100."},
      {200, 1000, 100, 150, "A new pledge of 150 must be more than your 200 already pledged."},
      {200, 1000, 100, 201, ""},
      // The minimum is for a first pledge only.
      {200, 1000, 300, 250, ""},
  };
  for (const Case& c : cases) {
    const auto view = UIManager::Instance().OpenWindowReturnWin<CityBetViewWindow>({});
    ASSERT_TRUE(view);
    view->ShowData(
        New<SC_CityVieReady>(SC_CityVieReady{.CityId = 2, .LastVie = c.last, .HaveVie = c.have, .MinVie = c.min}));
    // The amount starts at the minimum, capped by what the player has: a minimum of 100 with 50 in
    // hand starts at 50.
    EXPECT_EQ(view->count, std::min(c.min, c.have));
    view->count = c.amount;
    // The server's record grows across the cases, so each one compares with the count just before
    // its own submit.
    const size_t sent = server->Received<CS_CityVie>().size();
    view->Submit();
    Frame(3);
    if (c.tip.empty()) {
      RunUntil([&] { return server->Received<CS_CityVie>().size() == sent + 1; });
      EXPECT_EQ(server->Received<CS_CityVie>().back()->Gold, c.amount);
    } else {
      EXPECT_TRUE(Shows(c.tip)) << c.tip << "\n" << AllTexts();
      EXPECT_EQ(server->Received<CS_CityVie>().size(), sent);
    }
    // Clears the screen between cases, so that a tip from one cannot satisfy the check of the
    // next.
    Advance(3s);
    UIManager::Instance().FinishAllWindow();
    Frame(2);
  }
}

TEST_F(ContestTest, PlusAndMinusStopAtTheEndsAndTheSliderSetsTheAmount) {
  const auto view = UIManager::Instance().OpenWindowReturnWin<CityBetViewWindow>({});
  ASSERT_TRUE(view);
  view->ShowData(New<SC_CityVieReady>(SC_CityVieReady{.CityId = 2, .HaveVie = 7, .MinVie = 7}));
  view->AddValue();
  EXPECT_EQ(view->count, 7);
  // Half of 7 is 3.5, which becomes 3.
  view->SetValue(0.5f);
  EXPECT_EQ(view->count, 3);
  // Five presses from 3 must end at 0 and not below. The minimum of 7 does not hold the buttons
  // back.
  for (int i = 0; i < 5; ++i) view->ReduceValue();
  EXPECT_EQ(view->count, 0);
}

TEST_F(ContestTest, TheRankBandsFollowTheKindOfTheCityDrawn) {
  const auto window = UIManager::Instance().OpenWindowReturnWin<CityBetWindow>({});
  ASSERT_TRUE(window);
  window->SetDataById(1);
  RunUntil([&] { return window->cityData && window->cityData->CityId == 1; });
  ASSERT_TRUE(window->rankRewards);
  EXPECT_EQ(window->rankRewards->rewards[0]->rewards[0].y, 2000) << "the capital's bands";
  // Chosen from the city list, a seat brings the bands of its kind.
  window->OnSelectCity(2, "Northern Seat");
  // Data for city 1 is still present after the selection, so the wait has to test the id and not
  // just that data exists.
  RunUntil([&] { return window->cityData && window->cityData->CityId == 2; });
  EXPECT_EQ(window->rankRewards->rewards[0]->rewards[0].y, 500);
  EXPECT_TRUE(Shows("Rank 1")) << AllTexts();
  EXPECT_TRUE(Shows("Rank 2 to 3"));
  EXPECT_TRUE(Shows("Rank 11+"));
}

TEST_F(ContestTest, AContestThatIsClosedOrUnansweredClosesItsWindow) {
  server->Answer<CS_CityVieInfo>(SC_CityVieInfo{.CityId = 2, .OpenState = 0});
  const auto window = UIManager::Instance().OpenWindowReturnWin<CityBetWindow>({});
  ASSERT_TRUE(window);
  window->SetDataById(2);
  // The wait only passes time; the expectation after it is what fails the test if the window stays
  // open.
  RunUntil([] { return !UIManager::Instance().FindWindow<CityBetWindow>(); });
  EXPECT_FALSE(UIManager::Instance().FindWindow<CityBetWindow>());
  // A city the tables do not know closes it at once.
  const auto again = UIManager::Instance().OpenWindowReturnWin<CityBetWindow>({});
  again->SetDataById(404);
  Frame(2);
  EXPECT_FALSE(UIManager::Instance().FindWindow<CityBetWindow>());
}

// When the pledging's count-down runs out the contest is asked for again a second later; once the battle is under way a
// pledge is refused with its tip.
TEST_F(ContestTest, TheContestIsAskedForAgainAfterThePledgingAndThenTakesNoPledge) {
  // EndTime is compared with the server's clock in milliseconds, so the end times below are
  // offsets from this reading.
  const int64_t now = ServerConnector::GameSvrTime().ClientTimeMillisecond();
  server->Answer<CS_CityVieInfo>(SC_CityVieInfo{.Type = 0, .CityId = 2, .EndTime = now + 2000, .OpenState = 1});
  const auto window = UIManager::Instance().OpenWindowReturnWin<CityBetWindow>({});
  ASSERT_TRUE(window);
  window->SetDataById(2);
  RunUntil([&] { return window->cityData != nullptr; });
  const size_t asked = server->Received<CS_CityVieInfo>().size();
  // Set before the clock moves, so that the repeated request gets the battle stage and not the
  // pledging again.
  server->Answer<CS_CityVieInfo>(SC_CityVieInfo{.Type = 1, .CityId = 2, .EndTime = now + 60000, .OpenState = 1});
  // The count-down ends at 2 s and the new request is due at 3 s. At 2.5 s nothing may have been
  // sent; the next second passes the mark.
  Advance(2.5s);
  EXPECT_EQ(server->Received<CS_CityVieInfo>().size(), asked) << "not before a second has passed";
  Advance(1s);
  RunUntil([&] { return window->cityData && window->cityData->Type == 1; });
  EXPECT_EQ(server->Received<CS_CityVieInfo>().size(), asked + 1);
  ASSERT_TRUE(window->cityData && window->cityData->Type == 1);
  window->ShowBetWindow();
  Frame(2);
  EXPECT_TRUE(Shows("The pledging has ended; the battle for the city is under way."));
  EXPECT_FALSE(UIManager::Instance().FindWindow<CityBetViewWindow>());
}

TEST_F(ContestTest, ASiegeRecordFindsNoPageOnceItsPageHasGone) {
  SiegeTaskManager& siege = *Document().SiegeTaskManager;
  const Ref<Node> holder = Node::Create("page");
  const Ref<SiegeTask> page = holder->Add<SiegeTask>();
  // The page parameter arrives as text inside std::any, and its number becomes the tracked city
  // type.
  page->OnAddPage(45, std::any(std::string("11004")));
  EXPECT_EQ(page->sceneType, 11004);
  Await(page->WaitForShow());
  EXPECT_TRUE(siege.push_callback);
  RunUntil([&] { return !server->Received<CS_CityAwardAct>().empty(); });
  EXPECT_EQ(server->Received<CS_CityAwardAct>().back()->CityType, 11004);
  holder->Destroy();
  Frame(2);
  // Pushed after the page is destroyed, so the manager handles a record with no page left to
  // receive it. The stored callback must be empty afterwards.
  server->Push(SC_CityAwardAct{.CityType = 11003, .State = 1});
  Frame(3);
  EXPECT_FALSE(siege.push_callback);
  // A parameter that is not a number tracks city type 0.
  const Ref<Node> other = Node::Create("other");
  const Ref<SiegeTask> second = other->Add<SiegeTask>();
  second->OnAddPage(44, std::any(std::string("stronghold")));
  EXPECT_EQ(second->sceneType, 0);
  other->Destroy();
}

}  // namespace
}  // namespace game
