#pragma once

#include "common/Prelude.h"

namespace game {

/// A running timed job as the speed-up window sees it: a building upgrade, a batch of training, a healing, a research
/// or a march. The window reaches the job only through these operations.
class ISpeedUpMenuLogic : public Object {
 public:
  /// The job's whole duration in seconds; read once, when the window opens.
  virtual float TotalTime() = 0;
  /// Seconds left, read every frame, so from stored data. Below 1 once the job ended, was finished or cancelled:
  /// that closes the window.
  virtual int32_t RemainingTime() = 0;
  /// The title line; read once.
  virtual std::string ProductName() = 0;
  /// A second line, such as a count or "{0}/{1}"; may be empty. Read once.
  virtual std::string ProductNum() = 0;
  /// The price of finishing now as the job reckons it. The window reckons its own.
  virtual int32_t SpeedUpNeedGold() = 0;
  /// Right before the window closes because less than a second is left.
  virtual void TimeOverCallBack() = 0;
  /// Spends `num` pieces of item `propId` on the job; item 10, gold, asks for the finish paid with gold. True when the
  /// server agreed, and by then `RemainingTime` reads the new end.
  virtual Task<bool> SpeedUp(int32_t propId, int32_t num) = 0;
  /// Starts the free finish and returns at once.
  virtual void FreeSpeedUp() = 0;
  /// True on success, after which `RemainingTime` drops below 1.
  virtual Task<bool> Cancel() = 0;
  /// The building-function row whose speed-up items and free-time bonus apply: 2 an upgrade, 4 training, 5 research,
  /// 12 healing. Read once at opening: 2 and 5 may offer the free finish, and for 12 the cancel button only closes.
  virtual int32_t FuncitonID() = 0;
  /// False while time is left but the job would refuse a speed-up: the window then offers none. Read every second.
  virtual bool TakesSpeedUps() { return true; }
};

}  // namespace game
