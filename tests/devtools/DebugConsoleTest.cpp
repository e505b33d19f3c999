/*
 * Exercises the debug console from its log gate and command lines to its drawn panels and its link
 * over UDP. Log lines reach the fixture's `passed` list only while the console is set up, and
 * commands registered at set-up leave their traces in `calls`. The remote tests open the same gate
 * from outside: the client sends a login text, and a matching proof made with the shared text sets
 * the console up and starts the flow of logs. `Init` has to come before `SetupConsole`, and
 * `Remote::Configure` before `Remote::Connect`.
 */
#include "devtools/DebugConsole.h"

#include <nlohmann/json.hpp>
#include <thread>

#include "devtools/ConsoleLog.h"
#include "devtools/DebugConsoleRemote.h"
#include "devtools/DebugConsoleView.h"
#include "engine/io/Folders.h"
#include "engine/io/UdpSocket.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "engine/text/Overlay.h"
#include "engine/text/Text.h"
#include "sandbox/log/LogListener.h"
#include "support/Environment.h"
#include "support/ScreenTest.h"
#include "ui/lists/ListView.h"

namespace QxCommon {
namespace {

using engine::Log::Info;

// What the commands under test were called with.
List<std::string> calls;

// The parameter types decide how the pieces of a line are converted, and the brackets in the
// recorded text make leading blanks visible.
void Gm(std::string text) { calls.push_back("gm[" + text + "]"); }
void Add(int a, int b) { calls.push_back(fmt::format("add {}", a + b)); }
void Pair(std::string a, std::string b) { calls.push_back("pair[" + a + "|" + b + "]"); }
void Preset() { calls.push_back("preset"); }
// The exception must not leave the console: its text is expected in a logged error instead.
void Fail() { throw std::runtime_error("nothing to shake"); }

class DebugConsoleTest : public test::ScreenTest {
 protected:
  // `calls` outlives a single test and is cleared first. The log handler is set before `Init`, so
  // that the console finds it as the one to pass lines on to.
  DebugConsoleTest() {
    calls.clear();
    // The log view's template is among the package's built-in resources.
    engine::Folders::SetPackage(test::BuildDir() / "content");
    // Stands for the device log that the console's handler passes lines on to.
    engine::Log::SetHandler([this](engine::LogLevel, std::string_view line) { passed.emplace_back(line); });
    // Registration runs inside the set-up callback, so the commands are registered at each set-up
    // and not at `Init`.
    DebugConsole::Init([this](DebugConsole& console) { ++setups, Register(console); },
                       [this](DebugConsole&) { ++uninstalls; });
  }

  static void Register(DebugConsole& console) {
    // The first flag puts a command among the preset buttons, in this order. The second hands over
    // the rest of the line as one text, so `gm addres 10 5` has a single argument.
    console.RegisterCommands({
        Command("gm", {"GM command", false, true}, &Gm),
        Command("add", {"Adds", true}, &Add),
        Command("pair", {"Two texts"}, &Pair),
        Command("preset", {"A preset", true}, &Preset),
        Command("fail", {"Fails"}, &Fail),
    });
  }

  // Compares whole lines, so a line that merely contains the text does not count.
  bool PassedOn(std::string_view text) const { return std::ranges::find(passed, text) != passed.end(); }

  List<std::string> passed;
  int setups = 0, uninstalls = 0;
};

TEST_F(DebugConsoleTest, DropsEveryLogLineUnlessSetUp) {
  Info("before");
  EXPECT_FALSE(DebugConsole::NeedToLog());
  DebugConsole::GetInstance().SetupConsole();
  Info("during");
  DebugConsole::GetInstance().SetupConsole();  // ignored when set up
  DebugConsole::GetInstance().UninstallConsole();
  Info("after");
  EXPECT_FALSE(PassedOn("before"));
  EXPECT_TRUE(PassedOn("during"));
  EXPECT_TRUE(PassedOn("DebugConsole **Setup**"));
  EXPECT_FALSE(PassedOn("after"));
  EXPECT_FALSE(PassedOn("DebugConsole **Uninstall**"));
  EXPECT_EQ(setups, 1);
  EXPECT_EQ(uninstalls, 1);
  // The harness still sees every line beneath the gate.
  EXPECT_EQ(Logged("before"), 1);
}

TEST_F(DebugConsoleTest, ASecondInitKeepsOneHandlerAndOneNodeAndTheLatestCallbacks) {
  const Ref<engine::Node> first = DebugConsole::GetInstance().node;
  const int nodes = engine::Node::LiveCount();
  int laterSetups = 0;
  DebugConsole::Init([&](DebugConsole&) { ++laterSetups; }, {});
  // A second `Init` reuses the console's node, so the number of live nodes must not grow.
  EXPECT_EQ(engine::Node::LiveCount(), nodes);
  EXPECT_EQ(&*DebugConsole::GetInstance().node, &*first);
  DebugConsole::GetInstance().SetupConsole();
  Info("once");
  // If a second handler had been stacked on the first, the line would arrive twice.
  EXPECT_EQ(std::ranges::count(passed, "once"), 1);
  EXPECT_EQ(laterSetups, 1);
  EXPECT_EQ(setups, 0);
  DebugConsole::GetInstance().UninstallConsole();
  // The second `Init` passed an empty uninstall callback, so uninstalling has to cope with none
  // and must not fall back to the earlier one.
  EXPECT_EQ(uninstalls, 0);
}

// Each error is announced before the command that logs it. A refused line never reaches its
// function, which is why `calls` ends up with five entries only.
TEST_F(DebugConsoleTest, RunsCommandLinesAndRefusesBadOnes) {
  DebugConsole& console = DebugConsole::GetInstance();
  console.SetupConsole();
  ExpectError("no command \"nope\"");
  ExpectError("add takes 2 arguments, not 1");
  ExpectError("\"x\" is not an integer");
  ExpectError("gm takes 1 arguments, not 0");
  ExpectError("fail failed: nothing to shake");
  DebugConsole::ExecuteCommand("gm addres 10 5");
  DebugConsole::ExecuteCommand("gm  two blanks");  // the empty piece keeps one leading blank
  // A quote ends the text, and what follows it is too many arguments.
  ExpectError("gm takes 1 arguments, not 3");
  DebugConsole::ExecuteCommand("gm say \"hi\" end");
  DebugConsole::ExecuteCommand("gm");
  DebugConsole::ExecuteCommand("add 2 3");
  DebugConsole::ExecuteCommand("add 2");
  // The number of arguments is right here, but the conversion of `x` fails, so `Add` is not
  // called.
  DebugConsole::ExecuteCommand("add 2 x");
  // Quotes and brackets each group a text with blanks into one argument and are dropped from it.
  DebugConsole::ExecuteCommand("pair \"a b\" [c d]");
  ExpectError("pair takes 2 arguments, not 1");
  DebugConsole::ExecuteCommand("pair (open only");
  DebugConsole::ExecuteCommand("nope 1");
  // The name runs to the first blank: a bracket there is part of it.
  ExpectError("no command \"(add)\"");
  DebugConsole::ExecuteCommand("(add) 2 3");
  DebugConsole::ExecuteCommand("fail");
  DebugConsole::ExecuteCommand("preset");
  EXPECT_THAT(calls, testing::ElementsAre("gm[addres 10 5]", "gm[ two blanks]", "add 5", "pair[a b|c d]", "preset"));
  // A bracket left open takes the rest of the line as one piece, which leaves `pair` with one
  // argument instead of two.
  EXPECT_THAT(DebugConsole::SplitCommandLine("pair (open only"), testing::ElementsAre("pair", "open only"));
}

TEST_F(DebugConsoleTest, ThePanelsAreBuiltAnewAtEverySetUp) {
  DebugConsole& console = DebugConsole::GetInstance();
  // The second round would find four panels instead of two if those of the first had survived the
  // uninstall.
  for (int round = 0; round < 2; ++round) {
    console.SetupConsole();
    ASSERT_EQ(console.Panels().size(), 2u);
    const auto menu = console.GetMainMenu();
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->Panels().size(), 2u);
    EXPECT_EQ(menu->Panels()[0]->ComponentName(), "Command");
    EXPECT_EQ(menu->Panels()[1]->ComponentName(), "TimerScaler");
    EXPECT_EQ(menu->Current(), menu->Panels()[0]);
    const auto buttons = menu->GetConsoleComponent<CommandButtonPanel>();
    // Only commands flagged as presets get a button, so `gm`, `pair` and `fail` are absent.
    ASSERT_EQ(buttons->Presets().size(), 2u);  // in declaration order
    EXPECT_EQ(buttons->Presets()[0].first + "=" + buttons->Presets()[0].second, "add=Adds");
    EXPECT_EQ(buttons->Presets()[1].first + "=" + buttons->Presets()[1].second, "preset=A preset");
    console.UninstallConsole();
  }
}

TEST_F(DebugConsoleTest, TheMenuOpensAndItsButtonsRunCommandsAndPauseTime) {
  DebugConsole& console = DebugConsole::GetInstance();
  console.SetupConsole();
  Frame(2);
  const auto at = [](engine::Rect rect) {  // the overlay counts from the top, taps from the bottom
    // On a screen 600 high, a centre 30 below the top becomes a tap at 570 above the bottom.
    return engine::Vec2(rect.Center().x, static_cast<float>(engine::Screen::Height()) - rect.Center().y);
  };
  const engine::Rect trigger = GUIHelper::RatioRect(DebugConsole::RSpacing, DebugConsole::BtnRTopY,
                                                    DebugConsole::BtnRWidth * 0.5f, DebugConsole::BtnRHeight);
  Tap(at(trigger));
  EXPECT_TRUE(console.GetConsoleComponent<MainMenuTrigger>()->ShowMenu);
  // The second preset button, "A preset".
  Tap(at(GUIHelper::LayoutIndexRect(1, 5, DebugConsole::BtnRWidth, DebugConsole::BtnRHeight, 0.1837112f, 0.06644553f)));
  EXPECT_THAT(calls, testing::ElementsAre("preset"));
  // A preset that needs arguments fails in the command table.
  ExpectError("add takes 2 arguments, not 0");
  Tap(at(GUIHelper::LayoutIndexRect(0, 5, DebugConsole::BtnRWidth, DebugConsole::BtnRHeight, 0.1837112f, 0.06644553f)));

  // The menu's second button shows the time scale; its slider at the far left stops time.
  const auto menuButton = [](int i) {
    // The menu's buttons are stacked in steps of 0.08 of the screen height, so index 1 starts at
    // 0.34.
    return GUIHelper::RatioRect(0.01f, 0.26f + 0.08f * static_cast<float>(i), 0.15f, 0.07f);
  };
  Tap(at(menuButton(1)));
  EXPECT_EQ(console.GetMainMenu()->Current()->ComponentName(), "TimerScaler");
  const engine::Rect slider = GUIHelper::RatioRect(0.1522538f, 0.8427167f, 0.7863817f, 0.1159396f);
  // The slider is hit one pixel from its left end and 0.015 of the screen height below the top of
  // its rectangle. On a screen 1000 high that is about 858 from the top, or 142 from the bottom.
  Tap(engine::Vec2(slider.x + 1, static_cast<float>(engine::Screen::Height()) - slider.y -
                                     static_cast<float>(engine::Screen::Height()) * 0.015f));
  Frame();
  // One pixel in from the end is not exactly zero, hence the tolerance.
  EXPECT_NEAR(engine::Time::Scale(), 0, 0.02f);
  Tap(at(menuButton(1)));  // pressing the current one hides it
  EXPECT_FALSE(console.GetMainMenu()->Current());
  // The time scale is shared by the whole process, so it is put back to normal speed.
  engine::Time::SetScale(1);
}

// The badge counts what the list holds: opened on a quiet log, the list shows its lines at once.
TEST_F(DebugConsoleTest, TheLogListShowsWhatTheBadgeCountsWhenOpenedOnAQuietLog) {
  DebugConsole& console = DebugConsole::GetInstance();
  console.SetupConsole();
  for (int i = 0; i < 144; ++i) Info("line {}", i);
  Frame(2);
  const Ref<DebugConsoleView> view = console.View();
  ASSERT_TRUE(view);
  // The 144 lines of the loop and one line of the console's own make 145.
  EXPECT_THAT(view->badgeText->Value(), testing::StartsWith("Log 145 "));
  Tap(view->node->Find("badge"));
  Frame(3);
  ASSERT_TRUE(view->IsOpen());
  // Rows are looked up by their index in the entries, so the newest line is at the size minus one.
  const int last = static_cast<int>(view->Entries().size()) - 1;
  const Ref<engine::Node> row = view->logList->ContentAt(last);
  ASSERT_TRUE(row) << "the newest line is not in the list";
  EXPECT_TRUE(row->ActiveInHierarchy());
  EXPECT_THAT(row->Get<ConsoleLogRow>()->label->Value(), testing::EndsWith("line 143"));
}

TEST_F(DebugConsoleTest, TheFrameRateLeavesOutPausedFrames) {
  DebugConsole::GetInstance().SetupConsole();
  const auto fps = DebugConsole::GetInstance().GetConsoleComponent<FpsDetector>();
  // No rate has been measured yet, so the place of the figure is empty and two blanks remain.
  EXPECT_EQ(fps->Label(), fmt::format("FPS:  / {}", engine::Time::TargetFrameRate()));
  engine::Time::SetScale(0);
  Advance(1s);
  // Frames at scale 0 add no scaled time, and an average over them alone would divide zero by
  // zero.
  EXPECT_EQ(fps->Shown().find("nan"), std::string::npos);
  engine::Time::SetScale(1);
  Advance(1s);
  EXPECT_EQ(fps->Shown(), "30.0");
}

TEST_F(DebugConsoleTest, TheTaggedLogKeepsTheLatestTextOfEachTagInOrderAndItsColourFillsATexture) {
  game::ConsoleLog::Show("3 idle", "_");
  game::ConsoleLog::Show("hp 5", "hero");
  game::ConsoleLog::Show("4 idle", "_");
  // A tag keeps the place of its first line: `_` is still ahead of `hero` although its text was
  // replaced last.
  EXPECT_EQ(game::ConsoleLog::Ins().Text(), "log:\r\n_:4 idle\r\nhero:hp 5\r\n");
  Frame();

  const auto texture = engine::Texture::Create(3, 2);
  const uint32_t before = texture->Version();
  game::ConsoleLog::SetColor(*texture, engine::kWhite);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(texture->GetPixel(x, y), engine::kWhite) << x << "," << y;
  }
  // Filling the texture has to change its version as well as its pixels. Only the difference
  // matters, not the number.
  EXPECT_NE(texture->Version(), before);
}

TEST(DebugConsoleGridTest, LaysButtonsOutInWholePixels) {
  // Sizes are truncated before they are combined; no count per row keeps everything on the first row.
  const engine::Rect cell = GUIHelper::LayoutIndexRect(6, 5, 0.15f, 0.07f, 0.1837112f, 0.06644553f);
  const int w = engine::Screen::Width(), h = engine::Screen::Height();
  // Index 6 with five per row is column 1, row 1. For a width of 1000 this gives 183 + (150 + 5) =
  // 338, each product cut to whole pixels before the sum.
  EXPECT_EQ(cell.x, static_cast<int>(w * 0.1837112f) + (static_cast<int>(w * 0.15f) + 5));
  EXPECT_EQ(cell.y, static_cast<int>(h * 0.06644553f) + (static_cast<int>(h * 0.07f) + 5));
  // Zero per row must not be used as a divisor: index 6 then stays in row 0, at the very top.
  EXPECT_EQ(GUIHelper::LayoutIndexRect(6, 0, 0.15f, 0.07f, 0, 0).y, 0);
}

TEST_F(DebugConsoleTest, TheDrawingHelpersTakeTheirSizeAndKeepTheirScroll) {
  const auto at = [](engine::Rect rect) {  // the overlay counts from the top, taps from the bottom
    return engine::Vec2(rect.Center().x, static_cast<float>(engine::Screen::Height()) - rect.Center().y);
  };
  // A fixed width replaces the rectangle's own; the click runs in the frame of the press.
  const engine::Rect place{20, 20, 40, 40};
  const engine::Rect widened{20, 20, 300, 40};
  const engine::Rect box{20, 100, 300, 80};
  // The caller owns the scroll position. The helper receives it anew in each draw and writes the
  // change back.
  float scroll = 0;
  int clicks = 0;
  std::string text;
  // Sixty lines are far taller than the box of 80 pixels, so there is something to scroll.
  for (int i = 0; i < 60; ++i) text += fmt::format("line {}\n", i);
  const auto drawer = engine::New<engine::Object>();
  engine::Overlay::OnDraw().Add(drawer, [&] {
    GUIHelper::DrawButton("Go", [&] { ++clicks; }, engine::kBlack, place, 300);
    GUIHelper::PrintScrollText(text, box, scroll);
  });
  Frame(2);
  // The tap lands at x = 280, outside the 20 to 60 of `place` but inside the 20 to 320 that the
  // fixed width gives.
  Tap(at({widened.x + 250, widened.y, 20, widened.height}));
  EXPECT_EQ(clicks, 1);
  Wheel(at(box), -3);
  Frame(2);
  EXPECT_GT(scroll, 0);
  Wheel(at(box), 1000);
  Frame(2);
  // However far the wheel turns back, the position stops at 0 and does not become negative.
  EXPECT_EQ(scroll, 0);
  // The drawing callback refers to locals of this test, so it has to be removed before they go out
  // of scope.
  engine::Overlay::OnDraw().RemoveAll(drawer);

  const auto tex = GUIHelper::MakeTex(3, 2, engine::kBlack);
  EXPECT_EQ(tex->Width(), 3);
  EXPECT_EQ(tex->Height(), 2);
  const engine::Ref<engine::Texture> black = GUIHelper::FullScreenBlackTex();
  EXPECT_EQ(black->Width(), engine::Screen::Width());
  // Both calls return the same texture, so the full-screen one is not created again for each use.
  EXPECT_EQ(black.Get(), GUIHelper::FullScreenBlackTex().Get());
}

// ---- the remote link

namespace Remote = DebugConsoleRemote;

class RemoteConsoleTest : public DebugConsoleTest {
 protected:
  static constexpr std::string_view kShared = "MDEyMzQ1Njc4OWFiY2RlZmdoaWprbG1ub3BxcnN0dXZ3eHl6QUJDREVGR0hJSktM";

  // The listener's port is one of its own, so that other checkouts' tests can run beside these.
  RemoteConsoleTest() { Configure("127.0.0.1", kShared); }
  // The settings belong to the process and not to the fixture, so they are cleared for the tests
  // that follow.
  ~RemoteConsoleTest() override { Remote::Configure({}); }

  void Configure(std::string address, std::string_view shared) {
    Remote::Configure({std::move(address), std::string(shared), listener.LocalPort()});
  }

  // Port 0 lets the system choose a free one. As a member, the socket is already bound when the
  // constructor's body passes its port to `Configure`.
  engine::UdpSocket listener{{engine::IpAddress::Loopback(), 0}};

  // Waits for one datagram on the listener, pumping frames.
  std::optional<engine::Datagram> Receive(engine::UdpSocket& socket) {
    // The callback may run on another thread than the one pumping frames, so both sides take the
    // mutex to touch `got`.
    std::optional<engine::Datagram> got;
    std::mutex mutex;
    socket.Receive(std::chrono::milliseconds(3000), [&](engine::SocketStatus status, engine::Datagram datagram) {
      const std::scoped_lock lock(mutex);
      // A failed receive is stored as an empty datagram, which ends the wait at once. The return
      // statement then turns it into no value.
      if (status.Ok())
        got = std::move(datagram);
      else
        got = engine::Datagram{};
    });
    WaitFor([&] {
      const std::scoped_lock lock(mutex);
      return got.has_value();
    });
    return got && !got->data.empty() ? got : std::nullopt;
  }

  // The link runs on real sockets: frames go by slowly enough for loopback to keep up with the virtual clock.
  bool WaitFor(const std::function<bool()>& condition, int frames = 150) {
    // With the default of 150 frames this takes at least 1.5 s of real time if the condition stays
    // false. It is tested once more after the last frame.
    for (int i = 0; i < frames; ++i) {
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      Frame();
    }
    return condition();
  }

  // Answers the login from `answerer`, with the proof made by `prove`.
  nlohmann::json Login(engine::UdpSocket& listener, engine::UdpSocket& answerer,
                       const std::function<std::string(std::string)>& prove) {
    Remote::Connect("127.0.0.1", "k47");
    const auto login = Receive(listener);
    // Without a login the result is a null JSON value, which callers detect with `is_object`.
    if (!login) return {};
    const nlohmann::json message = nlohmann::json::parse(engine::AsText(login->data));
    // The answer goes to the address the login came from, while the socket it leaves by is the
    // caller's choice and may differ from the one that was asked.
    answerer.Send(login->sender, engine::ToBytes(prove(message["loginStr"].get<std::string>())));
    return message;
  }
};

TEST_F(RemoteConsoleTest, ARightProofSetsTheConsoleUpAndLogsFollowAsJson) {
  // The answer may come from another port of the address asked; later logs go there.
  engine::UdpSocket answerer({engine::IpAddress::Loopback(), 0});
  const nlohmann::json login =
      Login(listener, answerer, [](const std::string& text) { return Remote::Proof(text, kShared); });
  ASSERT_TRUE(login.is_object());
  // This JSON type sorts its keys, so `appName` comes right after the opening brace, at index 1.
  EXPECT_EQ(login.dump().find("\"appName\":\"k47\""), 1u);
  EXPECT_TRUE(login["log"].is_null());
  const std::string loginStr = login["loginStr"];
  EXPECT_EQ(loginStr.size(), 8u);
  EXPECT_TRUE(std::ranges::all_of(loginStr, [](char c) { return c >= 'A' && c <= 'Z'; }));
  ASSERT_TRUE(WaitFor([] { return DebugConsole::NeedToLog(); }));
  EXPECT_TRUE(Remote::Enabled());
  // Once set up, the console view logs its summary of the device and the system.
  EXPECT_TRUE(
      std::ranges::any_of(passed, [](const std::string& line) { return line.starts_with("sysinfo\nDevice: "); }));

  Info("hello listener");
  std::optional<engine::Datagram> entry;
  // Lines logged earlier may arrive first and are skipped. The loop also ends when nothing more
  // comes, and the check below then fails.
  do entry = Receive(answerer);
  while (entry && engine::AsText(entry->data).find("hello listener") == std::string_view::npos);
  ASSERT_TRUE(entry);
  // The ordered type keeps the keys as they were sent, so their order on the wire can be compared.
  const auto message = nlohmann::ordered_json::parse(engine::AsText(entry->data));
  List<std::string> keys;
  for (const auto& [key, value] : message.items()) keys.push_back(key);
  EXPECT_THAT(keys, testing::ElementsAre("appName", "deviceInfo", "launchTime", "loginStr", "log"));
  EXPECT_TRUE(message["loginStr"].is_null());
  const std::string log = message["log"];
  EXPECT_TRUE(log.starts_with("[Log] "));
  EXPECT_TRUE(log.ends_with(":hello listener \n "));

  Remote::Uninstall();
  DebugConsole::GetInstance().UninstallConsole();
  EXPECT_FALSE(Remote::Enabled());
  Info("after uninstall");
  EXPECT_FALSE(Receive(answerer));
}

TEST_F(RemoteConsoleTest, AWrongProofOrAStrangerLeavesTheGameSilent) {
  engine::UdpSocket stranger({engine::IpAddress::Parse("127.0.0.2"), 0});
  // Three refusals: the right proof with a line break added, the right proof in capitals, and the
  // right proof sent from an address that was not asked. The proof must therefore match character
  // by character, and the sender must match too.
  for (const auto& [answerer, prove] :
       std::initializer_list<std::pair<engine::UdpSocket*, std::function<std::string(std::string)>>>{
           {&listener, [](std::string text) { return Remote::Proof(text, kShared) + "\n"; }},
           {&listener,
            [](std::string text) {
              std::string proof = Remote::Proof(text, kShared);
              for (char& c : proof) c = static_cast<char>(std::toupper(c));
              return proof;
            }},
           {&stranger, [](std::string text) { return Remote::Proof(text, kShared); }},
       }) {
    ASSERT_TRUE(Login(listener, *answerer, prove).is_object());
    // At 30 frames per second, 70 frames are about 2.3 s of the virtual clock. The attempt has
    // then run out, and the next one starts afresh.
    WaitFor([] { return false; }, 70);  // past the 2 s of the attempt
    EXPECT_FALSE(Remote::Enabled());
    EXPECT_FALSE(DebugConsole::NeedToLog());
  }
}

TEST_F(RemoteConsoleTest, TwoAddressesTriedAtOnceEachGetTheirOwnLoginAndTheOneThatAnswersIsLinked) {
  // The first address never answers; the second, asked while the first still waits, does.
  engine::UdpSocket silent({engine::IpAddress::Parse("127.0.0.2"), listener.LocalPort()});
  // The settings hold a single port, which is why the silent socket was bound to the listener's
  // port on another loopback address.
  Remote::Connect("127.0.0.2", "k47");
  Remote::Connect("127.0.0.1", "k47");
  const auto first = Receive(silent);
  const auto second = Receive(listener);
  ASSERT_TRUE(first);
  ASSERT_TRUE(second);
  const std::string firstText = nlohmann::json::parse(engine::AsText(first->data))["loginStr"];
  const std::string secondText = nlohmann::json::parse(engine::AsText(second->data))["loginStr"];
  // Since each attempt has its own text, the proof for one cannot be used for the other.
  EXPECT_NE(firstText, secondText);

  // The second is answered; the first running out afterwards takes nothing from it.
  listener.Send(second->sender, engine::ToBytes(Remote::Proof(secondText, kShared)));
  ASSERT_TRUE(WaitFor([] { return Remote::Enabled(); }));
  WaitFor([] { return false; }, 70);  // past the 2 s of the first attempt
  EXPECT_TRUE(Remote::Enabled());
  Info("to the second address");
  std::optional<engine::Datagram> entry;
  do entry = Receive(listener);
  while (entry && engine::AsText(entry->data).find("to the second address") == std::string_view::npos);
  EXPECT_TRUE(entry);

  Remote::Uninstall();
  DebugConsole::GetInstance().UninstallConsole();
}

TEST_F(RemoteConsoleTest, TheSandboxListenerLetsTheClientInAndPrintsItsLog) {
  // Declared ahead of the listener and so destroyed after it, because its print callback uses both
  // the mutex and the list.
  std::mutex mutex;
  List<std::string> printed;
  const sandbox::LogListener terminal(
      {.sharedText = std::string(kShared), .port = 0, .print = [&](std::string_view line) {
         const std::scoped_lock lock(mutex);
         printed.emplace_back(line);
       }});
  // Replaces the fixture's settings, which point to its plain socket. The listener was given port
  // 0, so its real port is read back from it.
  Remote::Configure({"127.0.0.1", std::string(kShared), static_cast<std::uint16_t>(terminal.Port())});
  Remote::Connect("127.0.0.1", "k47");
  ASSERT_TRUE(WaitFor([] { return Remote::Enabled(); }));
  Info("to the terminal");
  EXPECT_TRUE(WaitFor([&] {
    const std::scoped_lock lock(mutex);
    return std::ranges::any_of(printed, [](const std::string& line) {
      return line.starts_with("[Log] ") && line.find(":to the terminal \n ") != std::string::npos;
    });
  }));
  Remote::Uninstall();
}

TEST_F(RemoteConsoleTest, NoSettingsNoLogin) {
  Configure("127.0.0.1", "");
  Remote::Connect("127.0.0.1", "k47");
  // Receiving pumps frames while it waits, so a login sent some frames after `Connect` would be
  // caught as well.
  EXPECT_FALSE(Receive(listener));
  Configure("", kShared);
  Remote::Connect("", "k47");
  EXPECT_FALSE(Receive(listener));
}

}  // namespace
}  // namespace QxCommon
