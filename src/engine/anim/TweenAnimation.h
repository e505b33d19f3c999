#pragma once

#include <string>

#include "engine/anim/Tween.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace engine {

/// One tween set up in a template: `<TweenAnimation field="scale" from="0" duration="0.3" ease="OutBack"/>`.
/// `field` is as `AnimatedField` names it; an end that is left out is the value that the field has at first use.
class TweenAnimation : public Component {
  REFLECTED;

  Ref<Node> target;  ///< Its own node unless set.
  std::string field, from, to;
  bool relative = false;  ///< `from` and `to` are added to the field's own value.
  float duration = 0.3f;
  float delay = 0;
  Ease ease = Ease::OutQuad;
  int loops = 1;  ///< -1: for ever.
  LoopType loopType = LoopType::Restart;
  bool unscaled = false;
  bool autoPlay = true;  ///< Restarts each time it is enabled.
  Event<> onComplete;

  void Restart();
  /// Shows its start and waits.
  void Rewind();
  void PlayForward();
  void PlayBackwards();
  void Pause();
  /// To await it or ask about it.
  const Tween& GetTween();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Tween tween_;
  Callback<void(float)> show_;
};

}  // namespace engine
