#include "support/journey/ClientTest.h"

#include "support/journey/FreshWindow.h"

#include <cctype>

#include <nlohmann/json.hpp>

#include "app/AppSettings.h"
#include "app/GameController.h"
#include "app/scenes/SceneDirector.h"
#include "assets/AssetBundleManager.h"
#include "assets/AudioManagerExtension.h"
#include "city/hud/BtnUnlockController.h"
#include "city/scene/CityCamera.h"
#include "common/audio/AudioManager.h"
#include "config/ConfigInitRuntime.h"
#include "config/guide/Guide.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/bundle/Bundle.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/layout/Layout.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/PressHold.h"
#include "engine/input/Focus.h"
#include "engine/input/Pointers.h"
#include "engine/input/PressReach.h"
#include "engine/io/Clock.h"
#include "engine/io/Folders.h"
#include "engine/io/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/Rendering.h"
#include "engine/render/Screen.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Scene.h"
#include "engine/text/Text.h"
#include "engine/text/Unicode.h"
#include "guide/controller/GuideController.h"
#include "guide/controller/GuideGroup.h"
#include "guide/overlay/GuideOverlay.h"
#include "guide/steps/GuideStep.h"
#include "guide/utils/GuideUtils.h"
#include "network/ServerConnector.h"
#include "player/GameSettingManager.h"
#include "protocol/app/Language.h"
#include "sandbox/GameServer.h"
#include "sandbox/core/Saved.h"
#include "ui/framework/BackgroundDrag.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/WaitingView.h"
#include "ui/framework/WindowBase.h"
#include "ui/localisation/LanguageManager.h"

namespace test {

using namespace game;

namespace {

constexpr int64_t kStartTime = 1'767'268'800'000;  // Noon UTC on 1 January 2026.

constexpr char kEnglishSettings[] = R"({"SoudValue":1,"IsSoundOn":true,"MusicValue":0.5,"IsMusicOn":true,)"
                                    R"("GraphicLevel":1,"IsShowTittle":true,"IsShowVip":true,"Languange":1})";

// How long the window stack stands still, with no request pending, before the window on top must answer; and how
// often it is asked again while the stack stays so.
constexpr double kStillSeconds = 3, kAskAgainSeconds = 5;
constexpr int kStillFrames = 6, kQuietFrames = 3;

constexpr std::string_view kClosers[] = {"close",   "closeBtn", "CloseBtn", "Close",    "back",
                                         "backBtn", "BackBtn",  "Back",     "returnBtn"};

// The window that the player sees on top: the highest of the stack's windows that are shown and not finished.
Ref<WindowBase> TopWindow() { return test::TopWindowShown(); }

// The tutorial's press layer, when it is up.
Ref<Node> GuideLayer() {
  const Ref<UICanvasRoot> root = UICanvasRoot::Instance();
  if (!root || !root->GuideView || !root->GuideView->guideEvent) return {};
  const Ref<Node> layer = root->GuideView->guideEvent->node;
  return layer->ActiveInHierarchy() ? layer : Ref<Node>();
}

// The running step of the tutorial, if a group runs.
Ptr<GuideStep> GuideStepNow() {
  const Ref<GuideController> guide = GuideController::Instance();
  return guide && guide->group ? guide->group->currentStep : nullptr;
}

std::string GuideNow() {
  const Ref<GuideController> guide = GuideController::Instance();
  const Ptr<GuideGroup> group = guide ? guide->group : nullptr;
  if (!group || !group->define) return "no tutorial group runs";
  const Ptr<GuideStep> step = group->currentStep;
  return fmt::format("the tutorial's group {}, step {}", group->define->Id,
                     step && step->define ? step->define->Id : 0);
}

// What the comparisons at the tests' ends found in this process, printed as it ends.
struct FreshTally {
  int tests = 0, comparing = 0, windows = 0;
  std::map<std::string, int> kinds, skipped;
  std::map<std::string, std::map<std::string, int>> skippedWindows;  // by reason, each window and how often
  void Skip(const std::string& why, const std::string& window) {
    ++skipped[why];
    ++skippedWindows[why][window];
  }
  ~FreshTally() {
    if (tests == 0) return;
    fmt::print("fresh windows: {} tests, {} compared {} windows ({} kinds){}\n", tests, comparing, windows,
               kinds.size(), skipped.empty() ? "" : "; not compared:");
    for (const auto& [why, times] : skipped) {
      std::vector<std::string> windows;
      for (const auto& [window, count] : skippedWindows[why]) windows.push_back(fmt::format("{} {}", window, count));
      fmt::print("  {}: {} ({})\n", why, times, fmt::join(windows, ", "));
    }
  }
};
FreshTally tally;

}  // namespace

namespace {

// What tells whether the lord's saved state changed since, beyond what follows the clock and the records that a first
// use begins, counting only the changes (a line each: what, then its path) that `counts`.
std::function<bool()> WatchTheLord(sandbox::GameServer& server, bool (*counts)(std::string_view change)) {
  // Before a lord has signed in there is nothing to watch.
  std::string before;
  try {
    before = server.CurrentPlayerSaved();
  } catch (const std::exception&) {
    return {};
  }
  return [&server, counts, before = std::move(before), from = sandbox::Now()] {
    server.Settle();
    try {
      const std::string changes =
          sandbox::saving::StateChangeBeyondNewRecords(before, server.CurrentPlayerSaved(), from, sandbox::Now());
      return std::ranges::any_of(changes | std::views::split('\n'), [&](const auto line) {
        const std::string_view change(line.begin(), line.end());
        return !change.empty() && counts(change);
      });
    } catch (const std::exception&) {
      return true;  // the lord left: what he was shown may be gone with him
    }
  };
}

}  // namespace

std::function<bool()> WatchWhatItKeeps(sandbox::GameServer& server) {
  return WatchTheLord(server, [](std::string_view) { return true; });
}

std::function<bool()> WatchWhatTheLordHolds(sandbox::GameServer& server) {
  return WatchTheLord(server, [](const std::string_view change) {
    // The client's note that a feature's first showing was seen, which the same showing sends again to no effect.
    static constexpr std::string_view kMarks = "/SC_FunctionUnlock";
    const size_t path = change.find(' ');
    return path == std::string_view::npos || !change.substr(path + 1).starts_with(kMarks);
  });
}

ClientTest::ClientTest(Unbooted) : fresh_(std::make_unique<FreshWindows>(*this)) {
  fresh_->watchTheServer = [this] { return WatchWhatTheServerKeeps(); };
  fresh_->watchWhatTheLordHolds = [this] { return WatchWhatTheLordHolds(); };
  fresh_->linesMade = [this] { return LinesMade(); };
  // A press is noted where the frame delivers it, not where a ray cast before found what lay there then.
  Pointers::WatchPresses([this](Vec2, const Ref<Node>& landed) {
    fresh_->Landed(landed);
    // The button that a tap pressed opens again what it opened.
    if (const Ref<Node> button = fresh_->ButtonLandedOn(); std::exchange(tapComing_, false) && button)
      tapped_ = Spot(button);
  });
  Folders::SetPackage(BuildDir() / "content");
  Clock::MakeVirtual(kStartTime);
  Clock::SetTimeZone("UTC");
  int width = 1280, height = 720;
  if (const char* size = std::getenv("SCREEN_SIZE")) std::sscanf(size, "%dx%d", &width, &height);
  Screen::SetSize(width, height);
  Preferences::SetString(std::string(GameSettingManager::SettingSaveName), kEnglishSettings);
}

ClientTest::ClientTest() : ClientTest(Unbooted{}) { BootServices(); }

ClientTest::~ClientTest() { Pointers::WatchPresses({}); }

void ClientTest::Speak(LanguageType language) {
  GameSettingManager& settings = GameSettingManager::GetInstance();
  const std::string key(GameSettingManager::SettingSaveName);
  settings.SaveToLocal();
  nlohmann::json record = nlohmann::json::parse(Preferences::GetString(key));
  record["Languange"] = std::to_underlying(language);
  Preferences::SetString(key, record.dump());
  settings.LoadLocalSetting();
  LanguageManager::SetCurLanguageType(language);
}

void ClientTest::BootServices() {
  Bundle::BuiltIn();
  AssetContainerCollector::Install();
  AssetBundleRefChecker::Install();
  ConfigInitRuntime::Install();
  AssetBundleManager::LoadManifest();
  SetupAssetContainers();
  AppSettings::Init();
  AudioManager::Init(New<AudioManagerExtension::AudioLoader>());
  LanguageManager::Init();
  TableLoaderExtension::Bake();
  UIManager::Instance().Init();
}

void ClientTest::ClientFrame(float seconds) {
  FollowTheClock(seconds);
  ScreenTest::Step(seconds);
}

void ClientTest::Step(float seconds) {
  FollowTheClock(seconds);
  if (comparesFreshness) fresh_->FrameBegins();
  ScreenTest::Step(seconds);
  if (comparesFreshness) fresh_->FrameEnded();
  // A window open while the server holds back may have been told nothing, or no, for what it asked.
  if (comparesFreshness && ServerHoldsBack()) {
    if (const Ref<Node> windows = UIManager::Instance().root) {
      for (const auto& child : windows->RawChildren()) {
        if (const Ref<WindowBase> window = child ? child->Get<WindowBase>() : nullptr)
          fresh_->Exclude(window->Opening, "open while the server held back");
      }
    }
  }
  if (comparesFreshness) fresh_->Watch();
  for (const std::string& breach : PressHold::TakeBreaches()) PressHoldBroken(breach);
  for (const std::string& press : engine::HeldWhileWaiting::HeldPastTheirWait()) HeldPastItsWait(press);
  WatchTheTop(seconds);
}

void ClientTest::PressHoldBroken(const std::string& what) { ADD_FAILURE() << "a press's hold: " << what; }

void ClientTest::HeldPastItsWait(const std::string& what) {
  ADD_FAILURE() << "held past its time-out: what the press of " << what << " keeps up across its wait";
}

bool ClientTest::IsCloser(std::string_view name) { return std::ranges::find(kClosers, name) != std::end(kClosers); }

bool ClientTest::FinishesItsWindow(const Ref<Node>& node) {
  const Ref<engine::Button> button = node ? node->Get<engine::Button>() : nullptr;
  const Ref<WindowBase> window = node ? node->GetInParent<WindowBase>() : nullptr;
  const engine::ActionEntry* finish = window ? window->Type().FindAction("FinishWindow") : nullptr;
  if (!button || !finish) return false;
  const engine::Object* receiver = window.Get();
  return std::ranges::any_of(button->onClick.Authored(), [&](const engine::AuthoredHandler& handler) {
    return handler.call == finish->call && handler.receiver.Get() == receiver;
  });
}

void ClientTest::AllowBlocker(std::string what) { allowedBlockers_.push_back(std::move(what)); }

void ClientTest::AllowStale(std::string window) { allowedStale_.insert(std::move(window)); }

// A tap at a node is given again by the node's path, where that path finds it alone.
std::string ClientTest::PathOf(const Spot& tap) {
  if (!tap.path.empty() || !tap.node) return tap.path;
  const std::string at = tap.node->Path();
  return FindAll(at).size() == 1 && TryFind(at) == tap.node ? at : std::string();
}

void ClientTest::Gesturing(const InputEvent& event, const Spot* tap) {
  using Kind = InputEvent::Kind;
  if (!comparesFreshness) {
    // A run that keeps its own schedule of actions (the monkey) still has each press of an action noted where it
    // lands as it is given: a quick second tap may reach a control that a mask over the first one hid. A tap at a
    // control that is the action's one press is given again to a fresh copy by the control's path, as a journey's
    // tap; a press after it makes the action none.
    if (fresh_->InAction() && (event.kind == Kind::MouseDown || event.kind == Kind::TouchDown)) {
      if (tap && event.kind == Kind::MouseDown && fresh_->PressesInAction() == 0) {
        fresh_->PressComing(PathOf(*tap));
        fresh_->Tapping(*tap);
      } else {
        fresh_->PressComing();
        fresh_->NotOneTap();
      }
    }
    return;
  }
  // The action before ends where the next begins.
  fresh_->EndAction(std::exchange(tapped_, std::nullopt));
  fresh_->BeginAction();
  tapComing_ = false;
  if (event.kind == Kind::Wheel) {
    fresh_->Pressing(Input::MousePosition());
  } else if (event.kind == Kind::MouseDown || event.kind == Kind::TouchDown) {
    fresh_->PressComing(tap && event.kind == Kind::MouseDown ? PathOf(*tap) : std::string());
    if (tap && event.kind == Kind::MouseDown) fresh_->Tapping(*tap);
    tapComing_ = tap != nullptr;
  } else {
    fresh_->Pressing(Focus::Selected());
  }
}

void ClientTest::TearDown() {
  if (!comparesFreshness) return;
  fresh_->FrameBegins();
  fresh_->EndAction(std::exchange(tapped_, std::nullopt));
  comparesFreshness = false;  // what the comparison taps is no action of the player's
  ++tally.tests;
  if (HasFailure()) return;
  const int before = fresh_->compared;
  const auto skip = [&](const std::string& name, const std::string& why) {
    fresh_->Skip(name, why);
    tally.Skip(why, name);
  };
  for (int window = 0; window < 12; ++window) {
    const Ref<WindowBase> top = TopWindowShown();
    if (!top || top->PartOfScreen || top->WinName() == "MainCityWindow" ||
        UIManager::Instance().IsPartOfScreen(top->WinName()))
      break;
    const std::string name(top->WinName());
    const Ref<GameController> game = GameController::Instance();
    const bool asked = game && game->CriticalCanvans && game->CriticalCanvans->ActiveInHierarchy();
    const ServerState line =
        ServerConnector::Instance() ? ServerConnector::GameSvrConnector().ServerState() : ServerState::Idle;
    if (ServerHoldsBack() || asked || line == ServerState::Connecting || line == ServerState::InVerification ||
        line == ServerState::WaitForReconnect) {
      skip(name, "on a bad line");
      break;
    }
    if (allowedStale_.contains(name)) {
      skip(name, "kept as it was told by the test");
    } else {
      const auto skippedBefore = fresh_->skipped;
      std::optional<std::string> differences;
      try {
        differences = fresh_->CompareTheTop();
      } catch (const std::exception& error) {
        // A control of the comparison's own taps that no longer takes them: the harness's, not the window's.
        fmt::print("{} not compared: {}\n", name, error.what());
        skip(name, "its taps could not be given again");
        break;
      }
      if (differences && !differences->empty())
        ADD_FAILURE() << name << " does not show what it shows opened afresh:\n" << *differences;
      if (differences) ++tally.kinds[name];
      for (const auto& [why, times] : fresh_->skipped) {
        if (times != (skippedBefore.contains(why) ? skippedBefore.at(why) : 0))
          tally.Skip(why.substr(0, why.rfind(": ")), why.substr(why.rfind(": ") + 2));
      }
    }
    if (fresh_->ActedOnTheServer()) break;
    // The next window of the stack comes on top.
    const Ref<WindowBase> now = TopWindowShown();
    if (!now) break;
    now->FinishWindow();
    Frame(3);
    if (TopWindowShown() == now) break;
  }
  tally.windows += fresh_->compared - before;
  if (fresh_->compared > before) ++tally.comparing;
}

void ClientTest::TopDoesNotAnswer(const std::string& why) {
  ADD_FAILURE() << why << "\nthe last lines logged:\n" << fmt::format("{}", fmt::join(LastLogged(6), "\n"));
}

ClientTest::StackState ClientTest::StackNow() {
  StackState stack;
  const Ref<UICanvasRoot> root = UICanvasRoot::Instance();
  if (!root) return stack;
  if (const Ref<WindowBase> top = TopWindow()) {
    stack.top = top.Get();
    stack.status = std::to_underlying(top->winStatus);
  }
  stack.windows = UIManager::Instance().WindowCount();
  stack.waiting = root->WaitingView ? root->WaitingView->IsWaiting() : 0;
  stack.masked = root->MaskGo && root->MaskGo->ActiveInHierarchy();
  stack.layer = static_cast<bool>(GuideLayer());
  const Ref<GameController> game = GameController::Instance();
  stack.critical = game && game->CriticalCanvans && game->CriticalCanvans->ActiveInHierarchy();
  if (const Ptr<GuideStep> step = GuideStepNow(); step && step->waitClick) stack.pointedAt = step->targetObj.Get();
  return stack;
}

// A reply awaited, a line being made or a scene being entered: the player is told to wait, and may be held.
bool ClientTest::RequestPending() {
  if (ServerConnector::Instance()) {
    if (ServerConnector::GameSvrMsgSender().IsWaiting()) return true;
    const ServerState line = ServerConnector::GameSvrConnector().ServerState();
    if (line == ServerState::Connecting || line == ServerState::InVerification || line == ServerState::WaitForReconnect)
      return true;
  }
  const Ref<SceneDirector> director = SceneDirector::Current();
  return director && director->IsLoading;
}

void ClientTest::WatchTheTop(float seconds) {
  played_ += seconds;
  const StackState now = StackNow();
  if (now != stack_) {
    stack_ = now;
    stillSince_ = played_;
    stillFrames_ = 0;
    checkedAt_ = -1;
    suspect_.clear();
    return;
  }
  // A reply on its way may change what stands; a request answered at once, such as the clock's, holds nothing.
  quietFrames_ = RequestPending() || WebHoldsARequest() ? 0 : quietFrames_ + 1;
  ++stillFrames_;
  if (quietFrames_ < kQuietFrames || stillFrames_ < kStillFrames || played_ - stillSince_ < kStillSeconds) return;
  // A window's own cover over an effect of its own (a card dealt) is no part of the stack: what stops a press must
  // still stop it a moment later.
  if (checkedAt_ >= 0 && played_ - checkedAt_ < (suspect_.empty() ? kAskAgainSeconds : kStillSeconds)) return;
  checkedAt_ = played_;
  std::string why;
  try {
    why = WhyTheTopDoesNotAnswer();
  } catch (const std::exception& error) {
    why = fmt::format("the window on top could not be pressed: {}", error.what());
  }
  if (why.empty() ||
      std::ranges::any_of(allowedBlockers_, [&](const std::string& what) { return why.contains(what); })) {
    suspect_.clear();
    return;
  }
  if (std::exchange(suspect_, why) != why) return;
  if (reportedBlockers_.insert(why).second) TopDoesNotAnswer(why);
}

std::string ClientTest::WhyTheTopDoesNotAnswer() {
  const Ref<UICanvasRoot> root = UICanvasRoot::Instance();
  if (!root) return {};
  // The lost session's question stands over every window, the tutorial's layer among them, and stops the clock.
  const Ref<GameController> game = GameController::Instance();
  if (game && game->CriticalCanvans && game->CriticalCanvans->ActiveInHierarchy()) {
    const Ref<Node> ok = TryFind("CriticalCanvans/CriticalDialog/OkButton");
    const std::string why = ok ? WhyNotTappable(ok) : "it is not shown";
    return why.empty() ? why : fmt::format("the session's question does not answer: its OK button: {}", why);
  }
  // While the tutorial's layer takes every press, only the control that its step points at can be pressed, through
  // the hole: that control must be there to be pressed, with nothing over it.
  if (const Ref<Node> layer = GuideLayer()) {
    const Ptr<GuideStep> step = GuideStepNow();
    if (!step || !step->waitClick)
      return fmt::format("the tutorial's press layer {} is up while no step points at a control ({})", layer->Path(),
                         GuideNow());
    const Ref<Node> target = step->targetObj;
    if (!target || !target->ActiveInHierarchy())
      return fmt::format(
          "the tutorial's press layer {} is up while the control that its step points at is not shown "
          "({})",
          layer->Path(), GuideNow());
    // A scene object is pressed on the world map through the root canvas's receiver of taps.
    const Ref<Node> mapTaps = root->BackgroundDrag ? root->BackgroundDrag->node : Ref<Node>();
    const std::string why = WhyNotReachableThrough(target, {layer, Canvas::Of(target) ? Ref<Node>() : mapTaps});
    if (!why.empty())
      return fmt::format("the tutorial points at {}, which a press cannot reach through its layer: {} ({})",
                         target->Path(), why, GuideNow());
    // The layer hands a press on only where the step's own test finds it in the hole: a hole and finger left where
    // the control was measured once take the player's taps on the control.
    if (step->define && Canvas::Of(target)) {
      const Ref<Node> through[] = {layer};
      const std::optional<Vec2> place = PressReach::PlaceOn(target, through);
      if (place && !GuideStep::IsPointInBtn(step->origin, GuideUtils::ScreenToCanvasPos(*place), *step->define))
        return fmt::format("the tutorial points beside {}: its hole takes no press on it ({})", target->Path(),
                           GuideNow());
    }
    return {};
  }
  const Ref<WindowBase> top = TopWindow();
  if (!top) return {};
  // Its own close or back; else one of its buttons, a box's first among them.
  List<Ref<Node>> closers, buttons;
  for (const Ref<engine::Button>& button : top->node->GetAllInChildren<engine::Button>()) {
    if (!button || !button->node->ActiveInHierarchy()) continue;
    (IsCloser(button->node->Name()) ? closers : buttons).push_back(button->node);
  }
  const List<Ref<Node>>& tried = closers.empty() ? buttons : closers;
  if (tried.empty()) return {};
  std::string first;
  for (const Ref<Node>& button : tried) {
    const std::string why = WhyNotTappable(button);
    if (why.empty()) return {};
    if (first.empty()) first = fmt::format("{}: {}", button->Path(), why);
  }
  return fmt::format("the window on top, {}, does not answer: {} ({})", top->WinName(), first, GuideNow());
}

bool ClientTest::PanToward(Vec2 point) {
  const Ref<Camera> camera = Camera::Main();
  const Ref<CameraTranslation> pan = camera ? camera->node->Get<CameraTranslation>() : nullptr;
  if (!pan || !pan->move) return false;
  // Where the ray through the point meets the ground.
  const Ray ray = camera->ScreenPointToRay(point);
  if (ray.direction.z == 0) return false;
  const Vec3 ground = ray.At(-ray.origin.z / ray.direction.z);
  pan->SetTarget(Vec3(ground.x, ground.y, 0), false);
  Advance(2s);
  return true;
}

std::string ClientTest::TextOf(std::string_view path) const {
  const Ref<Text> label = Find(path)->GetInChildren<Text>();
  if (!label) throw NoneError(fmt::format("there is no label at \"{}\"", path));
  return label->PlainText();
}

bool ClientTest::Shows(std::string_view words) const { return AllTexts().contains(words); }

std::string ClientTest::AllTexts() const {
  std::string all;
  for (const Ref<Text>& label : Scenes::FindAll<Text>()) all += label->PlainText() + '\n';
  return all;
}

std::vector<std::string> ClientTest::CutTexts(std::string_view path) const {
  const Ref<Node> root = Find(path);
  Layout::RebuildNow(root);
  std::vector<std::string> cut;
  for (const Ref<Text>& label : root->GetAllInChildren<Text>()) {
    if (label->CurrentLayout().truncated) cut.push_back(label->PlainText());
  }
  return cut;
}

std::vector<std::string> ClientTest::BrokenWords(std::string_view path) const {
  const Ref<Node> root = Find(path);
  Layout::RebuildNow(root);
  const auto inWord = [](char32_t c) { return c < 128 && std::isalnum(static_cast<int>(c)); };
  std::vector<std::string> broken;
  for (const Ref<Text>& label : root->GetAllInChildren<Text>()) {
    if (label->RichText() && label->Value().contains('<')) continue;  // the lines count the tags' characters
    const std::u32string characters = unicode::Decode(label->Value());
    const auto& lines = label->CurrentLayout().lines;
    std::string read;
    bool splits = false;
    for (size_t i = 0; i < lines.size(); ++i) {
      const size_t end = std::min(lines[i].end, characters.size());
      read += (i == 0 ? "" : "|") + unicode::Encode(characters.substr(lines[i].start, end - lines[i].start));
      splits = splits || (i + 1 < lines.size() && end > 0 && end < characters.size() && inWord(characters[end - 1]) &&
                          inWord(characters[end]));
    }
    if (splits) broken.push_back(read);
  }
  return broken;
}

void ClientTest::PlayOnFor(const std::chrono::milliseconds jump) {
  Clock::Advance(jump);
  // The client's estimate of the server's clock runs on with its frames, which the jump skips: it moves as far, as it
  // would have over that time played.
  if (game::ServerConnector::Instance()) {
    auto& serverTime = game::ServerConnector::GameSvrTime();
    serverTime.SetTime(serverTime.ClientTimeMillisecond() + jump.count());
  }
}

void ClientTest::PlayOnToMidnight() {
  constexpr int64_t kDay = 24LL * 3600 * 1000;
  const int64_t now = Clock::UnixMilliseconds();
  PlayOnFor(std::chrono::milliseconds((now / kDay + 1) * kDay - now) - 2s);
  Advance(4s);
}

void ClientTest::TurnTheServersDayAheadOfTheClientsClock(sandbox::GameServer& server) {
  constexpr int64_t kDay = 24LL * 3600 * 1000;
  const auto clientDay = [] { return game::ServerConnector::GameSvrTime().ClientTimeMillisecond() / kDay; };
  const int64_t before = clientDay();
  server.RunCommand("clock 1d");
  Advance(3s);
  Frame(5);
  ASSERT_EQ(clientDay(), before) << "the client's clock has not turned its day";
}

void ClientTest::TapAndOutlastTheWait(sandbox::GameServer& server, const Spot& spot) {
  server.SetMood(sandbox::GameServer::Mood::Late, 10s);
  Tap(spot);
  Frame(2);
  server.SetMood(sandbox::GameServer::Mood::Normal);
  Advance(9s);
}

std::string ClientTest::TopAgainstAfresh(const std::function<void()>& open) {
  // Each is read once what it asked is answered, and what it is to ask again by itself (a count-down run out) too.
  const auto settle = [this](const std::function<Ref<game::WindowBase>()>& window) {
    for (int round = 0; round < 2 && (round == 0 || AwaitsItsData(window())); ++round) {
      RunUntil([&] { return !AwaitsItsData(window()); }, 5s);
      Advance(0.5s);
    }
  };
  settle(TopWindowShown);
  const Ref<game::WindowBase> top = TopWindowShown();
  if (!top) {
    ADD_FAILURE() << "no window is on top to compare";
    return {};
  }
  const std::string name(top->WinName());
  if (!open && !top->OpenedWith) {
    ADD_FAILURE() << name << " was set up by code at its opening and cannot be opened so again";
    return {};
  }
  const List<std::string> with = top->OpenedWith.value_or(List<std::string>{});
  const uint64_t opening = top->Opening;
  const ShownState shown = ShownStateOf(top->node, false);
  if (shown.empty()) ADD_FAILURE() << name << " shows nothing to compare";
  top->FinishWindow();
  Frame(2);
  if (open) {
    open();
  } else {
    game::UIManager::Instance().OpenWindowByStrAndParam(name, with, game::kPopUp);
  }
  settle([&] { return game::UIManager::Instance().FindWindow(name); });
  const Ref<game::WindowBase> afresh = game::UIManager::Instance().FindWindow(name);
  if (!afresh || afresh->winStatus != game::WindowStatus::Active || afresh->Opening == opening) {
    ADD_FAILURE() << name << " did not open again";
    return {};
  }
  return Differences(shown, ShownStateOf(afresh->node, false));
}

bool ClientTest::Comes(std::string_view what, const std::function<bool()>& condition, Seconds limit) {
  if (RunUntil(condition, limit)) return true;
  ADD_FAILURE() << what << " did not come. Shown:\n" << AllTexts();
  return false;
}

void ClientTest::OpenBundle(const std::string& bundle) {
  const auto opening = AssetBundleManager::CacheAssetBundleAsync(bundle);
  RunUntil([&] { return !opening.IsPending(); });
}

void ClientTest::LoadScene(AC_Scenes::Items scene) {
  const std::string name(AC_Scenes::ToStringQuick(scene));
  OpenBundle(AC_Scenes::Container().GetBundleName(name));
  Scenes::Load(name);
  Frame(2);
}

void ClientTest::EnterCity() {
  LoadScene(AC_Scenes::Items::MyCity);
  // The HUD's first notice follows its buttons' unlock animations.
  RunUntil([&] { return IsShown("UnlockBtnWindow") || !BtnUnlockController::Instance()->IsWorking; }, 10s);
  DismissNotices();
}

void ClientTest::DismissNotices() {
  Frame(3);
  for (int i = 0; i < 10 && IsShown("UnlockBtnWindow"); ++i) {
    Tap("UnlockBtnWindow/close");
    Frame(3);
  }
  Frame(2);
}

void ClientTest::Picture(std::string_view name) {
  Advance(400ms);
  PictureOfThisFrame(name);
}

void ClientTest::PictureOfThisFrame(std::string_view name) {
  if (const char* folder = std::getenv("PICTURE_DIR")) {
    std::filesystem::create_directories(folder);
    Rendering::Capture().SavePng(fmt::format("{}/{}.png", folder, name));
  }
}

}  // namespace test
