#pragma once

#include "common/Prelude.h"
#include "ui/framework/WindowBase.h"

namespace engine {
class Button;
}  // namespace engine

namespace game {

class ItemBase;
class ItemShowView;

/// One VIP point item of the bag with its use button.
class VipPointGetListItem : public Component {
  REFLECTED;

 public:
  Ref<ItemShowView> ItemView;
  Ref<Button> UseButton;
  Ptr<ItemBase> Item;

  void Show(Ptr<ItemBase> item);
  void OnButtonClicke();
  Task<> UseItem(int num);
};

/// The VIP point items in the bag; closes itself once none is left.
class VipGetPointWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<VipPointGetListItem> Mod;
  Ref<Node> Empty;

  bool Refresh();
  void OnItemCHage();
  void OnClose();

  int Rows() const { return _items.Count(); }

 protected:
  void DoEnable() override;
  void DoDisable() override;

 private:
  List<Ref<VipPointGetListItem>> _items;
  bool _isFirstRefresh = false;
};

}  // namespace game
