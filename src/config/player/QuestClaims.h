#pragma once

#include <cstdint>
#include <optional>

// What a claim button offers, read by the quest windows and by the stand-in's gate alike: a quest's claim in the quest
// book, the chapter's guide and the city's quest bar; a chapter's reward; the daily score's chests; the seven days'
// goals; the welfare fund's steps; and the honours' stages.
namespace game::quest_claim {

// A quest's state as the server tells it (the protocol's QuestsState).
inline constexpr int32_t kUnreceived = 0, kUnfinished = 1, kFinished = 2, kDelivered = 3, kGoing = 4;

// A quest's claim: done and not yet delivered.
inline constexpr bool QuestClaimable(int32_t state) { return state == kFinished; }

// A quest that counts as done for its chapter: finished, claimed or not.
inline constexpr bool QuestDone(int32_t state) { return state == kFinished || state == kDelivered; }

// A chapter's reward: each quest of its row done. `stateOf(id)` is the quest's state, none for a quest not held.
template <class Ids, class StateOf>
bool ChapterClaimable(const Ids& questIds, const StateOf& stateOf) {
  for (const auto id : questIds) {
    const std::optional<int32_t> state = stateOf(id);
    if (!state || !QuestDone(*state)) return false;
  }
  return true;
}

// A chest of the daily score: its score reached and not yet taken today.
inline constexpr bool ChestClaimable(int32_t chestScore, int32_t dailyScore, bool taken) {
  return !taken && dailyScore >= chestScore;
}

// A goal of the seven days, as its row shows it.
inline constexpr int32_t kGoalDoing = 0, kGoalReached = 1, kGoalClaimed = 2;

// A goal's state: claimed, or reached once its day has come and its count is whole.
inline constexpr int32_t GoalState(bool claimed, bool dayOpen, int64_t done, int64_t total) {
  if (claimed) return kGoalClaimed;
  return dayOpen && done >= total ? kGoalReached : kGoalDoing;
}

inline constexpr bool GoalClaimable(int32_t state) { return state == kGoalReached; }

// A step of the welfare fund, as its row shows it.
inline constexpr int32_t kStepWaiting = 0, kStepClaimable = 1, kStepClaimed = -1;

// What a lord brings to a step's conditions.
struct FundLord {
  int32_t buyers = 0;  // the fund's buyers, the lord among them once he has paid
  bool paid = false;
  int32_t vip = 0;
  bool monthCard = false;
};

// A step's state: claimed, or claimable once the fund has its buyers and the lord meets each condition that the row
// names (a payment, a VIP level, a month card).
template <class StepRow>
int32_t StepState(const StepRow& row, bool claimed, const FundLord& lord) {
  if (claimed) return kStepClaimed;
  const bool met = lord.buyers >= row.Buynum && (row.Money < 1 || lord.paid) && lord.vip >= row.Vip &&
                   (row.Card < 1 || lord.monthCard);
  return met ? kStepClaimable : kStepWaiting;
}

inline constexpr bool StepClaimable(int32_t state) { return state == kStepClaimable; }

// A stage of an honour, as the server tells it: claimed, or reached by the honour's count.
inline constexpr int32_t kStageWaiting = 0, kStageReached = 1, kStageClaimed = 2;

// A stage's box offers its claim once the honour's count reaches the stage's target, until it is claimed.
inline constexpr bool StageClaimable(int32_t state, int64_t count, int64_t target) {
  return state != kStageClaimed && count >= target;
}

}  // namespace game::quest_claim
