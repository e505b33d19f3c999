#include "city/queues/FuncQueueManager.h"
#include "protocol/app/Session.h"
#include "protocol/city/Queues.h"
#include "tests/city/CityJourney.h"

namespace game {
namespace {

Ptr<QueueInfo> Slot(int32_t id, int32_t state = 0) { return New<QueueInfo>(QueueInfo{.Id = id, .State = state}); }

Ptr<Queue> Work(QueueType type, int32_t typeId, QueueState state = QueueState::QsUpgrade) {
  return New<Queue>(Queue{.State = state, .TypeId = typeId, .Type = type});
}

class QueueJourney : public CityJourney {
 protected:
  static FuncQueueManager& Queues() { return *GameDocument::Instance()->FuncQueueManager; }
  static List<int32_t> Holders(QueueType type) {
    List<int32_t> holders;
    for (const auto& queue : Queues().GetQueuesByType(type)) holders.push_back(queue->data ? queue->data->TypeId : 0);
    return holders;
  }
};

TEST_F(QueueJourney, ItemsTakeTheFreeUsableSlotsOfTheirKindInOrder) {
  FuncQueueManager& queues = Queues();
  int raised = 0;
  queues.functionQueueEvent.Add(kNoOwner, [&](List<Ptr<FunctionQueue>>& list) {
    EXPECT_EQ(&list, &queues.functionQueueList);
    ++raised;
  });
  // Slot 2 is locked, so the first upgrade goes to slot 1 and the second to slot 3; the third finds none.
  queues.OnQueues(New<SC_Queues>(
      SC_Queues{.Type = 0,
                .Queues = {Work(QueueType::QtUpgrade, 101), Work(QueueType::QtUpgrade, 106),
                           Work(QueueType::QtUpgrade, 107), Work(QueueType::QtArmy, 0, QueueState::QsMarch)},
                .Info = {Slot(2, 1), Slot(1), Slot(3), Slot(21), Slot(999)}}));
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(Holders(QueueType::QtUpgrade), (List<int32_t>{0, 101, 106}));
  EXPECT_EQ(queues.GetQueuesByType(QueueType::QtTrain).Count(), 0);
  EXPECT_FALSE(queues.functionQueueList.back()->configData());  // a slot the table lacks
  EXPECT_TRUE(FuncQueueManager::IsUseing(*queues.GetQueuesByType(QueueType::QtUpgrade)[1]));

  // An update that names slot 1 empties it and keeps the rest.
  queues.OnQueues(New<SC_Queues>(SC_Queues{.Type = 1, .Info = {Slot(1)}}));
  EXPECT_EQ(Holders(QueueType::QtUpgrade), (List<int32_t>{0, 0, 106}));
  EXPECT_TRUE(queues.GetQueuesByType(QueueType::QtUpgrade)[1]->IsIdle());

  // A complete set without slots empties the list.
  queues.OnQueues(New<SC_Queues>(SC_Queues{.Type = 0}));
  EXPECT_TRUE(queues.functionQueueList.empty());
  EXPECT_EQ(raised, 3);
}

// Each job that starts or ends brings the whole list again: the slots it names again are the ones held, in its order
// and with its state, their old items let go; the slots it leaves out go.
TEST_F(QueueJourney, AWholeListKeepsTheSlotsItNamesAgainAndDropsTheRest) {
  FuncQueueManager& queues = Queues();
  queues.OnQueues(New<SC_Queues>(
      SC_Queues{.Type = 0, .Queues = {Work(QueueType::QtUpgrade, 101)}, .Info = {Slot(1), Slot(2), Slot(3)}}));
  const Ptr<FunctionQueue> first = queues.functionQueueList[0], third = queues.functionQueueList[2];
  ASSERT_TRUE(first->data);

  // Slot 1 is locked now, so the upgrade takes slot 3, which comes first.
  queues.OnQueues(
      New<SC_Queues>(SC_Queues{.Type = 0, .Queues = {Work(QueueType::QtUpgrade, 106)}, .Info = {Slot(3), Slot(1, 1)}}));
  EXPECT_EQ(queues.functionQueueList, (List<Ptr<FunctionQueue>>{third, first}));
  EXPECT_EQ(first->staticData->State, 1);
  EXPECT_FALSE(first->data);
  EXPECT_EQ(Holders(QueueType::QtUpgrade), (List<int32_t>{106, 0}));

  // A slot named twice in one list is one slot, as in an update.
  queues.OnQueues(New<SC_Queues>(SC_Queues{.Type = 0, .Info = {Slot(2), Slot(2, 1)}}));
  ASSERT_EQ(queues.functionQueueList.Count(), 1);
  EXPECT_EQ(queues.functionQueueList[0]->staticData->State, 1);
}

TEST_F(QueueJourney, AnArmyIsBusyWhileASlotHoldsItAndInTheTeamWhileItWaits) {
  FuncQueueManager& queues = Queues();
  const auto march = [](int32_t army, int32_t state) {
    auto item = Work(QueueType::QtArmy, army, QueueState::QsMarch);
    item->ArmyQueueData = New<ArmyQueueData>(ArmyQueueData{.ArmyId = army, .State = state});
    return item;
  };
  queues.OnQueues(New<SC_Queues>(SC_Queues{.Queues = {march(7, 4), march(8, 10), Work(QueueType::QtArmy, 9)},
                                           .Info = {Slot(21), Slot(22), Slot(3, 0)}}));
  EXPECT_TRUE(queues.ArmyInTheTask(7));
  EXPECT_TRUE(queues.ArmyInTheTeam(8));
  EXPECT_TRUE(queues.ArmyIsIdle(9));  // its item found no free army slot
  EXPECT_EQ(queues.GetQtArmyOfId(8)->id(), 22);
}

TEST_F(QueueJourney, TheSandboxSendsTheSlotsAndTheUpgradesInThem) {
  LogIn();
  FuncQueueManager& queues = Queues();
  EXPECT_EQ(queues.functionQueueList.Count(), 7);
  const auto building = queues.GetQueuesByType(QueueType::QtUpgrade);
  EXPECT_EQ(building[0]->staticData->State, 0);
  EXPECT_EQ(building[1]->staticData->State, 1);  // VIP 3
  EXPECT_EQ(building[2]->staticData->State, 1);  // not bought

  EXPECT_TRUE(Await(Buildings().Request_UpdagerBuilding(kMainHall)));
  Frame(2);
  EXPECT_EQ(Holders(QueueType::QtUpgrade), (List<int32_t>{101, 0, 0}));
  EXPECT_FALSE(Await(Buildings().Request_UpdagerBuilding(107)));  // no free builder

  queues.ActivityTempQueue(3);
  Frame(3);
  EXPECT_EQ(server->Received<CS_BuyTimeQueue>().back()->QueueId, 3);
  EXPECT_EQ(queues.GetQueuesByType(QueueType::QtUpgrade)[2]->staticData->State, 0);
  EXPECT_TRUE(Await(Buildings().Request_UpdagerBuilding(107)));
  Frame(2);
  EXPECT_EQ(Holders(QueueType::QtUpgrade), (List<int32_t>{101, 0, 107}));
}

}  // namespace
}  // namespace game
