#include "engine/tasks/PressContext.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {
namespace {

// The main thread's alone: flows resume there.
PressContext current;
std::vector<HeldWhileWaiting*> held;

}  // namespace

const PressContext& PressContext::Now() { return current; }

PressScope::PressScope(PressContext context) : saved_(std::exchange(current, std::move(context))) {}

PressScope::~PressScope() { current = std::move(saved_); }

HeldWhileWaiting::HeldWhileWaiting(std::function<void()> letGo) : press_(current.press), letGo_(std::move(letGo)) {
  held.push_back(this);
}

HeldWhileWaiting::~HeldWhileWaiting() { std::erase(held, this); }

void HeldWhileWaiting::WaitGaveUp() {
  const uint64_t press = current.press;
  if (press == 0) return;
  // Letting go may end another holder of the press, so each is looked for again.
  const std::vector<HeldWhileWaiting*> ofThePress = [&] {
    std::vector<HeldWhileWaiting*> found;
    for (HeldWhileWaiting* entry : held) {
      if (entry->press_ == press && entry->held_) found.push_back(entry);
    }
    return found;
  }();
  for (HeldWhileWaiting* entry : ofThePress) {
    if (std::ranges::find(held, entry) == held.end() || !entry->held_) continue;
    entry->held_ = false;
    if (entry->letGo_) entry->letGo_();
  }
}

bool HeldWhileWaiting::HeldByThePress() {
  const uint64_t press = current.press;
  return press != 0 && std::ranges::any_of(
                           held, [&](const HeldWhileWaiting* entry) { return entry->held_ && entry->press_ == press; });
}

int HeldWhileWaiting::Count() {
  return static_cast<int>(std::ranges::count_if(held, [](const HeldWhileWaiting* entry) { return entry->held_; }));
}

}  // namespace engine
