/*
 * Lists items of one purpose by grade and lets the player use an owned one or buy one and use it.
 * The window's `Show` sorts the ids and hands each to a pooled row, which reads its count and
 * price itself. While enabled, a row listens for item changes and repeats its own `Show` with the
 * remembered id and flag, so counts follow purchases without the window taking part.
 */
#include "items/rewards/ItemByAndUseWindow.h"

#include <cmath>

#include "common/text/Format.h"
#include "config/items/Items.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "items/ItemManager.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "protocol/items/Purchases.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/items/ItemShowView.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(ItemByAndUseItem, Component, FIELDS(itemView, HaveItem, NotHaveItem, BtnTxt, costText),
          ACTIONS(OnUseClick, OnBuyAndUseClick));
COMPONENT(ItemByAndUseWindow, WindowBase, FIELDS(mod, tittleTxt), ACTIONS(OnClose));

namespace {

constexpr TextId kUseItems{10703}, kBuyAndUseResource{10693}, kBuyAndUseItem{10695};

ItemManager& Items() { return *GameDocument::Instance()->ItemManager; }

// An id without a row counts as grade 0, so the sort can still place it.
int GradeOf(int32_t id) {
  const auto row = TableLoaderExtension::ToItemDefine(id);
  return row ? row->Grade : 0;
}

}  // namespace

// ---- A row

void ItemByAndUseItem::OnEnable() {
  Component::OnEnable();
  Items().OnItemChangeAction.Add(this, &ItemByAndUseItem::RefreshItems);
}

void ItemByAndUseItem::OnDisable() {
  if (const auto document = GameDocument::Instance(); document && document->ItemManager) {
    document->ItemManager->OnItemChangeAction.Remove(this, &ItemByAndUseItem::RefreshItems);
  }
  Component::OnDisable();
}

void ItemByAndUseItem::Show(int32_t id, bool isRes) {
  _id = id;
  _isRes = isRes;
  _num = UIUtils::GetItemNumByConfigId(id);
  itemView->SetConfigId(id, _num, true);
  // The count is a whole number, so these two tests are opposites and exactly one of the nodes is
  // active.
  HaveItem->SetActive(_num > 0);
  NotHaveItem->SetActive(_num < 1);
  const auto row = TableLoaderExtension::ToItemDefine(id);
  costText->SetText(row ? ToText(static_cast<int>(std::ceil(row->Gold))) : std::string());
  BtnTxt->SetText(ToLanguage(isRes ? kBuyAndUseResource : kBuyAndUseItem));
}

void ItemByAndUseItem::RefreshItems() {
  // Id 0 means the row has not been given an item; a change heard before the first `Show` is
  // ignored.
  if (_id != 0) Show(_id, _isRes);
}

void ItemByAndUseItem::OnUseClick() {
  // Looked up at the tap rather than kept from `Show`, so an item that has since left the bag
  // leads to no request.
  if (const auto owned = Items().GetItemBaseByModelID(_id)) Items().UseItem(owned, 1);
}

// A second tap before the answer buys nothing. At the purchase's time-out the row takes taps again, while its answer
// may still come late and end the purchase.
Task<> ItemByAndUseItem::OnBuyAndUseClick() {
  if (_isBuying.IsBusy()) co_return;
  // Held by the coroutine's frame, so the mark survives the wait and is released on every way out,
  // an exception included.
  const BusyMark::Held buying = _isBuying.Hold();
  if (_isRes) {
    Items().BuyAddUseResItem(_id, 1);
  } else {
    // The bought item arrives through the item pushes; the reply only ends the wait.
    co_await SendWithAwaiter<SC_FastBuyItemById>(this, CS_FastBuyItemById{.ItemId = _id, .ItemNum = 1});
  }
}

// ---- The window

void ItemByAndUseWindow::Show(List<int32_t>& items, std::optional<std::string_view> tittle, bool isRes) {
  std::string own;
  // `tittle` is only a view, so the translated text is stored in `own`, which outlives it until
  // the copy into `_tittle` below.
  if (tittle && *tittle == kUseItemsTitle) tittle = own = ToLanguage(kUseItems);
  // Highest grade first: grades 2, 5, 0 become 5, 2, 0. The sort is not stable, so items of equal
  // grade may come in either order.
  std::ranges::sort(items, [](int32_t a, int32_t b) { return GradeOf(a) > GradeOf(b); });
  _items = items;
  if (tittle) {
    _tittle = std::string(*tittle);
    tittleTxt->SetText(_tittle);
  }
  if (!_pool) _pool.emplace(mod);
  // All rows go back before new ones are taken, so a shorter list leaves none of the earlier rows
  // on show.
  _pool->RecycleAll();
  for (const int32_t id : _items) _pool->Get(true)->Show(id, isRes);
}

void ItemByAndUseWindow::OnClose() { FinishWindow(); }

List<Ref<ItemByAndUseItem>> ItemByAndUseWindow::Rows() const {
  List<Ref<ItemByAndUseItem>> rows;
  // The pool is made by the first `Show`; before that the answer is an empty list.
  if (_pool) {
    for (const auto& row : _pool->InUsingSet()) rows.push_back(row);
  }
  return rows;
}

}  // namespace game
