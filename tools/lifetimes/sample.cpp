// The cases that check-session-refs.py --self-test holds the query to: each line marked "kept" is a finding, and
// nothing else is.
#include <coroutine>
#include <vector>

namespace game {

struct Task {
  struct promise_type {
    Task get_return_object() { return {}; }
    std::suspend_never initial_suspend() { return {}; }
    std::suspend_never final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() {}
  };
  bool await_ready() { return false; }
  void await_suspend(std::coroutine_handle<>) {}
  void await_resume() {}
};

class BaseManager {
 public:
  Task Send();
  std::vector<int> items;
  int count = 0;
};
class GuideManager : public BaseManager {};
class GameDocument {
 public:
  GuideManager* guide;
  static GameDocument* Instance();
};

GuideManager& Guide() { return *GameDocument::Instance()->guide; }
std::vector<int>& Items() { return GameDocument::Instance()->guide->items; }
Task Dialog();

Task UsedAfterTheWait() {
  GuideManager& guide = *GameDocument::Instance()->guide;  // kept
  co_await Dialog();
  co_await guide.Send();
}

Task PointerThroughAHelper() {
  GuideManager* guide = &Guide();  // kept
  co_await Dialog();
  guide->count = 1;
}

Task WhatTheManagerOwns() {
  const std::vector<int>& items = Items();  // kept
  co_await Dialog();
  if (items.empty()) co_return;
}

Task WaitsInALoop() {
  GuideManager& guide = Guide();  // kept
  for (int i = 0; i < 3; ++i) co_await guide.Send();
}

Task LoopsOverTheManager() {
  for (const int item : GameDocument::Instance()->guide->items) {  // kept
    if (item) co_await Dialog();
  }
}

Task PointerParameter(GuideManager* guide) {  // kept
  co_await Dialog();
}

// Kept across the wait though used only up to it: the next change may use it after.
Task UsedOnlyBeforeTheWait() {
  GuideManager& guide = Guide();  // kept
  if (guide.count > 0) co_return;
  co_await guide.Send();
}

// Bound in a block that ends before the wait, or only in what the wait awaits.
Task GoneBeforeTheWait() {
  {
    GuideManager& guide = Guide();
    guide.count = 4;
  }
  co_await Guide().Send();
}

// Looked up again after the wait, where no wait follows.
Task LookedUpAgain() {
  co_await Dialog();
  GuideManager& guide = Guide();
  guide.count = 2;
}

// A copy of what the manager holds, and no coroutine at all.
Task Copied() {
  const std::vector<int> items = Guide().items;
  co_await Dialog();
  if (items.empty()) co_return;
}

void NoCoroutine() {
  GuideManager& guide = Guide();
  guide.count = 3;
}

}  // namespace game
