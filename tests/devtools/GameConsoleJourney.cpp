#include "devtools/DebugConsole.h"
#include "devtools/DebugConsoleSetup.h"
#include "devtools/DebugConsoleView.h"
#include "devtools/ServerStateDisplay.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "engine/text/InputField.h"
#include "protocol/app/Session.h"
#include "support/journey/SandboxClientTest.h"

namespace game {
namespace {

using QxCommon::DebugConsole;

class GameConsoleJourney : public test::SandboxClientTest {
 protected:
  GameConsoleJourney() {
    DebugConsole::Init([](DebugConsole& console) { console.RegisterCommands(DebugConsoleSetup::Commands()); }, {});
    DebugConsole::GetInstance().SetupConsole();
    LogIn();
  }
};

TEST_F(GameConsoleJourney, GmLinesReachTheServerAndItsAnswerIsLogged) {
  DebugConsole::ExecuteCommand("gm addres 10 5");
  EXPECT_TRUE(RunUntil([&] { return Logged("gm addres 10 5: ok") == 1; }));
  // The server's own refusal comes back as the answer text.
  DebugConsole::ExecuteCommand("gm nosuch 1");
  EXPECT_TRUE(RunUntil([&] { return Logged("gm nosuch 1: The commands are:") == 1; }));
  // Seven resource lines in one frame: each later request takes over the wait of the one before.
  DebugConsole::ExecuteCommand("addres");
  EXPECT_TRUE(RunUntil([&] { return Logged("gm addres 16 10000000: ok") == 1; }));
  EXPECT_EQ(Logged("failed: OperationOverride"), 6);
}

TEST_F(GameConsoleJourney, PresetCommandsRunAndBadInputRunsNothing) {
  DebugConsole::ExecuteCommand("HighFPS");
  EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
  ExpectError("\"x\" is not an integer");
  DebugConsole::ExecuteCommand("changep x");
  ExpectError("输入正确功能Id");
  DebugConsole::ExecuteCommand("openfunc 0");
  DebugConsole::ExecuteCommand("closefunc 64");
  EXPECT_TRUE(RunUntil([&] { return Logged("eventId = ") >= 2; }));
  DebugConsole::ExecuteCommand("UninstallConsole");
  EXPECT_FALSE(DebugConsole::NeedToLog());
}

TEST_F(GameConsoleJourney, TheOverlayShowsTheRateAndTheMenuOfPresetButtons) {
  DebugConsole::GetInstance().AddConsoleComponent(std::make_shared<ServerStateDisplay>());
  DebugConsole::GetInstance().AddConsoleComponent(std::make_shared<QxCommon::AssetSourceIndicator>());
  const engine::Rect trigger = QxCommon::GUIHelper::RatioRect(DebugConsole::RSpacing, DebugConsole::BtnRTopY,
                                                              DebugConsole::BtnRWidth * 0.5f, DebugConsole::BtnRHeight);
  Advance(1s);
  Tap(engine::Vec2(trigger.Center().x, static_cast<float>(engine::Screen::Height()) - trigger.Center().y));
  ASSERT_TRUE(DebugConsole::GetInstance().GetConsoleComponent<QxCommon::MainMenuTrigger>()->ShowMenu);
  EXPECT_THAT(DebugConsole::GetInstance().GetConsoleComponent<QxCommon::FpsDetector>()->Label(),
              testing::StartsWith("FPS: 30.0 / "));
  // No server was chosen from a list here; the link is up.
  EXPECT_THAT(ServerStateDisplay::Text(), testing::HasSubstr(" 服务器:null Verified "));
  Picture("DebugConsoleMenu");
}

TEST_F(GameConsoleJourney, TheLogViewRunsWhatIsTypedAndListsTheCommands) {
  const Ref<QxCommon::DebugConsoleView> view = DebugConsole::GetInstance().View();
  ASSERT_TRUE(view);
  EXPECT_FALSE(view->IsOpen());
  Tap(view->node->Find("badge"));
  ASSERT_TRUE(view->IsOpen());

  Type(view->input->node, "gm addres 10 5");
  Key(engine::Key::Enter);
  EXPECT_TRUE(RunUntil([&] { return Logged("gm addres 10 5: ok") == 1; }));
  EXPECT_EQ(server->Received<proto::CS_GmCommand>().back()->Cmd, "addres 10 5");
  EXPECT_EQ(view->input->Text(), "");
  Frame(2);
  EXPECT_TRUE(Shows("gm addres 10 5: ok"));
  // A blank line runs nothing; a bad one is an error line of the list.
  Type(view->input->node, "   ");
  Key(engine::Key::Enter);
  ExpectError("no command \"nosuch\"");
  Type(view->input->node, "nosuch 1");
  Tap(view->node->Find("panel/inputLine/run"));
  Frame(2);
  EXPECT_EQ(view->Entries().back().level, engine::LogLevel::Error);
  const Ref<engine::Node> lastRow = view->logList->ContentAt(static_cast<int>(view->Entries().size()) - 1);
  ASSERT_TRUE(lastRow);
  Tap(lastRow);
  EXPECT_THAT(view->detailText->Value(), testing::StartsWith("[Error] "));
  Picture("DebugConsoleView");

  Tap(view->node->Find("panel/tabs/commandTab"));
  EXPECT_TRUE(Shows("sysinfo"));
  EXPECT_TRUE(Shows("60帧"));
  Picture("DebugConsoleCommands");
  // A row of the table starts the line with its name.
  Tap(view->commandList->ContentAt(0));
  EXPECT_EQ(view->input->Text(), "sysinfo ");
  Key(engine::Key::Enter);
  EXPECT_EQ(Logged("sysinfo\nDevice: "), 1);

  Tap(view->node->Find("panel/tabs/close"));
  EXPECT_FALSE(view->IsOpen());
  EXPECT_THAT(view->badgeText->Value(), testing::HasSubstr("Errors 1"));
}

}  // namespace
}  // namespace game
