#pragma once

#include "common/time/Timer.h"
#include "engine/scene/Component.h"

namespace game {

// Ticks every timer once a frame, in creation order. A timer made during the pass waits for the next one.
class TimerManager : public Component {
  REFLECTED;

  // Made on a persistent node at first use, and again should that node be destroyed.
  static Ref<TimerManager> Instance();

  const List<Ptr<Timer>>& GetCurrentList() const { return currentList_; }
  std::string ToString() const;

 private:
  friend class Timer;

  void OnUpdate() override;
  void OnFocus(bool focused) override;

  void AddTimer(Ptr<Timer> timer);
  static void KillTimer(Timer& timer);
  void KillTimerByLayer(std::string_view layer);
  void RemoveKilled();

  List<Ptr<Timer>> currentList_;
  List<Ptr<Timer>> pendingDelete_;
  List<Ptr<Timer>> deleting_;  // the killed timers being let go
  std::optional<double> leaveFocusTimestamp_;
};

}  // namespace game
