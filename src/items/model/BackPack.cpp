/*
 * Keeps owned items in two maps that must agree: one by unique id, and one that groups the same
 * items by configuration id. Each change therefore updates both, and an item whose configuration
 * id changes must leave its old group. Server records enter through ChangeItem, which updates a
 * known item or files a new one through AddItem.
 */
#include "items/model/BackPack.h"

#include "config/items/Items.h"
#include "config/store/TableLoaderExtension.h"
#include "items/ItemManager.h"
#include "items/model/ItemBase.h"
#include "network/GameDocument.h"
#include "protocol/items/Items.h"
#include "ui/helpers/Dialogs.h"

namespace game {

void BackPack::AddItem(const Ptr<ItemBase>& item) {
  const auto modelId = static_cast<int32_t>(item->ModelID());
  // Must run before the new item is stored, since afterwards the old configuration id could no
  // longer be looked up. Without it the old group would keep an item that is gone.
  if (const auto old = items.Find(item->id); old && static_cast<int32_t>((*old)->ModelID()) != modelId) {
    if (const auto group = itemDic.Find(static_cast<int32_t>((*old)->ModelID()))) group->erase(item->id);
  }
  items.Set(item->id, item);
  itemDic[modelId].Set(item->id, item);
}

void BackPack::DeletItem(int64_t id) {
  const auto item = items.Find(id);
  if (!item) return;
  // The group is cleared first because the stored item is what tells which group to look in. An
  // emptied group stays in the map.
  if (const auto group = itemDic.Find(static_cast<int32_t>((*item)->ModelID()))) group->erase(id);
  items.erase(id);
}

void BackPack::ChangeItem(const Ptr<SC_ItemAddUpdate>& record) {
  if (const auto known = items.Find(record->Id)) {
    const Ptr<ItemBase> item = *known;
    // Read before the record is replaced, so that a move between groups can be noticed.
    const auto old = static_cast<int32_t>(item->ModelID());
    item->itemData = record;
    if (old != record->ModelId) {
      if (const auto group = itemDic.Find(old)) group->erase(record->Id);
      itemDic[record->ModelId].Set(record->Id, item);
    }
    return;
  }
  const auto row = TableLoaderExtension::ToItemDefine(record->ModelId);
  auto item = New<NormItem>(record->Id, record);
  item->maxStackNum = row->AddedMax;
  item->IsNew = true;
  // Leaves before both the tip and the filing, so an unknown item worn by a hero causes neither.
  if (record->HeroId != 0) return;
  UIUtils::SimpleItemTips(row->Id, item->ItemNumer(), 0.2f, 2.0f);
  AddItem(item);
}

List<Ptr<ItemBase>> BackPack::getItemsByBigKind(int64_t bigKind) const {
  const auto& rows = GameDocument::Instance()->ItemManager->ItemConfigMap;
  List<Ptr<ItemBase>> list;
  for (const auto& [id, item] : items) {
    if (static_cast<int64_t>(rows.at(item->ModelID())->BigKind) == bigKind) list.push_back(item);
  }
  return list;
}

List<Ptr<ItemBase>> BackPack::SortItemByOrder() const {
  List<Ptr<ItemBase>> list = items.Values();
  // Sorts a copy, so the stored order is untouched. Items with equal Order may come out in either
  // order, as this sort is not stable.
  std::ranges::sort(list, [](const Ptr<ItemBase>& a, const Ptr<ItemBase>& b) {
    return a->GetItemDefine()->Order < b->GetItemDefine()->Order;
  });
  return list;
}

List<BackPackCell> BackPackCell::FixItemInCell(const Ptr<ItemBase>& item) {
  return {BackPackCell{.item = item, .itemInCellNum = item->ItemNumer()}};
}

}  // namespace game
