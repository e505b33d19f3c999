#include <random>

#include "HostileMessages.h"
#include "LoggedInJourney.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/input/Key.h"
#include "engine/render/Screen.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/WaitingView.h"

namespace game {
namespace {

using Mood = sandbox::GameServer::Mood;

// Taps, drags and typing at random in the logged-in client while the server at random refuses, stays silent, answers
// late and drops the line. MONKEY_SEED and MONKEY_ACTIONS choose the run; a failure names its seed. It never presses
// back, which asks whether to quit the game, nor confirms that.
class MonkeyJourney : public LoggedInJourney {
 protected:
  uint32_t Below(uint32_t limit) { return std::uniform_int_distribution<uint32_t>(0, limit - 1)(random); }
  Vec2 AnyPoint() {
    return {static_cast<float>(Below(static_cast<uint32_t>(Screen::Width()))),
            static_cast<float>(Below(static_cast<uint32_t>(Screen::Height())))};
  }

  std::string Act() {
    const uint32_t roll = Below(100);
    if (roll < 30) {
      const Vec2 point = AnyPoint();
      Tap(point);
      return fmt::format("tap {} {}", point.x, point.y);
    }
    if (roll < 55) {
      // A button that a player can reach, which goes deeper than points do.
      List<Ref<Node>> reachable;
      for (const Ref<engine::Button>& button : Scenes::FindAll<engine::Button>()) {
        if (button && button->node->ActiveInHierarchy() && CanTap(button->node)) reachable.push_back(button->node);
      }
      if (reachable.empty()) return "no button";
      const Ref<Node> button = reachable[Below(static_cast<uint32_t>(reachable.size()))];
      const std::string name(button->Name());
      Tap(button);
      return "button " + name;
    }
    if (roll < 65) {
      const Vec2 from = AnyPoint();
      const Vec2 offset{static_cast<float>(Below(800)) - 400.f, static_cast<float>(Below(600)) - 300.f};
      Drag(from, offset);
      return "drag";
    }
    if (roll < 72) {
      static constexpr const char* kTexts[] = {"Ann", "12", "-5", "9999999999", "名字", "", " ", "💥", "a\nb"};
      const char* text = kTexts[Below(std::size(kTexts))];
      Type(text);
      return fmt::format("type \"{}\"", text);
    }
    if (roll < 85) {
      Advance(std::chrono::milliseconds(100 + Below(4000)));
      return "wait";
    }
    // The line.
    const uint32_t line = Below(10);
    if (line < 4) {
      server->SetMood(Mood::Normal);
      return "server normal";
    }
    if (line < 5) {
      server->SetMood(Mood::Refusing);
      return "server refuses";
    }
    if (line < 6) {
      server->SetMood(Mood::Silent);
      return "server silent";
    }
    if (line < 8) {
      server->SetMood(Mood::Late, std::chrono::milliseconds(500 + Below(8000)));
      return "server late";
    }
    server->DropConnections();
    return "line dropped";
  }

  // As a player would: confirm what asks, sign in again where the game went back to the sign-in.
  bool FindTheWayBack() {
    for (int attempt = 0; attempt < 60 && !InCity(); ++attempt) {
      for (const char* button :
           {"CriticalCanvans/CriticalDialog/OkButton", "MsgWindow/ConfirmBtn",
            "KoreanLoginWindow/AndriodView/GuestButton", "ServerWindow/startBtn", "CGPlayer/Skip"}) {
        if (IsShown(button) && CanTap(button)) {
          Tap(button);
          break;
        }
      }
      Advance(1s);
      if (InCity()) break;
      // A window that the monkey left open, closed by its own button. (The back key would ask to quit the game.)
      for (const Ref<engine::Button>& button : Scenes::FindAll<engine::Button>()) {
        const std::string name(button ? button->node->Name() : "");
        if ((name == "close" || name == "closeBtn" || name == "CloseBtn") && CanTap(button->node)) {
          Tap(button->node);
          break;
        }
      }
      Advance(1s);
    }
    return InCity();
  }

  const uint32_t seed = HostileMessages::Seed("MONKEY_SEED", 20261228);
  std::mt19937 random{seed};
};

TEST_F(MonkeyJourney, RandomPlayOnABadLineAlwaysFindsItsWayBackToTheCity) {
  AllowError("");  // errors may be logged; crashes, sanitizer reports and hangs fail
  const int actions = Rounds("MONKEY_ACTIONS", 300);
  SCOPED_TRACE(fmt::format("monkey seed {} ({} actions); run again with MONKEY_SEED={}", seed, actions, seed));
  BootIntoTheCity();
  std::vector<std::string> recent;
  int quits = 0;
  for (int action = 0; action < actions; ++action) {
    try {
      recent.push_back(Act());
    } catch (const std::exception& error) {
      recent.push_back(fmt::format("not done: {}", error.what()));  // such as typing with no field in focus
    }
    if (recent.size() > 12) recent.erase(recent.begin());
    if (FrameLoop::QuitRequested()) {
      // The game ends itself only where a line that stayed lost sends the player from the sign-in screen back to the
      // start; then, as a player would, the monkey starts it again.
      if (Logged("Logout -> Application.Quit()") == quits + 1) {
        ++quits;
        recent.push_back("the game quit at the sign-in; started again");
        server->SetMood(Mood::Normal);
        StartAgain();
        EnterFromTheSignIn();
        if (HasFatalFailure()) return;
        continue;
      }
      ADD_FAILURE() << "the game quit after: " << fmt::format("{}", fmt::join(recent, ", "));
      return;
    }
    if (action % 50 == 49) fmt::print("monkey seed {}: {} actions\n", seed, action + 1);
  }
  server->SetMood(Mood::Normal);
  Advance(10s);  // what the server held back arrives
  EXPECT_TRUE(FindTheWayBack()) << "after " << fmt::format("{}", fmt::join(recent, ", ")) << "\n" << AllTexts();
  // Nothing waits for good: the waiting mask comes down.
  const auto waiting = [] {
    const Ref<UICanvasRoot> root = UICanvasRoot::Instance();
    return root && root->WaitingView ? root->WaitingView->IsWaiting() : -1;
  };
  EXPECT_TRUE(RunUntil([&] { return waiting() == 0; }, 60s))
      << "waiting for " << waiting() << " after " << fmt::format("{}", fmt::join(recent, ", "));
}

}  // namespace
}  // namespace game
