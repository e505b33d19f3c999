#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace game {

/// Relays the clip events of the element's animator to callbacks that its owner sets.
class UIAnimationEvent : public Component {
  REFLECTED;

  Callback<void(std::string)> ActionOne, ActionTwo, ActionThree;

  void EventOne(std::string str);
  void EventTwo(std::string str);
  void EventThree(std::string str);
};

}  // namespace game
