#include "common/time/TimerManager.h"

#include "common/text/Strings.h"
#include "common/time/DateTimeUtils.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"

namespace game {
namespace {

Ref<TimerManager> instance;

}  // namespace

COMPONENT(TimerManager, Component);

Ref<TimerManager> TimerManager::Instance() {
  if (!instance) {
    const Ref<Node> host = Node::Create("[TimerManager]");
    host->MakePersistent();
    instance = host->Add<TimerManager>();
  }
  return instance;
}

std::string TimerManager::ToString() const {
  List<std::string> lines;
  for (const Ptr<Timer>& timer : currentList_) lines.push_back(timer->ToString());
  return Join("\n", lines);
}

void TimerManager::OnUpdate() {
  const float deltaTime = Time::Delta();
  for (int i = 0, count = currentList_.Count(); i < count; ++i) currentList_[i]->Update(deltaTime);
  if (!pendingDelete_.empty()) RemoveKilled();
}

void TimerManager::OnFocus(bool focused) {
  const double now = DateTimeUtils::NowDateTimestampInSec();
  if (!focused) {
    leaveFocusTimestamp_ = now;
  } else if (leaveFocusTimestamp_) {
    const auto sleepDuration = static_cast<float>(now - *leaveFocusTimestamp_);
    const auto counting = currentList_.Where([](const Ptr<Timer>& timer) { return timer->IsCountSleepTime(); });
    for (const Ptr<Timer>& timer : counting) timer->Update(sleepDuration);
  }
}

void TimerManager::AddTimer(Ptr<Timer> timer) { currentList_.push_back(std::move(timer)); }

// Owners kill their timers while everything is torn down, so this must not bring a manager back to life.
void TimerManager::KillTimer(Timer& timer) {
  timer.unregistered_ = true;
  if (instance) instance->pendingDelete_.push_back(timer.Self());
  timer.SetCurrentState(Timer::State::Killed);
}

void TimerManager::KillTimerByLayer(std::string_view layer) {
  const auto doomed = currentList_.Where([layer](const Ptr<Timer>& timer) { return timer->Layer() == layer; });
  for (const Ptr<Timer>& timer : doomed) KillTimer(*timer);
}

void TimerManager::RemoveKilled() {
  // Freeing a timer frees what its callbacks captured, which may use timers: hold them until the list is whole again.
  // The two lists trade places, each keeping its room for the next frame's.
  std::swap(deleting_, pendingDelete_);
  currentList_.RemoveWhere([](const Ptr<Timer>& timer) { return timer->unregistered_; });
  deleting_.clear();
}

}  // namespace game
