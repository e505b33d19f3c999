#include "ui/framework/WindowBase.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/PressHold.h"
#include "engine/core/ScopeExit.h"
#include "engine/scene/Reflect.h"
#include "engine/tasks/PressContext.h"
#include "engine/tasks/Waits.h"
#include "ui/framework/PointerHelpers.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Bounce.h"
#include "ui/helpers/Dialogs.h"
#include "ui/lists/PagedListViews.h"
#include "ui/widgets/ToggleGroups.h"

namespace game {

COMPONENT(WindowBase, Component, FIELDS(windowAnimType, CacheType, PartOfScreen), OPTIONAL(mainRoot, maskLayer),
          ACTIONS(FinishWindow));

std::string_view WindowBase::WinName() const { return Type().Name(); }

// What each press under way found in the window of its button (presses nest where a handler presses another).
struct PagesTurned {
  struct Press {
    Ref<WindowBase> window;
    uint64_t opening = 0, openings = 0;
    int windows = 0;
    std::vector<std::pair<Ref<Node>, bool>> shown;
  };
  static inline std::vector<Press> underWay;

  static void Shown(const Ref<Node>& node, std::vector<std::pair<Ref<Node>, bool>>& shown) {
    for (const Ref<Node>& child : node->Children()) {
      shown.emplace_back(child, child->ActiveSelf());
      Shown(child, shown);
    }
  }

  static void Watch(Button& button, bool after) {
    if (!after) {
      Press press;
      press.window = button.node->GetInParent<WindowBase>();
      if (press.window && press.window->winStatus == WindowStatus::Active && !press.window->readingAgain_) {
        press.opening = press.window->Opening;
        press.openings = UIManager::OpeningsSoFar();
        press.windows = UIManager::Instance().WindowCount();
        Shown(press.window->node, press.shown);
      } else {
        press.window = nullptr;
      }
      underWay.push_back(std::move(press));
      return;
    }
    if (underWay.empty()) return;
    const Press press = std::move(underWay.back());
    underWay.pop_back();
    const Ref<WindowBase>& window = press.window;
    // What sent asked the server, which a fresh opening asks again; what opened or closed a window left this one.
    if (!window || window->winStatus != WindowStatus::Active || window->Opening != press.opening ||
        UIManager::OpeningsSoFar() != press.openings || UIManager::Instance().WindowCount() != press.windows ||
        PressHold::AwaitsAnswer(button))
      return;
    WindowBase::TurnedPage turn{.opening = press.opening, .button = Ref<Button>(&button), .claims = button.claimsMade};
    for (const auto& [node, was] : press.shown) {
      if (node && node->ActiveSelf() != was) turn.before.emplace_back(node, was);
    }
    if (turn.before.empty()) return;
    // A button counts once, where the player last pressed it: the window holds as many turns as it has buttons.
    std::erase_if(window->turned_, [&](const WindowBase::TurnedPage& other) {
      return other.opening != press.opening || !other.button || other.button == turn.button;
    });
    window->turned_.push_back(std::move(turn));
  }
};

void WindowBase::OnAwake() {}
void WindowBase::OnStart() {}
void WindowBase::DoEnable() {}
void WindowBase::DoDisable() {}
void WindowBase::DoReactive() {}
void WindowBase::DoDisactive() {}
void WindowBase::DynamicCall(const List<std::string>&) {}

void WindowBase::ReadAgain() {
  if (winStatus != WindowStatus::Active || !node->ActiveInHierarchy()) return;
  const bool outer = std::exchange(readingAgain_, true);
  const ScopeExit done([this, outer] { readingAgain_ = outer; });
  // No press's: what it sends, at once or after a wait, is the re-read's, and the network tells of each.
  const engine::PressScope reading({.readingAgain = std::make_shared<const std::string>(WinName())});
  ReadWhatItShows();
}

void WindowBase::ReadWhatItShows() {
  // Shown again, it starts at its first tabs; the player's are chosen again where they still stand, outer ones first,
  // so that a page's own tabs come with it.
  std::vector<std::pair<Ref<UIToggleGroup>, std::string>> chosen;
  for (const Ref<UIToggleGroup>& group : node->GetAllInChildren<UIToggleGroup>(true)) {
    if (group->value) chosen.emplace_back(group, *group->value);
  }
  std::vector<std::pair<Ref<PagedListView>, int>> pages;
  for (const Ref<PagedListView>& pager : node->GetAllInChildren<PagedListView>(true)) {
    pages.emplace_back(pager, pager->InIndex());
  }
  DoDisable();
  DoEnable();
  // A copy: the call may say again how it asks.
  if (const Callback<void()> ask = openingAsks_) ask();
  for (const auto& [group, value] : chosen) {
    if (!group || group->value == value) continue;
    for (int index = 0; index < group->lists.Count(); ++index) {
      const Ref<UIToggleItem>& item = group->lists[index];
      if (item && item->value == value && item->node->ActiveSelf()) {
        group->Select(index);
        break;
      }
    }
  }
  TurnThePagesAgain();
  if (!pages.empty()) KeepThePagers(std::move(pages));
}

Task<> WindowBase::KeepThePagers(std::vector<std::pair<Ref<PagedListView>, int>> pages) {
  co_await EndOfFrame(this);
  if (winStatus != WindowStatus::Active) co_return;
  for (const auto& [pager, index] : pages) {
    if (!pager || pager->InIndex() == index) continue;
    if (const Ref<HListView> across = pager->node->Get<HListView>()) {
      across->ToggleToIndexQuik(index);
    } else if (const Ref<VLlistView> rows = pager->node->Get<VLlistView>()) {
      rows->ToggleToAtOnce(index);
    } else {
      pager->ToggleToIndex(index);
    }
  }
}

void WindowBase::TurnThePagesAgain() {
  // A press that sent, or went on to send after a wait (a draw that turns its cards, then asks), or tried to while the
  // line was down, acted or would have: it is never run again.
  std::erase_if(turned_, [this](const TurnedPage& turn) {
    return turn.opening != Opening || !turn.button || turn.button->claimsMade != turn.claims;
  });
  // A copy: a handler run again may press another.
  const std::vector<TurnedPage> turns = turned_;
  for (const TurnedPage& turn : turns) {
    if (!turn.button || !turn.button->node->ActiveInHierarchy() || !turn.button->IsUsable()) continue;
    const bool undone = std::ranges::any_of(
        turn.before, [](const auto& part) { return part.first && part.first->ActiveSelf() == part.second; });
    if (undone) turn.button->onClick.Raise();
  }
}

void WindowBase::AsksOnOpening(Callback<void()> ask) { openingAsks_ = std::move(ask); }

bool WindowBase::IsReadingAgain() const { return readingAgain_; }

void WindowBase::FinishWindow() {
  winStatus = WindowStatus::End;
  UIManager& windows = UIManager::Instance();
  windows.OnBackPressed();
  // Finished under a window that stands over it without covering it (a message box, a detail), it goes out of sight
  // at once instead of staying up with dead buttons; it leaves the stack when the windows over it go.
  if (winStatus == WindowStatus::End && node->ActiveSelf() && windows.FindWindow(WinName()).Get() == this) {
    SetActive(false);
  }
}

void WindowBase::CloseTipsItem() {
  if (node->Get("MainCityWindow") || node->Get("WorldMapUIWindow")) return;
  UIUtils::StopTips();
  UIUtils::StopItemTips();
}

void WindowBase::CloseTouchEffect() {
  const Ref<UICanvasRoot> root = UICanvasRoot::Instance();
  if (root && root->TouchEffect) root->TouchEffect->HideEffect();
}

void WindowBase::HideWindow() {
  if (std::exchange(winStatus, WindowStatus::Hide) != WindowStatus::Hide) SetActive(false);
}

void WindowBase::RestoreWindow() { SetActive(true); }

void WindowBase::ScaleWindow(float scale) {
  // A window without a framed root, such as a heads-up window, scales as a whole.
  (mainRoot ? mainRoot : Ref<Node>(node))->SetLocalScale(scale);
}

void WindowBase::OnCreate() {
  Button::WatchPresses(&PagesTurned::Watch);
  if (!mainRoot) mainRoot = node->FindDeep("mainRoot", false);
  if (!maskLayer) maskLayer = node->FindDeep("maskLayer", false);
  canvas = node->GetOrAdd<Canvas>();
  graphicRaycaster = node->GetOrAdd<CanvasRaycaster>();
  OnAwake();
  _awakeCalled = true;
}

void WindowBase::OnFirstFrame() { OnStart(); }

void WindowBase::OnEnable() {
  CloseTipsItem();
  winStatus = WindowStatus::Active;
  DoEnable();
  if (windowAnimType != GUIAnimType::None) UIUtils::OutBounce(mainRoot);
  _enableCalled = true;
}

void WindowBase::OnDisable() { DoDisable(); }

void WindowBase::OnDestroy() { winStatus = WindowStatus::Destroyed; }

}  // namespace game
