/*
 * Fills a grid with notices of unlocked features and keeps the caller of Show waiting until the
 * window is closed or disabled. The overloads narrow down from an id to ids to rows, and the last
 * one does the work. SetGrid reuses the entries made earlier and hands each shown one its row and
 * the click handler, which closes the window. closed_ carries the end of the notice to the waiting
 * caller, while ShowAnimation runs beside that wait and lifts the mask when it is over.
 */
#include "city/hud/UnlockBtnWindow.h"

#include "assets/AC_UI.h"
#include "common/flow/ViewWaits.h"
#include "config/city/Buildings.h"
#include "config/records/CityBtnUnlockData.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/anim/Tween.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/core/ScopeExit.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Text.h"
#include "ui/helpers/Unlocks.h"
#include "ui/localisation/LanguageManager.h"

namespace game {
namespace {

constexpr float kWaitBeforeEntries = 0.25f, kEntrySeconds = 0.25f;

}  // namespace

RECORD(UnlockBtnShowItem::TransformData, FIELDS(icon, name, content, btn, Root));
COMPONENT(UnlockBtnShowItem, Component, FIELDS(data));

void UnlockBtnShowItem::Show(Ptr<const CityBtnUnlockData> row, bool enableAnimation,
                             Callback<void(Ptr<const CityBtnUnlockData>)> onClick) {
  btnData = std::move(row);
  OnClick = std::move(onClick);
  SetIcon();
  SetName();
  SetContent();
  SetEnableAnimation(enableAnimation);
}

void UnlockBtnShowItem::SetIcon() { data.icon->SetSprite(AC_UI::GetAssetFromUI<Sprite>(btnData->Define->Icon)); }

void UnlockBtnShowItem::SetName() { data.name->SetText(UIUtils::ToCityBtnUnlockName(btnData->Define.Get())); }

void UnlockBtnShowItem::SetContent() { data.content->SetText(ToLanguage(btnData->Define->DescId)); }

// Scaled to nothing instead of deactivated, so the entry stays enabled and keeps its place in the
// grid until PlayAimation grows it.
void UnlockBtnShowItem::SetEnableAnimation(bool enable) { data.Root->SetLocalScale(enable ? 0.f : 1.f); }

Task<> UnlockBtnShowItem::PlayAimation() {
  data.Root->SetLocalScale(0.f);
  co_await Tweens::Scale(data.Root, 1.f, kEntrySeconds).SetEase(Ease::OutBounce);
}

void UnlockBtnShowItem::OnCickBtn() {
  if (OnClick) OnClick(btnData);
}

// Paired with the removal in OnDisable, so an entry hidden and shown again by SetGrid does not
// answer one tap twice.
void UnlockBtnShowItem::OnEnable() { data.btn->Get<Button>()->onClick.Add(this, &UnlockBtnShowItem::OnCickBtn); }

void UnlockBtnShowItem::OnDisable() {
  data.btn->Get<Button>()->onClick.Remove(this, &UnlockBtnShowItem::OnCickBtn);
  // An entry hidden in the middle of its animation would otherwise keep a partial scale.
  data.Root->SetLocalScale(1.f);
}

COMPONENT(UnlockBtnWindow, WindowBase, FIELDS(grid, maskObj), ACTIONS(CloseWindow));

Task<> UnlockBtnWindow::Show(int id, bool enableAnimation) { return Show(List<int>{id}, enableAnimation); }

Task<> UnlockBtnWindow::Show(List<int> ids, bool enableAnimation) {
  AddToIds(ids);
  // datas goes in as a copy, so the overload can move its parameter into the same member without
  // emptying it.
  return Show(datas, enableAnimation);
}

Task<> UnlockBtnWindow::Show(List<Ptr<const CityBtnUnlockData>> rows, bool enableAnimation) {
  datas = std::move(rows);
  isInWindow = true;
  maskObj->SetActive(enableAnimation);
  SetGrid(enableAnimation);
  // Owned by no one: the window's own tasks end when it goes, and the caller must still go on then.
  if (!closed_.IsPending()) closed_ = TaskSource<>(kNoOwner);
  // A second Show during an open notice joins the pending source, so one close releases both
  // callers. The task is taken first and the flag tested next, which skips the wait if the window
  // was closed while the grid was being filled.
  const Task<> closed = closed_.GetTask();
  if (isInWindow) co_await closed;
}

void UnlockBtnWindow::OnClick(Ptr<const CityBtnUnlockData> /*row*/) { CloseWindow(); }

void UnlockBtnWindow::CloseWindow() {
  isInWindow = false;
  closed_.Resolve();
  FinishWindow();
}

void UnlockBtnWindow::CloseTipsItem() {}

// Finished from outside (a return to the city, a log-out) ends the wait too, or its caller would never go on.
void UnlockBtnWindow::DoDisable() {
  WindowBase::DoDisable();
  isInWindow = false;
  closed_.Resolve();
}

// Keeps the order of the ids, and an id given twice yields two entries.
void UnlockBtnWindow::AddToIds(const List<int>& ids) {
  datas.clear();
  for (const int id : ids) {
    if (const auto define = TableLoaderExtension::ToCityBtnUnlockDefine(id)) {
      datas.push_back(New<CityBtnUnlockData>(define));
    }
  }
}

void UnlockBtnWindow::SetGrid(bool enableAnimation) {
  const Ref<Node> prototype = grid->Child(0);
  // The template stays hidden and serves just for copying; the copies are switched on one by one
  // below.
  prototype->SetActive(false);
  while (entries_.size() < datas.size()) entries_.push_back(prototype->Instantiate(grid));
  List<Ref<UnlockBtnShowItem>> shown;
  for (size_t i = 0; i < entries_.size(); ++i) {
    // Entries are kept for later showings: with three from before and one row now, the first is
    // shown and the other two are hidden.
    entries_[i]->SetActive(i < datas.size());
    if (i >= datas.size()) continue;
    const Ref<UnlockBtnShowItem> item = entries_[i]->Get<UnlockBtnShowItem>();
    if (!item) {
      entries_[i]->SetActive(false);
      continue;
    }
    item->Show(datas[i], enableAnimation, {this, &UnlockBtnWindow::OnClick});
    shown.push_back(item);
  }
  // Not awaited, so Show can go on to wait for the close while the entries play.
  if (enableAnimation && !datas.empty()) ShowAnimation(std::move(shown));
}

Task<> UnlockBtnWindow::ShowAnimation(List<Ref<UnlockBtnShowItem>> items) {
  // The mask goes with the entries' play, also when an entry goes first and its play with it.
  const Ref<UnlockBtnWindow> self = this;
  // Runs however the coroutine ends. It holds its own reference and tests it, because the window
  // may be gone by then.
  const engine::ScopeExit unmask([self] {
    if (self && self->maskObj) self->maskObj->SetActive(false);
  });
  co_await WaitForSeconds(this, kWaitBeforeEntries);
  // One after another: three entries take 0.25 seconds of waiting and 0.25 each, so the mask is up
  // for about one second.
  for (const Ref<UnlockBtnShowItem>& item : items) {
    if (item) co_await item->PlayAimation();
  }
}

}  // namespace game
