#pragma once

#include <optional>

#include "common/Prelude.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/UIGridCount.h"

namespace engine {
class Text;
}

namespace game {

class ItemDetailWindow;
class Met;
class ItemShowView;

/// One row of an item's where-to-get list: a label with a go button, or a gold purchase of some of the item.
class ItemDetailVIewItem : public Component {
  REFLECTED;

 public:
  Ref<Text> Des;
  Ref<Node> PathButton;
  std::string cmd;
  Ref<ItemDetailWindow> Window;
  Ref<Node> normaObj, goldObj;
  Ref<Text> goldObjTxt, goldNumTxt;
  int32_t buyNum = 0;

  void OnButtonClicked();
  Task<> OnGoldBuy();
};

/// One item by its configuration id: its icon, where to get it, and, when asked for, buying 1 or 10 for gold.
class ItemDetailWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<class ItemShowView> ItemShowView;
  Ref<ItemDetailVIewItem> Mod;
  Ref<Node> Empty;
  int32_t itemId = 0;

  void showItemByConfigID(int32_t id, bool showGold);
  void OnClose();
  /// The gold buttons shown, in their order.
  List<Ref<ItemDetailVIewItem>> GoldRows() const;

 private:
  std::optional<GoPool<ItemDetailVIewItem>> _pool;
};

/// An item's where-to-get rows inside another window, from a formula: the item's id, then (label target) lists. Its
/// go buttons only jump.
class ItemGotoView : public Component {
  REFLECTED;

 public:
  Ref<Text> itemName;
  Ref<ItemDetailVIewItem> _gotoMod;

  void Show(const Ptr<Met>& node);

 private:
  std::optional<GoPool<ItemDetailVIewItem>> _pool;
};

}  // namespace game
