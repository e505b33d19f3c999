#pragma once

#include <set>

#include "common/containers/OrderedMap.h"
#include "config/Fwd.h"
#include "config/store/RowList.h"
#include "items/model/BackPack.h"
#include "items/model/ItemBase.h"
#include "network/BaseManager.h"
#include "protocol/Fwd.h"

namespace proto {
enum class ItemType : int32_t;
enum class ItemResType : int32_t;
class MessageView;
}  // namespace proto

namespace engine {
class Sprite;
}

namespace game {

class MaterialPool;

/// Kinds of item icons, for their background sprites.
enum class ItemIconType : int32_t { Item = 0, Hero = 1, HeroFrag = 2, ItemFrag = 3, Sold = 4 };

/// Every item the player owns, bag and worn, kept in step with the server's pushes, and the item look-ups of the
/// whole client. Resources and player points answer the look-ups by configuration id as stand-alone items.
class ItemManager final : public BaseManager {
 public:
  static constexpr const char* NotFoundIconName = "TB_not_Fond";

  ItemManager();
  ~ItemManager() override;

  /// Every Item row by id; the first row of a repeated id wins.
  OrderedMap<int64_t, Maybe<const ItemDefine>> ItemConfigMap;
  /// After each push has been applied.
  Event<> OnItemChangeAction;
  std::unique_ptr<MaterialPool> itemMatPool;
  BackPack backPack;
  OrderedMap<ItemIconType, OrderedMap<int32_t, std::string>> IconBGMap;

  // Pushes.
  void OnBagInfoMessageGet(const Ptr<SC_ItemBagInfo>& message);
  void OnItemBodyHeroMes(const Ptr<SC_ItemBodyHero>& message);
  void OnItemAddUpdateMes(const Ptr<SC_ItemAddUpdate>& message);
  void OnItemUpdateNum(const Ptr<SC_ItemUpdateNum>& message);
  void OnItemDeletMes(const Ptr<SC_ItemDelete>& message);

  /// Whether a bag item (worn ones aside) carries the new mark, and the `BigKind`s of those that do.
  bool IsNewInBackPack() const;
  std::set<int32_t> NewItemKinds() const;

  Ptr<ItemBase> GetItemBaseByID(int64_t id) const;
  Ptr<ItemBase> GetItemBaseInHeroAndBag(int64_t id) const;
  List<Ptr<ItemBase>> GetItemsInBag() const;
  List<Ptr<ItemBase>> GetEquipedItemOnHero() const;
  /// Equipment alone, best grade first.
  List<Ptr<ItemBase>> GetItemOnHero(int heroID) const;
  /// Bag items for that body position, best grade first.
  List<Ptr<ItemBase>> GetItemByHeroPosition(ItemBase::BodyPart bodyPart) const;
  List<Ptr<ItemBase>> GetItemsByItemType(ItemType itemType) const;
  /// An item once for each entry of the list that names its kind.
  List<Ptr<ItemBase>> GetItemBaseBySmallKindList(const List<ItemType>& itemTypeList) const;
  static RowList<ItemDefine> GetItemDefinesByKind(ItemType itemType);
  /// None, with a warning, for an id the table lacks.
  Maybe<const ItemDefine> GetItemDefineByID(int64_t itemID) const;
  List<Ptr<ItemBase>> GetItemBaseListByConfigId(int itemConfigId) const;
  Ptr<ItemBase> GetItemBaseByModelID(int itemConfigId) const;
  /// The resource or point amount for those, otherwise the sum of the stacks.
  int GetItemNumByConfigId(int itemConfigId) const;
  Ref<engine::Sprite> GetSpriteByConfigID(int64_t configId) const;
  Maybe<const GemMakeDefine> HighGemIdByLowGemId(int lowId) const;
  Maybe<const GlobalConfigDefine> GetGlobalConfig() const;
  void OpenBackPackWindow() const;

  // Requests. The store changes only through the pushes that follow; the bool ones are true when the server said 1.
  Task<bool> UseItemByID(int64_t itemID, int number);
  void UseItem(const Ptr<ItemBase>& item, int num);
  Task<bool> TakeAppartItem(Ptr<ItemBase> item, int num);
  Task<bool> ComposeHero(Ptr<ItemBase> item, int num);
  Task<bool> DressItem(Ptr<ItemBase> item, int heroID);
  Task<bool> DressItem(int64_t id, int heroID);
  /// Sends a dress request with no hero.
  Task<bool> RemoveItemOnHero(Ptr<ItemBase> item);
  // Equipment growth: any non-zero state is success, and the result is what the store holds under the item's id when
  // the reply is handled (the refreshed object once its push came first), or none.
  Task<Ptr<ItemBase>> EquipUpLv(Ptr<ItemBase> item, int oper);
  Task<Ptr<ItemBase>> EquipQHLv(Ptr<ItemBase> item, int oper);
  Task<Ptr<ItemBase>> EquipFumo(Ptr<ItemBase> item, int pos);
  /// A gem id of 0 takes the socket's gem out.
  Task<bool> EquipGem(int64_t itemUuid, int pos, int64_t gemId);
  Task<bool> EquipGemHole(Ptr<ItemBase> item, int holePosition);
  /// Tips the failure itself.
  Task<bool> UpgradeGemInEquip(int64_t equipId, int pos);
  /// Buys with gold and uses at once; not awaited.
  void BuyAddUseResItem(int itemID, int num);
  void BuyResByGold(ItemResType t, int num);

  // The season target's requests: the reply, or none on a time-out, a failed send or a later request that awaits the
  // same reply. An operation state is handed over whatever it says.
  static Task<Ptr<SC_SeasonTargetPanel>> GetMilityPanelMes();
  static Task<Ptr<SC_SeasonTaskActivityInfo>> GetMilityWeekMes();
  static Task<Ptr<SC_OperState>> GetMilityTaskReward(int64_t id, int32_t week, int32_t taskId);
  static Task<Ptr<SC_OperState>> GetLevelReward(int32_t level);
  static Task<Ptr<SC_OperState>> BuySeasonTarget();
  static Task<Ptr<SC_OperState>> GetWeekReward(int32_t week);
  /// The week is not sent.
  static Task<Ptr<SC_OperState>> SeasonTargetSign(int32_t week);
  static Task<Ptr<SC_SeasontargetRedPoint>> GetSeasonTargetRedPoint();

 protected:
  void AddListener(MessageDispatcher& d) override;

 private:
  int GetPlayerPointNum(const ItemDefine& itemDefine) const;
  /// None, after logging, for a record whose configuration id has no row.
  Ptr<ItemBase> MakeItem(const Ptr<SC_ItemAddUpdate>& record, bool withStackLimit) const;
  Ptr<ItemBase> StandAlone(int modelId, int count) const;
  Task<Ptr<ItemBase>> SendEquipOperation(int64_t id, proto::MessageView request);
};

}  // namespace game
