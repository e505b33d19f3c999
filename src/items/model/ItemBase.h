#pragma once

#include "common/containers/OrderedMap.h"
#include "common/text/ParseExcelStringTool.h"
#include "config/Fwd.h"
#include "protocol/Fwd.h"

namespace proto {
enum class propKey : int32_t;
}

namespace game {

class ItemBase;

/// A way of using an item that a feature may attach; the store itself never sets or calls one.
class ItemUseAble {
 public:
  virtual ~ItemUseAble() = default;
  virtual void use(int number) = 0;
  virtual Ptr<ItemBase> getItem() = 0;
};

/// One filled enchantment slot of a piece of equipment.
struct FumoData {
  List<ParseExcelStringTool::Paras> parasList;
  int32_t pos = 0;
};

/// One owned item: a stack of a configuration item or a piece of equipment, wrapping the server's record. The count,
/// configuration id, wearer and equipment state are read from the record on every access, and the configuration row is
/// looked up on every access too.
class ItemBase : public Object {
 public:
  enum class BodyPart : int32_t { Null = 0, Weapon = 1, Hat = 2, Clothes = 3, Trousers = 4, Shoes = 5, Mount = 6 };

  ItemBase(int64_t id, Ptr<SC_ItemAddUpdate> itemData);
  ~ItemBase() override = 0;

  /// The row's `AddedMax`, for items from the bag and add-or-update pushes; nothing caps stacks by it.
  int32_t maxStackNum = 0;
  Ptr<ItemUseAble> use;
  /// 0 for the stand-alone items that stand for resources and points.
  int64_t id = 0;
  Ptr<SC_ItemAddUpdate> itemData;
  /// Arrived, or grew, after the bag contents came, and not yet looked at in the bag.
  bool IsNew = false;

  int64_t ModelID() const;
  int32_t ItemNumer() const;
  void SetItemNumer(int32_t count);
  /// None, after the look-up's warning, for an id the configuration lacks.
  Maybe<const ItemDefine> GetItemDefine() const;

  /// The description text.
  std::string ToString() const;
  /// The name in the colour of the item's quality.
  std::string ColorName() const;

  BodyPart GetBodyPart() const;
  bool IsMaxLevel() const;
  bool IsMaxQHLevel() const;
  bool CanIntensify() const;
  bool CanMagic() const;
  bool CanGem() const;
  /// Slots 1 to the quality's slot count, none for an empty one; a cell outside that range adds its own slot.
  OrderedMap<int32_t, Ptr<FumoData>> PropsFumo() const;
  /// The bonuses of the current strengthening level.
  OrderedMap<propKey, float> PropsQh() const;

  /// For hero fragments, whose `Data` is "hero:count". Both throw on a malformed cell.
  bool CanCompseHero() const;
  static int32_t GetHeroFragNumNeed(const ItemDefine& item);
  /// The one way a hero is composed from its fragments, whichever window asks: the request, then, once it is taken,
  /// the tip that names the hero and the hero-gain presentation. Returns at once; a refusal shows nothing.
  static void ComposeHero(Ptr<ItemBase> item);

  void desdroy();
  void recircle();
};

class NormItem final : public ItemBase {
 public:
  using ItemBase::ItemBase;
};

}  // namespace game
