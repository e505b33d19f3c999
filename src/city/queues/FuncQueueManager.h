#pragma once

#include "network/BaseManager.h"
#include "protocol/Fwd.h"

namespace engine {
class Sprite;
}

namespace tables {
struct QueueConfigDefine;
}

namespace game {

/// One queue slot as the server describes it, with the work item in it.
class FunctionQueue {
 public:
  explicit FunctionQueue(Ptr<QueueInfo> info) : staticData(std::move(info)) {}

  Ptr<QueueInfo> staticData;
  /// None while the slot is empty.
  Ptr<Queue> data;

  int32_t id() const;
  /// None for a slot the queue table lacks, which then belongs to no kind.
  Maybe<const QueueConfigDefine> configData() const;
  Ref<Sprite> FunImg();
  /// No item, or an idle one.
  bool IsIdle() const;

 private:
  Ref<Sprite> funimag;
};

/// The player's work queues: which slots exist and are usable, and what work occupies which. Items are matched to
/// slots by kind: the n-th item of a kind takes the n-th free usable slot of that kind.
class FuncQueueManager : public BaseManager {
 public:
  enum class ArmyState { Idle = 0, InTheTask = 1, InTheTeam = 2 };

  /// In the order the slots first appeared; readers may sort it.
  List<Ptr<FunctionQueue>> functionQueueList;
  /// Raised after every SC_Queues with the list itself.
  Event<List<Ptr<FunctionQueue>>&> functionQueueEvent;

  void OnQueues(const Ptr<SC_Queues>& obj);
  List<Ptr<FunctionQueue>> GetQueuesByType(QueueType type) const;
  // The same into `into`, whose memory it reuses.
  void GetQueuesByType(QueueType type, List<Ptr<FunctionQueue>>& into) const;
  Ptr<FunctionQueue> GetQtArmyOfId(int32_t armyId) const;
  ArmyState GetArmyState(int32_t armyId) const;
  bool ArmyIsIdle(int32_t armyId) const;
  bool ArmyInTheTask(int32_t armyId) const;
  bool ArmyInTheTeam(int32_t armyId) const;
  static bool IsUseing(const FunctionQueue& queue);
  /// The activated slot comes with the next SC_Queues.
  Task<> ActivityTempQueue(int32_t configId);

 protected:
  void AddListener(MessageDispatcher& d) override;

 private:
  /// The slots that a whole list replaces, while it is read; empty otherwise, with its room kept.
  List<Ptr<FunctionQueue>> replacedQueues_;
};

}  // namespace game
