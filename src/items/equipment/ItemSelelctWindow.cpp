/*
 * Lists the candidate pieces for a hero, shows the icon, level and attributes of the chosen one,
 * and puts it on when confirmed. ShowEquip takes the hero and candidates, sorts them and
 * preselects the first, while a row click only moves selectItem. Both end in Refresh, which
 * redraws the details and the rows from selectItem and list. Confirming starts the coroutine
 * Equip, which closes the window once DressItem has succeeded.
 */
#include "items/equipment/ItemSelelctWindow.h"

#include "assets/AudioManagerExtension.h"
#include "common/text/Format.h"
#include "config/items/Items.h"
#include "config/player/Bonuses.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "heroes/model/Hero.h"
#include "items/ItemManager.h"
#include "items/equipment/EquipAttrNameAndNum.h"
#include "items/equipment/Hero2EquipView.h"
#include "network/GameDocument.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/items/Items.h"
#include "ui/items/ItemShowControler.h"
#include "ui/items/ItemShowView.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ColorUtils.h"

namespace game {

COMPONENT(ItemSelelctRow, Component, FIELDS(ItemShow), OPTIONAL(selected), ACTIONS(OnClick));
COMPONENT(ItemSelelctWindow, WindowBase, FIELDS(rowMod, itemShow, attrText, title),
          ACTIONS(EquipBtnClick, CloseWindow));

namespace {

int32_t LevelOf(const ItemBase& item) { return item.itemData->Equip ? item.itemData->Equip->Level : 0; }

// The general form of a float: at most seven significant digits and no trailing zeros.
std::string General(float value) { return EquipAttrNameAndNum::Decimal(value); }

}  // namespace

void ItemSelelctRow::OnClick() {
  if (onClick) onClick(*this);
}

void ItemSelelctWindow::ShowEquip(ItemType itemType, ItemBase::BodyPart part, Ptr<ItemBase> /*worn*/,
                                  List<Ptr<ItemBase>> candidates, Ptr<Hero> target) {
  bodyPart = part;
  hero = std::move(target);
  list = std::move(candidates);
  // Best first: grade leads and level breaks ties, as long as levels stay below 1000. Grade 4 at
  // level 5 gives 4005 and comes before grade 3 at level 60 with 3060.
  std::ranges::sort(list, std::greater{},
                    [](const Ptr<ItemBase>& item) { return item->GetItemDefine()->Grade * 1000 + LevelOf(*item); });
  selectItem = list.empty() ? nullptr : list.front();
  if (itemType == ItemType::ItemOutfit) title->SetText("");
  Refresh();
}

void ItemSelelctWindow::Refresh() {
  if (!selectItem) return;
  itemShow->SetConfigId(static_cast<int>(selectItem->ModelID()), 0, true)->SetItemLevel(LevelOf(*selectItem));
  List<std::pair<int32_t, float>> attributes;
  if (selectItem->itemData->Equip) {
    for (const auto& prop : selectItem->itemData->Equip->Props) {
      // A repeated key overwrites the earlier value but keeps its place: (1, 5), (2, 7), (1, 9)
      // shows as (1, 9), (2, 7).
      const auto found = std::ranges::find(attributes, prop->Key, &std::pair<int32_t, float>::first);
      if (found != attributes.end()) {
        found->second = prop->Value;
      } else {
        attributes.emplace_back(prop->Key, prop->Value);
      }
    }
  }
  // Cleared first, so that a piece with fewer attributes leaves no line of the previous piece
  // standing.
  for (const Ref<Text>& text : attrText) text->SetText("");
  for (size_t i = 0; i < attributes.size(); ++i) {
    // The window has a fixed number of lines; attributes beyond them are logged and not shown.
    if (i >= attrText.size()) {
      Log::Error("ItemSelectWindow:Refresh ItemSelectWindow:Refresh");
      break;
    }
    const auto property = TableLoaderExtension::ToPropertyDefine(static_cast<propKey>(attributes[i].first));
    const std::string name = property ? ToLanguage(TextId{property->NameId}) : std::string{};
    attrText[i]->SetText(ColorUtils::withColor(name + ": ", "7795BC") + General(attributes[i].second));
  }
  if (!_pool) _pool = std::make_unique<GoPool<ItemSelelctRow>>(rowMod);
  _pool->RecycleAll();
  for (const Ptr<ItemBase>& item : list) {
    const Ref<ItemSelelctRow> row = _pool->Get(true);
    row->item = item;
    row->onClick = [this](ItemSelelctRow& clicked) { ClickItem(clicked); };
    const auto controler = ItemShowControler::GetNewItemShowControler(item->id, false)->SetItemUUID(item->id);
    controler->ShowItemToView(*row->ItemShow);
    // ListUpdate only ever turns the selection on, so it has to be off before that call.
    controler->SetSelected(false);
    ListUpdate(item, *row);
  }
}

void ItemSelelctWindow::ListUpdate(const Ptr<ItemBase>& item, ItemSelelctRow& row) {
  if (row.selected) row.selected->SetActive(item == selectItem);
  const auto controler = row.ItemShow->GetControler();
  if (!controler) return;
  if (item == selectItem) controler->SetSelected(true);
  controler->SetItemLevel(LevelOf(*item));
  // A piece is one of a kind: its row shows no count.
  if (row.ItemShow->vNum) row.ItemShow->vNum->SetText("");
}

List<Ref<ItemSelelctRow>> ItemSelelctWindow::Rows() const {
  List<Ref<ItemSelelctRow>> rows = _pool ? _pool->GetInUseList() : List<Ref<ItemSelelctRow>>{};
  // The pool's own order is not relied on: sorting by sibling index gives the rows as they stand
  // under their parent. Before the first filled Refresh there is no pool and the result is empty.
  std::ranges::sort(rows, {}, [](const Ref<ItemSelelctRow>& row) { return row->node->SiblingIndex(); });
  return rows;
}

void ItemSelelctWindow::ClickItem(ItemSelelctRow& row) {
  selectItem = row.item;
  Refresh();
}

void ItemSelelctWindow::EquipBtnClick() {
  // Equip dereferences both without checking, so this test must stay ahead of it.
  if (!hero || !selectItem) return;
  Equip();
}

Task<> ItemSelelctWindow::Equip() {
  const Ref<ItemSelelctWindow> self = this;
  // Held locally because another click or ShowEquip can change the fields during the wait; the
  // answer belongs to the piece that was sent.
  const Ptr<Hero> target = hero;
  const Ptr<ItemBase> chosen = selectItem;
  // Cloned before the request, since the animation needs the hero's state from before the change
  // beside the current one.
  const Ptr<HeroInfoOne> before = target->dynamicData()->Clone();
  const bool done = co_await GameDocument::Instance()->ItemManager->DressItem(chosen, target->dynamicData()->HeroId);
  // The window may be gone by now, so self is tested before any member is read. A refused request
  // leaves the window open for another choice.
  if (!self || !done) co_return;
  if (EquipView) EquipView->ShowEquipAnimation(*before, *target->dynamicData(), true);
  AudioManagerExtension::PlaySound(AC_Audio::Items::zhuangbei_tianjia);
  if (equipSuccessAction) equipSuccessAction(chosen);
  FinishWindow();
}

void ItemSelelctWindow::CloseWindow() { FinishWindow(); }

}  // namespace game
