/*
 * Opens the SDL window with an OpenGL ES 3 context and joins it to the engine. Each pump hands
 * SDL's events to the frame loop, to the size and focus handling, or through the translator to
 * Input; Present then draws and swaps. Native holds the state, and its construction order matters:
 * video system, window, context, and then the services that need a current context. Size changes
 * pass through MeasureSize, which keeps Screen, the translator and the refresh rate in step.
 */
#include "engine/app/Window.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/app/InputTranslator.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/io/Device.h"
#include "engine/render/Rendering.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/OffscreenContext.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Time.h"

namespace engine {
namespace {

constexpr int kSmallestWidth = 640;
constexpr int kSmallestHeight = 360;
constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 720;

bool IsSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

[[noreturn]] void FailWithoutDisplay() {
  throw IoError("There is no display to open a window on: start the game from a desktop, or under xvfb-run.");
}

// Holds SDL's video subsystem for as long as it lives. The environment is checked before the start
// and the driver after it, so that the player gets a readable message and not a game running
// unseen; a driver chosen through the hint skips both checks.
class VideoSystem {
 public:
  VideoSystem() {
    const bool driverChosen = SDL_GetHint(SDL_HINT_VIDEODRIVER) != nullptr;
    if (!driverChosen && !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY")) FailWithoutDisplay();

    // Hints are set before the start, as SDL reads some of them only then. Signals stay with the
    // program's own handlers, a touch is not reported a second time as a mouse click, and the
    // click that focuses the window also reaches the game.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) FailWithoutDisplay();

    // When the display does not answer, SDL falls back on a driver that shows nothing.
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    if (!driverChosen && (driver == "offscreen" || driver == "dummy" || driver == "evdev")) {
      // The destructor does not run when the constructor throws, so the subsystem is released by
      // hand.
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      FailWithoutDisplay();
    }
  }
  VideoSystem(const VideoSystem&) = delete;
  VideoSystem& operator=(const VideoSystem&) = delete;
  ~VideoSystem() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

// 1280 by 720 where the display has room for it; on a smaller one as large as its free area allows, in the same
// shape, so that no part of the window lies off the screen.
std::pair<int, int> FittingSize() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
    return {kDefaultWidth, kDefaultHeight};
  }
  // On a free area of 1024 by 768 the scale is min(1, 0.8, 1.07) = 0.8, which gives 1024 by 576.
  // The smallest size still holds: 600 by 400 gives 640 by 360.
  const float scale =
      std::min({1.f, static_cast<float>(usable.w) / kDefaultWidth, static_cast<float>(usable.h) / kDefaultHeight});
  return {std::max(kSmallestWidth, static_cast<int>(kDefaultWidth * scale)),
          std::max(kSmallestHeight, static_cast<int>(kDefaultHeight * scale))};
}

SDL_Window* CreateWindow(const WindowOptions& options) {
  LimitSoftwareRasteriserThreads();
  // SDL applies these attributes when the window and context are created, so they must be set
  // before. A null window is left for Native's constructor to report.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE})
    SDL_GL_SetAttribute(channel, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // A size counts only when both sides are positive; 800 by 0 falls back on FittingSize.
  const auto [width, height] =
      options.width > 0 && options.height > 0 ? std::pair{options.width, options.height} : FittingSize();
  return SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
}

// Needs a current context. A name the driver does not answer gives an empty string, and the shader
// level packs the version into one number: 3.2 becomes 32.
GraphicsInfo ReadGraphicsInfo() {
  const auto text = [](GLenum name) {
    const auto* value = reinterpret_cast<const char*>(glGetString(name));
    return std::string(value ? value : "");
  };
  const auto number = [](GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
  };
  constexpr GLenum kDedicatedMemoryKilobytes = 0x9047;
  const bool tellsMemory = SDL_GL_ExtensionSupported("GL_NVX_gpu_memory_info");
  return {.vendor = text(GL_VENDOR),
          .name = text(GL_RENDERER),
          .version = text(GL_VERSION),
          .memoryMegabytes = tellsMemory ? number(kDedicatedMemoryKilobytes) / 1024 : 0,
          .shaderLevel = number(GL_MAJOR_VERSION) * 10 + number(GL_MINOR_VERSION),
          .maxTextureSize = number(GL_MAX_TEXTURE_SIZE),
          .supportsImageEffects = true};
}

void OpenInBrowser(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) != 0) Log::Warning("Could not open {}: {}", url, SDL_GetError());
}

}  // namespace

class Window::Native {
 public:
  explicit Native(const WindowOptions& options)
      : window_(CreateWindow(options), SDL_DestroyWindow),
        context_(window_ ? SDL_GL_CreateContext(window_.get()) : nullptr, SDL_GL_DeleteContext) {
    // A failed window leaves the context null too, so this one check covers both.
    if (!context_) throw IoError(fmt::format("Could not open a window with OpenGL ES 3: {}", SDL_GetError()));
    SDL_SetWindowMinimumSize(window_.get(), kSmallestWidth, kSmallestHeight);
    SDL_GL_SetSwapInterval(1);
    SDL_StopTextInput();  // it starts out on, and an input method would swallow the game's keys
    Rendering::AttachContext();
    MeasureSize();

    Device::SetGraphics(ReadGraphicsInfo());
    Device::SetUrlOpener(OpenInBrowser);
    Input::SetTextServices({.setTextEntry = [this](bool active, Rect caret) { SetTextEntry(active, caret); },
                            .getClipboard = Device::Clipboard,
                            .setClipboard = Device::SetClipboard});
  }

  // Runs before the members are destroyed: the callback that captured this is dropped, and
  // Rendering is detached while the context still exists.
  ~Native() {
    Input::SetTextServices({});
    Rendering::DetachContext();
  }

  void PumpEvents() {
    if (const bool awake = Screen::NeverSleeps(); awake != (SDL_IsScreenSaverEnabled() == SDL_FALSE)) {
      if (awake) {
        SDL_DisableScreenSaver();
      } else {
        SDL_EnableScreenSaver();
      }
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) {
        FrameLoop::RequestQuit();
      } else if (event.type == SDL_WINDOWEVENT) {
        OnWindowEvent(event.window.event);
      } else if (auto input = translator_.Translate(event)) {
        input->time = MadeAt(event.common.timestamp);
        Input::Post(std::move(*input));
      }
    }
    // Set after the loop, so the events handled in it are dated against the pump before.
    lastPumpTicks_ = SDL_GetTicks();
  }

  // On the frame clock: the frame after this pump starts about now, and the one before it started at the last pump.
  double MadeAt(Uint32 ticks) const {
    // An event made 10 ms after the last pump gets RealNow + 0.01. The difference is taken as
    // signed, so an earlier event gives a small negative offset, and a wrap of the tick counter
    // between the two still gives the right distance. Before the first pump there is nothing to
    // measure from, and the result is -1.
    if (!lastPumpTicks_) return -1;
    return Time::RealNow() + static_cast<double>(static_cast<int32_t>(ticks - *lastPumpTicks_)) / 1000;
  }

  void Present() {
    if (minimised_) return;
    // A frame that would show the same picture again is neither drawn nor swapped in.
    if (Rendering::DrawFrame().drawn) SDL_GL_SwapWindow(window_.get());
  }

  bool IsMinimised() const { return minimised_; }
  int RefreshRate() const { return refreshRate_; }

 private:
  void OnWindowEvent(Uint8 kind) {
    switch (kind) {
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_DISPLAY_CHANGED: MeasureSize(); break;
      case SDL_WINDOWEVENT_EXPOSED: Rendering::Invalidate(); break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        if (!FrameLoop::IsFocused()) FrameLoop::SetFocused(true);
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        // Releases go to another window from now on, so what is held is let go here; otherwise it
        // would stay down.
        Input::Post(translator_.Cancel());
        if (FrameLoop::IsFocused()) FrameLoop::SetFocused(false);
        break;
      case SDL_WINDOWEVENT_MINIMIZED: SetMinimised(true); break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
      case SDL_WINDOWEVENT_SHOWN:
        SetMinimised(false);
        // Present skips unchanged pictures, so a window that comes back asks for a redraw.
        Rendering::Invalidate();
        break;
      default: break;
    }
  }

  void SetMinimised(bool minimised) {
    // Several events can report the same state, such as SHOWN and RESTORED; only a real change
    // touches sound and pause.
    if (std::exchange(minimised_, minimised) == minimised) return;
    AudioOutput::SetMuted(minimised);
    FrameLoop::SetPaused(minimised);
  }

  void MeasureSize() {
    SDL_Point points{};
    SDL_Point pixels{};
    SDL_GetWindowSize(window_.get(), &points.x, &points.y);
    SDL_GL_GetDrawableSize(window_.get(), &pixels.x, &pixels.y);
    Screen::SetSize(pixels.x, pixels.y);
    // The scale is pixels per point: 2560 pixels over 1280 points give 2. The lower bound of 1
    // avoids dividing by zero.
    translator_.SetSurface(Screen::Size(),
                           static_cast<float>(Screen::Width()) / static_cast<float>(std::max(points.x, 1)));

    // Zeroed first, so a failed query leaves the rate at 0, meaning unknown.
    SDL_DisplayMode mode{};
    SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_.get()), &mode);
    refreshRate_ = mode.refresh_rate;
  }

  void SetTextEntry(bool active, Rect caret) {
    if (!active) return SDL_StopTextInput();
    if (!SDL_IsTextInputActive()) SDL_StartTextInput();
    // The input method places its candidate list by this area, so it is passed on even when text
    // entry is already on.
    const Rect points = translator_.ToWindow(caret);
    SDL_Rect area{static_cast<int>(points.x), static_cast<int>(points.y), static_cast<int>(points.width),
                  static_cast<int>(points.height)};
    SDL_SetTextInputRect(&area);
  }

  // Members are built in this order and destroyed in reverse: the context goes before its window,
  // and both before SDL's video system.
  VideoSystem system_;
  std::unique_ptr<SDL_Window, decltype(&SDL_DestroyWindow)> window_;
  std::unique_ptr<void, decltype(&SDL_GL_DeleteContext)> context_;
  InputTranslator translator_;
  // When the events were last taken from the window, in its ticks.
  std::optional<Uint32> lastPumpTicks_;
  bool minimised_ = false;
  int refreshRate_ = 0;
};

Window::Window(const WindowOptions& options) : native_(std::make_unique<Native>(options)) {}

// Defined here because unique_ptr needs the complete Native to delete it.
Window::~Window() = default;

void Window::PumpEvents() { native_->PumpEvents(); }

void Window::Present() { native_->Present(); }

bool Window::IsMinimised() const { return native_->IsMinimised(); }

int Window::RefreshRate() const { return native_->RefreshRate(); }

}  // namespace engine
