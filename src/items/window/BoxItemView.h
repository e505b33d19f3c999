#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace game {

class BoxItemView;
class ItemBase;
class ItemShowView;

/// One choice of a choice box, marked while it is chosen.
class BoxItemViewItem : public Component {
  REFLECTED;

 public:
  Ref<BoxItemView> Box;
  Ref<Node> ItemSelectedView;
  Ref<ItemShowView> ItemShow;

  int32_t ItemId() const { return _itemId; }

  void ShowItem(int32_t itemId, int32_t count);
  void RefreshSelectedState();
  void OnSelectedButtonClicked();

 private:
  int32_t _itemId = 0;
};

/// The bag's panel for opening choice boxes: the listed items, of which the player marks up to the allowed number, in
/// the order tapped, and sends them. The item pushes that follow update the bag.
class BoxItemView : public Component {
  REFLECTED;

 public:
  Ref<BoxItemViewItem> ItemMod;
  List<int32_t> SelectedItemIds;

  const List<Ref<BoxItemViewItem>>& Rows() const { return _items; }
  int32_t SelectedNum() const { return _selectedNum; }

  /// For `num` boxes of the item; forgets earlier choices.
  void Show(Ptr<ItemBase> item, int32_t num);
  void OnItemSelected(int32_t id);
  void OnCofirm();
  void SendMes();
  void OnClose();

 protected:
  void OnCreate() override;

 private:
  List<Ref<BoxItemViewItem>> _items;
  Ptr<ItemBase> _boxItem;
  int32_t _toUseItemNum = 0;
  int32_t _selectedNum = 0;
};

}  // namespace game
