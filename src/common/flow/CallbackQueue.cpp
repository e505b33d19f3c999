/*
 * Keeps callbacks in order of arrival and runs one for each trigger.
 */
#include "common/flow/CallbackQueue.h"

namespace game {

void CallbackQueue::Enqueue(Action callback) { callbacks_.push_back(std::move(callback)); }

void CallbackQueue::Trigger() {
  if (callbacks_.empty()) return;
  // Taken out before it is called, so a callback may enqueue or trigger again without running
  // itself twice.
  const Action oldest = callbacks_.front();
  callbacks_.RemoveAt(0);
  oldest();
}

}  // namespace game
