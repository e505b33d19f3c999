#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/input/Input.h"

union SDL_Event;
struct SDL_TouchFingerEvent;

namespace engine {

/// Turns the window system's events (points from the top-left corner) into the engine's (pixels from the bottom-left).
class InputTranslator {
 public:
  void SetSurface(Vec2 sizeInPixels, float pixelsPerPoint);

  /// None for an event that is not input, or is about a key or button that the engine does not know.
  std::optional<InputEvent> Translate(const SDL_Event& event);
  /// Lets go of everything that is held.
  InputEvent Cancel();

  Rect ToWindow(Rect pixels) const;

 private:
  Vec2 ToScreen(int x, int y) const;
  std::optional<InputEvent> TranslateFinger(const SDL_TouchFingerEvent& finger);

  Vec2 size_{1, 1};
  float pixelsPerPoint_ = 1;
  /// The system's ids are arbitrary; ours are the places in this list.
  std::vector<std::optional<std::int64_t>> fingers_;
};

}  // namespace engine
