#pragma once

#include "common/time/Timer.h"

namespace engine {
class Tween;
}

namespace game::TweenerAwaiterExte {

// Ends with `Killed` at the first timer tick that finds the tween not playing. Unlike `co_await tween`, it also
// resumes when the tween is paused or its target is destroyed.
Task<Timer::State> GetAwaiter(const Tween& tween);

}  // namespace game::TweenerAwaiterExte
