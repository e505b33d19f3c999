// The whole game as `./run --console` starts it: the sandbox's listener lets the client in at start-up, and the console
// shows over the city.

#include <mutex>
#include <thread>

#include "app/scenes/SceneDirector.h"
#include "devtools/BloomDebugWindow.h"
#include "devtools/DebugConsole.h"
#include "devtools/DebugConsoleRemote.h"
#include "devtools/DebugConsoleView.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"
#include "engine/text/InputField.h"
#include "protocol/app/Session.h"
#include "sandbox/log/LogListener.h"
#include "support/journey/GameClientTest.h"
#include "ui/framework/UIManager.h"
#include "ui/lists/ListView.h"

namespace game {
namespace {

using QxCommon::DebugConsole;

class ConsoleGameJourney : public test::GameClientTest {
 protected:
  static constexpr std::string_view kShared = "Z2FtZSBqb3VybmV5IHNoYXJlZCB0ZXh0IGZvciB0aGUgbG9nIGxpc3RlbmVyIHRl";

  ConsoleGameJourney() {
    QxCommon::DebugConsoleRemote::Configure(
        {"127.0.0.1", std::string(kShared), static_cast<std::uint16_t>(listener.Port())});
  }
  ~ConsoleGameJourney() override {
    QxCommon::DebugConsoleRemote::Uninstall();
    QxCommon::DebugConsoleRemote::Configure({});
  }

  bool Printed(std::string_view text) {
    const std::scoped_lock lock(mutex);
    return std::ranges::any_of(printed, [&](const std::string& line) { return line.contains(text); });
  }

  // The terminal is fed on the listener's thread.
  bool WaitForPrinted(std::string_view text) {
    for (int i = 0; i < 200 && !Printed(text); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      Frame();
    }
    return Printed(text);
  }

  void TapOverlay(engine::Rect rect) {
    Tap(engine::Vec2(rect.Center().x, static_cast<float>(engine::Screen::Height()) - rect.Center().y));
  }

  std::mutex mutex;
  List<std::string> printed;
  sandbox::LogListener listener{{.sharedText = std::string(kShared), .port = 0, .print = [this](std::string_view line) {
                                   const std::scoped_lock lock(mutex);
                                   printed.emplace_back(line);
                                 }}};
};

TEST_F(ConsoleGameJourney, TheListenerOpensTheConsoleOverTheGame) {
  ASSERT_TRUE(PlayIntoTheCity("Ann"));
  ASSERT_TRUE(DebugConsole::NeedToLog());
  EXPECT_TRUE(WaitForPrinted("DebugConsole **Setup**"));
  Picture("ConsoleOverTheCity");

  const Ref<QxCommon::DebugConsoleView> view = DebugConsole::GetInstance().View();
  Tap(view->node->Find("badge"));
  Frame(2);
  // Opened for the first time, the list shows the lines that the badge counts.
  EXPECT_TRUE(view->logList->ContentAt(static_cast<int>(view->Entries().size()) - 1));
  Picture("ConsoleLogFirstOpened");
  Type(view->input->node, "gm addres 10 5");
  Key(engine::Key::Enter);
  EXPECT_TRUE(RunUntil([&] { return Logged("gm addres 10 5: ok") == 1; }));
  EXPECT_EQ(server->Received<proto::CS_GmCommand>().back()->Cmd, "addres 10 5");
  EXPECT_TRUE(WaitForPrinted("gm addres 10 5: ok"));
  Picture("ConsoleLogOverTheCity");
  Tap(view->node->Find("panel/tabs/close"));
  for (int i = 0; i < 60; ++i) engine::Log::Info("probe line {}", i);
  Frame(2);
  Tap(view->node->Find("badge"));
  Frame(2);
  // Opened again, the log follows its newest line, whatever happened while it was closed.
  EXPECT_TRUE(Shows("probe line 59"));
  Picture("ConsoleLogReopened");
  Tap(view->node->Find("panel/tabs/close"));

  // The patch in force answers the patch tests.
  DebugConsole::ExecuteCommand("TestHotConfig");
  DebugConsole::ExecuteCommand("TestHotMessage");
  DebugConsole::ExecuteCommand("hot say  hello");
  EXPECT_EQ(Logged("TestJson: "), 1);
  EXPECT_EQ(Logged("TestMes: 13 bytes, read back as \"addres 10 5\""), 1);
  EXPECT_EQ(Logged("HotCmd: say  hello"), 1);

  // The menu's preset buttons, and the bloom window from its command.
  TapOverlay(QxCommon::GUIHelper::RatioRect(DebugConsole::RSpacing, DebugConsole::BtnRTopY,
                                            DebugConsole::BtnRWidth * 0.5f, DebugConsole::BtnRHeight));
  Picture("ConsoleMenuOverTheCity");
  TapOverlay(QxCommon::GUIHelper::RatioRect(DebugConsole::RSpacing, DebugConsole::BtnRTopY,
                                            DebugConsole::BtnRWidth * 0.5f, DebugConsole::BtnRHeight));
  DebugConsole::ExecuteCommand("bw");
  EXPECT_TRUE(RunUntil([&] { return static_cast<bool>(UIManager::Instance().FindWindow<BloomDebugWindow>()); }));
  Picture("BloomDebugWindowOverTheCity");

  // A jump into a scene goes past the director: the scene loads, and the director still holds the city as its own.
  const auto city = SceneDirector::Current()->CurrentScene;
  DebugConsole::ExecuteCommand("scene GodsWar");
  EXPECT_TRUE(RunUntil([&] { return IsShown("WarWindowEditor"); }, 10s));
  EXPECT_EQ(SceneDirector::Current()->CurrentScene, city);
}

}  // namespace
}  // namespace game
