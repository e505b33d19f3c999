/*
 * Lets a hero swap his divine weapon for another copy from the backpack. Show fills the first card
 * with the worn copy and the list with the unworn ones; a tap on a row runs through OnSelect to
 * SetSelectedId, which shows the button, updates the list and fills the second card. The chosen id
 * is the state that rows and window share, with 0 for no choice. OnChangeClick sends that id with
 * the hero's and closes the window on success.
 */
#include "heroes/treasure/Hero2TreasureChangeWindow.h"

#include <algorithm>

#include "common/value/Numbers.h"
#include "config/items/Items.h"
#include "config/player/Bonuses.h"
#include "config/store/RowTexts.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "heroes/model/Hero.h"
#include "heroes/treasure/Hero2treasureView.h"
#include "items/ItemManager.h"
#include "items/model/ItemBase.h"
#include "network/GameDocument.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/items/Items.h"
#include "ui/helpers/Dialogs.h"
#include "ui/items/ItemShowView.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ItemWidgets.h"

namespace game {

COMPONENT(Hero2TreasureChangeItem, Component, FIELDS(propUIs, itemView));
COMPONENT(Hero2TreasureChangeListViewItem, BaseListViewItem, FIELDS(win, itemView, SelectObj), ACTIONS(OnClick));
COMPONENT(Hero2TreasureChangeWindow, WindowBase, FIELDS(item1, item2, ItemListView, buttonObj, emptyObj),
          ACTIONS(OnChangeClick, OnClose));

namespace {

constexpr int kTreasureKind = 23;
constexpr TextId kNoOtherCopy{11458}, kSwapFailed{11406};

ItemManager& Items() { return *GameDocument::Instance()->ItemManager; }

}  // namespace

// ---- A card

void Hero2TreasureChangeItem::Show(Ptr<ItemBase> equip) {
  const auto keys = Hero2treasureView::GetBaseProps();
  List<Ptr<Propertys>> values;
  if (equip) {
    // A copy without this record leaves the list empty, so its attributes read 0 below, as they do
    // on an empty card.
    if (const auto& record = equip->itemData->EquipOnly) values = record->Props;
    itemView->node->SetActive(true);
    itemView->SetConfigId(static_cast<int>(equip->ModelID()), 0, true);
  } else {
    itemView->node->SetActive(false);
  }
  for (int i = 0; i < keys.Count() && i < propUIs.Count(); ++i) {
    const int key = static_cast<int>(keys[i]);
    const auto row = ToPropertyDefine(keys[i]);
    // Values are cut, not rounded: 37.9 shows as 37. An attribute missing from the record shows 0.
    const auto value = values.Find([&](const auto& prop) { return prop->Key == key; });
    propUIs[i]->title->SetText(row ? ToLanguage(TextId{row->NameId}) : std::to_string(key));
    propUIs[i]->num->SetText(std::to_string(value ? TruncateToInt(value->Value) : 0));
  }
}

// ---- A row

void Hero2TreasureChangeListViewItem::SetData(const std::any& data, Ref<ListView> listView) {
  BaseListViewItem::SetData(data, listView);
  // The data must hold a non-null item; the list that Show builds meets this.
  item = *DataAs<Ptr<ItemBase>>(data);
  itemView->SetConfigId(static_cast<int>(item->ModelID()), item->ItemNumer(), true);
  SelectObj->SetActive(win && win->SelectedId() == item->id);
}

void Hero2TreasureChangeListViewItem::OnClick() {
  if (win && item) win->OnSelect(item->id);
}

// ---- The window

void Hero2TreasureChangeWindow::DoEnable() {
  WindowBase::DoEnable();
  _selectedId = 0;
}

void Hero2TreasureChangeWindow::OnUpdate() {
  // Rows are placed once the list has its size from the layout, and again at each new shape of the screen.
  if (const float width = ItemListView->node->Size().x; width != listWidth_) {
    listWidth_ = width;
    ItemListView->SetScrollPercent(ItemListView->ScrollPercent());
  }
}

void Hero2TreasureChangeWindow::Show(Ptr<Hero> hero) {
  _hero = hero;
  item1->Show(Hero2treasureView::GetTreasureOnHero(hero->Id()));
  const int treasureId = Hero2treasureView::GetDelfaultTreasureOfHero(hero->Id());
  auto candidates = New<List<Ptr<ItemBase>>>();
  for (const auto& [id, item] : Items().backPack.items) {
    const auto row = item->GetItemDefine();
    if (!row || row->Kind != kTreasureKind) continue;
    const auto data = Hero2treasureView::GetTreasureDataOfItem(*row);
    if (!data || data->id != treasureId) continue;
    // Copies of any star qualify as long as the weapon id matches; HeroId 0 then keeps out those
    // that a hero wears.
    if (item->itemData->HeroId == 0) candidates->push_back(item);
  }
  // The loop has dropped items without a row, so Grade can be read here. Equal grades keep their
  // backpack order.
  std::ranges::stable_sort(*candidates, std::greater{}, [](const auto& item) { return item->GetItemDefine()->Grade; });
  _candidates = candidates;
  ItemListView->UpdateList(_candidates);
  emptyObj->SetActive(_candidates->empty());
  if (_candidates->empty()) {
    UIUtils::SimpleTips(ToLanguage(kNoOtherCopy), 0.6f, 1.2f);
    FinishWindow();
  }
  SetSelectedId(0);
}

void Hero2TreasureChangeWindow::SetSelectedId(int64_t value) {
  _selectedId = value;
  buttonObj->SetActive(value != 0);
  if (value == 0) {
    item2->Show(nullptr);
    return;
  }
  // Rows read SelectedId() in SetData to place their mark, so the id must be stored before this
  // update.
  ItemListView->UpdateList();
  item2->Show(Items().GetItemBaseByID(value));
}

void Hero2TreasureChangeWindow::OnSelect(int64_t id) { SetSelectedId(id); }

Task<> Hero2TreasureChangeWindow::OnChangeClick() {
  if (!_hero || _selectedId == 0) co_return;
  // The window may be gone by the time the server answers, so self is tested before a member is
  // used.
  const Ref<Hero2TreasureChangeWindow> self = this;
  const bool dressed = co_await Items().DressItem(_selectedId, _hero->Id());
  if (!self) co_return;
  if (dressed) {
    FinishWindow();
  } else {
    // A refused swap leaves the window open with the choice intact, so the player can try again.
    UIUtils::SimpleTips(ToLanguage(kSwapFailed), 0.6f, 1.2f);
  }
}

void Hero2TreasureChangeWindow::OnClose() { FinishWindow(); }

}  // namespace game
