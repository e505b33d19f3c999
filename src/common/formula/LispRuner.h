#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace engine {
class Text;
}

namespace game {

// A developer's tool: a control bound to `OnRun` evaluates the formula that a text field of the scene shows.
class LispRuner : public Component {
  REFLECTED;

  // Each run has a fresh interpreter, and the value is dropped; what a formula prints goes to the log.
  // A bad formula fails the action like any other.
  void OnRun();

  Ref<Text> CodeText;
};

}  // namespace game
