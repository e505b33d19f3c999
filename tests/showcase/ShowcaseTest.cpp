#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <ranges>

#include "engine/app/App.h"
#include "engine/bundle/Bundle.h"
#include "engine/canvas/CameraView.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/widgets/ScrollRect.h"
#include "engine/io/Folders.h"
#include "engine/render/Camera.h"
#include "engine/render/Rendering.h"
#include "engine/render/Screen.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Scene.h"
#include "engine/text/InputField.h"
#include "support/ScreenTest.h"

extern char** environ;

namespace test {
namespace {

using namespace engine;

void OpenShowcase() {
  Folders::SetPackage(BuildDir() / "showcase");
  Bundle::BuiltIn();
  Scenes::Load("Showcase");
}

void SavePicture(std::string_view name) {
  if (const char* folder = std::getenv("PICTURE_DIR")) {
    std::filesystem::create_directories(folder);
    Rendering::Capture().SavePng(fmt::format("{}/{}.png", folder, name));
  }
}

float ScrollPosition() { return Scenes::Find("stores")->Get<ScrollRect>()->NormalizedPosition().y; }

/// The share of pixels that differ between two pictures of the same size.
double Changed(const Bitmap& a, const Bitmap& b) {
  if (a.pixels.size() != b.pixels.size() || a.pixels.empty()) return 1;
  const auto changed = std::ranges::count_if(std::views::iota(size_t{0}, a.pixels.size()),
                                             [&](size_t i) { return a.pixels[i] != b.pixels[i]; });
  return static_cast<double>(changed) / static_cast<double>(a.pixels.size());
}

class Showcase : public ScreenTest {
 protected:
  /// SCREEN_SIZE=2400x1080 changes the screen; the checks below hold for 1280 x 720.
  Showcase() {
    int width = 1280, height = 720;
    if (const char* size = std::getenv("SCREEN_SIZE")) std::sscanf(size, "%dx%d", &width, &height);
    Screen::SetSize(width, height);
    OpenShowcase();
    Frame(3);
  }

  static std::string OrdersText() { return Scenes::Find("orders")->Get<InputField>()->Text(); }
};

TEST_F(Showcase, TheLedgerScrollsTakesOrdersAndShowsTheGuardTurning) {
  Advance(1s);
  SavePicture("TestShowcase");

  // The guard turns in the portrait.
  const Ref<CameraView> portrait = Find("portrait")->Get<CameraView>();
  ASSERT_TRUE(portrait->Texture());
  EXPECT_EQ(portrait->Texture()->Size(), glm::round(CanvasSpace::ScreenRect(Find("portrait")).Size()));
  Camera& camera = *Find("StandCamera")->Get<Camera>();
  EXPECT_EQ(camera.targetTexture.Get(), portrait->Texture().Get());
  camera.Render();
  const Bitmap before = portrait->Texture()->ReadPixels();
  Advance(1s);
  camera.Render();
  EXPECT_GT(Changed(before, portrait->Texture()->ReadPixels()), 0.01);

  // The list scrolls by wheel and by drag, and its last row can be reached.
  EXPECT_NEAR(ScrollPosition(), 1, 1e-3);
  EXPECT_FALSE(CanTap("Banners"));
  Wheel("stores", -3);
  Advance(1s);
  const float wheeled = ScrollPosition();
  EXPECT_LT(wheeled, 1);
  Drag("stores", {0, 400 * Screen::Size().y / 720});
  EXPECT_LT(ScrollPosition(), wheeled);
  EXPECT_TRUE(CanTap("Banners"));

  // Orders are typed, mended and sealed with the keyboard.
  EXPECT_FALSE(IsShown("sealed"));
  Type("orders", "Double the watcx");
  Key(engine::Key::Backspace);
  Type("h at the east gate");
  EXPECT_EQ(OrdersText(), "Double the watch at the east gate");
  Key(engine::Key::Enter);
  EXPECT_TRUE(IsShown("sealed"));
  SavePicture("TestShowcaseSealed");
}

TEST_F(Showcase, TheSealButtonAnswersTheMouse) {
  Tap("seal");
  EXPECT_TRUE(IsShown("sealed"));
}

// The rest drives the scene in a real window on a virtual display, through the display server's own input events.

class Process {
 public:
  /// Throws when the program cannot be started.
  explicit Process(std::vector<std::string> arguments, int keepOpen = -1) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (keepOpen >= 0) posix_spawn_file_actions_adddup2(&actions, keepOpen, 3);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const int failed = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) throw IoError(fmt::format("cannot start {}: {}", arguments[0], std::strerror(failed)));
  }
  Process(const Process&) = delete;
  ~Process() {
    if (pid_ > 0 && !Finished()) kill(pid_, SIGTERM);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }

  bool Finished() {
    if (status_) return true;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
    status_ = status;
    pid_ = -1;
    return true;
  }
  bool Succeeded() { return Finished() && WIFEXITED(*status_) && WEXITSTATUS(*status_) == 0; }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

/// A display of its own, gone with this object.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) throw IoError("no pipe");
    const int written = fcntl(pipe[1], F_DUPFD, 10);  // without close-on-exec, for the child's descriptor 3
    server_.emplace(
        std::vector<std::string>{"Xvfb", "-displayfd", "3", "-screen", "0", "1600x900x24", "-nolisten", "tcp"},
        written);
    // The server closes its end only when it exits, so read what it writes up to the line's end.
    ::close(written);
    ::close(pipe[1]);
    char c = 0;
    while (::read(pipe[0], &c, 1) == 1 && c != '\n') number_ += c;
    ::close(pipe[0]);
    if (number_.empty()) throw IoError("the virtual display did not start");
  }

  std::string Name() const { return ":" + number_; }

 private:
  std::optional<Process> server_;
  std::string number_;
};

struct Observed {
  std::string orders;
  bool sealed = false;
  float scroll = 1;
  Vec2 screen{0};
  std::string failure;
};

/// Once the window is up, has the display server click, type and scroll, then waits for Escape.
class Driver : public Component {
  REFLECTED;

 public:
  Observed* seen = nullptr;

 private:
  void OnUpdate() override {
    ++frames_;
    if (frames_ == kSettleFrames) Start();
    // Events that arrived together with the Escape may still be settling.
    if (Input::WasPressed(engine::Key::Escape)) finishAt_ = frames_ + kSettleFrames;
    if (frames_ == finishAt_) Finish({});
    if (finishAt_ < 0 && xdotool_ && xdotool_->Finished() && !xdotool_->Succeeded()) Finish("xdotool failed");
    if (frames_ == kMaxFrames) Finish("no Escape came in time");
  }

  // Window points from the top left, as the display server counts them.
  static std::string PointOf(std::string_view path) {
    const Ref<Node> node = Scenes::Find(path);
    const Vec2 pixel = CanvasSpace::LocalToScreen(node, node->LocalRect().Center());
    return fmt::format("{} {}", std::lround(pixel.x), std::lround(Screen::Size().y - pixel.y));
  }

  void Start() {
    const std::string script = fmt::format(
        "w=$(xdotool search --sync --name '^Showcase$' | head -n1) && xdotool windowfocus --sync $w && "
        "xdotool mousemove --window $w {0} click 1 && sleep 0.3 && xdotool type --delay 40 'Hold the gate' && "
        "xdotool key BackSpace type E && xdotool key Return && sleep 0.3 && "
        "xdotool mousemove --window $w {1} click 5 click 5 click 5 && sleep 0.8 && "
        "xdotool key Escape",
        PointOf("orders"), PointOf("stores"));
    xdotool_.emplace(std::vector<std::string>{"/bin/sh", "-c", script});
  }

  void Finish(std::string failure) {
    if (std::exchange(finished_, true)) return;
    seen->orders = Scenes::Find("orders")->Get<InputField>()->Text();
    seen->sealed = static_cast<bool>(Scenes::Find("sealed"));
    seen->scroll = ScrollPosition();
    seen->screen = Screen::Size();
    seen->failure = std::move(failure);
    SavePicture("TestShowcaseWindow");
    FrameLoop::RequestQuit();
  }

  static constexpr int kSettleFrames = 30;
  static constexpr int kMaxFrames = 60 * 60;
  int frames_ = 0, finishAt_ = -1;
  bool finished_ = false;
  std::optional<Process> xdotool_;
};
COMPONENT(Driver, Component);

using ShowcaseWindow = EngineTest;

TEST_F(ShowcaseWindow, WorksWithMouseAndKeyboardInARealWindow) {
  HoldGraphicsDriver();
  const VirtualDisplay display;
  setenv("DISPLAY", display.Name().c_str(), 1);
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("WAYLAND_DISPLAY");

  Observed seen;
  const int exitCode = App::Run({.title = "Showcase", .width = 1280, .height = 720}, [&] {
    OpenShowcase();
    Node::Create("driver")->Add<Driver>()->seen = &seen;
  });
  setenv("SDL_VIDEODRIVER", "offscreen", 1);

  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(seen.failure, "");
  EXPECT_EQ(seen.screen, Vec2(1280, 720));
  EXPECT_EQ(seen.orders, "Hold the gatE");
  EXPECT_TRUE(seen.sealed);
  EXPECT_LT(seen.scroll, 0.99f);
}

}  // namespace
}  // namespace test
