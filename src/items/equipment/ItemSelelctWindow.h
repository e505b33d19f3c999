#pragma once

#include <memory>

#include "common/Prelude.h"
#include "items/model/ItemBase.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/UIGridCount.h"

namespace engine {
class Text;
}

namespace game {

class Hero;
class Hero2EquipView;
class ItemShowView;

/// One candidate of the select window: the piece's icon with its level.
class ItemSelelctRow : public Component {
  REFLECTED;

 public:
  Ref<ItemShowView> ItemShow;
  /// The frame of the chosen candidate.
  Ref<Node> selected;
  Ptr<ItemBase> item;
  std::function<void(ItemSelelctRow&)> onClick;

  void OnClick();
};

/// Picks one piece from the bag for a hero's body position and puts it on.
class ItemSelelctWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<ItemSelelctRow> rowMod;
  Ref<ItemShowView> itemShow;
  List<Ref<Text>> attrText;
  Ref<Text> title;
  Callback<void(Ptr<ItemBase>)> action;
  Callback<void(Ptr<ItemBase>)> equipSuccessAction;
  Ptr<ItemBase> selectItem;
  List<Ptr<ItemBase>> list;
  Ptr<Hero> hero;
  ItemBase::BodyPart bodyPart = ItemBase::BodyPart::Null;
  Ref<Hero2EquipView> EquipView;

  void ShowEquip(ItemType itemType, ItemBase::BodyPart part, Ptr<ItemBase> worn, List<Ptr<ItemBase>> candidates,
                 Ptr<Hero> target);
  void Refresh();
  void ListUpdate(const Ptr<ItemBase>& item, ItemSelelctRow& row);
  void ClickItem(ItemSelelctRow& row);
  void EquipBtnClick();
  void CloseWindow();
  List<Ref<ItemSelelctRow>> Rows() const;

 private:
  Task<> Equip();

  std::unique_ptr<GoPool<ItemSelelctRow>> _pool;
};

}  // namespace game
