#pragma once

#include <any>

#include "common/Prelude.h"
#include "common/text/TextId.h"
#include "config/Fwd.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/ListView.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class ItemBase;
class ItemShowControler;
class ItemShowView;
class RotateView;

/// One gem socket of a piece: a small mark on a blacksmith row, or a whole socket with its lock, gem and attribute.
class EquipHoleView : public Component {
  REFLECTED;

 public:
  Ref<Image> GemImg;
  /// The rest is drawn only by a whole socket.
  Ref<Image> BgImg;
  Ref<Node> LockImg;
  Ref<Text> GemName, GemAttrNum, GemAtrrName;
  Ref<Image> AddImge;
  Ref<RotateView> LockRotateView;
  bool IsSimpleHole = true;
  bool canHole = false;

  /// Socket `index` + 1 of the piece.
  void Show(Ptr<ItemBase> item, int index, bool simple);
  void SetIcon(const EquipCellBean& cell);
  /// Any socket: the cost of opening it.
  void Hole();
  /// An open socket: the gems that fit it.
  void Gem();

  int Position() const { return _pos; }
  bool CouldGem() const { return _couldGem; }

 private:
  Ptr<ItemBase> _itemBase;
  int _pos = 0;
  bool _couldGem = false;
};

class BlackSmithGemWindow;

/// One gem stack of the bag that fits the socket.
class GemListViewItem : public BaseListViewItem {
  REFLECTED;

 public:
  Ref<BlackSmithGemWindow> GemWindow;
  Ref<ItemShowView> ItemShow;

  void SetData(const std::any& data, Ref<ListView> listView) override;
  /// Marks the row when it holds the window's chosen gem.
  void Draw();
  void OnSelected();

 private:
  Ptr<ItemShowControler> _itemCtr;
};

/// Chooses a gem of the bag for one open socket, inlays it, or takes out the one inlaid.
class BlackSmithGemWindow : public WindowBase {
  REFLECTED;

 public:
  static constexpr TextId kChooseFirst{10773}, kAlreadyIn{10774};

  Ref<ItemShowView> InSelectedGemShow;
  Ref<ListView> ListView;
  Ref<Text> GemAtrrName, GemAttrNum;
  Ref<Node> DeloyButton, EmptyObj;
  Callback<void()> onSucAction;
  int32_t InHoleGemId = 0;

  /// The piece by its id and the socket's position; `onSuccess` runs after a gem was inlaid (not taken out).
  void Show(int64_t equipItemId, int pos, Callback<void()> onSuccess);
  int32_t SelectedGem() const { return _selectedGem; }
  void SetSelectedGem(int32_t value);
  void OnGemButtonClicked();
  void OnDeloyButtonClicked();
  /// Gem 0 takes the inlaid one out.
  Task<> Gem(int64_t gemId);
  void OnItemChange();
  void OnClose();

  const List<Ptr<ItemShowControler>>& Entries() const { return _itemDataList; }

 protected:
  void DoEnable() override;
  void DoDisable() override;

 private:
  List<Ptr<ItemShowControler>> _itemDataList;
  int64_t _equipItemId = 0;
  int _pos = 0;
  int32_t _selectedGem = 0;
};

/// One item of a socket's opening cost: held against needed.
class BlackSmithHoleWindowItem : public Component {
  REFLECTED;

 public:
  Ref<ItemShowView> ItemShow;
  Ref<Text> Num;
  Ref<Node> OkObj, NotOkObj;
  int32_t ItemDefineId = 0;
  bool IsEnouth = false;

  void Show(int32_t itemId, int32_t need);
  void OnGotoBuyItem();
};

/// What opening one socket costs and its chance, and the request.
class BlackSmithHoleWindow : public WindowBase {
  REFLECTED;

 public:
  static constexpr TextId kRate{10777}, kShort{10757};

  Ref<BlackSmithHoleWindowItem> ItemMod;
  Ref<Text> HoleRateTxt;

  /// The cost cell of the position's row; empty without one.
  static std::string GetHoleCosumByHoleIndex(int32_t pos);
  /// In hundredths of a percent; 0 without a row.
  static int32_t GetHoleRateByHoleIndex(int32_t pos);

  void Show(Ptr<ItemBase> item, int32_t pos);
  void OnConfirm();
  void OnClose();
  Task<> Hole();

  const List<Ref<BlackSmithHoleWindowItem>>& Rows() const { return _items; }

 private:
  List<Ref<BlackSmithHoleWindowItem>> _items;
  Ptr<ItemBase> _item;
  int32_t _holePos = 0;
};

}  // namespace game
