#pragma once

#include "common/Prelude.h"

namespace game {

class CallbackQueue {
 public:
  void Enqueue(Action callback);
  // Takes out the oldest callback, if there is one, and calls it.
  void Trigger();

 private:
  List<Action> callbacks_;
};

}  // namespace game
