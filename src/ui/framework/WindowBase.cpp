#include "ui/framework/WindowBase.h"

#include <utility>
#include <vector>

#include "engine/canvas/Canvas.h"
#include "engine/core/ScopeExit.h"
#include "engine/scene/Reflect.h"
#include "engine/tasks/PressContext.h"
#include "ui/framework/PointerHelpers.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Bounce.h"
#include "ui/helpers/Dialogs.h"
#include "ui/widgets/ToggleGroups.h"

namespace game {

COMPONENT(WindowBase, Component, FIELDS(windowAnimType, CacheType, PartOfScreen), OPTIONAL(mainRoot, maskLayer),
          ACTIONS(FinishWindow));

std::string_view WindowBase::WinName() const { return Type().Name(); }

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
