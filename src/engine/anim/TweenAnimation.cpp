/*
 * Turns the strings of a template into a tween over one field and plays it as the component is
 * enabled and disabled. GetTween works out both ends at first use and keeps them in `show_`; the
 * tween that drives `show_` is made anew whenever the old one is no longer active.
 */
#include "engine/anim/TweenAnimation.h"

#include "engine/anim/AnimatedField.h"
#include "engine/scene/Reflect.h"

namespace engine {

COMPONENT(TweenAnimation, Component,
          FIELDS(field, from, to, relative, duration, delay, ease, loops, loopType, unscaled, autoPlay, onComplete),
          OPTIONAL(target), ACTIONS(Restart, Rewind, PlayForward, PlayBackwards, Pause));

const Tween& TweenAnimation::GetTween() {
  if (tween_.IsActive()) return tween_;
  if (!show_) {
    const AnimatedField animated = AnimatedField::Bind(target ? *target : *node, field);
    AnimatedField::Parts parts = 0;
    const auto end = [&](const std::string& text) {
      KeyValue value = animated.Read();
      if (text.empty()) return value;
      const WrittenValue written = WrittenValue::Parse(text, field);
      parts |= written.parts & animated.NamedParts();
      // Changes just the components that the text gives: with a field at 5, "3" means 3, or 8 when
      // relative.
      for (size_t i = 0; i < value.size(); ++i) {
        if (written.parts >> i & 1) value[i] = written.value[i] + (relative ? value[i] : 0);
      }
      return value;
    };
    const KeyValue first = end(from), last = end(to);
    show_ = {this, [=](float t) { animated.Write(Blend(first, last, t, Blending::Linear), parts); }};
  }
  tween_ = Tweens::Value(this, 0, 1, duration, show_);
  // Without auto-kill the state outlives its end, so it can be rewound or played backwards.
  tween_.SetEase(ease).SetDelay(delay).SetLoops(loops, loopType).SetUnscaled(unscaled).SetAutoKill(false);
  tween_.OnComplete({this, [this] { onComplete.Raise(); }}).Pause();
  return tween_;
}

void TweenAnimation::Restart() {
  Rewind();
  tween_.Resume();
}

void TweenAnimation::Rewind() {
  GetTween().Rewind();
  // A tween that has not started yet writes nothing when rewound, so the start value is written
  // here and shows during the delay too.
  show_(0);
}

void TweenAnimation::PlayForward() { GetTween().PlayForward(); }
void TweenAnimation::PlayBackwards() { GetTween().PlayBackwards(); }
void TweenAnimation::Pause() { tween_.Pause(); }

void TweenAnimation::OnEnable() {
  if (autoPlay) Restart();
}

// An endless tween on a hidden node would keep the screen from ever being idle.
void TweenAnimation::OnDisable() {
  if (autoPlay) Pause();
}

}  // namespace engine
