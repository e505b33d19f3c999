#pragma once

#include <optional>

#include "common/Prelude.h"
#include "ui/framework/CoverWhile.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/UIGridCount.h"

namespace engine {
class Text;
}

namespace game {

class ItemShowView;

/// One item of the list: use an owned one, or buy one for gold.
class ItemByAndUseItem : public Component {
  REFLECTED;

 public:
  Ref<ItemShowView> itemView;
  Ref<Node> HaveItem, NotHaveItem;
  Ref<engine::Text> BtnTxt, costText;

  int32_t Id() const { return _id; }
  int32_t Owned() const { return _num; }
  /// A purchase of the row is out: from the tap until its answer, a failure or its time-out.
  bool IsBuying() const { return _isBuying.IsBusy(); }

  void Show(int32_t id, bool isRes);
  void RefreshItems();
  void OnUseClick();
  Task<> OnBuyAndUseClick();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int32_t _id = 0;
  int32_t _num = 0;
  bool _isRes = false;
  BusyMark _isBuying;
};

/// A few items that serve one purpose (a resource's packs, energy, challenge tickets), best grade first, each to use or
/// to buy.
class ItemByAndUseWindow : public WindowBase {
  REFLECTED;

 public:
  /// Callers that pass this title get the window's own.
  static constexpr std::string_view kUseItemsTitle = "使用道具";

  Ref<ItemByAndUseItem> mod;
  Ref<engine::Text> tittleTxt;

  const List<int32_t>& Items() const { return _items; }
  /// The rows shown, in their order.
  List<Ref<ItemByAndUseItem>> Rows() const;

  /// Sorts the caller's list in place. No title keeps the one shown.
  void Show(List<int32_t>& items, std::optional<std::string_view> tittle, bool isRes);
  void OnClose();

 private:
  std::optional<GoPool<ItemByAndUseItem>> _pool;
  List<int32_t> _items;
  std::string _tittle;
};

}  // namespace game
