/*
 * Lets the player pick from the contents of a choice box and sends the picks. Show parses the box
 * item's Data and clones ItemMod once per choice. A tap on a row goes to the panel, which owns the
 * list of picks and has the rows redraw their marks from it. Confirming sends that list and hides
 * the panel without waiting for a reply.
 */
#include "items/window/BoxItemView.h"

#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/items/Items.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "items/model/ItemBase.h"
#include "network/ServerConnector.h"
#include "protocol/items/Purchases.h"
#include "ui/helpers/Dialogs.h"
#include "ui/items/ItemShowView.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(BoxItemViewItem, Component, FIELDS(ItemSelectedView, ItemShow), OPTIONAL(Box),
          ACTIONS(OnSelectedButtonClicked));
COMPONENT(BoxItemView, Component, FIELDS(ItemMod), ACTIONS(OnCofirm, OnClose));

namespace {

constexpr TextId kTooManyChosen{10685}, kNothingChosen{10686};

}  // namespace

// ---- A choice

void BoxItemViewItem::ShowItem(int32_t itemId, int32_t count) {
  _itemId = itemId;
  ItemShow->SetConfigId(itemId, count, true);
  RefreshSelectedState();
}

void BoxItemViewItem::RefreshSelectedState() {
  ItemSelectedView->SetActive(Box && std::ranges::find(Box->SelectedItemIds, _itemId) != Box->SelectedItemIds.end());
}

void BoxItemViewItem::OnSelectedButtonClicked() {
  if (Box) Box->OnItemSelected(_itemId);
}

// ---- The panel

void BoxItemView::OnCreate() {
  Component::OnCreate();
  if (ItemMod) ItemMod->node->SetActive(false);
}

void BoxItemView::Show(Ptr<ItemBase> item, int32_t num) {
  // Cleared before the rows are built, since each new row reads the picks for its mark.
  SelectedItemIds = {};
  _boxItem = std::move(item);
  _toUseItemNum = num;
  for (const auto& row : _items) {
    if (row) row->node->Destroy();
  }
  _items = {};
  // "id:n,id:n#picks". A malformed cell is a content mistake: filling stops at the first bad part.
  const auto& data = _boxItem->GetItemDefine()->Data;
  const auto halves = Split(data, '#');
  // With 11:2,12:1#1 the player may take one of two choices. The limit is read first, so Data
  // without a '#' throws from at(1) before any row is made.
  _selectedNum = ParseInt(halves.at(1));
  const Ref<Node> parent = ItemMod->node->Parent();
  for (const auto& choice : Split(halves.at(0), ',')) {
    const auto pair = Split(choice, ':');
    const int32_t id = ParseInt(pair.at(0)), count = ParseInt(pair.at(1));
    const Ref<Node> copy = ItemMod->node->Instantiate(parent);
    copy->SetLocalScale(ItemMod->node->LocalScale());
    const Ref<BoxItemViewItem> row = copy->Get<BoxItemViewItem>();
    // Box has to be set first, because ShowItem ends in RefreshSelectedState, which marks nothing
    // without it.
    row->Box = this;
    row->ShowItem(id, count);
    copy->SetActive(true);
    _items.push_back(row);
  }
}

// A second tap takes a pick back, and below the limit a tap adds one. At a limit of 1 the new pick
// replaces the old, so {11} becomes {12}; at a higher limit the picks stay as they are and a tip
// appears.
void BoxItemView::OnItemSelected(int32_t id) {
  if (std::ranges::find(SelectedItemIds, id) != SelectedItemIds.end()) {
    SelectedItemIds.erase(std::ranges::remove(SelectedItemIds, id).begin(), SelectedItemIds.end());
  } else if (SelectedItemIds.Count() < _selectedNum) {
    SelectedItemIds.push_back(id);
  } else if (_selectedNum == 1) {
    SelectedItemIds = {id};
  } else {
    UIUtils::SimpleTips(FormatText(kTooManyChosen, _selectedNum));
    return;
  }
  for (const auto& row : _items) {
    if (row) row->RefreshSelectedState();
  }
}

void BoxItemView::OnCofirm() {
  // Fewer picks than the limit are accepted; only an empty list is refused.
  if (SelectedItemIds.empty()) {
    UIUtils::SimpleTips(ToLanguage(kNothingChosen));
    return;
  }
  SendMes();
}

void BoxItemView::SendMes() {
  CS_UseFreeBox request{.Id = _boxItem->id, .Num = _toUseItemNum};
  for (const int32_t id : SelectedItemIds) request.ItemIds.push_back(id);
  ServerConnector::SendToGameSvr(request);
  node->SetActive(false);
}

void BoxItemView::OnClose() { node->SetActive(false); }

}  // namespace game
