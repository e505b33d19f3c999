#pragma once

#include "common/containers/ListenersFacecade.h"
#include "common/containers/OrderedMap.h"
#include "config/Fwd.h"
#include "network/BaseManager.h"
#include "protocol/Fwd.h"

namespace game {

class ItemBase;

/// The blacksmith's functions; the ids of the BlackSmithLv rows, from which the window builds its tabs.
enum class BlackSmithType : int32_t { Make = 1, Gem = 2, TakeOpart = 3, Composite = 4, Reciycling = 5, GemMake = 6 };

/// One making job: as pushed, and when the push was handled.
struct ItemMakeEntity {
  Ptr<ItemMakeData> ItemMakeData;
  double LastRefreshTine = 0;
};

/// Told after every push of the making queue.
class IBlaskSmithListener : public IListener {
 public:
  virtual void OnItemMakeDataChange() = 0;
};

/// One row of the equipment level table, with its attributes read on first use.
class EquipBaseEntity {
 public:
  explicit EquipBaseEntity(const EquipUpDefine& row);

  const EquipUpDefine& DefineData;
  const OrderedMap<int32_t, float>& EquiAtrrs();

 private:
  std::optional<OrderedMap<int32_t, float>> _equiAtrrs;
};

/// A gem item's data cell: the equipment positions it fits and the attributes it grants.
struct GemDefineEntity {
  Maybe<const ItemDefine> GemDefine;
  List<int32_t> PosList;
  List<std::pair<int32_t, int32_t>> AttrList;
};

/// The blacksmith: the making queue the server pushes, starting and speeding up a job, and the look-ups over the
/// equipment level table and gem cells that the smithy, equipment and gem views share.
class BlackSmithManager : public BaseManager {
 public:
  BlackSmithManager();

  OrderedMap<int64_t, ItemMakeEntity> ItemMakeEntities;
  ListenersFacecade<IBlaskSmithListener> ListenersFacecade;

  void AddListener(MessageDispatcher& d) override;
  void OnItemMakeDataGet(const SC_ItemMakeInfo& data);
  /// The first job of the latest push: the only one the views show.
  const ItemMakeEntity* GetInMakeItemMakeData() const;
  /// Seconds left, counted from when the push was handled; below zero once over.
  static int32_t GetNeedTimeSecond(const ItemMakeEntity& e);
  /// True when the server took the job (state 1); otherwise tip 10390 and false. Gold pays for the making when set.
  Task<bool> MakeEquip(int itemMakeId, bool makeByGold);
  /// Asks to finish the job for its price in gold; the callback hears whether the server did.
  void SpeedUp(const ItemMakeEntity& e, std::function<void(bool)> onSpeedUpEnd);
  /// The gold that finishing `seconds` of making costs.
  static int32_t SpeedUpPrice(int32_t seconds);
  void OnItemMakeFinish();

  static std::optional<std::string> GetAttrNameOfEquip(int attrId);
  EquipBaseEntity* GetEquipAtr(int pos, int quatity, int type, int lv, bool showLoger);
  EquipBaseEntity* GetEquipByLv(int pos, int type, int lv, bool showLoger);
  EquipBaseEntity* GetEquipBaseLvEntity(int pos, int quatity, int type);
  static std::optional<GemDefineEntity> GetGemEntity(const ItemDefine& gem);
  static std::optional<std::pair<std::string, int32_t>> GetAttrNameAndNumberOfGem(
      const std::optional<GemDefineEntity>& gem);
  static bool IsCanHole(const ItemBase& equip, int pos);
  static Ptr<EquipCellBean> GetGemBean(const Ptr<ItemBase>& item, int pos);

 private:
  Task<> SendSpeedUp(int64_t generateId, std::function<void(bool)> onSpeedUpEnd);

  // Position, type, quality, level: each in table order.
  OrderedMap<int32_t, OrderedMap<int32_t, OrderedMap<int32_t, OrderedMap<int32_t, std::shared_ptr<EquipBaseEntity>>>>>
      _equipBaseEntityDic;
};

}  // namespace game
