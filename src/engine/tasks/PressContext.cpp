/*
 * Keeps the press now at work, swapped in and out by `PressScope`, and a list of the living
 * holders. Each holder notes its press and a tick of the counter that give-ups also advance, so
 * comparing ticks tells which came first. A wait that gives up records its tick and then lets go
 * the holders of that press.
 */
#include "engine/tasks/PressContext.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace engine {
namespace {

// The main thread's alone: flows resume there.
PressContext current;
std::vector<HeldWhileWaiting*> held;
// Holders made and waits given up, counted together; and each press's last give-up on that count.
uint64_t events = 0;
std::map<uint64_t, uint64_t> gaveUp;

std::string NameOf(const PressContext& press) {
  return fmt::format("{} (press {})", press.pressedAt.empty() ? std::string("a control") : press.pressedAt,
                     press.press);
}

}  // namespace

const PressContext& PressContext::Now() { return current; }

PressScope::PressScope(PressContext context) : saved_(std::exchange(current, std::move(context))) {}

// Scopes must end in the reverse order of their making, or a stale press is put back.
PressScope::~PressScope() { current = std::move(saved_); }

HeldWhileWaiting::HeldWhileWaiting(std::function<void()> letGo)
    : press_(current.press),
      made_(++events),
      pressedBy_(current.press == 0 ? std::string() : NameOf(current)),
      letGo_(std::move(letGo)) {
  held.push_back(this);
}

HeldWhileWaiting::~HeldWhileWaiting() { std::erase(held, this); }

void HeldWhileWaiting::WaitGaveUp() {
  const uint64_t press = current.press;
  if (press == 0) return;
  RequestGaveUp(press);
  // Letting go may end another holder of the press, so each is looked for again.
  const std::vector<HeldWhileWaiting*> ofThePress = [&] {
    std::vector<HeldWhileWaiting*> found;
    for (HeldWhileWaiting* entry : held) {
      if (entry->press_ == press && entry->held_) found.push_back(entry);
    }
    return found;
  }();
  for (HeldWhileWaiting* entry : ofThePress) {
    // The address is looked for before it is read, since an earlier callback may have destroyed
    // this holder.
    if (std::ranges::find(held, entry) == held.end() || !entry->held_) continue;
    // Cleared before the call, so a give-up raised inside the callback does not let go twice.
    entry->held_ = false;
    if (entry->letGo_) entry->letGo_();
  }
}

void HeldWhileWaiting::RequestGaveUp(uint64_t press) {
  if (press != 0) gaveUp[press] = ++events;
}

std::vector<std::string> HeldWhileWaiting::HeldPastTheirWait() {
  std::vector<std::string> found;
  for (const HeldWhileWaiting* entry : held) {
    const auto last = gaveUp.find(entry->press_);
    // A holder made at 5 is listed after a give-up at 7; one made at 8 is not.
    if (entry->held_ && last != gaveUp.end() && last->second > entry->made_) found.push_back(entry->pressedBy_);
  }
  return found;
}

int HeldWhileWaiting::Count() {
  return static_cast<int>(std::ranges::count_if(held, [](const HeldWhileWaiting* entry) { return entry->held_; }));
}

}  // namespace engine
