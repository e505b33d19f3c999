/*
 * Shows one item's details with rows telling where to get it and, on request, rows to buy it for
 * gold. One row type serves both, switching between its path part and its gold part, and
 * ItemGotoView fills the same type. Rows come from a pool, so each filling loop sets both parts,
 * as a row may have served the other purpose before.
 */
#include "items/window/ItemDetailWindow.h"

#include "common/formula/Met.h"
#include "common/text/Format.h"
#include "common/text/Strings.h"
#include "config/items/Items.h"
#include "config/items/QuickPurchases.h"
#include "config/store/RowTexts.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "network/SendMessageExtension.h"
#include "protocol/items/Purchases.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/helpers/QuickOpen.h"
#include "ui/items/ItemShowControler.h"
#include "ui/items/ItemShowView.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(ItemDetailVIewItem, Component, FIELDS(Des, PathButton, normaObj, goldObj, goldObjTxt, goldNumTxt),
          OPTIONAL(Window), ACTIONS(OnButtonClicked, OnGoldBuy));
COMPONENT(ItemDetailWindow, WindowBase, FIELDS(ItemShowView, Mod, Empty), ACTIONS(OnClose));
COMPONENT(ItemGotoView, Component, FIELDS(itemName, _gotoMod));

namespace {

constexpr TextId kBuyForGold{15144};
constexpr std::string_view kNoJump = "_";

// Strips one enclosing pair of quotes, so a quoted abc becomes abc. A lone quote character is
// shorter than 2 and comes back unchanged.
std::string Unquoted(const std::string& text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
  return text;
}

}  // namespace

void ItemDetailVIewItem::OnButtonClicked() {
  // Rows filled by ItemGotoView get no Window there, so for them only the jump takes place.
  if (Window) Window->FinishWindow();
  UIUtils::QuestsQuickOpen(Split(cmd, ','));
}

Task<> ItemDetailVIewItem::OnGoldBuy() {
  if (!Window) co_return;
  // A local copy is kept across the co_await, since the row's own Window may have changed by then.
  // It is tested again because the window may be gone when the reply arrives.
  const Ref<ItemDetailWindow> window = Window;
  const auto reply = co_await SendWithAwaiter<SC_FastBuyItemById>(
      this, CS_FastBuyItemById{.ItemId = window->itemId, .ItemNum = buyNum});
  if (reply.IsSuccess() && reply.Result->Result == 1 && window) window->FinishWindow();
}

void ItemDetailWindow::showItemByConfigID(int32_t id, bool showGold) {
  itemId = id;
  ItemShowControler::GetNewItemShowControler(id, true)->ShowItemToView(*ItemShowView);
  const auto row = TableLoaderExtension::ToItemDefine(id);
  List<std::pair<std::string, std::string>> paths;
  if (row) {
    // Bad text in GetPath costs only the path rows: the list is cleared, and the window still
    // shows the item and its gold rows.
    try {
      paths = UIUtils::ToItemDescAndPath(row->GetPath);
    } catch (const std::exception&) {
      Log::Error("id 为 {0}的item的GetPath字段配置有问题", id);
      paths.clear();
    }
  }
  if (!_pool) _pool.emplace(Mod);
  _pool->RecycleAll();
  for (const auto& [label, target] : paths) {
    const Ref<ItemDetailVIewItem> item = _pool->Get(true);
    item->Window = this;
    item->Des->SetText(label);
    item->cmd = target;
    item->PathButton->SetActive(target != kNoJump);
    item->normaObj->SetActive(true);
    item->goldObj->SetActive(false);
  }
  // The price is cut to a whole number: a Gold of 0.25 for 10 pieces shows 2, not 3.
  if (showGold && row) {
    for (const int n : quick_purchase::kDetailsCounts) {
      const Ref<ItemDetailVIewItem> item = _pool->Get(true);
      item->Window = this;
      item->buyNum = n;
      item->goldObj->SetActive(true);
      item->normaObj->SetActive(false);
      // Truncated here, where other prices round up.
      item->goldNumTxt->SetText(ToText(static_cast<int>(row->Gold * static_cast<float>(n))));
      item->goldObjTxt->SetText(FormatText(kBuyForGold, n));
    }
  }
  Empty->SetActive(_pool->InUsingSet().empty());
}

void ItemDetailWindow::OnClose() { FinishWindow(); }

List<Ref<ItemDetailVIewItem>> ItemDetailWindow::GoldRows() const {
  List<Ref<ItemDetailVIewItem>> rows;
  if (!_pool) return rows;
  for (const auto& row : _pool->InUsingSet()) {
    // buyNum alone does not tell: filling a path row does not reset it, so it may remain from
    // earlier gold use. The gold part being active settles it.
    if (row->buyNum > 0 && row->goldObj->ActiveSelf()) rows.push_back(row);
  }
  return rows;
}

// The first child holds the item's id in Num, and each further child is a pair of label and
// command. A node without children throws at at(0), after the old rows were recycled.
void ItemGotoView::Show(const Ptr<Met>& node) {
  if (!_pool) _pool.emplace(_gotoMod);
  _pool->RecycleAll();
  const auto& children = node->Mets;
  itemName->SetText(ItemNameWithColor(TableLoaderExtension::ToItemDefine(static_cast<int>(children.at(0)->Num))));
  for (int i = 1; i < children.Count(); ++i) {
    const auto& pair = children[i]->Mets;
    const Ref<ItemDetailVIewItem> row = _pool->Get(true);
    row->Des->SetText(Unquoted(pair.at(0)->MetContent));
    row->cmd = Unquoted(pair.at(1)->MetContent);
    row->PathButton->SetActive(row->cmd != kNoJump);
    row->normaObj->SetActive(true);
    row->goldObj->SetActive(false);
  }
}

}  // namespace game
