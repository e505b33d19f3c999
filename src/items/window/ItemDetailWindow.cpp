#include "items/window/ItemDetailWindow.h"

#include "common/text/Format.h"
#include "common/text/Strings.h"
#include "config/items/Items.h"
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

namespace {

constexpr TextId kBuyForGold{15144};
constexpr std::string_view kNoJump = "_";

}  // namespace

void ItemDetailVIewItem::OnButtonClicked() {
  if (Window) Window->FinishWindow();
  UIUtils::QuestsQuickOpen(Split(cmd, ','));
}

Task<> ItemDetailVIewItem::OnGoldBuy() {
  if (!Window) co_return;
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
  if (showGold && row) {
    for (const int n : {1, 10}) {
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

}  // namespace game
