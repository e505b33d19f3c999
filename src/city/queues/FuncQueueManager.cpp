/*
 * Keeps the player's queue slots in step with the server's SC_Queues messages and answers what
 * each slot or army is doing. OnQueues first updates the slots, then places the work items into
 * them, then raises functionQueueEvent. The queries read the resulting list and find a slot's kind
 * through its table row, so a slot without a row matches no kind.
 */
#include "city/queues/FuncQueueManager.h"

#include <algorithm>

#include "assets/AC_UI.h"
#include "config/city/Facilities.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/render/Sprite.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "protocol/app/Session.h"
#include "protocol/city/Queues.h"

namespace game {

REGISTER_MANAGER(FuncQueueManager);

namespace {

// The army queue state that GetArmyState reports as InTheTeam; any other state counts as
// InTheTask.
constexpr int32_t kTeamWait = 10;

}  // namespace

// ---- A slot

int32_t FunctionQueue::id() const { return staticData->Id; }

Maybe<const QueueConfigDefine> FunctionQueue::configData() const {
  if (!staticData) return {};
  return ToQueueConfigDefine(staticData->Id);
}

Ref<Sprite> FunctionQueue::FunImg() {
  // Looked up on the first call and kept; a lookup that found nothing is tried again next time.
  if (!funimag) funimag = AC_UI::GetAssetFromUI<Sprite>(configData()->Icon);
  return funimag;
}

bool FunctionQueue::IsIdle() const { return !data || data->State == QueueState::QsIdel; }

// ---- The manager

void FuncQueueManager::AddListener(MessageDispatcher& d) { d.On<SC_Queues>(this, &FuncQueueManager::OnQueues); }

void FuncQueueManager::OnQueues(const Ptr<SC_Queues>& obj) {
  // A whole list names every slot again, as each job that starts or ends sends it: a slot that it names again is the
  // one already held, brought up to date, and those it leaves out go.
  if (obj->Type <= 0) std::swap(functionQueueList, replacedQueues_);
  for (const auto& info : obj->Info) {
    const auto sameSlot = [&](const Ptr<FunctionQueue>& queue) { return queue->id() == info->Id; };
    // The current list is searched first, so an id named twice in one message updates one slot
    // instead of adding a second. With a Type above 0 nothing was swapped out, and slots the
    // message does not name stay as they are.
    auto slot = functionQueueList.Find(sameSlot);
    if (!slot) {
      if (const auto held = std::ranges::find_if(replacedQueues_, sameSlot); held != replacedQueues_.end()) {
        // Keeping the same object means that code holding a pointer to the slot sees the new
        // state.
        slot = *held;
        slot->staticData = info;
      } else {
        slot = New<FunctionQueue>(info);
      }
      functionQueueList.push_back(slot);
    } else {
      slot->staticData = info;
    }
    // Emptied before the items are placed, because the matching below takes only slots without an
    // item.
    slot->data = {};
  }
  replacedQueues_.clear();
  for (const auto& item : obj->Queues) {
    // Each item takes the first empty slot of its kind with State 0. Given slots A (0), B (1) and
    // C (0) of one kind, two items go to A and C; a third finds no slot and is left out.
    const auto slot = functionQueueList.Find([&](const Ptr<FunctionQueue>& queue) {
      const auto row = queue->configData();
      return row && row->Kind == static_cast<int32_t>(item->Type) && !queue->data && queue->staticData->State == 0;
    });
    if (slot) slot->data = item;
  }
  // Raised last, when slots and items agree. Listeners get the list itself, so a change to its
  // order is seen by all its readers.
  functionQueueEvent.Raise(functionQueueList);
}

List<Ptr<FunctionQueue>> FuncQueueManager::GetQueuesByType(QueueType type) const {
  List<Ptr<FunctionQueue>> slots;
  GetQueuesByType(type, slots);
  return slots;
}

void FuncQueueManager::GetQueuesByType(QueueType type, List<Ptr<FunctionQueue>>& into) const {
  into.clear();
  for (const auto& queue : functionQueueList) {
    const auto row = queue->configData();
    if (row && row->Kind == static_cast<int32_t>(type)) into.push_back(queue);
  }
}

Ptr<FunctionQueue> FuncQueueManager::GetQtArmyOfId(int32_t armyId) const {
  return GetQueuesByType(QueueType::QtArmy).Find([&](const Ptr<FunctionQueue>& queue) {
    return queue->data && queue->data->ArmyQueueData && queue->data->ArmyQueueData->ArmyId == armyId;
  });
}

FuncQueueManager::ArmyState FuncQueueManager::GetArmyState(int32_t armyId) const {
  const auto slot = GetQtArmyOfId(armyId);
  if (!slot) return ArmyState::Idle;
  // GetQtArmyOfId returns only slots whose item and army data are set, so both can be read here
  // unchecked.
  return slot->data->ArmyQueueData->State == kTeamWait ? ArmyState::InTheTeam : ArmyState::InTheTask;
}

bool FuncQueueManager::ArmyIsIdle(int32_t armyId) const { return GetArmyState(armyId) == ArmyState::Idle; }

bool FuncQueueManager::ArmyInTheTask(int32_t armyId) const { return GetArmyState(armyId) == ArmyState::InTheTask; }

bool FuncQueueManager::ArmyInTheTeam(int32_t armyId) const { return GetArmyState(armyId) == ArmyState::InTheTeam; }

// Not the exact opposite of IsIdle: an item in state QsNull is neither idle nor in use.
bool FuncQueueManager::IsUseing(const FunctionQueue& queue) {
  return queue.data && queue.data->State != QueueState::QsIdel && queue.data->State != QueueState::QsNull;
}

Task<> FuncQueueManager::ActivityTempQueue(int32_t configId) {
  const auto reply = co_await SendWithAwaiter<SC_OperState>(this, CS_BuyTimeQueue{.QueueId = configId});
  // A failed request ends here without a message; a reply only writes a log line and changes no
  // slot.
  if (!reply.IsSuccess()) co_return;
  Log::Info(reply.Result->State == 1 ? "激活临时队列成功" : "激活临时队列失败");
}

}  // namespace game
