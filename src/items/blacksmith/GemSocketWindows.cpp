/*
 * Draws the sockets of a piece of equipment and runs the two windows that open a socket and set or
 * remove its gem. An EquipHoleView passes its piece and position to BlackSmithHoleWindow or
 * BlackSmithGemWindow. In the gem window a click on a row goes to SetSelectedGem, which redraws
 * the details and the list; the confirm button then sends the stack behind that selection.
 * Positions count from one throughout, and zero stands for no gem.
 */
#include "items/blacksmith/GemSocketWindows.h"

#include <algorithm>

#include "assets/AC_Audio.h"
#include "assets/AudioManagerExtension.h"
#include "common/text/Format.h"
#include "common/text/ParseExcelStringTool.h"
#include "config/items/Equipment.h"
#include "config/items/Items.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "items/ItemManager.h"
#include "items/blacksmith/BlackSmithManager.h"
#include "items/model/ItemBase.h"
#include "network/GameDocument.h"
#include "protocol/items/Items.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/helpers/Navigation.h"
#include "ui/items/ItemShowControler.h"
#include "ui/items/ItemShowView.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ColorUtils.h"
#include "ui/widgets/SmallAnimations.h"

namespace game {

COMPONENT(EquipHoleView, Component, FIELDS(GemImg),
          OPTIONAL(BgImg, LockImg, GemName, GemAttrNum, GemAtrrName, AddImge, LockRotateView, IsSimpleHole),
          ACTIONS(Hole, Gem));
COMPONENT(GemListViewItem, BaseListViewItem, FIELDS(ItemShow), ACTIONS(OnSelected));
COMPONENT(BlackSmithGemWindow, WindowBase,
          FIELDS(InSelectedGemShow, ListView, GemAtrrName, GemAttrNum, DeloyButton, EmptyObj),
          ACTIONS(OnGemButtonClicked, OnDeloyButtonClicked, OnClose));
COMPONENT(BlackSmithHoleWindowItem, Component, FIELDS(ItemShow, Num, OkObj, NotOkObj), ACTIONS(OnGotoBuyItem));
COMPONENT(BlackSmithHoleWindow, WindowBase, FIELDS(ItemMod, HoleRateTxt), ACTIONS(OnConfirm, OnClose));

namespace {

// The Kind an item row must have for the gem window to list it.
constexpr int32_t kGemKind = 14;
constexpr float kTipShow = 0.6f, kTipFade = 1.2f;

ItemManager& Items() { return *GameDocument::Instance()->ItemManager; }

/// Over the window below, which stays shown.
template <class T>
Ref<T> OpenOver() {
  return UIManager::Instance().OpenWindowReturnWin<T>(kPopUp);
}

}  // namespace

// ---- A socket

void EquipHoleView::Show(Ptr<ItemBase> item, int index, bool simple) {
  // The caller's index counts from zero, the socket positions from one: index 0 is position 1.
  _pos = index + 1;
  _itemBase = std::move(item);
  IsSimpleHole = simple;
  _couldGem = false;
  GemImg->node->SetActive(false);
  const Ptr<EquipCellBean> cell = BlackSmithManager::GetGemBean(_itemBase, _pos);
  // A simple socket draws its gem icon and nothing more, so it needs none of the optional parts
  // used below.
  if (IsSimpleHole) {
    if (cell && cell->ValId != 0) SetIcon(*cell);
    return;
  }
  BgImg->node->SetActive(false);
  LockImg->SetActive(true);
  GemName->node->SetActive(false);
  GemAtrrName->node->Parent()->SetActive(false);
  GemAttrNum->node->SetActive(false);
  AddImge->node->SetActive(false);
  canHole = _itemBase && BlackSmithManager::IsCanHole(*_itemBase, _pos);
  Log::Info("socket {0}", _pos);
  // The lock moves when this position can be opened now.
  if (LockRotateView) LockRotateView->SetAnimationEnable(canHole);
  if (!cell) return;
  LockImg->SetActive(false);
  AddImge->node->SetActive(true);
  _couldGem = true;
  // Open but empty: the add sign stays visible and the gem parts stay hidden.
  if (cell->ValId == 0) return;
  GemAtrrName->node->Parent()->SetActive(true);
  GemAttrNum->node->SetActive(true);
  AddImge->node->SetActive(false);
  SetIcon(*cell);
  const Maybe<const ItemDefine> gem = Items().GetItemDefineByID(cell->ValId);
  // A gem id without an item row still shows its icon, but no name and no background.
  if (!gem) return;
  GemName->node->SetActive(true);
  GemName->SetText(ColorUtils::withColor(ToLanguage(gem->NameId), gem->Grade));
  const auto entity = BlackSmithManager::GetGemEntity(*gem);
  const auto attribute = entity ? BlackSmithManager::GetAttrNameAndNumberOfGem(*entity) : std::nullopt;
  GemAtrrName->SetText(attribute ? attribute->first : std::string());
  GemAttrNum->SetText(attribute ? Format("{0}", attribute->second) : std::string());
  BgImg->node->SetActive(true);
  BgImg->SetSprite(UIUtils::GetItemIconBgByQuatity(gem->Grade, UIUtils::ItemIconType::Item));
}

void EquipHoleView::SetIcon(const EquipCellBean& cell) {
  GemImg->node->SetActive(true);
  GemImg->SetSprite(UIUtils::GetItemIconByConfigID(cell.ValId));
}

void EquipHoleView::Hole() {
  if (IsSimpleHole) return;
  if (const auto window = OpenOver<BlackSmithHoleWindow>()) window->Show(_itemBase, _pos);
}

// Needs an opened socket, which Show records in _couldGem. The callback is left empty, so nothing
// extra runs after a gem is set from here.
void EquipHoleView::Gem() {
  if (IsSimpleHole || !_couldGem || !_itemBase) return;
  if (const auto window = OpenOver<BlackSmithGemWindow>()) window->Show(_itemBase->id, _pos, {});
}

// ---- The gem list

void GemListViewItem::SetData(const std::any& data, Ref<game::ListView> listView) {
  BaseListViewItem::SetData(data, listView);
  // This form of any_cast returns null when the data is of another type, so such a row is left
  // undrawn instead of throwing.
  const auto* entry = std::any_cast<Ptr<ItemShowControler>>(&data);
  _itemCtr = entry ? *entry : nullptr;
  Draw();
}

void GemListViewItem::Draw() {
  if (!_itemCtr) return;
  // The selection is compared by config id, not by stack, so two stacks of the same gem are both
  // marked. Until GemWindow is set the row counts as unselected.
  _itemCtr->SetSelected(GemWindow && _itemCtr->ConfigID == GemWindow->SelectedGem());
  _itemCtr->ShowItemToView(*ItemShow);
}

void GemListViewItem::OnSelected() {
  if (GemWindow && _itemCtr) GemWindow->SetSelectedGem(_itemCtr->ConfigID);
}

// ---- The gem window

void BlackSmithGemWindow::DoEnable() {
  WindowBase::DoEnable();
  Items().OnItemChangeAction.Add(this, &BlackSmithGemWindow::OnItemChange);
}

void BlackSmithGemWindow::DoDisable() {
  WindowBase::DoDisable();
  // The document or its manager may already be gone when the window is disabled, so both are
  // tested here instead of going through Items().
  const Ref<GameDocument> document = GameDocument::Instance();
  if (document && document->ItemManager) {
    document->ItemManager->OnItemChangeAction.Remove(this, &BlackSmithGemWindow::OnItemChange);
  }
  UIUtils::ResumeItemTips();
}

// Lists the gems in the backpack that fit the piece and selects the one already in the socket. The
// piece has to be found by its id and the position has to be opened, otherwise it logs and stops.
// Item tips are paused here and resumed in DoDisable.
void BlackSmithGemWindow::Show(int64_t equipItemId, int pos, Callback<void()> onSuccess) {
  onSucAction = std::move(onSuccess);
  UIUtils::PauseItemTips(true);
  _equipItemId = equipItemId;
  _pos = pos;
  const Ptr<ItemBase> equip = Items().GetItemBaseByID(equipItemId);
  if (!equip) {
    Log::Error("物品 尝试对不在背包中的道具进行镶嵌宝石 操作");
    return;
  }
  const Ptr<EquipCellBean> cell = BlackSmithManager::GetGemBean(equip, pos);
  if (!cell) {
    Log::Error("镶嵌 尝试去镶嵌未开孔的位置");
    return;
  }
  // Kept so that OnGemButtonClicked can tell the same gem from a new one; the remove button is
  // shown when it is not zero.
  InHoleGemId = cell->ValId;
  _itemDataList = {};
  DeloyButton->SetActive(InHoleGemId != 0);
  const Maybe<const ItemDefine> piece = equip->GetItemDefine();
  for (const auto& [id, stack] : Items().backPack.items) {
    if (!stack || !stack->itemData || stack->itemData->Count < 1) continue;
    const Maybe<const ItemDefine> row = stack->GetItemDefine();
    if (!row || row->Kind != kGemKind) continue;
    const auto entity = BlackSmithManager::GetGemEntity(*row);
    if (!entity) continue;  // a gem that says nothing of where it fits is offered nowhere
    // An empty PosList fits everywhere. With positions 1 and 3 listed, the gem is offered for a
    // piece at 3 but not at 2, and not at all when the piece has no row.
    if (!entity->PosList.empty() && (!piece || !entity->PosList.Contains(piece->Position))) continue;
    _itemDataList.push_back(New<ItemShowControler>()->SetItemUUID(stack->id));
  }
  // The sort is stable, so gems with the same Order stay as the backpack gave them.
  std::ranges::stable_sort(_itemDataList, {}, [](const Ptr<ItemShowControler>& entry) {
    const Maybe<const ItemDefine> row = TableLoaderExtension::ToItemDefine(entry->ConfigID);
    return row ? row->Order : 0;
  });
  EmptyObj->SetActive(_itemDataList.empty());
  SetSelectedGem(cell->ValId);
}

// Zero or an id without a row empties the details. The list is updated on each call, because the
// mark on its rows depends on the value just stored.
void BlackSmithGemWindow::SetSelectedGem(int32_t value) {
  _selectedGem = value;
  const Maybe<const ItemDefine> gem = value != 0 ? TableLoaderExtension::ToItemDefine(value) : nullptr;
  InSelectedGemShow->vNomalItemImg->node->SetActive(gem != nullptr);
  // Cleared first, so that a gem without a readable attribute does not keep the text of the one
  // before.
  GemAtrrName->SetText("");
  GemAttrNum->SetText("");
  if (gem) {
    InSelectedGemShow->vNomalItemImg->SetSprite(UIUtils::GetItemIconByConfigID(value));
    InSelectedGemShow->vNomalItemImgBG->SetSprite(
        UIUtils::GetItemIconBgByQuatity(gem->Grade, UIUtils::ItemIconType::Item));
    if (InSelectedGemShow->vItemName) InSelectedGemShow->vItemName->SetText(ToLanguage(gem->NameId));
    const auto entity = BlackSmithManager::GetGemEntity(*gem);
    if (const auto attribute = entity ? BlackSmithManager::GetAttrNameAndNumberOfGem(*entity) : std::nullopt) {
      GemAtrrName->SetText(attribute->first);
      GemAttrNum->SetText(Format("{0}", attribute->second));
    }
  } else if (InSelectedGemShow->vItemName) {
    InSelectedGemShow->vItemName->SetText("");
  }
  // The list gets its own copy of the entries. A row learns its window in the callback and is
  // drawn again there, since the mark cannot be right before GemWindow is set.
  ListView->UpdateList<Ptr<ItemShowControler>, GemListViewItem>(
      New<List<Ptr<ItemShowControler>>>(_itemDataList),
      {this, [this](const Ptr<ItemShowControler>&, Ref<GemListViewItem> row) {
         if (!row) return;
         row->GemWindow = this;
         row->Draw();
       }});
}

void BlackSmithGemWindow::OnGemButtonClicked() {
  const auto chosen =
      _itemDataList.Find([this](const Ptr<ItemShowControler>& entry) { return entry->ConfigID == _selectedGem; });
  // The gem in the socket is selected at the start but may have no stack in the backpack;
  // confirming then finds no entry and asks for a choice.
  if (!chosen) return UIUtils::SimpleTips(ToLanguage(kChooseFirst), kTipShow, kTipFade);
  // Choosing another stack of the gem already set is refused here, because the config ids are
  // compared.
  if (chosen->ConfigID != InHoleGemId) {
    Gem(chosen->Uuid);
    return;
  }
  UIUtils::SimpleTips(ToLanguage(kAlreadyIn), kTipShow, kTipFade);
}

// Gem id 0 takes the gem out.
void BlackSmithGemWindow::OnDeloyButtonClicked() { Gem(0); }

// Sets or removes the gem, and on failure leaves the window open. onSucAction runs after a gem was
// set, not after a removal.
Task<> BlackSmithGemWindow::Gem(int64_t gemId) {
  if (!co_await Items().EquipGem(_equipItemId, _pos, gemId)) co_return;
  AudioManagerExtension::PlaySound(AC_Audio::Items::xiangqian);
  if (onSucAction && gemId != 0) onSucAction();
  // The window may have lost its node while the request was pending, so it is finished only if it
  // still has one.
  if (node) FinishWindow();
}

// Starts over with the same piece, position and callback, so a choice not yet confirmed falls back
// to the gem in the socket.
void BlackSmithGemWindow::OnItemChange() { Show(_equipItemId, _pos, onSucAction); }

void BlackSmithGemWindow::OnClose() { FinishWindow(); }

// ---- Opening a socket

std::string BlackSmithHoleWindow::GetHoleCosumByHoleIndex(int32_t pos) {
  for (const auto& row : TableLoader::Config().EquipGemXH()) {
    if (row->Pos == pos) return row->Consume;
  }
  return {};
}

// A position without a row gives 0, as the cost lookup gives an empty text.
int32_t BlackSmithHoleWindow::GetHoleRateByHoleIndex(int32_t pos) {
  for (const auto& row : TableLoader::Config().EquipGemXH()) {
    if (row->Pos == pos) return row->Rate;
  }
  return 0;
}

// IsEnouth is settled here from the count held at this moment, and OnConfirm reads it later.
// Holding exactly the needed number is enough.
void BlackSmithHoleWindowItem::Show(int32_t itemId, int32_t need) {
  ItemDefineId = itemId;
  const int owned = UIUtils::GetItemNumByConfigId(itemId);
  New<ItemShowControler>()->SetConfigID(itemId, owned)->ShowItemToView(*ItemShow);
  IsEnouth = owned >= need;
  OkObj->SetActive(IsEnouth);
  NotOkObj->SetActive(!IsEnouth);
  Num->SetText(UIUtils::ResourceFormatByInt(owned) + "/" + UIUtils::ResourceFormatByInt(need));
  Num->SetColor(IsEnouth ? ColorUtils::GREEN : ColorUtils::RED);
}

void BlackSmithHoleWindowItem::OnGotoBuyItem() { UIUtils::OpenItemDetailWindow(ItemDefineId, false); }

void BlackSmithHoleWindow::Show(Ptr<ItemBase> item, int32_t pos) {
  _item = std::move(item);
  _holePos = pos;
  // Whole-number division: a rate of 2550 is shown as 25.
  HoleRateTxt->SetText(FormatText(kRate, GetHoleRateByHoleIndex(pos) / 100));
  // ItemMod is the template the rows are copied from, so it stays hidden itself and each copy is
  // switched on below.
  ItemMod->node->SetActive(false);
  // Rows of an earlier showing are destroyed first, or their costs would still be counted in
  // OnConfirm.
  for (const auto& row : _items) {
    if (row) row->node->Destroy();
  }
  _items.clear();
  // Pairs of item and number: "101:5,102:200" gives two rows, 5 of item 101 and 200 of item 102.
  const Ptr<List<IntPair>> costs = ParseExcelStringTool::GetIntVec2(GetHoleCosumByHoleIndex(pos), ',', ':');
  Log::Info("socket {0}", pos);
  if (!costs) return;
  int index = 0;
  for (const IntPair& cost : *costs) {
    const Ref<Node> copy = ItemMod->node->Instantiate(ItemMod->node->Parent());
    copy->SetLocalScale(ItemMod->node->LocalScale());
    copy->SetName(Format("cost{0}", index++));
    copy->SetActive(true);
    const Ref<BlackSmithHoleWindowItem> row = copy->Get<BlackSmithHoleWindowItem>();
    if (!row) continue;
    row->Show(cost.x, cost.y);
    _items.push_back(row);
  }
}

void BlackSmithHoleWindow::OnConfirm() {
  // One row short of its cost blocks the request. An empty list passes, since all_of holds for an
  // empty range.
  const bool enough = std::ranges::all_of(_items, [](const auto& row) { return row && row->IsEnouth; });
  if (!enough) return UIUtils::SimpleTips(ToLanguage(kShort), kTipShow, kTipFade);
  Hole();
}

void BlackSmithHoleWindow::OnClose() { FinishWindow(); }

// The window stays open when the request fails. After a success the node is tested first, as it
// may have gone during the wait.
Task<> BlackSmithHoleWindow::Hole() {
  if (!_item) co_return;
  if (!co_await Items().EquipGemHole(_item, _holePos)) co_return;
  if (node) FinishWindow();
}

}  // namespace game
