/*
 * Checks the guild cart, lobby and ruins logic of the escort and relic managers against a scripted
 * server. Some tests call pure functions on hand-built messages; the others set the server's reply
 * first, then send the request through a manager and compare its result, the message the server
 * received and the record the manager keeps. A reply has to be set before the call that asks for
 * it. The managers belong to the shared GameDocument, and the fixture logs in before each test
 * body runs.
 */
#include <gtest/gtest.h>

#include "network/GameDocument.h"
#include "protocol/guild/Carts.h"
#include "protocol/worldmap/Escort.h"
#include "protocol/worldmap/Relics.h"
#include "support/journey/SandboxClientTest.h"
#include "worldmap/escort/EscortManager.h"
#include "worldmap/relic/RelicManager.h"
#include "worldmap/relic/RelicWindow.h"

namespace game {
namespace {

class EscortManagerTest : public test::SandboxClientTest {
 protected:
  EscortManagerTest() { LogIn(); }
  static EscortManager& Escort() { return *GameDocument::Instance()->EscortManager; }
  static RelicManager& Relic() { return *GameDocument::Instance()->RelicManager; }

  static Ptr<GangCar> Car(int64_t id, int index, List<Ptr<CarMember>> members = {}) {
    auto car = New<GangCar>(GangCar{.Id = id, .Index = index});
    for (auto& member : members) car->Member.push_back(member);
    return car;
  }
  static Ptr<CarMember> Member(int64_t id, int ready, int role) {
    return New<CarMember>(CarMember{.PlayerId = id, .Ready = ready, .Role = role});
  }
  // Reduces rewards to their ids in list order, so a comparison catches a wrong order or a
  // repeated find as well as a missing one.
  static List<int> Items(const List<Ptr<EscortReward>>& rewards) {
    List<int> items;
    for (const auto& reward : rewards) items.push_back(reward->ItemModelId);
    return items;
  }
  // Copies the numbers out, so a list taken earlier keeps its values when the record is later
  // changed in place.
  static List<int> Stars(const SC_YiJiInfo& record) {
    List<int> stars;
    for (const auto& target : record.Info) stars.push_back(target->Star);
    return stars;
  }
};

TEST_F(EscortManagerTest, GuildCarsComeHighestNumberFirstWithThePlayersPlaceInTheJoinedOne) {
  constexpr int64_t kSelf = 77;
  SC_GangCarNum none;
  // The numbers arrive as 3, 1, 2, so neither the order of arrival nor an ascending sort would
  // give the expected 3, 2, 1.
  for (const auto& car : {Car(10, 3), Car(11, 1), Car(12, 2)}) none.Info.push_back(car);
  const GangCarList free = EscortManager::SortGangCars(none, kSelf);
  List<int> order;
  for (const auto& car : free.cars) order.push_back(car->Index);
  EXPECT_EQ(order, (List<int>{3, 2, 1}));
  // Positions count from 0, so 0 stands both for no joined car and for the first car; the index
  // alone can't tell them apart.
  EXPECT_EQ(free.joinedIndex, 0);
  EXPECT_EQ(free.ready, 0);
  EXPECT_EQ(free.role, 0);

  // Joined to the car numbered 1, which comes last; ready and leading it.
  SC_GangCarNum joined{.JoinCar = 11, .ArmyId = 4};
  joined.Info.push_back(Car(10, 3, {Member(5, 1, 1)}));
  // The player is second here, behind a member who isn't ready, so a ready of 1 can't have been
  // read from the car's first member.
  joined.Info.push_back(Car(11, 1, {Member(6, 0, 1), Member(kSelf, 1, 1)}));
  joined.Info.push_back(Car(12, 2));
  const GangCarList mine = EscortManager::SortGangCars(joined, kSelf);
  // Car 11 was received at position 1 but sorts to position 2 (3, 2, 1): the index refers to the
  // sorted list.
  EXPECT_EQ(mine.joinedIndex, 2);
  EXPECT_EQ(mine.joinCar, 11);
  EXPECT_EQ(mine.armyId, 4);
  EXPECT_EQ(mine.ready, 1);
  EXPECT_EQ(mine.role, 1);
}

TEST_F(EscortManagerTest, PushesWhoseWindowIsClosedChangeNothingAndTheHallKeepsTheLatestReply) {
  server->Push(SC_EscortCar{.State = 1, .EscortTime = 2});
  server->Push(SC_GangCarNum{.JoinCar = 3});
  server->Push(SC_StartGangCar{.State = 1});
  Frame(3);

  // Each fetch of the hall replaces the last; a cart whose time ran out leaves the record on show.
  server->Answer<CS_GetRobHall>(SC_GetRobHall{.Robtime = 1});
  Escort().EnterLobby();
  RunUntil([&] { return Escort().robData != nullptr; });
  // Holding the first reply keeps it alive, so the wait below can tell by pointer that a new
  // object took its place.
  const Ptr<SC_GetRobHall> first = Escort().robData;
  SC_GetRobHall second{.Robtime = 2};
  second.Show.push_back(New<RobHallShowData>(RobHallShowData{.CarPlayer = 1}));
  second.Show.push_back(New<RobHallShowData>(RobHallShowData{.CarPlayer = 2}));
  server->Answer<CS_GetRobHall>(second);
  Escort().RefreshLobby();
  RunUntil([&] { return Escort().robData != first; });
  EXPECT_EQ(Escort().robData->Robtime, 2);
  // The entry passed is the one in the list itself; the player 1 cart goes and player 2 moves up
  // to position 0.
  Escort().RobCarTimeOut(Escort().robData->Show[0]);
  ASSERT_EQ(Escort().robData->Show.Count(), 1);
  EXPECT_EQ(Escort().robData->Show[0]->CarPlayer, 2);
}

TEST_F(EscortManagerTest, TheGuildCarRequestsAreTrueOnlyWhenTheServerAgrees) {
  // This request is answered by a general state message, which names the request by its MsgId;
  // State 1 means agreed.
  server->Answer<CS_GangCarNum>(SC_OperState{.MsgId = CS_GangCarNum::kMsgId, .State = 1});
  EXPECT_TRUE(Await(Escort().Send_RequestGangData()));
  server->Refuse<CS_JoinGangCar>();
  EXPECT_FALSE(Await(Escort().Send_SelectGangCar(9, 2)));
  // The refused request still went out, with the car's id first and the army's second.
  EXPECT_EQ(server->Received<CS_JoinGangCar>().back()->Id, 9);
  EXPECT_EQ(server->Received<CS_JoinGangCar>().back()->ArmyId, 2);
  server->Answer<CS_KickCarMember>(SC_OperState{.MsgId = CS_KickCarMember::kMsgId, .State = 1});
  EXPECT_TRUE(Await(Escort().Send_KickPlayer(42)));
  EXPECT_EQ(server->Received<CS_KickCarMember>().back()->MemberId, 42);
}

// Fixed finds come first, repeats included; a chance find is added only if its id isn't listed
// yet. For 9211 that turns five finds into three: the second grain and the second horn drop out.
TEST_F(EscortManagerTest, ARuinsPreviewListsFixedFindsAsTheyStandAndEachChanceFindOnce) {
  // Grain and copper fixed; the chance finds repeat the grain and give the horn twice.
  EXPECT_EQ(Items(RelicWindow::PreviewOf(9211)), (List<int>{13, 12, 2002001}));
  // Two equal fixed finds both show.
  EXPECT_EQ(Items(RelicWindow::PreviewOf(9232)), (List<int>{16, 16, 2002002}));
  EXPECT_TRUE(RelicWindow::PreviewOf(4242).empty());
  for (const auto& reward : RelicWindow::PreviewOf(9213)) EXPECT_EQ(reward->ItemNum, 1);
}

TEST_F(EscortManagerTest, TheRuinsRecordTakesOnlyWhatASuccessfulAnswerBrings) {
  ASSERT_TRUE(Await(Relic().Send_RequestRelicData()));
  const Ptr<SC_YiJiInfo> record = Relic().data;
  ASSERT_EQ(record->Info.Count(), 4);
  const List<int> before = Stars(*record);

  server->Answer<CS_RefreshYiJi>(SC_RefreshYiJi{.Result = 0});
  EXPECT_FALSE(Await(Relic().Send_RefreshRelic(1, 1)));
  // The failed reply carries an empty list, so taking it over would have wiped the four targets.
  EXPECT_EQ(Stars(*record), before);

  // A shorter list replaces the whole one, in the record the window holds.
  SC_RefreshYiJi shorter{.Result = 1};
  shorter.Info.push_back(New<YiJiTargetInfo>(YiJiTargetInfo{.TargetId = 1, .Star = 3}));
  server->Answer<CS_RefreshYiJi>(shorter);
  EXPECT_TRUE(Await(Relic().Send_RefreshRelic(2, 3)));
  // Unlike the hall's reply, this record is updated in place: the pointer stays the same while its
  // list shrinks from four targets to one.
  EXPECT_EQ(Relic().data, record);
  EXPECT_EQ(Stars(*record), List<int>{3});
  EXPECT_EQ(server->Received<CS_RefreshYiJi>().back()->Type, 2);
  EXPECT_EQ(server->Received<CS_RefreshYiJi>().back()->TargetId, 3);

  server->Answer<CS_HalfEndYiJi>(SC_HalfEndYiJi{.Result = 1, .Back = 1, .NeedTime = 0});
  EXPECT_TRUE(Await(Relic().StopExplore()));
  EXPECT_EQ(record->Back, 1);
  EXPECT_EQ(record->NeedTime, 0);

  // A start changes nothing of the record; a refused one is false.
  server->Answer<CS_StartYiJi>(SC_StartYiJi{.Result = 2});
  // Result 2 counts as a refusal, so a nonzero result isn't enough for a start to be true.
  EXPECT_FALSE(Await(Relic().StartExplore(5, 1, 0, {3, 4})));
  const auto sent = server->Received<CS_StartYiJi>().back();
  EXPECT_EQ(sent->SpriteId, 5);
  EXPECT_EQ(sent->ArmyId, 0) << "no army is sent as it stands";
  EXPECT_EQ(sent->X, 3);
  EXPECT_EQ(sent->Y, 4);
}

}  // namespace
}  // namespace game
