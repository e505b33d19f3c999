/*
 * Makes a tween awaitable through a timer that polls until the tween no longer plays.
 */
#include "common/flow/TweenerAwaiterExte.h"

#include "engine/anim/Tween.h"

namespace game::TweenerAwaiterExte {

Task<Timer::State> GetAwaiter(const Tween& tween) {
  // The tween is captured by value because the check runs after this call has returned, when the
  // reference may be dead.
  return Timer::UpdateUntilReturnTrue({kNoOwner, [tween] { return !tween.IsPlaying(); }})->GetAwaiter();
}

}  // namespace game::TweenerAwaiterExte
