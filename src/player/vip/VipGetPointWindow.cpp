/*
 * Builds one row for each bag item of a given kind by cloning the template Mod, and rebuilds all
 * rows when the item manager reports a change. DoEnable subscribes to that event, DoDisable drops
 * the subscription, and Refresh closes the window once nothing matches. A row only asks the item
 * manager to use its item; it never edits the window's list.
 */
#include "player/vip/VipGetPointWindow.h"

#include "config/items/Items.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "items/ItemManager.h"
#include "items/model/ItemBase.h"
#include "network/GameDocument.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Navigation.h"
#include "ui/items/ItemShowControler.h"
#include "ui/items/ItemShowView.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(VipPointGetListItem, Component, FIELDS(ItemView, UseButton), ACTIONS(OnButtonClicke));
COMPONENT(VipGetPointWindow, WindowBase, FIELDS(Mod, Empty), ACTIONS(OnClose));

namespace {

constexpr int kVipPointKind = 17;
constexpr TextId kNoPointItems{10979};

}  // namespace

void VipPointGetListItem::Show(Ptr<ItemBase> item) {
  Item = std::move(item);
  ItemShowControler::GetNewItemShowControler(Item->id, false)->ShowItemToView(*ItemView);
  // For other counts the number text stays as ShowItemToView left it.
  if (Item->ItemNumer() == 1) ItemView->GetItemNumText()->SetText("1");
}

// A stack of one is used at once; a larger one opens a dialog whose chosen number comes back
// through UseItem.
void VipPointGetListItem::OnButtonClicke() {
  if (!Item) return;
  if (Item->ItemNumer() == 1) {
    UseItem(1);
    return;
  }
  UIUtils::OpenItemUseDialogByConfigID(static_cast<int>(Item->ModelID()), Item->ItemNumer(),
                                       {this, [this](int num) { UseItem(num); }}, {}, kPopUp);
}

Task<> VipPointGetListItem::UseItem(int num) {
  if (num == 0 || !Item) co_return;
  co_await GameDocument::Instance()->ItemManager->UseItemByID(Item->id, num);
}

void VipGetPointWindow::DoEnable() {
  WindowBase::DoEnable();
  GameDocument::Instance()->ItemManager->OnItemChangeAction.Add(this, &VipGetPointWindow::OnItemCHage);
  // Only the first Refresh after enabling may show the tip; a list that runs empty later closes
  // without it.
  _isFirstRefresh = true;
}

void VipGetPointWindow::DoDisable() {
  // The document or its manager may be gone by the time the window is disabled.
  if (const Ref<GameDocument> document = GameDocument::Instance(); document && document->ItemManager) {
    document->ItemManager->OnItemChangeAction.Remove(this, &VipGetPointWindow::OnItemCHage);
  }
  WindowBase::DoDisable();
}

void VipGetPointWindow::OnItemCHage() { Refresh(); }

bool VipGetPointWindow::Refresh() {
  // The template stays hidden, so each clone has to be activated by itself.
  Mod->node->SetActive(false);
  for (const Ref<VipPointGetListItem>& row : _items) {
    if (row) row->node->Destroy();
  }
  _items.clear();
  List<Ptr<ItemBase>> points;
  for (const Ptr<ItemBase>& item : GameDocument::Instance()->ItemManager->GetItemsInBag()) {
    const auto row = item->GetItemDefine();
    // Items without a define are dropped here, which lets the sort dereference GetItemDefine
    // unchecked.
    if (row && row->Kind == kVipPointKind) points.push_back(item);
  }
  // Highest Grade first, with bag order kept among equals: grades 1, 3, 3 become 3, 3, 1.
  std::ranges::stable_sort(points, [](const Ptr<ItemBase>& a, const Ptr<ItemBase>& b) {
    return a->GetItemDefine()->Grade > b->GetItemDefine()->Grade;
  });
  for (const Ptr<ItemBase>& item : points) {
    const Ref<Node> copy = Mod->node->Instantiate(Mod->node->Parent());
    copy->SetLocalScale(Mod->node->LocalScale());
    copy->SetActive(true);
    const Ref<VipPointGetListItem> row = copy->Get<VipPointGetListItem>();
    row->Show(item);
    _items.push_back(row);
  }
  Empty->SetActive(_items.empty());
  if (_items.empty()) {
    if (_isFirstRefresh) UIUtils::SimpleTips(ToLanguage(kNoPointItems));
    FinishWindow();
  }
  _isFirstRefresh = false;
  return !_items.empty();
}

void VipGetPointWindow::OnClose() { FinishWindow(); }

}  // namespace game
