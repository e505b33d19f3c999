#pragma once

#include "common/containers/OrderedMap.h"
#include "protocol/Fwd.h"

namespace game {

class ItemBase;

/// Every owned item, bag and worn, by unique id and grouped by configuration id, in the order they came.
class BackPack {
 public:
  OrderedMap<int64_t, Ptr<ItemBase>> items;
  OrderedMap<int32_t, OrderedMap<int64_t, Ptr<ItemBase>>> itemDic;

  /// Replaces an item of the same unique id, also when its configuration id changed.
  void AddItem(const Ptr<ItemBase>& item);
  void DeletItem(int64_t id);
  /// Applies one record: a known item takes it in place (keeping its new mark), an unknown bag item is filed marked
  /// new with a gain tip, and an unknown worn one is not filed.
  void ChangeItem(const Ptr<SC_ItemAddUpdate>& record);
  /// Bag and worn items alike.
  List<Ptr<ItemBase>> getItemsByBigKind(int64_t bigKind) const;
  List<Ptr<ItemBase>> SortItemByOrder() const;
};

/// One cell of the bag's grid: an item and the number it shows. A stack is never split over cells.
struct BackPackCell {
  Ptr<ItemBase> item;
  int32_t itemInCellNum = 0;

  static List<BackPackCell> FixItemInCell(const Ptr<ItemBase>& item);
};

}  // namespace game
