/*
 * Runs the application loop on SDL's offscreen and dummy drivers, and hands the input translator
 * single SDL events without a window. In the loop test the start callback queues the events, a
 * component records what reaches the scene, and its SIGTERM on the mouse press lets Run return.
 * The record and the saved preferences are checked after that.
 */
#include <SDL.h>

#include <csignal>

#include "engine/app/App.h"
#include "engine/app/InputTranslator.h"
#include "engine/io/Device.h"
#include "engine/io/Preferences.h"
#include "engine/render/Screen.h"
#include "engine/scene/Component.h"
#include "io/ServicesTest.h"

namespace engine {
namespace {

using Events = std::vector<std::string>;

class Application : public ServicesTest {
 protected:
  Application() {
    // SDL reads these variables when it initialises, so they must be set before App::Run.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    test::HoldGraphicsDriver();
  }
};

class Witness : public Component {
 public:
  Events* events = nullptr;

 private:
  void OnUpdate() override {
    if (Input::WasPressed(MouseButton::Left)) {
      events->push_back(fmt::format("press {} {}", Input::MousePosition().x, Input::MousePosition().y));
      // The press is queued last, so the signal cannot cut off the window events before it.
      std::raise(SIGTERM);
    }
  }
  void OnFocus(bool focused) override { events->push_back(fmt::format("focus {}", focused)); }
  void OnPause(bool paused) override { events->push_back(fmt::format("pause {}", paused)); }
  // The test looks for this key in the preferences file after Run, so the file must be written
  // after OnQuit.
  void OnQuit() override { Preferences::SetInt("savedAtQuit", 1); }
};

TEST_F(Application, EventsReachTheGameAndASignalEndsItInOrder) {
  Events events;
  const int exitCode = App::Run({.width = 800, .height = 450}, [&] {
    EXPECT_EQ(Screen::Size(), Vec2(800, 450));
    EXPECT_TRUE(Device::Graphics().version.starts_with("OpenGL ES 3"));
    Node::Create()->Add<Witness>()->events = &events;
    for (const Uint8 kind : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}) {
      SDL_Event event{};
      event.window.type = SDL_WINDOWEVENT;
      event.window.event = kind;
      SDL_PushEvent(&event);
    }
    SDL_Event press{};
    press.button.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    // y stays 0 from the braces. Positions are pixel centres counted from the bottom, so (10, 0)
    // in a window 450 high arrives as 10.5 and 449.5.
    press.button.x = 10;
    SDL_PushEvent(&press);
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(events, (Events{"focus false", "pause true", "pause false", "press 10.5 449.5"}));
  EXPECT_TRUE(Files::ReadAllText(folder + "/preferences.txt").contains("savedAtQuit"));
}

TEST_F(Application, WithoutADisplayItSaysSoInOneLine) {
  for (const char* variable : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) unsetenv(variable);
  testing::internal::CaptureStderr();
  EXPECT_EQ(App::Run({}, [] { ADD_FAILURE(); }), 1);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(said.starts_with("There is no display") && said.find('\n') == said.size() - 1) << said;
}

TEST(InputTranslator, BothEnterKeysAreEnter) {
  InputTranslator translator;
  for (const SDL_Keycode code : {SDLK_RETURN, SDLK_KP_ENTER}) {
    SDL_Event event{};
    event.key.type = SDL_KEYDOWN;
    event.key.keysym.sym = code;
    const auto input = translator.Translate(event);
    ASSERT_TRUE(input) << code;
    EXPECT_EQ(input->kind, InputEvent::Kind::KeyDown);
    EXPECT_EQ(input->key, Key::Enter) << code;
  }
}

TEST(InputTranslator, FingersGetTheLowestFreeId) {
  InputTranslator translator;
  translator.SetSurface({200, 100}, 2);
  const auto touch = [&](Uint32 type, SDL_FingerID finger) {
    SDL_Event event{};
    event.tfinger.type = type;
    event.tfinger.fingerId = finger;
    event.tfinger.x = event.tfinger.y = 0.25f;
    return translator.Translate(event);
  };
  // A quarter down from the top of 100 is 75 up from the bottom.
  EXPECT_EQ(touch(SDL_FINGERDOWN, 907)->position, Vec2(50, 75));
  EXPECT_EQ(touch(SDL_FINGERDOWN, 12)->fingerId, 1);
  // The lifted finger still reports its 0; only then is that id free for finger 55, while finger
  // 12 keeps 1.
  EXPECT_EQ(touch(SDL_FINGERUP, 907)->fingerId, 0);
  EXPECT_EQ(touch(SDL_FINGERMOTION, 12)->fingerId, 1);
  EXPECT_EQ(touch(SDL_FINGERDOWN, 55)->fingerId, 0);
  translator.Cancel();
  // Cancel forgets the held fingers, so the late lift yields no event.
  EXPECT_FALSE(touch(SDL_FINGERUP, 12));
}

}  // namespace
}  // namespace engine
