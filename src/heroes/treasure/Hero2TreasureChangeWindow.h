#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/ListView.h"

namespace game {

class Hero;
class Hero2TreasureChangeWindow;
class ItemBase;
class ItemShowView;
class UIKeyValueItem;

/// A divine weapon's icon and its five base attribute values; none shows an empty card.
class Hero2TreasureChangeItem : public Component {
  REFLECTED;

 public:
  List<Ref<UIKeyValueItem>> propUIs;
  Ref<ItemShowView> itemView;

  void Show(Ptr<ItemBase> equip);
};

/// One unworn copy of the hero's weapon, marked while it is the chosen one.
class Hero2TreasureChangeListViewItem : public BaseListViewItem {
  REFLECTED;

 public:
  Ref<Hero2TreasureChangeWindow> win;
  Ptr<ItemBase> item;
  Ref<ItemShowView> itemView;
  Ref<Node> SelectObj;

  void SetData(const std::any& data, Ref<ListView> listView) override;
  void OnClick();
};

/// Puts another copy of a hero's divine weapon in his hands: the weapon he wields on one card, the chosen copy on the
/// other, and the unworn copies, best grade first.
class Hero2TreasureChangeWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<Hero2TreasureChangeItem> item1, item2;
  Ref<ListView> ItemListView;
  Ref<Node> buttonObj;
  Ref<Node> emptyObj;

  void Show(Ptr<Hero> hero);
  int64_t SelectedId() const { return _selectedId; }
  void SetSelectedId(int64_t value);
  void OnSelect(int64_t id);
  Task<> OnChangeClick();
  void OnClose();
  const List<Ptr<ItemBase>>& Candidates() const { return *_candidates; }

 protected:
  void DoEnable() override;

 private:
  void OnUpdate() override;

  int64_t _selectedId = 0;
  float listWidth_ = 0;
  Ptr<Hero> _hero;
  Ptr<List<Ptr<ItemBase>>> _candidates = New<List<Ptr<ItemBase>>>();
};

}  // namespace game
