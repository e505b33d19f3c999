#include "items/ItemManager.h"

#include "common/pool/MaterialPool.h"
#include "common/text/Strings.h"
#include "config/items/Equipment.h"
#include "config/items/Items.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "items/window/BackPackWindow.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "player/PlayerManager.h"
#include "protocol/MessageDispatcher.h"
#include "protocol/app/Session.h"
#include "protocol/events/Season.h"
#include "protocol/items/Crafting.h"
#include "protocol/items/Equipment.h"
#include "protocol/items/Items.h"
#include "protocol/items/Purchases.h"
#include "protocol/player/Player.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Icons.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

REGISTER_MANAGER(ItemManager);

namespace {

constexpr float kGainTipSeconds = 0.2f;
constexpr float kGainTipFadeSeconds = 2;
constexpr int kHeroIconGrades = 7;
constexpr TextId kGemUpgradeFailed{10390};

// Items of a worn or bag list, highest grade first.
void SortByGrade(List<Ptr<ItemBase>>& items) {
  std::ranges::stable_sort(items, [](const Ptr<ItemBase>& a, const Ptr<ItemBase>& b) {
    return a->GetItemDefine()->Grade > b->GetItemDefine()->Grade;
  });
}

void LogUnknown(const SC_ItemAddUpdate& record) {
  Log::Error("服务端推送了客户端配置里没有的道具:ID={0}", record.ModelId);
}

}  // namespace

ItemManager::ItemManager() : itemMatPool(std::make_unique<MaterialPool>()) {
  for (const auto row : TableLoader::Config().Item()) {
    if (!ItemConfigMap.TryAdd(row->Id, row))
      Log::Error("An item with the same key has already been added: {}", row->Id);
  }
  for (const auto kind : {ItemIconType::Item, ItemIconType::Hero, ItemIconType::HeroFrag, ItemIconType::ItemFrag}) {
    IconBGMap.Set(kind, {});
  }
  for (int grade = 1; grade <= kHeroIconGrades; ++grade) {
    IconBGMap.at(ItemIconType::Hero).Set(grade, fmt::format("TY016_IconBg0{}", grade));
  }
}

ItemManager::~ItemManager() = default;

void ItemManager::AddListener(MessageDispatcher& d) {
  d.On<SC_ItemBagInfo>(this, &ItemManager::OnBagInfoMessageGet);
  d.On<SC_ItemBodyHero>(this, &ItemManager::OnItemBodyHeroMes);
  d.On<SC_ItemAddUpdate>(this, &ItemManager::OnItemAddUpdateMes);
  d.On<SC_ItemUpdateNum>(this, &ItemManager::OnItemUpdateNum);
  d.On<SC_ItemDelete>(this, &ItemManager::OnItemDeletMes);
}

Ptr<ItemBase> ItemManager::MakeItem(const Ptr<SC_ItemAddUpdate>& record, bool withStackLimit) const {
  const auto row = TableLoaderExtension::ToItemDefine(record->ModelId);
  if (!row) {
    LogUnknown(*record);
    return nullptr;
  }
  auto item = New<NormItem>(record->Id, record);
  if (withStackLimit) item->maxStackNum = row->AddedMax;
  return item;
}

// The store is not cleared: items that the push leaves out stay.
void ItemManager::OnBagInfoMessageGet(const Ptr<SC_ItemBagInfo>& message) {
  for (const auto& record : message->Bags) {
    if (const auto item = MakeItem(record, true)) backPack.AddItem(item);
  }
  OnItemChangeAction.Raise();
}

void ItemManager::OnItemBodyHeroMes(const Ptr<SC_ItemBodyHero>& message) {
  for (const auto& record : message->Body) {
    if (const auto item = MakeItem(record, false)) backPack.AddItem(item);
  }
  OnItemChangeAction.Raise();
}

// A known item comes back as a new object, which clears its new mark.
void ItemManager::OnItemAddUpdateMes(const Ptr<SC_ItemAddUpdate>& message) {
  if (const auto item = MakeItem(message, true)) {
    if (!backPack.items.contains(item->id)) {
      item->IsNew = true;
      if (message->HeroId == 0) {
        UIUtils::SimpleItemTips(message->ModelId, message->Count, kGainTipSeconds, kGainTipFadeSeconds);
      }
    }
    backPack.AddItem(item);
  }
  OnItemChangeAction.Raise();
}

// The count changes in place, and an item at 0 stays until it is deleted.
void ItemManager::OnItemUpdateNum(const Ptr<SC_ItemUpdateNum>& message) {
  if (const auto item = GetItemBaseByID(message->ItemId)) {
    const int gained = message->Num - item->ItemNumer();
    if (gained > 0) {
      item->IsNew = true;
      UIUtils::SimpleItemTips(static_cast<int>(item->ModelID()), gained, kGainTipSeconds, kGainTipFadeSeconds);
    }
    item->SetItemNumer(message->Num);
  } else {
    Log::Error("mes 物品数量变更时接受到未拥有的物品 Id:{}", message->ItemId);
  }
  OnItemChangeAction.Raise();
}

void ItemManager::OnItemDeletMes(const Ptr<SC_ItemDelete>& message) {
  if (backPack.items.contains(message->ItemId)) {
    backPack.DeletItem(message->ItemId);
  } else {
    Log::Info("删除了不存在的物品");
  }
  OnItemChangeAction.Raise();
}

bool ItemManager::IsNewInBackPack() const {
  for (const auto& [id, item] : backPack.items) {
    if (item->itemData->HeroId == 0 && item->IsNew) return true;
  }
  return false;
}

std::set<int32_t> ItemManager::NewItemKinds() const {
  std::set<int32_t> kinds;
  for (const auto& [id, item] : backPack.items) {
    if (item->itemData->HeroId == 0 && item->IsNew) kinds.insert(item->GetItemDefine()->BigKind);
  }
  return kinds;
}

Ptr<ItemBase> ItemManager::GetItemBaseByID(int64_t id) const { return backPack.items.Get(id); }

Ptr<ItemBase> ItemManager::GetItemBaseInHeroAndBag(int64_t id) const { return GetItemBaseByID(id); }

List<Ptr<ItemBase>> ItemManager::GetItemsInBag() const {
  List<Ptr<ItemBase>> list;
  for (const auto& [id, item] : backPack.items) {
    if (item->itemData->HeroId == 0) list.push_back(item);
  }
  return list;
}

List<Ptr<ItemBase>> ItemManager::GetEquipedItemOnHero() const {
  List<Ptr<ItemBase>> list;
  for (const auto& [id, item] : backPack.items) {
    if (item->itemData->HeroId > 0) list.push_back(item);
  }
  return list;
}

List<Ptr<ItemBase>> ItemManager::GetItemOnHero(int heroID) const {
  List<Ptr<ItemBase>> list;
  for (const auto& [id, item] : backPack.items) {
    if (item->itemData->HeroId == heroID && item->GetItemDefine()->Kind == static_cast<int>(ItemType::ItemOutfit))
      list.push_back(item);
  }
  SortByGrade(list);
  return list;
}

List<Ptr<ItemBase>> ItemManager::GetItemByHeroPosition(ItemBase::BodyPart bodyPart) const {
  List<Ptr<ItemBase>> list;
  for (const auto& [id, item] : backPack.items) {
    if (item->itemData->HeroId == 0 && item->GetItemDefine()->Position == static_cast<int>(bodyPart)) {
      list.push_back(item);
    }
  }
  SortByGrade(list);
  return list;
}

List<Ptr<ItemBase>> ItemManager::GetItemsByItemType(ItemType itemType) const {
  List<Ptr<ItemBase>> list;
  for (const auto& [id, item] : backPack.items) {
    if (item->GetItemDefine()->Kind == static_cast<int>(itemType)) list.push_back(item);
  }
  return list;
}

List<Ptr<ItemBase>> ItemManager::GetItemBaseBySmallKindList(const List<ItemType>& itemTypeList) const {
  List<Ptr<ItemBase>> list;
  for (const auto& [id, item] : backPack.items) {
    const int kind = item->GetItemDefine()->Kind;
    for (const ItemType type : itemTypeList) {
      if (static_cast<int>(type) == kind) list.push_back(item);
    }
  }
  return list;
}

RowList<ItemDefine> ItemManager::GetItemDefinesByKind(ItemType itemType) {
  RowList<ItemDefine> rows;
  for (const auto row : TableLoader::Config().Item()) {
    if (row->Kind == static_cast<int>(itemType)) rows.push_back(row);
  }
  return rows;
}

Maybe<const ItemDefine> ItemManager::GetItemDefineByID(int64_t itemID) const {
  const auto row = ItemConfigMap.Get(itemID);
  if (!row) Log::Warning("配置表错误 对应ID的物品找不到:{}", itemID);
  return row;
}

Ptr<ItemBase> ItemManager::StandAlone(int modelId, int count) const {
  return New<NormItem>(0, New<SC_ItemAddUpdate>(SC_ItemAddUpdate{.ModelId = modelId, .Count = count}));
}

List<Ptr<ItemBase>> ItemManager::GetItemBaseListByConfigId(int itemConfigId) const {
  const auto row = TableLoaderExtension::ToItemDefine(itemConfigId);
  if (!row) return {};
  const auto& resources = GameDocument::Instance()->PlayerManager->ResourceDataDic;
  if (row->IsResItem == 1 && itemConfigId != 0) {
    if (const auto entry = resources.Get(static_cast<ItemResType>(itemConfigId))) {
      return {StandAlone(itemConfigId, entry->Num())};
    }
  }
  if (row->IsResItem >= 2) return {StandAlone(row->Id, GetPlayerPointNum(*row))};
  if (const auto group = backPack.itemDic.Find(itemConfigId)) return group->Values();
  return {};
}

Ptr<ItemBase> ItemManager::GetItemBaseByModelID(int itemConfigId) const {
  const auto list = GetItemBaseListByConfigId(itemConfigId);
  return list.empty() ? nullptr : list.front();
}

int ItemManager::GetItemNumByConfigId(int itemConfigId) const {
  const auto row = TableLoaderExtension::ToItemDefine(itemConfigId);
  if (!row) return 0;
  const auto& resources = GameDocument::Instance()->PlayerManager->ResourceDataDic;
  if (row->IsResItem == 1 && itemConfigId != 0) {
    if (const auto entry = resources.Get(static_cast<ItemResType>(itemConfigId))) return entry->Num();
  }
  if (row->IsResItem >= 2) return GetPlayerPointNum(*row);
  int sum = 0;
  if (const auto group = backPack.itemDic.Find(itemConfigId)) {
    for (const auto& [id, item] : *group) sum += item->ItemNumer();
  }
  return sum;
}

int ItemManager::GetPlayerPointNum(const ItemDefine& itemDefine) const {
  const auto& players = *GameDocument::Instance()->PlayerManager;
  const auto& player = players.mPlayerData;
  const auto& resource = players.resource;
  switch (itemDefine.Id) {
    case 21: return player ? static_cast<int32_t>(player->Experience) : 0;
    case 25: return player ? player->Action : 0;
    case 26: return player ? player->Energy : 0;
    case 23: return resource ? resource->GangHonor : 0;
    case 24: return resource ? resource->GangFeats : 0;
    case 27: return resource ? resource->Prestige : 0;
    case 28: return resource ? resource->HonorScore : 0;
    case 30: return resource ? resource->WaidiEvil : 0;
    case 36: return resource ? resource->VisitScore : 0;
    case 38: return resource ? resource->Jingjidian : 0;
    case 42: return resource ? resource->JlzPoint : 0;
    default: return 0;
  }
}

Ref<engine::Sprite> ItemManager::GetSpriteByConfigID(int64_t configId) const {
  return UIUtils::GetItemIconByConfigID(static_cast<int>(configId));
}

Maybe<const GemMakeDefine> ItemManager::HighGemIdByLowGemId(int lowId) const {
  return TableLoaderExtension::ToGemMakeDefine(lowId);
}

Maybe<const GlobalConfigDefine> ItemManager::GetGlobalConfig() const {
  if (TableLoader::Config().GlobalConfig().empty()) return nullptr;
  return &TableLoader::GlobalConfig();
}

void ItemManager::OpenBackPackWindow() const { UIManager::Instance().OpenWindow<BackPackWindow>(kFullScreen); }

Task<bool> ItemManager::UseItemByID(int64_t itemID, int number) {
  Log::Info("using item id:{}", itemID);
  const bool used = co_await SendOperation(CS_UseItem{.Id = itemID, .Num = number});
  if (used) Log::Info("使用成功");
  co_return used;
}

void ItemManager::UseItem(const Ptr<ItemBase>& item, int num) { UseItemByID(item->id, num); }

Task<bool> ItemManager::TakeAppartItem(Ptr<ItemBase> item, int num) {
  return SendOperation(CS_ItemCut{.ItemId = item->id, .Num = num});
}

Task<bool> ItemManager::ComposeHero(Ptr<ItemBase> item, int num) {
  return SendOperation(CS_ItemFragMake{.Index = item->GetItemDefine()->Id, .Num = num});
}

Task<bool> ItemManager::DressItem(Ptr<ItemBase> item, int heroID) { return DressItem(item->id, heroID); }

Task<bool> ItemManager::DressItem(int64_t id, int heroID) {
  return SendOperation(CS_ItemDress{.Id = id, .HeroId = heroID});
}

Task<bool> ItemManager::RemoveItemOnHero(Ptr<ItemBase> item) { return DressItem(item->id, 0); }

Task<Ptr<ItemBase>> ItemManager::SendEquipOperation(int64_t id, proto::MessageView request) {
  const auto reply = co_await ServerConnector::SendToGameSvr(request).WithAwaiter<SC_OperState>(true);
  if (!reply.IsSuccess() || reply.Result->State == 0) co_return nullptr;
  co_return GetItemBaseInHeroAndBag(id);
}

Task<Ptr<ItemBase>> ItemManager::EquipUpLv(Ptr<ItemBase> item, int oper) {
  return SendEquipOperation(item->id, CS_EquipUpLv{.ItemId = item->id, .IsQuick = oper});
}

Task<Ptr<ItemBase>> ItemManager::EquipQHLv(Ptr<ItemBase> item, int oper) {
  return SendEquipOperation(item->id, CS_EquipQHLv{.ItemId = item->id, .IsQuick = oper});
}

Task<Ptr<ItemBase>> ItemManager::EquipFumo(Ptr<ItemBase> item, int pos) {
  return SendEquipOperation(item->id, CS_EquipFumo{.ItemId = item->id, .Pos = pos});
}

Task<bool> ItemManager::EquipGem(int64_t itemUuid, int pos, int64_t gemId) {
  return SendOperation(CS_EquipGem{.ItemId = itemUuid, .Pos = pos, .ItemIdGem = gemId});
}

Task<bool> ItemManager::EquipGemHole(Ptr<ItemBase> item, int holePosition) {
  return SendOperation(CS_EquipGemHole{.ItemId = item->id, .Pos = holePosition});
}

Task<bool> ItemManager::UpgradeGemInEquip(int64_t equipId, int pos) {
  const bool upgraded = co_await SendOperation(CS_EquipGemUp{.ItemId = equipId, .Pos = pos});
  // The failure text: the success text would tell the player the reverse.
  if (!upgraded) UIUtils::SimpleTips(ToLanguage(kGemUpgradeFailed));
  co_return upgraded;
}

void ItemManager::BuyAddUseResItem(int itemID, int num) {
  ServerConnector::SendToGameSvr(CS_BuyAndUseItem{.ItemId = itemID, .ItemNum = num});
}

void ItemManager::BuyResByGold(ItemResType t, int num) {
  ServerConnector::SendToGameSvr(CS_BuyRes{.ResId = static_cast<int32_t>(t), .ResNum = num});
}

namespace {

constexpr TextId kSeasonUnavailable{10679};

template <class Reply>
Task<Ptr<Reply>> Ask(MessageView request) {
  const auto reply = co_await ServerConnector::SendToGameSvr(request).WithAwaiter<Reply>(true);
  co_return reply.IsSuccess() ? reply.Result : nullptr;
}

}  // namespace

Task<Ptr<SC_SeasonTargetPanel>> ItemManager::GetMilityPanelMes() {
  auto panel = co_await Ask<SC_SeasonTargetPanel>(CS_SeasonTargetPanel{});
  if (!panel) UIUtils::SimpleTips(ToLanguage(kSeasonUnavailable));
  co_return panel;
}

Task<Ptr<SC_SeasonTaskActivityInfo>> ItemManager::GetMilityWeekMes() {
  auto week = co_await Ask<SC_SeasonTaskActivityInfo>(CS_SeasonTargetInfo{});
  if (!week) UIUtils::SimpleTips(ToLanguage(kSeasonUnavailable));
  co_return week;
}

Task<Ptr<SC_OperState>> ItemManager::GetMilityTaskReward(int64_t id, int32_t week, int32_t taskId) {
  return Ask<SC_OperState>(CS_SeasonTargetReward{.Id = id, .Week = week, .TaskId = taskId});
}

Task<Ptr<SC_OperState>> ItemManager::GetLevelReward(int32_t level) {
  return Ask<SC_OperState>(CS_GetSeasonTarget{.Level = level});
}

Task<Ptr<SC_OperState>> ItemManager::BuySeasonTarget() { return Ask<SC_OperState>(CS_BuySeasonTarget{}); }

Task<Ptr<SC_OperState>> ItemManager::GetWeekReward(int32_t week) {
  return Ask<SC_OperState>(CS_GetSeasonTargetWeek{.Week = week});
}

Task<Ptr<SC_OperState>> ItemManager::SeasonTargetSign(int32_t /*week*/) {
  return Ask<SC_OperState>(CS_SeasonTargetSign{});
}

Task<Ptr<SC_SeasontargetRedPoint>> ItemManager::GetSeasonTargetRedPoint() {
  return Ask<SC_SeasontargetRedPoint>(CS_SeasontargetRedPoint{});
}

}  // namespace game
