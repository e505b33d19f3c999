#pragma once

#include <memory>
#include <string>

namespace engine {

struct WindowOptions {
  std::string title = "Game";
  /// The size asked for, in the display's points; 0 by 0 takes 1280 by 720, made smaller to fit the display it opens
  /// on. The player can resize the window afterwards.
  int width = 0;
  int height = 0;
  bool fullscreen = false;
};

/// The desktop window with its drawing context. While it exists it is the engine's screen and its source of input.
class Window {
 public:
  /// Throws `IoError`, with a message meant for the player, when there is no display or no OpenGL ES 3.
  explicit Window(const WindowOptions& options);
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  /// Passes on what happened since the last call: input, size, focus, pause (minimised) and the request to close.
  void PumpEvents();
  /// Draws the scene and shows it.
  void Present();

  bool IsMinimised() const;
  /// In hertz; 0 when unknown.
  int RefreshRate() const;

 private:
  class Native;
  std::unique_ptr<Native> native_;
};

}  // namespace engine
