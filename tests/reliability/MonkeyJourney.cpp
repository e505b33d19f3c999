#include <random>
#include <regex>

#include "HostileMessages.h"
#include "LoggedInJourney.h"
#include "PackWindows.h"
#include "TableLinks.h"
#include "app/GameController.h"
#include "battle/hud/GameplayHud.h"
#include "battle/logic/GameplayContext.h"
#include "battle/view/GameplayController.h"
#include "campaign/editor/WarMapFileEditor.h"
#include "config/guide/Guide.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/ScrollRect.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/input/Key.h"
#include "engine/input/Pointers.h"
#include "engine/io/IoActivity.h"
#include "engine/render/Screen.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/text/InputField.h"
#include "engine/text/Text.h"
#include "guide/controller/GuideController.h"
#include "guide/controller/GuideGroup.h"
#include "guide/steps/GuideStep.h"
#include "guide/unlock/UIBtnUnlockUtils.h"
#include "heroes/window/Hero2Window.h"
#include "items/ItemManager.h"
#include "items/model/ItemBase.h"
#include "network/ServerConnector.h"
#include "network/connection/GameSvrConnectProcessor.h"
#include "player/PlayerManager.h"
#include "player/vip/PlayerVipWindow.h"
#include "protocol/player/Player.h"
#include "sandbox/core/Player.h"
#include "shop/paid/RmbShopManager.h"
#include "shop/paid/RmbShopWindow.h"
#include "support/journey/FreshWindow.h"
#include "ui/framework/BackgroundDrag.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/WaitingView.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/PagedListViews.h"
#include "ui/tabs/CommonTabPageWindow.h"
#include "ui/tabs/TabPageHub.h"
#include "ui/tabs/TabPageWindowButton.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/menu/WorldMapMenu.h"
#include "worldmap/views/WorldMapStage.h"

namespace game {
namespace {

using Mood = sandbox::GameServer::Mood;

// The numbers that a text names, "1,200" as 1200.
std::set<int64_t> NumbersIn(const std::string& text) {
  std::set<int64_t> numbers;
  static const std::regex kNumber(R"(\d[\d,]*)");
  for (auto match = std::sregex_iterator(text.begin(), text.end(), kNumber); match != std::sregex_iterator(); ++match) {
    std::string digits = match->str();
    std::erase(digits, ',');
    if (digits.size() < 16) numbers.insert(std::stoll(digits));
  }
  return numbers;
}

// Gold and every kind of item in the bag, by item id.
std::map<int64_t, int64_t> Holdings() {
  std::map<int64_t, int64_t> held;
  const auto document = GameDocument::Instance();
  if (!document || !document->PlayerManager || !document->ItemManager) return held;
  held[std::to_underlying(ItemResType::Gold)] = document->PlayerManager->ResourceNum(ItemResType::Gold);
  for (const Ptr<ItemBase>& item : document->ItemManager->GetItemsInBag()) {
    if (item) held[item->ModelID()] += item->ItemNumer();
  }
  return held;
}

// Taps, drags, typing, any window opened and battles started at random in the logged-in client while the server at
// random refuses, stays silent, answers late and drops the line. MONKEY_SEED and MONKEY_ACTIONS choose the run; a
// failure names its seed. It never presses back, which asks whether to quit the game, nor confirms that.
//
// After every frame it looks for what a player would notice: a loading symbol, waiting mask or input mask that stays
// up for more than 10 s after the last word from a server or the last time-out; gold, items or resources below zero;
// a confirmed gold or item action that charged other than the amounts its confirmation named; a window that
// neither its close nor its back button closes; and, as in every journey, a window on top that takes no press once
// the stack has stood still with no request pending.
class MonkeyJourney : public LoggedInJourney {
 protected:
  static constexpr double kLongestWait = 10;
  // How often, in actions, the window on top is compared with a fresh one.
  static constexpr int kCompareEvery = 1;

  // The campaign map editor, which the monkey may open and save, writes into the test's folder, not the checkout.
  MonkeyJourney() {
    comparesFreshness = false;           // its actions and comparisons keep a schedule of their own
    Fresh().givesSentTapsAgain = false;  // the play goes on after each comparison
    const std::string maps = (Folder() / "GodsWarMapData.json").string();
    WarMapFileEditor::SetOutputPaths(maps, maps);
  }
  ~MonkeyJourney() override { WarMapFileEditor::SetOutputPaths({}, {}); }

  void Step(float seconds) override {
    LoggedInJourney::Step(seconds);
    // On the clock that the client's waits and time-outs run on: a frame longer than its longest step (a busy
    // client's) moves them by that step alone.
    played_ += std::min(seconds, engine::Time::kMaxDelta);
    if (watching_) Look();
  }

  // The window on top does not answer once the stack has stood still: a finding like the others, with the actions
  // that led there.
  void TopDoesNotAnswer(const std::string& why) override { Finding("the top window: " + why, why); }
  void PressHoldBroken(const std::string& what) override { Finding("a press's hold: " + what, what); }
  void HeldPastItsWait(const std::string& what) override { Finding("held past its time-out: " + what, what); }
  void ReadingAgainActed(const std::string& what) override { Finding("a re-read: " + what, what); }

  void Finding(const std::string& kind, const std::string& what) {
    if (!reported_.insert(kind).second) return;
    ADD_FAILURE() << what << "\nafter: " << fmt::format("{}", fmt::join(recent, ", "));
  }

  // A reply, a finished transfer or a time-out.
  int64_t Words() const {
    const engine::IoActivity::Totals totals = engine::IoActivity::GetTotals();
    return static_cast<int64_t>(totals.completions + totals.tcpBytesReceived) + Logged("timeout") + Logged("timed out");
  }

  void Look() {
    if (const int64_t words = Words(); words != words_) {
      words_ = words;
      lastWord_ = played_;
    }
    const Ref<UICanvasRoot> root = UICanvasRoot::Instance();
    const std::pair<const char*, bool> masks[] = {
        // Under a question that lies over it (the store's sheet over its purchase), the wait is the player's.
        {"the waiting mask",
         root && root->WaitingView && root->WaitingView->IsWaiting() != 0 && !AskedOver(root->WaitingView->node)},
        {"the input mask", root && root->MaskGo && root->MaskGo->ActiveInHierarchy()},
        // A scene's entry that the line's loss cut short stays under the lost line's question until it is answered.
        {"the loading symbol",
         root && root->SceneLoading && root->SceneLoading->ActiveInHierarchy() && !AskedOver(root->SceneLoading)},
    };
    for (const auto& [mask, up] : masks) {
      double& since = upSince_[mask];
      if (!up) {
        since = -1;
        continue;
      }
      if (since < 0) since = played_;
      if (played_ - std::max(since, lastWord_) > kLongestWait) {
        // The waiting mask's reasons are flags (message, platform, loading, network, task, mustering, purchase).
        const int reasons = root && root->WaitingView ? root->WaitingView->IsWaiting() : 0;
        Finding(mask,
                fmt::format("{} has stayed up for {:.1f} s since the last reply or time-out{}", mask,
                            played_ - std::max(since, lastWord_),
                            mask == std::string_view("the waiting mask") ? fmt::format(" (reasons {})", reasons) : ""));
      }
    }
    if (const auto document = GameDocument::Instance(); document && document->PlayerManager) {
      for (const auto& [type, resource] : document->PlayerManager->ResourceDataDic) {
        if (resource && resource->Num() < 0) {
          Finding("below zero", fmt::format("resource {} is at {}", std::to_underlying(type), resource->Num()));
        }
      }
    }
    for (const auto& [item, count] : Holdings()) {
      if (count < 0) Finding("below zero", fmt::format("item {} is at {}", item, count));
    }
  }

  // A confirmation's yes: what it charges must be an amount that it named. A purchase may also bring some of what it
  // costs (a gift with gold in it), so a smaller net charge counts where the gain is on the screen that the answer
  // brought (the window of items got): the named amount less that gain.
  void Confirm(const Ref<Node>& window, const Ref<Node>& button) {
    std::string asked;
    for (const Ref<Text>& label : window->GetAllInChildren<Text>()) asked += label->PlainText() + "\n";
    const std::set<int64_t> named = NumbersIn(asked);
    const auto before = Holdings();
    const auto shownBefore = ShownTexts();
    Tap(button);
    // Until the server has answered or the request has timed out.
    Advance(1s);
    for (int second = 0; second < 10 && Waiting(); ++second) Advance(1s);
    std::string brought;
    for (const auto& [label, text] : ShownTexts()) {
      if (const auto was = shownBefore.find(label); was == shownBefore.end() || was->second != text)
        brought += text + "\n";
    }
    const std::set<int64_t> gains = NumbersIn(brought);
    for (const auto& [item, now] : Holdings()) {
      const auto was = before.find(item);
      const int64_t spent = (was == before.end() ? 0 : was->second) - now;
      const bool lessAGain = std::ranges::any_of(named, [&](int64_t cost) { return gains.contains(cost - spent); });
      // One that names no amount leaves it to what the player chose it from.
      if (spent > 0 && !named.empty() && !named.contains(spent) && !lessAGain) {
        Finding("charge", fmt::format("confirming \"{}\" took {} of item {}", asked, spent, item));
      }
    }
  }
  // Every text on the screen, by its label.
  static std::map<const Text*, std::string> ShownTexts() {
    std::map<const Text*, std::string> texts;
    for (const Ref<Text>& label : Scenes::FindAll<Text>()) {
      if (label && label->node->ActiveInHierarchy()) texts[&*label] = label->PlainText();
    }
    return texts;
  }
  // A window shown above the waiting mask or the loading symbol, whose buttons the player can reach: the wait is the
  // player's answer.
  bool AskedOver(const Ref<Node>& cover) {
    const Ref<Canvas> mask = cover ? cover->GetInParent<Canvas>() : nullptr;
    if (!mask) return false;
    // The lost session's question stands over everything, the game still beneath it until it is answered.
    if (const Ref<GameController> game = GameController::Instance();
        game && game->CriticalCanvans && game->CriticalCanvans->ActiveInHierarchy())
      return true;
    for (const Ref<WindowBase>& window : Scenes::FindAll<WindowBase>()) {
      if (!window || !window->node->ActiveInHierarchy() || !window->canvas ||
          window->canvas->SortingOrder() <= mask->SortingOrder())
        continue;
      for (const Ref<engine::Button>& button : window->node->GetAllInChildren<engine::Button>()) {
        if (button && button->node->ActiveInHierarchy() && CanTap(button->node)) return true;
      }
    }
    return false;
  }
  static bool Waiting() {
    const Ref<UICanvasRoot> root = UICanvasRoot::Instance();
    return root && root->WaitingView && root->WaitingView->IsWaiting() != 0;
  }

  // An open window's own close and back buttons, each tried while the window is still open and nothing covers it.
  std::string CloseAWindow() {
    for (const Ref<WindowBase>& window : Scenes::FindAll<WindowBase>()) {
      if (!window || !window->node->ActiveInHierarchy()) continue;
      List<Ref<Node>> closers;
      for (const Ref<engine::Button>& button : window->node->GetAllInChildren<engine::Button>()) {
        if (button && IsCloser(button->node->Name()) && CanTap(button->node)) closers.push_back(button->node);
      }
      if (closers.empty()) continue;
      const std::string name(window->WinName());
      bool tried = false;
      // A back button may first step back inside its window (from a hero's page to the list): a few presses each.
      for (const Ref<Node>& closer : closers) {
        for (int press = 0; press < 3; ++press) {
          if (!window || !window->node->ActiveInHierarchy() || !closer || !CanTap(closer)) break;
          Pressing(closer);
          Tap(closer);
          Advance(1s);
          tried = true;
        }
      }
      if (tried && window && window->node->ActiveInHierarchy() &&
          std::ranges::any_of(closers, [&](const Ref<Node>& closer) { return closer && CanTap(closer); })) {
        Finding("close", fmt::format("{} closes neither by its close nor by its back button{}", name, Windows()));
      }
      return "close " + name;
    }
    return "no window to close";
  }

  // Every window, and how it stands: a window finished under another stays in the stack until that one goes.
  static std::string Windows() {
    std::string windows;
    for (const Ref<WindowBase>& window : Scenes::FindAll<WindowBase>()) {
      if (window) {
        windows +=
            fmt::format("\n  {}: order {}, status {}, {}", window->WinName(), window->Order.Value(),
                        std::to_underlying(window->winStatus), window->node->ActiveInHierarchy() ? "shown" : "hidden");
      }
    }
    return windows;
  }

  uint32_t Below(uint32_t limit) { return std::uniform_int_distribution<uint32_t>(0, limit - 1)(random); }
  Vec2 AnyPoint() {
    return {static_cast<float>(Below(static_cast<uint32_t>(Screen::Width()))),
            static_cast<float>(Below(static_cast<uint32_t>(Screen::Height())))};
  }

  // A double or triple tap, 30 to 120 ms from press to press, where the first tap lands. Half of them (an odd first
  // gap, so that a seed draws what it drew before) come to a client too busy to keep up, whose frames take 0.6 s: the
  // later taps are taken after the first one's answer, long after they were made.
  std::string QuickTapsAt(const test::Spot& spot) {
    std::vector<test::Seconds> gaps(1 + Below(2));
    uint32_t first = 0;
    for (test::Seconds& gap : gaps) {
      const uint32_t ms = 30 + Below(91);
      if (!first) first = ms;
      gap = std::chrono::milliseconds(ms);
    }
    const bool busy = first % 2 == 1;
    busy ? QuickTaps(spot, gaps, test::Seconds(0.6)) : QuickTaps(spot, gaps);
    return fmt::format("{} taps{}", gaps.size() + 1, busy ? " on a busy client" : "");
  }

  std::string Act() {
    const uint32_t roll = Below(100);
    if (roll < 30) {
      const Vec2 point = AnyPoint();
      PressComing();
      if (Below(4) == 0) {
        const std::string taps = QuickTapsAt(point);
        return fmt::format("{} at {} {}", taps, point.x, point.y);
      }
      // The button where the tap lands opens again what it opened.
      Tap(point);
      if (const Ref<Node> button = Fresh().ButtonLandedOn()) tapped_ = test::Spot(button);
      return fmt::format("tap {} {}", point.x, point.y);
    }
    if (roll < 50) {
      // A button that a player can reach, which goes deeper than points do.
      List<Ref<Node>> reachable;
      for (const Ref<engine::Button>& button : Scenes::FindAll<engine::Button>()) {
        if (button && button->node->ActiveInHierarchy() && CanTap(button->node)) reachable.push_back(button->node);
      }
      if (reachable.empty()) return "no button";
      const Ref<Node> button = reachable[Below(static_cast<uint32_t>(reachable.size()))];
      const std::string name(button->Name());
      // Its press is noted as it is given: a tap's one press is given again to a fresh copy by the button's path.
      const Ref<WindowBase> window = button->GetInParent<WindowBase>();
      if (name == "ConfirmBtn" && window && window->node->Name().starts_with("MsgWindow")) {
        Pressing(button);
        Confirm(window->node, button);
      } else if (Below(3) == 0) {
        const std::string taps = QuickTapsAt(button);
        // A tap after the first may have pressed what the first opened.
        if (const Ref<WindowBase> top = test::TopWindowShown()) Pressing(top->node);
        return fmt::format("{} on {}", taps, name);
      } else {
        Tap(button);
        tapped_ = test::Spot(button);
      }
      return "button " + name;
    }
    if (roll < 55) return CloseAWindow();
    if (roll < 65) {
      const Vec2 from = AnyPoint();
      const Vec2 offset{static_cast<float>(Below(800)) - 400.f, static_cast<float>(Below(600)) - 300.f};
      PressComing();
      Drag(from, offset);
      return "drag";
    }
    if (roll < 72) {
      static constexpr const char* kTexts[] = {"Ann", "12", "-5", "9999999999", "名字", "", " ", "💥", "a\nb"};
      const char* text = kTexts[Below(std::size(kTexts))];
      for (const Ref<engine::InputField>& field : Scenes::FindAll<engine::InputField>()) {
        if (field && field->IsEditing()) Pressing(field->node);
      }
      Type(text);
      return fmt::format("type \"{}\"", text);
    }
    if (roll < 83) {
      Advance(std::chrono::milliseconds(100 + Below(4000)));
      return "wait";
    }
    if (roll < 85) {
      // Any window of the game, as a link or a notice would open it: without what it may need. Neither comes at the
      // sign-in, where no role is signed in.
      if (!SceneDirector::RoleSignedIn() || (Director() && Director()->CurrentScene == AC_Scenes::Items::Login))
        return "no window opens at the sign-in";
      // The parts of other screens, which the game opens only with them, refuse to open by name.
      // The city's and the map's own bars come with their screens: opened by name as a pop-up, the city's bar would
      // keep the pop-up's mask for its whole life over the map's bar beneath it. A link to the city goes back to it.
      if (windows_.empty()) {
        windows_ = EveryWindow();
        std::erase_if(windows_,
                      [](const std::string& name) { return name == "MainCityWindow" || name == "WorldMapUIWindow"; });
      }
      if (linked_.empty()) {
        linked_ = LinkedWindows();
        linked_.erase("MainCityWindow");
        linked_.erase("WorldMapUIWindow");
      }
      // Half of them as the pack's links open them, which the window on top is then compared with afresh.
      const std::vector<std::string> linked(linked_.begin(), linked_.end());
      const std::vector<std::string>& from = Below(2) == 0 && !linked.empty() ? linked : windows_;
      const std::string name = from[Below(static_cast<uint32_t>(from.size()))];
      OpenByName(name);
      return "open " + name;
    }
    if (roll < 86) {
      // The server sends the player into a battle, where taps and drags go on.
      server->RunCommand("battle");
      return "battle";
    }
    if (roll < 87) {
      // The day turns while the player stays, and what resets at midnight resets under the windows open.
      PlayOnToMidnight();
      return "midnight";
    }
    // The line.
    const uint32_t line = Below(10);
    // A bad line comes and goes: it lasts a few dozen actions, so that windows are also opened on a good one.
    badUntil_ = played_actions_ + 10 + static_cast<int>(Below(40));
    if (line < 4) {
      SetMood(Mood::Normal);
      return "server normal";
    }
    if (line < 5) {
      SetMood(Mood::Refusing);
      return "server refuses";
    }
    if (line < 6) {
      SetMood(Mood::Silent);
      return "server silent";
    }
    if (line < 8) {
      SetMood(Mood::Late, std::chrono::milliseconds(500 + Below(8000)));
      return "server late";
    }
    // The server keeps its mood; the client makes the line again.
    server->DropConnections();
    return "line dropped";
  }

  // What a late server still holds comes within its delay of its turning.
  void SetMood(Mood mood, std::chrono::milliseconds lateBy = 3s) {
    if (lateBy_) settledAt_ = std::max(settledAt_, played_ + std::chrono::duration<double>(*lateBy_).count() + 1);
    lateBy_.reset();
    if (mood == Mood::Late) lateBy_ = lateBy;
    quiet_ = mood == Mood::Normal;
    mood_ = mood;
    server->SetMood(mood, lateBy);
  }

  // A press at the point is noted where the frame delivers it, each of a quick tap's too: it goes to the nearest node
  // under it that takes a press or a drag, and the windows around it are touched. A press at a node touches the
  // window of the node, and each window that holds it.
  void PressComing() { Fresh().PressComing(); }
  void Pressing(const Ref<Node>& node) { Fresh().Pressing(node); }
  // One action as the monkey gives it, its tap at a button the one press, so that the fresh copy is given that tap.
  void AsOneAction(const std::function<void()>& action) {
    Fresh().BeginAction();
    action();
    Fresh().EndAction(std::exchange(tapped_, std::nullopt));
  }
  void TapTheButton(const Ref<Node>& button) {
    Tap(button);
    tapped_ = test::Spot(button);
  }
  void TapTheButton(const char* path) { TapTheButton(Find(path)); }
  // A lord of some VIP points in the city, his VIP window opened by the HUD's button as the monkey taps it.
  Ref<PlayerVipWindow> OpenTheVipWindow() {
    server->RunCommand("vip 100");
    Frame(2);
    DismissUnlockNotices();
    AsOneAction([&] { TapTheButton("MainCityWindow/Top/TopLeft/vip"); });
    AsOneAction([&] { Advance(1s); });
    return UIManager::Instance().FindWindow<PlayerVipWindow>();
  }

  static bool Asked() {
    const Ref<GameController> game = GameController::Instance();
    return game && game->CriticalCanvans && game->CriticalCanvans->ActiveInHierarchy();
  }

  // On a line that answers by its rules, the window on top against the same window opened afresh
  // (`test::FreshWindows`): after every action that leaves it untouched, and so after each push, reply, late reply,
  // line drop and new day that came while it stood open.
  void CompareTheTopWithAFreshOne() {
    const Ref<WindowBase> top = test::TopWindowShown();
    if (!top || top->winStatus != WindowStatus::Active || top->PartOfScreen) return;
    const std::string name(top->WinName());
    if (GameplayController::IsInBattle()) return Fresh().Skip(name, "in a battle");
    if (!quiet_ || played_ < settledAt_ || Asked() ||
        ServerConnector::GameSvrConnector().ServerState() != ServerState::Verified)
      return Fresh().Skip(name, "on a bad line");
    const std::optional<std::string> differences = Fresh().CompareTheTop();
    if (differences && !differences->empty()) {
      Finding("fresh " + name, name + " does not show what it shows opened afresh:\n" + *differences);
    }
  }

  // As a player would: confirm what asks, sign in again where the game went back to the sign-in.
  bool FindTheWayBack() {
    Ref<Node> shadeTapped;  // the "tap anywhere" background tapped last, if it is still up
    for (int attempt = 0; attempt < 60 && !InCity(); ++attempt) {
      bool tapped = false;
      // The server list starts nothing while its terms are not agreed to: a player told so ticks the box.
      const Ref<engine::Toggle> terms =
          IsShown("ServerWindow/protocolToggle") ? Find("ServerWindow/protocolToggle")->Get<engine::Toggle>() : nullptr;
      if (terms && !terms->IsOn() && CanTap("ServerWindow/protocolToggle")) {
        Tap("ServerWindow/protocolToggle");
        recent.push_back("the way back agrees to the terms");
      }
      for (const char* button :
           {"CriticalCanvans/CriticalDialog/OkButton", "MsgWindow/ConfirmBtn",
            "KoreanLoginWindow/AndriodView/GuestButton", "ServerWindow/startBtn", "CGPlayer/Skip",
            // A rewards window: its cards shown at once (its shade only says that they are still coming).
            "HeroAndItemRewardWindow/reward/skip",
            // Off the map: the first tap looks at the own city, the next leaves for it.
            "WorldMapUIWindow/backCity/icon",
            // In a battle: its result, or its exit and then the confirmation.
            "GameEndWindow/mask", "GameplayHud/exit"}) {
        if (IsShown(button) && CanTap(button)) {
          Tap(button);
          tapped = true;
          break;
        }
      }
      Advance(1s);
      if (InCity()) break;
      // A window that the monkey left open, closed by its own button (the back key would ask to quit the game), or
      // one that says "tap anywhere", by a tap on its background.
      Ref<Node> closer;
      for (const Ref<engine::Button>& button : Scenes::FindAll<engine::Button>()) {
        const std::string name(button ? button->node->Name() : "");
        if ((name == "close" || name == "closeBtn" || name == "CloseBtn") && CanTap(button->node)) {
          closer = button->node;
          break;
        }
      }
      // Else the button that finishes its window, whatever it is named: a result's Confirm.
      if (!closer) closer = AFinishingButton();
      // A background that a tap left up belongs to a window with nothing to send away, such as the new-title window
      // opened by name with no title: it goes as its opener would close it, and the background is tapped no more.
      if (!closer) {
        closer = TapAnywhere();
        if (closer && closer == shadeTapped) {
          closer = nullptr;
          tapped = false;
        }
        shadeTapped = closer;
      }
      if (closer) {
        Tap(closer);
      } else if (const std::optional<Vec2> beside = BesideTheMapsMenu()) {
        Tap(*beside);
      } else if (!tapped) {
        CloseOneOpenedByName();
      }
      if (std::getenv("MONKEY_TRACE") != nullptr) {
        fmt::print("the way back, attempt {}: {}; {}\n", attempt + 1, closer ? closer->Name() : "no closer",
                   BattleState());
        std::fflush(stdout);
      }
      Advance(1s);
    }
    return InCity();
  }

  // As a link or a notice opens a window. One that stood open already (the city's own bar, over the map too) is the
  // game's, which the way back leaves to it.
  void OpenByName(const std::string& name) {
    const Ref<WindowBase> open = UIManager::Instance().FindWindow(name);
    const bool wasOpen = open && open->winStatus != WindowStatus::End && open->winStatus != WindowStatus::Destroyed;
    UIManager::Instance().OpenWindowByStrAndParam(name, {}, kPopUp);
    if (const Ref<WindowBase> window = UIManager::Instance().FindWindow(name)) {
      if (!wasOpen) {
        std::erase(openedByName_, name);
        openedByName_.push_back(name);
      }
      if (!linked_.contains(name)) Fresh().Exclude(window->Opening, "opened by name as the game never does");
    }
  }

  // Out of buttons: a window that the monkey opened by name, as a link would, without what its screen gives it, may
  // have no way out of its own; it goes as its opener would close it, last opened first. One that taps reached stays.
  void CloseOneOpenedByName() {
    while (!openedByName_.empty()) {
      const std::string name = openedByName_.back();
      openedByName_.pop_back();
      const Ref<WindowBase> window = UIManager::Instance().FindWindow(name);
      if (window && window->winStatus != WindowStatus::End && window->winStatus != WindowStatus::Destroyed) {
        recent.push_back("the way back closes " + name);
        window->FinishWindow();
        return;
      }
    }
  }

  // The world map's tile menu puts away the parts of the map's heads-up window that it covers, the way back to the city
  // among them: a tap on the map beside it closes it, as a player taps. A point of the map that no element covers: the
  // map takes its taps through the root canvas's background.
  static std::optional<Vec2> BesideTheMapsMenu() {
    const Ref<WorldMapMenuUI> menu = WorldMapControl::Instance().MapMenuUI();
    const Ref<UICanvasRoot> root = UICanvasRoot::Instance();
    if (!menu || !menu->GetMenuState() || !root || !root->BackgroundDrag) return std::nullopt;
    constexpr int kSteps = 8;
    for (int row = 1; row < kSteps; ++row) {
      for (int column = 1; column < kSteps; ++column) {
        const Vec2 point(static_cast<float>(Screen::Width()) * static_cast<float>(column) / kSteps,
                         static_cast<float>(Screen::Height()) * static_cast<float>(row) / kSteps);
        if (Pointers::Raycast(point).node == root->BackgroundDrag->node) return point;
      }
    }
    return std::nullopt;
  }

  // Where a battle stands, for a way back that ends in one, with the line and the waiting mask.
  std::string BattleState() {
    const Ref<UICanvasRoot> root = UICanvasRoot::Instance();
    return fmt::format("line {}, waiting {}; {}; {}",
                       std::to_underlying(ServerConnector::GameSvrConnector().ServerState()),
                       root && root->WaitingView ? root->WaitingView->IsWaiting() : -1, TheBattle(), TheGuide());
  }
  // The tutorial's running group and step, which may hold the player's presses.
  static std::string TheGuide() {
    const Ref<GuideController> guide = GuideController::Instance();
    const Ptr<GuideGroup> group = guide ? guide->group : nullptr;
    if (!group || !group->define) return "no guide group";
    const Ptr<GuideStep> step = group->currentStep;
    return fmt::format("guide group {}, step {}", group->define->Id, step && step->define ? step->define->Id : 0);
  }
  std::string TheBattle() {
    const Ref<GameplayController> battle = GameplayController::Instance();
    if (!battle) {
      const Ref<WorldMapMenuUI> menu = WorldMapControl::Instance().MapMenuUI();
      return fmt::format("no battle; the map's tile menu {}", menu && menu->GetMenuState() ? "open" : "closed");
    }
    const Ref<GameplayHud> hud = GameplayHud::Find();
    return fmt::format(
        "battle {}: {}, {}, {}, exit {}", battle->CurrentLiveBattleId(),
        battle->IsJoiningLive() ? "being joined" : "joined", GameplayContext::IsInit ? "built" : "not built",
        GameplayController::IsUpdating() ? "stepped" : "not stepped",
        hud && hud->ExitButton && hud->ExitButton->ActiveInHierarchy()
            ? "shown" + (CanTap(hud->ExitButton) ? std::string() : ", " + WhyNotTappable(hud->ExitButton))
            : "hidden");
  }

  // A full-screen background of a window that a tap sends away.
  Ref<Node> AFinishingButton() {
    for (const Ref<engine::Button>& button : Scenes::FindAll<engine::Button>()) {
      if (button && button->node->ActiveInHierarchy() && FinishesItsWindow(button->node) && CanTap(button->node))
        return button->node;
    }
    return nullptr;
  }

  Ref<Node> TapAnywhere() {
    for (const Ref<WindowBase>& window : Scenes::FindAll<WindowBase>()) {
      if (!window || !window->node->ActiveInHierarchy()) continue;
      for (const Ref<engine::Button>& button : window->node->GetAllInChildren<engine::Button>()) {
        if (!button || !button->node->ActiveInHierarchy()) continue;
        const Rect rect = CanvasSpace::ScreenRect(button->node);
        if (rect.width >= static_cast<float>(Screen::Width()) && rect.height >= static_cast<float>(Screen::Height()) &&
            CanTap(button->node))
          return button->node;
      }
    }
    return nullptr;
  }

  const uint32_t seed = HostileMessages::Seed("MONKEY_SEED", 20261228);
  std::mt19937 random{seed};
  std::vector<std::string> recent;
  bool watching_ = false;
  bool quiet_ = true;  // the server answers by its rules
  int played_actions_ = 0;
  int badUntil_ = 0;  // the action at which a bad line turns good again
  std::set<std::string> linked_;
  Mood mood_ = Mood::Normal;
  std::set<std::string> met_;                        // the windows that stood on top after an action
  std::optional<std::chrono::milliseconds> lateBy_;  // while the server answers late
  double settledAt_ = 0;                             // what a late server held back has come by then
  std::optional<test::Spot> tapped_;                 // what the last action tapped once

 private:
  double played_ = 0, lastWord_ = 0;
  int64_t words_ = 0;
  std::map<std::string, double> upSince_;
  std::vector<std::string> windows_;       // read once the pack is open
  std::vector<std::string> openedByName_;  // last opened last
  std::set<std::string> reported_;
};

// A draw's result over the map, where a link opened the tavern: its shade only says that the cards are coming, and
// the way back goes by its Confirm, then the tavern's close, then home.
TEST_F(MonkeyJourney, TheWayBackConfirmsADrawsResultOverTheMapAndGoesHome) {
  BootIntoTheCity();
  ASSERT_FALSE(HasFatalFailure());
  server->CurrentPlayer().Data().TiggerVisitState = 2;  // the slot roll is over
  server->Push(SC_PlayerBaseInfo{.PlayerData = New<PlayerData>(server->CurrentPlayer().Data())});
  DismissUnlockNotices();
  Tap("MainCityWindow/world/button/icon");
  ASSERT_TRUE(RunUntil([] { return WorldMapStage::Instance() && WorldMapStage::Instance()->ViewCount() > 0; }, 10s));
  Advance(2s);
  UIManager::Instance().OpenWindowByStrAndParam("RoleCardWindow", {}, kPopUp);
  Advance(1s);
  Tap("RoleCardWindow/mainRoot/body/cards/common/buttons/once/button");
  ASSERT_TRUE(RunUntil([&] { return IsShown("HeroVisitReward"); }, 5s));
  EXPECT_TRUE(FindTheWayBack()) << AllTexts();
  EXPECT_FALSE(IsShown("HeroVisitReward"));
  EXPECT_FALSE(IsShown("RoleCardWindow"));
}

// A quick double tap on the hero's figure, as the monkey gives one, opens his details: each press is noted where it
// lands as it is given, so the window counts as chosen in and is not compared with a fresh opening as if it had not.
TEST_F(MonkeyJourney, EachPressOfAQuickTapIsNotedWhereItLands) {
  BootIntoTheCity();
  ASSERT_FALSE(HasFatalFailure());
  UIManager::Instance().OpenWindowByStrAndParam("Hero2Window", {}, kPopUp);
  Advance(1s);
  const Ref<Hero2Window> heroes = UIManager::Instance().FindWindow<Hero2Window>();
  ASSERT_TRUE(heroes && heroes->IsInSelectHeroView && CanTap(heroes->ShowHeroDetailBtnObj2));
  Fresh().BeginAction();
  QuickTaps(heroes->ShowHeroDetailBtnObj2, {std::chrono::milliseconds(60)});
  Fresh().EndAction(std::nullopt);
  ASSERT_FALSE(heroes->IsInSelectHeroView);
  EXPECT_NE(Fresh().WhyTouched(heroes->Opening), "");
  const std::optional<std::string> differences = Fresh().CompareTheTop();
  EXPECT_TRUE(!differences || differences->empty()) << *differences;
}

// The page that "next" turned still slides in as the window is compared after the tap, so that comparison waits in
// vain; the page is in place when the next press (a tap on the page that changes nothing) comes. The turn came before
// that press: the fresh copy is given "next" too and shows the same page.
TEST_F(MonkeyJourney, APageThatSlidIntoPlaceBeforeTheNextPressIsTurnedInTheFreshCopy) {
  BootIntoTheCity();
  ASSERT_FALSE(HasFatalFailure());
  const Ref<PlayerVipWindow> window = OpenTheVipWindow();
  ASSERT_TRUE(window);
  const int before = window->HListView->InIndex();
  AsOneAction([&] { TapTheButton("PlayerVipWindow/mainRoot/body/pages/forward/next"); });
  EXPECT_EQ(Fresh().CompareTheTop(), std::nullopt);
  ASSERT_EQ(Fresh().skipped["not settled: PlayerVipWindow"], 1);
  ASSERT_EQ(window->HListView->InIndex(), before + 1);
  AsOneAction([&] {
    const Vec2 page = CenterOf(window->HListView->node);
    PressComing();
    Tap(page);
  });
  EXPECT_EQ(Fresh().WhyTouched(window->Opening), "");
  const std::optional<std::string> differences = Fresh().CompareTheTop();
  ASSERT_TRUE(differences);
  EXPECT_EQ(*differences, "");
  const Ref<PlayerVipWindow> afresh = UIManager::Instance().FindWindow<PlayerVipWindow>();
  ASSERT_TRUE(afresh);
  EXPECT_EQ(afresh->HListView->InIndex(), before + 1);
}

// The same with the page turned by a drag, which no tap gives again: the window counts as chosen in.
TEST_F(MonkeyJourney, APageDraggedIntoPlaceBeforeTheNextPressCountsAsChosenIn) {
  BootIntoTheCity();
  ASSERT_FALSE(HasFatalFailure());
  const Ref<PlayerVipWindow> window = OpenTheVipWindow();
  ASSERT_TRUE(window);
  const int before = window->HListView->InIndex();
  const Vec2 page = CenterOf(window->HListView->node);
  AsOneAction([&] {
    PressComing();
    Drag(page, {-600, 40});
  });
  EXPECT_EQ(Fresh().CompareTheTop(), std::nullopt);
  ASSERT_EQ(Fresh().skipped["not settled: PlayerVipWindow"], 1);
  ASSERT_EQ(window->HListView->InIndex(), before + 1);
  AsOneAction([&] { TapTheButton("PlayerVipWindow/mainRoot/body/pages/forward/next"); });
  AsOneAction([&] { Advance(1s); });
  ASSERT_EQ(window->HListView->InIndex(), before + 2);
  EXPECT_EQ(Fresh().CompareTheTop(), std::nullopt);
  EXPECT_EQ(Fresh().WhyTouched(window->Opening), "a press changed it once its action was over");
}

// A page that the monkey's tap at a button turned is turned in the fresh copy too: the window is compared, not
// skipped as chosen in by a press that no tap gives again.
TEST_F(MonkeyJourney, AWindowTurnedByItsButtonTapIsComparedWithAFreshCopyTurnedAlike) {
  BootIntoTheCity();
  ASSERT_FALSE(HasFatalFailure());
  const Ref<PlayerVipWindow> window = OpenTheVipWindow();
  ASSERT_TRUE(window);
  const int before = window->HListView->InIndex();
  AsOneAction([&] { TapTheButton("PlayerVipWindow/mainRoot/body/pages/forward/next"); });
  AsOneAction([&] { Advance(1s); });
  ASSERT_EQ(window->HListView->InIndex(), before + 1);
  EXPECT_EQ(Fresh().WhyTouched(window->Opening), "");
  const int compared = Fresh().compared;
  const std::optional<std::string> differences = Fresh().CompareTheTop();
  ASSERT_TRUE(differences) << [&] {
    std::string why;
    for (const auto& [reason, times] : Fresh().skipped) why += reason + "; ";
    return why;
  }();
  EXPECT_EQ(*differences, "");
  EXPECT_EQ(Fresh().compared, compared + 1);
  const Ref<PlayerVipWindow> afresh = UIManager::Instance().FindWindow<PlayerVipWindow>();
  ASSERT_TRUE(afresh);
  EXPECT_EQ(afresh->HListView->InIndex(), before + 1);
}

// A press whose change shows only once its action is over, as the window is compared at once: the press chose what
// the window shows settled, which no tap gives again, so the window counts as chosen in and is not compared with a
// fresh copy in the list.
TEST_F(MonkeyJourney, APressWhoseChangeComesAsTheWindowSettlesCountsAsChosenIn) {
  BootIntoTheCity();
  ASSERT_FALSE(HasFatalFailure());
  DismissUnlockNotices();
  AsOneAction([&] {
    const Ref<Node> heroes = Find("MainCityWindow/Bottom/heroes");
    Tap(heroes);
    tapped_ = test::Spot(heroes);
  });
  AsOneAction([&] { Advance(1s); });
  const Ref<Hero2Window> window = UIManager::Instance().FindWindow<Hero2Window>();
  ASSERT_TRUE(window && window->IsInSelectHeroView);
  AsOneAction([&] { Pressing(window->ShowHeroDetailBtnObj2); });
  window->OnShowHeroDetailBtnClicked();  // what the press set going comes after its action
  const std::optional<std::string> differences = Fresh().CompareTheTop();
  EXPECT_TRUE(!differences || differences->empty()) << *differences;
  EXPECT_FALSE(window->IsInSelectHeroView);
  EXPECT_EQ(Fresh().WhyTouched(window->Opening), "a press changed it once its action was over");
}

// A copy that a tap given again did not reach stays open, as the monkey plays on: it took none of its taps, and a
// later copy made of it is given only what it took. Its row covered as the first copy is given the row's tap, the
// heroes picked by "next" from the first hero are compared with a copy given only that "next", not the row and it.
TEST_F(MonkeyJourney, ACopyLeftWithoutATapItCouldNotTakeIsComparedWithoutIt) {
  BootIntoTheCity();
  ASSERT_FALSE(HasFatalFailure());
  DismissUnlockNotices();
  AsOneAction([&] { TapTheButton(Find("MainCityWindow/Bottom/heroes")); });
  AsOneAction([&] { Advance(1s); });
  Ref<Hero2Window> window = UIManager::Instance().FindWindow<Hero2Window>();
  ASSERT_TRUE(window && window->Entries().size() >= 3);
  const int64_t first = window->Entries()[0]->Id(), second = window->Entries()[1]->Id();
  Ref<Node> third;
  for (const Ref<Hero2ListViewItem>& row : window->inShowItems) {
    if (row && row->node->ActiveInHierarchy() && row->index == 2) third = row->node;
  }
  ASSERT_TRUE(third);
  AsOneAction([&] { TapTheButton(third); });
  ASSERT_EQ(window->SelectedId(), window->Entries()[2]->Id());
  // The list covered, the copy's row takes no tap: the copy stays open on the first hero.
  window->maskObj->SetActive(true);
  EXPECT_EQ(Fresh().CompareTheTop(), std::nullopt);
  EXPECT_EQ(Fresh().skipped["a tap given again took no more or sent: Hero2Window"], 1);
  window->maskObj->SetActive(false);
  window = UIManager::Instance().FindWindow<Hero2Window>();
  ASSERT_TRUE(window);
  ASSERT_EQ(window->SelectedId(), first);
  AsOneAction([&] { TapTheButton(window->ChangeHeroRightBtn); });
  ASSERT_EQ(window->SelectedId(), second);
  const std::optional<std::string> differences = Fresh().CompareTheTop();
  ASSERT_TRUE(differences);
  EXPECT_EQ(*differences, "");
  window = UIManager::Instance().FindWindow<Hero2Window>();
  ASSERT_TRUE(window);
  EXPECT_EQ(window->SelectedId(), second);
}

// A tap at the hero's figure while a wait stands over it, the wait going down as the frame that delivers the press
// runs: the press lands on the figure and opens the details, so the window counts as chosen in, not as turned by the
// tap on the picked hero's row before it, which changed nothing (a ray cast before the frame finds the wait).
TEST_F(MonkeyJourney, APressIsNotedWhereTheFrameDeliversIt) {
  BootIntoTheCity();
  ASSERT_FALSE(HasFatalFailure());
  DismissUnlockNotices();
  AsOneAction([&] {
    const Ref<Node> heroes = Find("MainCityWindow/Bottom/heroes");
    Tap(heroes);
    tapped_ = test::Spot(heroes);
  });
  AsOneAction([&] { Advance(1s); });
  const Ref<Hero2Window> window = UIManager::Instance().FindWindow<Hero2Window>();
  ASSERT_TRUE(window && window->IsInSelectHeroView);
  Ref<Node> picked;
  for (const Ref<Hero2ListViewItem>& row : window->inShowItems) {
    if (row && row->node->ActiveInHierarchy() && row->index == 0) picked = row->node;
  }
  ASSERT_TRUE(picked);
  AsOneAction([&] {
    Tap(picked);
    tapped_ = test::Spot(picked);
  });
  const Ref<WaitingView> wait = UICanvasRoot::Instance()->WaitingView;
  wait->Set(WaitingView::WaitType::Message, true);
  Frame(2);
  const Vec2 figure = CenterOf(window->ShowHeroDetailBtnObj2);
  ASSERT_NE(Pointers::Raycast(figure).node->GetInParent<WindowBase>(), window);
  FrameLoop::Post([wait] { wait->Set(WaitingView::WaitType::Message, false); });
  AsOneAction([&] {
    PressComing();
    Tap(figure);
  });
  ASSERT_FALSE(window->IsInSelectHeroView);
  EXPECT_NE(Fresh().WhyTouched(window->Opening), "");
  const std::optional<std::string> differences = Fresh().CompareTheTop();
  EXPECT_TRUE(!differences || differences->empty()) << *differences;
}

// A tap given while the shop's wait is up, in the frame that brings the shop's answer: the shop opens as the frame
// begins and the press lands on its "Flash Offers" tab, not on the wait that lay there as the tap was given. The press
// is noted where it landed, so the shop counts as chosen in, rather than as a shop that shows the flash offers' labels
// where a fresh copy on its first tab shows none.
TEST_F(MonkeyJourney, APressThatLandsOnAWindowItsOwnFrameOpenedIsNotedWhereItLanded) {
  BootIntoTheCity();
  ASSERT_FALSE(HasFatalFailure());
  DismissUnlockNotices();
  const auto openTheShop = [&] {
    AsOneAction([&] {
      const Ref<Node> shop = Find("MainCityWindow/Paid/shop/button/icon");
      Pressing(shop);
      Tap(shop);
      tapped_ = test::Spot(shop);
    });
  };
  // Where the tab takes a press in the frame that opens the shop: the answer comes in the frame after the tap's.
  openTheShop();
  ASSERT_FALSE(IsShown("RmbShopWindow"));
  Frame();
  ASSERT_TRUE(IsShown("RmbShopWindow"));
  const Vec2 tab = CenterOf(Find("RmbShopWindow/tabs/flash"));
  UIManager::Instance().FindWindow<RmbShopWindow>()->FinishWindow();
  Advance(1s);

  openTheShop();
  ASSERT_FALSE(IsShown("RmbShopWindow"));
  AsOneAction([&] {
    PressComing();  // as the monkey gives a tap at a point
    Tap(tab);
  });
  const Ref<RmbShopWindow> shop = UIManager::Instance().FindWindow<RmbShopWindow>();
  ASSERT_TRUE(shop && IsShown("RmbShopWindow"));
  ASSERT_EQ(shop->CurType, RmbShopManager::TypeTimeLimited);
  EXPECT_NE(Fresh().WhyTouched(shop->Opening), "");
  const std::optional<std::string> differences = Fresh().CompareTheTop();
  EXPECT_TRUE(!differences || differences->empty()) << *differences;
}

// A press that no tap gives again (a drag on the pages) whose change is still to come as the next press opens a window
// over it: the page that slides in under that window was chosen in the window, not by the later tap, and the window is
// not compared with a fresh copy given that tap alone.
TEST_F(MonkeyJourney, APressWhoseChangeIsStillToComeAsTheNextOpensAWindowOverItCountsAsChosenIn) {
  BootIntoTheCity();
  ASSERT_FALSE(HasFatalFailure());
  const Ref<PlayerVipWindow> window = OpenTheVipWindow();
  ASSERT_TRUE(window);
  const int before = window->HListView->InIndex();
  AsOneAction([&] { Pressing(window->HListView->node); });  // the drag's press: nothing has turned by its end
  AsOneAction([&] { TapTheButton("PlayerVipWindow/mainRoot/body/top/help"); });
  AsOneAction([&] { Advance(1s); });
  ASSERT_TRUE(IsShown("TipPanelWindow"));
  window->PageNext();  // what the drag set going comes in under the help
  Advance(1s);
  AsOneAction([&] { TapTheButton("TipPanelWindow/mainRoot/header/close"); });
  AsOneAction([&] { Advance(1s); });
  ASSERT_FALSE(IsShown("TipPanelWindow"));
  ASSERT_EQ(window->HListView->InIndex(), before + 1);
  EXPECT_EQ(Fresh().WhyTouched(window->Opening), "a press changed it once its action was over");
  const std::optional<std::string> differences = Fresh().CompareTheTop();
  EXPECT_TRUE(!differences || differences->empty()) << *differences;
}

// A press lands on a tab of the daily activities without turning it (its list still slides), as an unlock notice comes
// over the window: the notice's fresh copy is looked for by that tap given again, which now turns the tab beneath and
// opens nothing. The daily window was chosen in by that tap, so it is not compared with a copy at its first page.
TEST_F(MonkeyJourney, ATapGivenAgainThatTurnsATabBeneathLeavesThatWindowChosenIn) {
  BootIntoTheCity();
  ASSERT_FALSE(HasFatalFailure());
  DismissUnlockNotices();
  AsOneAction([] { TabPageHub::Open<DailyActivityWindow>(); });  // as the city's bar opens it
  AsOneAction([&] { Advance(2s); });
  const Ref<DailyActivityWindow> daily = UIManager::Instance().FindWindow<DailyActivityWindow>();
  ASSERT_TRUE(daily && daily->winStatus == WindowStatus::Active);
  const int first = daily->CurrentPageCode();
  Ref<Node> tab;
  for (const auto& [button, children] : daily->GetButtonTree()) {
    if (button->PageCode != first && children.empty() && button->node->ActiveInHierarchy() && CanTap(button->node)) {
      tab = button->node;
      break;
    }
  }
  ASSERT_TRUE(tab);
  AsOneAction([&] {
    Pressing(tab);
    tapped_ = test::Spot(tab);
    UIBtnUnlockUtils::OpenUnlockShowWindow(7, false);
  });
  AsOneAction([&] { Advance(2s); });
  ASSERT_TRUE(IsShown("UnlockBtnWindow"));
  EXPECT_EQ(Fresh().CompareTheTop(), std::nullopt);
  Advance(1s);
  ASSERT_EQ(test::TopWindowShown(), daily);
  ASSERT_NE(daily->CurrentPageCode(), first);  // the tap given again turned it
  EXPECT_EQ(Fresh().WhyTouched(daily->Opening), "a tap given again to open another changed it");
  const std::optional<std::string> differences = Fresh().CompareTheTop();
  EXPECT_TRUE(!differences || differences->empty()) << *differences;
}

// The city's bar opened by name where it stands open already, then a window that was not: out of buttons, the way
// back closes only the one that the monkey brought.
TEST_F(MonkeyJourney, TheWayBackLeavesTheGameItsOwnWindowsOpenedByNameAgain) {
  BootIntoTheCity();
  ASSERT_FALSE(HasFatalFailure());
  const Ref<WindowBase> bar = UIManager::Instance().FindWindow("MainCityWindow");
  ASSERT_TRUE(bar);
  OpenByName("MainCityWindow");
  OpenByName("BackPackWindow");
  Frame(3);
  ASSERT_TRUE(IsShown("BackPackWindow"));
  CloseOneOpenedByName();
  CloseOneOpenedByName();
  Advance(1s);
  EXPECT_FALSE(IsShown("BackPackWindow"));
  EXPECT_TRUE(bar && bar->winStatus != WindowStatus::End && IsShown("MainCityWindow"));
}

TEST_F(MonkeyJourney, RandomPlayOnABadLineAlwaysFindsItsWayBackToTheCity) {
  AllowError("");  // errors may be logged; crashes, sanitizer reports and hangs fail
  const int actions = Rounds("MONKEY_ACTIONS", 300);
  SCOPED_TRACE(fmt::format("monkey seed {} ({} actions); run again with MONKEY_SEED={}", seed, actions, seed));
  BootIntoTheCity();
  watching_ = true;
  int quits = 0;
  const bool trace = std::getenv("MONKEY_TRACE") != nullptr;
  bool wasInCity = true;
  for (int action = 0; action < actions; ++action) {
    Fresh().BeginAction();
    played_actions_ = action;
    if (!quiet_ && action >= badUntil_) {
      SetMood(Mood::Normal);
      recent.push_back("server normal again");
    }
    try {
      recent.push_back(Act());
    } catch (const std::exception& error) {
      recent.push_back(fmt::format("not done: {}", error.what()));  // such as typing with no field in focus
    }
    if (recent.size() > 12) recent.erase(recent.begin());
    Fresh().EndAction(std::exchange(tapped_, std::nullopt));
    // A window open while the server refuses or keeps silent may have been told no, or nothing, for what it asked:
    // no way back reads it again, and afresh it asks again.
    if (mood_ == Mood::Refusing || mood_ == Mood::Silent) {
      for (const auto& [opening, shown] : test::FreshWindows::OpenWindows())
        Fresh().Exclude(opening, "open while the server refused or kept silent");
    }
    if (const Ref<WindowBase> top = test::TopWindowShown()) met_.insert(std::string(top->WinName()));
    if (action % kCompareEvery == kCompareEvery - 1) CompareTheTopWithAFreshOne();
    if (trace) {
      // Each action, and each time the city is reached or left, for following a failing run step by step.
      fmt::print("monkey action {}: {}\n", action + 1, recent.back());
      if (const bool inCity = InCity(); inCity != wasInCity) {
        fmt::print("monkey: {} the city, scene {}\n", inCity ? "in" : "out of",
                   Director() ? std::to_underlying(Director()->CurrentScene) : -1);
        wasInCity = inCity;
      }
      std::fflush(stdout);
    }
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
    if (action % 50 == 49) {
      fmt::print("monkey seed {}: {} actions\n", seed, action + 1);
      std::fflush(stdout);  // a long run's progress, read while it plays
    }
  }
  fmt::print("monkey seed {}: {} windows compared with a fresh one, {} kinds of the {} met on top\n", seed,
             Fresh().compared, Fresh().comparedByName.size(), met_.size());
  for (const auto& [name, times] : Fresh().comparedByName) {
    fmt::print("  {}: compared {}, not settled {}, controls drawn {}\n", name, times, Fresh().unsettled[name],
               Fresh().drawn[name]);
  }
  for (const auto& [why, times] : Fresh().skipped) fmt::print("  not compared, {}: {}\n", why, times);
  server->SetMood(Mood::Normal);
  Advance(10s);  // what the server held back arrives
  EXPECT_TRUE(FindTheWayBack()) << "after " << fmt::format("{}", fmt::join(recent, ", ")) << "\nscene "
                                << (Director() ? std::to_underlying(Director()->CurrentScene) : -1)
                                << (Director() && Director()->IsLoading ? ", loading" : "") << Windows() << "\n"
                                << AllTexts() << "\n"
                                << BattleState() << "\nthe last lines logged:\n"
                                << fmt::format("{}", fmt::join(LastLogged(40), "\n"));
  // A purchase's waiting lasts while the store's sheet asks, over the mask: the player answers it.
  if (const Ref<WindowBase> sheet = UIManager::Instance().FindWindow("StoreSheetWindow")) {
    for (const Ref<engine::Button>& button : sheet->node->GetAllInChildren<engine::Button>()) {
      if (button && button->node->Name() == "cancel" && CanTap(button->node)) {
        Tap(button->node);
        Advance(2s);
        break;
      }
    }
  }
  // Nothing waits for good: the waiting mask comes down.
  const auto waiting = [] {
    const Ref<UICanvasRoot> root = UICanvasRoot::Instance();
    return root && root->WaitingView ? root->WaitingView->IsWaiting() : -1;
  };
  EXPECT_TRUE(RunUntil([&] { return waiting() == 0; }, 60s))
      << "waiting for " << waiting() << " after " << fmt::format("{}", fmt::join(recent, ", "));
}

// The line drops as the campaign's chapters stand open from a link, and the client has not yet read the drop when the
// window on top is compared: what a fresh copy asks goes over a line that is gone (or made again while the copy is
// read), so nothing is compared; on the line that holds after, the window is compared again.
TEST_F(MonkeyJourney, AComparisonOverWhichTheLineDropsComparesNothing) {
  BootIntoTheCity();
  ASSERT_FALSE(HasFatalFailure());
  linked_ = LinkedWindows();
  ASSERT_TRUE(linked_.contains("WarChapterWindow"));
  const std::string why = "the line went down or was made again as it was compared: WarChapterWindow";
  for (const bool reachable : {false, true}) {
    SCOPED_TRACE(reachable ? "the line is made again at once" : "the server cannot be reached");
    AsOneAction([&] { OpenByName("WarChapterWindow"); });
    AsOneAction([&] { Advance(1s); });
    const Ref<WindowBase> top = test::TopWindowShown();
    ASSERT_TRUE(top && top->WinName() == "WarChapterWindow");
    AsOneAction([&] {
      server->SetReachable(reachable);
      server->DropConnections();
    });
    ASSERT_EQ(ServerConnector::GameSvrConnector().ServerState(), ServerState::Verified);  // the drop is still unread
    const int compared = Fresh().compared, skipped = Fresh().skipped[why];
    CompareTheTopWithAFreshOne();
    EXPECT_EQ(Fresh().compared, compared);
    EXPECT_EQ(Fresh().skipped[why], skipped + 1);
    server->SetReachable(true);
    ASSERT_TRUE(
        RunUntil([] { return ServerConnector::GameSvrConnector().ServerState() == ServerState::Verified; }, 60s) ||
        FindTheWayBack());
    AsOneAction([&] { Advance(1s); });
  }
  AsOneAction([&] { OpenByName("WarChapterWindow"); });
  AsOneAction([&] { Advance(1s); });
  const int compared = Fresh().compared;
  CompareTheTopWithAFreshOne();
  EXPECT_EQ(Fresh().compared, compared + 1);
}

}  // namespace
}  // namespace game
