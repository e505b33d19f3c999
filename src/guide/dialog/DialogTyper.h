#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace engine {
class Text;
}

namespace game {

/// Types a text one character at a time. A tagged run, from its opening tag to its closing one, comes in one step so
/// that no half tag is ever shown.
class DialogTyper : public Component {
  REFLECTED;

  Ref<Text> WordText;
  /// Seconds between two steps.
  float TextInterval = 0.02f;

  /// `onEachCharCheck` is asked before each step; false stops the typing where it is, so it can put the whole word
  /// in first. The waits belong to the typer.
  Task<> Run(std::string word, Callback<bool()> onEachCharCheck = {});
};

}  // namespace game
