#include "ui/framework/UIManager.h"

#include <algorithm>

#include "app/AppSettings.h"
#include "assets/AC_UI.h"
#include "assets/BundleAssetContainer.h"
#include "common/pool/GameObjectPool.h"
#include "common/pool/GameObjectPoolItem.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/widgets/PressHold.h"
#include "engine/core/ScopeExit.h"
#include "engine/scene/Reflect.h"
#include "engine/tasks/PressContext.h"
#include "guide/utils/GuideUtils.h"
#include "ui/framework/UICanvasRoot.h"

namespace game {
namespace {

constexpr int kOrderStep = 10;

Resettable<UIManager> instance;

void PlaceUnder(Node& node, Ref<Node> parent) {
  node.SetParent(parent);
  node.SetLocalPosition(Vec3(0));
  node.SetLocalScale(1);
}

}  // namespace

UIManager& UIManager::Instance() { return *instance; }

UIManager::UIManager() : windowsPool_(GameObjectPool::CreateSetActivePool("UIManager")) {}

void UIManager::Init() {
  // Not in the constructor: the first scene's root canvas registers before the settings are loaded.
  if (AppSettings::IsInited()) {
    windowsPool_->StartCacheCountControl(AppSettings::Value()->UI_CacheCountMin,
                                         AppSettings::Value()->UI_CacheCountMax);
  }
  if (root) return;
  Guard("UIManager", [] {
    const Ref<Node> canvas = AC_UI::GetAsset<Node>(AC_UI::Items::UICanvasRoot);
    // The pool hands the copy out into the active scene, after the canvas made itself persistent at creation.
    if (canvas) canvas->MakePersistent();
  });
  if (!root) Log::Error("canvasPrefab加载失败");
}

void UIManager::RegisterWindowsOpenCondition(std::string_view winName, Callback<bool()> func) {
  winConditions_.emplace(winName, std::move(func));
}

bool UIManager::CheckWindowsCondition(std::string_view winName) const {
  const auto condition = winConditions_.find(winName);
  return condition == winConditions_.end() || condition->second();
}

namespace {

// A window opened again where it stands open starts afresh, as it does opened from the cache: what the player chose in
// the showing before (an army, a page) is not carried into this opening. So it is brought up from under another window
// by its type (a quest's "Go") as by its name (a link, a notice), and opened by its name on top. On top, opened by its
// type, it is its opener's to fill again (a question box takes the next question beside the last one's buttons). A
// part of a screen keeps what it shows.
bool Standing(const Ref<WindowBase>& window) {
  return window && window->winStatus == WindowStatus::Active && window->node->ActiveInHierarchy();
}

// Set while a window is opened by its name: then also on top it starts afresh.
bool byName = false;

void ShowAfresh(const Ref<WindowBase>& window) {
  if (!window || window->PartOfScreen) return;
  window->DoDisable();
  window->DoEnable();
}

}  // namespace

Ref<WindowBase> UIManager::OpenWindowReturnWin(std::string_view winName, OpenFlags flags) {
  if (!CheckWindowsCondition(winName)) return {};
  const Ref<WindowBase> kept = KeptOnTop();
  if (kept && kept->WinName() == winName) {
    Log::Warning("{} stands over every window and is not opened again", winName);
    return {};
  }
  // A window kept on top steps aside while the new one opens as if it were the top, then comes back over it.
  if (kept) windowList_.Remove(kept);
  const Ref<WindowBase> oldTop = Top();
  Ref<WindowBase> window = FindWindow(winName);
  const bool standing = Standing(window);
  if (window && window == oldTop) {
    if (kept) windowList_.push_back(kept);
    NoteOpening(window);
    if (standing && byName) ShowAfresh(window);
    return window;
  }

  if (window) {
    windowList_.Remove(window);
  } else {
    window = LoadWinBase(winName);
  }
  // A window that failed to load leaves the stack as it was: closing or hiding the old top for nothing would leave
  // the player an empty screen with no way back.
  if (!window) {
    if (kept) windowList_.push_back(kept);
    return {};
  }
  AddWindow(window);
  NoteOpening(window);
  if (standing) ShowAfresh(window);
  HandleTopWindow(oldTop, flags.closeTop, flags.hideTop);
  if (flags.loadMaskLayer) LoadMaskLayer(window);
  const int keptOrder = kept && kept->canvas ? kept->canvas->SortingOrder() : 0;
  if (kept) {
    kept->node->SetAsLastSibling();
    windowList_.push_back(kept);
  }
  ResetOrderLayer();
  // Raised, never lowered: the box may have been placed over the tutorial's layers.
  if (kept && kept->canvas && kept->canvas->SortingOrder() < keptOrder) kept->canvas->SetSortingOrder(keptOrder);
  GuideUtils::CheckCHapterGuideWithWindow(winName);
  return window;
}

void UIManager::OpenWindowByStrAndParam(std::string_view windowName, const List<std::string>& list, OpenFlags flags) {
  if (IsPartOfScreen(windowName)) {
    Log::Error("{} is part of a screen and opens only with it, not by its name", windowName);
    return;
  }
  const bool outer = std::exchange(byName, true);
  Ref<WindowBase> window;
  {
    const engine::ScopeExit restore([outer] { byName = outer; });
    window = OpenWindowReturnWin(windowName, flags);
  }
  if (window) {
    window->DynamicCall(list);
    window->OpenedWith = list;
  }
}

namespace {
uint64_t openings = 0;
}  // namespace

uint64_t UIManager::OpeningsSoFar() { return openings; }

void UIManager::NoteOpening(const Ref<WindowBase>& window) {
  window->Opening = ++openings;
  window->OpenedWith.reset();
  window->AsksOnOpening(nullptr);
}

void UIManager::NotePlainOpening(const Ref<WindowBase>& window) {
  if (window) window->OpenedWith.emplace();
}

// Read from the open window or from its template's prototype, which opening it would build anyway; a name the pack
// lacks is left to the opening, which reports it.
bool UIManager::IsPartOfScreen(std::string_view winName) const {
  if (const Ref<WindowBase> open = FindWindow(winName)) return open->PartOfScreen;
  BundleAssetContainer& container = AC_UI::Container();
  if (!container.IsInContainer(winName)) return false;
  Ref<Node> prototype;
  Guard(winName, [&] { prototype = AC_UI::GetAssetFromUI<Node>(winName, {}, true); });
  const Ref<WindowBase> window = prototype ? prototype->Get<WindowBase>() : Ref<WindowBase>();
  return window && window->PartOfScreen;
}

Ref<WindowBase> UIManager::FindWindow(std::string_view winName) const {
  return windowList_.Find([&](const Ref<WindowBase>& window) { return window && window->WinName() == winName; });
}

Ref<WindowBase> UIManager::BackToWindow(std::string_view winName) {
  const Ref<WindowBase> target = FindWindow(winName);
  if (!target) {
    Log::Info("{}不存在", winName);
    return {};
  }
  for (Ref<WindowBase> top = Top(); top != target; top = Top()) {
    if (!top) return {};
    top->FinishWindow();
    if (Top() == top) throw StateError(fmt::format("{} does not close", top->WinName()));
  }
  return target;
}

void UIManager::KeepOnTop(Ref<WindowBase> window) {
  keptOnTop_ = window;
  if (!window || !windowList_.Contains(window)) return;
  windowList_.Remove(window);
  windowList_.push_back(window);
  window->node->SetAsLastSibling();
  ResetOrderLayer();
}

Ref<WindowBase> UIManager::KeptOnTop() const {
  if (!keptOnTop_ || CanWindowDestroy(keptOnTop_) || !windowList_.Contains(keptOnTop_)) return {};
  return keptOnTop_;
}

void UIManager::CoverWindowsBelow(WindowBase& window, bool cover) {
  window.CoversWindowsBelow = cover;
  DrawUncovered();
}

void UIManager::ReadAgain() {
  // A window's read may open or close others: those open now are asked, each once.
  const List<Ref<WindowBase>> open = windowList_;
  for (const Ref<WindowBase>& window : open) {
    if (window && window->winStatus == WindowStatus::Active) Guard(window->WinName(), [&] { window->ReadAgain(); });
  }
}

void UIManager::OnBackPressed() {
  const Ref<WindowBase> top = ReturnPeekWin();
  if (!top) return;
  // The window beneath is the top again for real, even where a re-read closed the one above it: what its return
  // starts, at once or after a wait (a mark that the player's progress earned, a notice), is its own and never the
  // re-read's, which asks for data only.
  engine::PressContext outside = engine::PressContext::Now();
  outside.readingAgain.reset();
  const engine::PressScope returned(std::move(outside));
  if (top->winStatus == WindowStatus::Hide) {
    top->winStatus = WindowStatus::Active;
    top->RestoreWindow();
  }
  DrawUncovered();
  top->DoReactive();
}

// A window leaves the list before it is released, since its disable step may open or close others.
Ref<WindowBase> UIManager::ReturnPeekWin() {
  while (!windowList_.empty()) {
    const Ref<WindowBase> top = windowList_.back();
    if (!CanWindowDestroy(top)) return top;
    windowList_.pop_back();
    HandleGameObjectDestroy(top);
    DrawUncovered();
  }
  return {};
}

void UIManager::FinishAllWindow() {
  keptOnTop_ = {};
  while (!windowList_.empty()) {
    const Ref<WindowBase> top = windowList_.back();
    windowList_.pop_back();
    HandleGameObjectDestroy(top);
  }
}

void UIManager::ClearAllCachedWindow() { windowsPool_->ClearAll(); }

int UIManager::WindowCount() const { return windowList_.Count(); }

std::string_view UIManager::NameOf(const TypeInfo& type) { return type.Name(); }

void UIManager::ThrowWrongClass(const TypeInfo& type) {
  throw Error(fmt::format("OpenWindowReturnWin: Prefab和窗口类名不匹配: {}", type.Name()));
}

bool UIManager::CanWindowDestroy(Ref<WindowBase> win) {
  return !win || win->winStatus == WindowStatus::End || win->winStatus == WindowStatus::Destroyed;
}

Ref<WindowBase> UIManager::Top() const { return windowList_.empty() ? Ref<WindowBase>() : windowList_.back(); }

Ref<WindowBase> UIManager::LoadWinBase(std::string_view name) {
  // Made under the root, so that the window's first steps already see its real size.
  Ref<Node> made;
  Guard(name, [&] { made = windowsPool_->Get(AC_UI::GetAssetFromUI<Node>(name, {}, true), root); });
  if (!made) {
    Log::Error("{} 加载失败", name);
    return {};
  }
  BundleAssetContainer& container = AC_UI::Container();
  container.SetGameObjectBundleRef(made, container.GetBundleName(name), name);

  const Ref<WindowBase> window = made->Get<WindowBase>();
  if (!window || window->WinName() != name) {
    if (window) {
      Log::Error("约定: Win的Prefab名字{} 和类名{} 必须相等", name, window->WinName());
    } else {
      Log::Error("{} 没有在物体上找到 WindowBase", name);
    }
    made->DestroyNow();
    return {};
  }
  if (window->CacheType == UICacheType::Fixed) made->Get<GameObjectPoolItem>()->CanDestroy = false;
  return window;
}

void UIManager::AddWindow(Ref<WindowBase> win) {
  PlaceUnder(*win->node, root);
  win->node->SetAsLastSibling();
  win->winStatus = WindowStatus::Active;
  win->SetActive(true);
  windowList_.push_back(win);
}

void UIManager::HandleTopWindow(Ref<WindowBase> topWindow, bool closeTop, bool hideTop) {
  if (!topWindow || topWindow->winStatus == WindowStatus::Destroyed) return;
  topWindow->DoDisactive();
  if (closeTop) {
    topWindow->winStatus = WindowStatus::Destroyed;
    topWindow->FinishWindow();
    ClearDestroyedWindow();
  } else if (hideTop) {
    topWindow->HideWindow();
  }
}

void UIManager::LoadMaskLayer(Ref<WindowBase> win) {
  if (!win || win->maskLayer) return;
  win->maskLayer = AC_UI::GetAsset<Node>(AC_UI::Items::maskLayer);
  PlaceUnder(*win->maskLayer, win->node);
  win->maskLayer->SetAsFirstSibling();
}

void UIManager::ResetOrderLayer() {
  int order = 0;
  for (const Ref<WindowBase>& window : auto(windowList_)) {
    order += kOrderStep;
    if (!window) continue;
    const int placed = std::max(order, window->LeastOrder);
    window->canvas->SetOverrideSorting(true);
    window->canvas->SetSortingOrder(placed);
    window->Order.SetValue(placed);
  }
  DrawUncovered();
}

// What is drawn follows from the stack as it stands: a window drawn beneath a shown one that covers the windows below
// is not drawn, every other one is. So no cover outlives the window that raised it, and none holds a window that came
// over it. Beneath is by drawing order, which is the stack's unless a window keeps a place of its own above the game
// (the store's sheet over the waiting mask): a full-screen window opened later is drawn under such a one and cannot
// hide it, or the question would stand unseen while its wait holds every press.
void UIManager::DrawUncovered() {
  List<std::pair<int, size_t>> drawn;  // (sorting order, place in the stack), topmost first
  for (size_t i = 0; i < windowList_.size(); ++i) {
    const Ref<WindowBase>& window = windowList_[i];
    if (window) drawn.push_back({window->canvas ? window->canvas->SortingOrder() : 0, i});
  }
  std::ranges::sort(drawn, std::greater{});
  bool covered = false;
  for (const auto& [order, i] : drawn) {
    const Ref<WindowBase>& window = windowList_[i];
    if (window->canvas) window->canvas->SetEnabled(!covered);
    if (window->CoversWindowsBelow && window->winStatus == WindowStatus::Active && window->node->ActiveSelf())
      covered = true;
  }
}

void UIManager::HandleGameObjectDestroy(Ref<WindowBase> win) {
  if (!win) return;
  // Closed, its buttons' presses are over: a pooled box shown again is a new one.
  engine::PressHold::EndPressesIn(*win->node);
  // Out of the stack nothing covers it: a cached window comes back drawn.
  if (win->canvas) win->canvas->SetEnabled(true);
  if (win->CacheType == UICacheType::NoCache) return win->node->Destroy();
  windowsPool_->Release(win->node);
}

void UIManager::ClearDestroyedWindow() {
  const List<Ref<WindowBase>> finished = windowList_.Where(CanWindowDestroy);
  windowList_.RemoveWhere(CanWindowDestroy);
  for (const Ref<WindowBase>& window : finished) HandleGameObjectDestroy(window);
  DrawUncovered();
}

}  // namespace game
