// The real programs on a virtual X display, played with real mouse events, from the first screen to the city.

#include <gmock/gmock.h>

#include "Programs.h"
#include "support/Environment.h"

namespace {

using namespace std::chrono_literals;
using test::Process, test::ReadFile, test::WaitFor;
namespace fs = std::filesystem;

constexpr char kEnglishSettings[] = R"({"SoudValue":1,"IsSoundOn":true,"MusicValue":0.5,"IsMusicOn":true,)"
                                    R"("GraphicLevel":1,"IsShowTittle":true,"IsShowVip":true,"Languange":1})";

class DesktopPlayTest : public testing::Test {
 protected:
  DesktopPlayTest() : display_(":" + std::to_string(70 + getpid() % 200)) {}

  // Clicks at a point of the 1280 by 720 window, as a mouse would.
  void Click(int x, int y) {
    const int status = std::system(
        fmt::format("DISPLAY={} xdotool mousemove --sync {} {} click 1 >/dev/null 2>&1", display_, x, y).c_str());
    EXPECT_EQ(status, 0) << "xdotool failed";
    std::this_thread::sleep_for(300ms);
  }

  // Clicks again while the client has not said the text: a click during an opening animation may miss.
  bool ClickUntil(int x, int y, const fs::path& log, std::string_view text) {
    for (int attempt = 0; attempt < 4; ++attempt) {
      Click(x, y);
      if (WaitFor(log, text, 5s)) return true;
    }
    return false;
  }

  test::TempDir folder_;
  std::string display_;
};

TEST_F(DesktopPlayTest, AGuestClicksFromTheFirstScreenIntoTheCityAndQuits) {
  const fs::path bin = test::BuildDir() / "bin", root = folder_.Path();
  // The programs find their files from their own folder, whatever the test runner's folder is.
  fs::current_path(root);
  fs::create_directories(root / "client");
  fs::create_directories(root / "sandbox");
  std::ofstream(root / "client/preferences.txt") << "text\tSettingSaveGame_dev\t" << kEnglishSettings << "\nend\n";

  Process screen({"/usr/bin/Xvfb", display_, "-screen", "0", "1280x720x24", "-nolisten", "tcp"}, {}, root / "xvfb.log");
  ASSERT_TRUE(screen.Started());
  ASSERT_TRUE(WaitFor(root / "xvfb.log", "", 1s));
  for (int i = 0; i < 100 && !fs::exists("/tmp/.X11-unix/X" + display_.substr(1)); ++i)
    std::this_thread::sleep_for(50ms);

  // Free ports, which the client is told: other checkouts on this machine may run their sandboxes.
  // The guest is a lord who has been shown round already, so that the first log-in enters the city.
  Process sandbox(
      {(bin / "sandbox").string(), "--data", (root / "sandbox").string(), "--web-port", "0", "--past-tutorial"},
      {"ASAN_OPTIONS=detect_leaks=0"}, root / "sandbox.log");
  ASSERT_TRUE(WaitFor(root / "sandbox.log", "web port ", 30s)) << ReadFile(root / "sandbox.log");
  const std::string webPort = std::to_string(test::PortIn(root / "sandbox.log", "web port"));

  const fs::path log = root / "client/client.log";
  Process client({(bin / "client").string(), "--content", (test::BuildDir() / "content").string(), "--data",
                  (root / "client").string(), "--test-log", "--web-port", webPort},
                 {"DISPLAY=" + display_, "SDL_VIDEODRIVER=x11", "ASAN_OPTIONS=detect_leaks=0"}, root / "client.out");
  ASSERT_TRUE(WaitFor(log, "KoreanProto Show")) << ReadFile(root / "client.out");
  std::this_thread::sleep_for(1s);

  Click(292, 480);  // both terms boxes
  Click(292, 538);
  ASSERT_TRUE(WaitFor(log, "savedApproach:")) << ReadFile(log);
  std::this_thread::sleep_for(1500ms);
  ASSERT_TRUE(ClickUntil(640, 466, log, "On Click Guest")) << ReadFile(log);  // play as guest
  std::this_thread::sleep_for(1500ms);
  ASSERT_TRUE(ClickUntil(640, 448, log, "[touristsRegister] Post")) << ReadFile(log);  // bind the guest later
  ASSERT_TRUE(WaitFor(log, "[serverlist] Received", 20s)) << ReadFile(log);
  std::this_thread::sleep_for(1500ms);
  ASSERT_TRUE(ClickUntil(640, 584, log, "create one")) << ReadFile(log);  // start
  std::this_thread::sleep_for(1500ms);
  Click(1097, 371);                                                          // a random name
  ASSERT_TRUE(ClickUntil(973, 447, log, "CG Play Start")) << ReadFile(log);  // begin
  std::this_thread::sleep_for(2500ms);
  Click(1187, 659);  // skip the film
  EXPECT_TRUE(WaitFor(log, "SceneDirector Enter Done -> MyCity", 30s)) << ReadFile(log);

  EXPECT_EQ(client.Terminate(20s), 0) << ReadFile(root / "client.out");

  // The same folders again: no terms, no new role, no film.
  fs::remove(log);
  Process again({(bin / "client").string(), "--content", (test::BuildDir() / "content").string(), "--data",
                 (root / "client").string(), "--test-log", "--web-port", webPort},
                {"DISPLAY=" + display_, "SDL_VIDEODRIVER=x11", "ASAN_OPTIONS=detect_leaks=0"}, root / "again.out");
  ASSERT_TRUE(WaitFor(log, "savedApproach:3", 60s)) << ReadFile(log);  // the saved approach: no choice
  std::this_thread::sleep_for(1500ms);
  ASSERT_TRUE(ClickUntil(640, 448, log, "[login] Post")) << ReadFile(log);
  ASSERT_TRUE(WaitFor(log, "[serverlist] Received", 20s)) << ReadFile(log);
  std::this_thread::sleep_for(1500ms);
  ASSERT_TRUE(ClickUntil(640, 584, log, "gameSvr Connect")) << ReadFile(log);
  EXPECT_TRUE(WaitFor(log, "SceneDirector Enter Done -> MyCity", 30s)) << ReadFile(log);
  EXPECT_FALSE(ReadFile(log).contains("CG Play Start"));
  EXPECT_EQ(again.Terminate(20s), 0) << ReadFile(root / "again.out");
  EXPECT_EQ(sandbox.Terminate(10s), 0);
  screen.Terminate(5s);
}

}  // namespace
