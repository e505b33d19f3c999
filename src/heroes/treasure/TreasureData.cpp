// The look-ups over divine weapons that every weapon screen shares, and the entries of one weapon's star.

#include <exception>

#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "common/value/Numbers.h"
#include "config/items/Equipment.h"
#include "config/items/Items.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/core/Error.h"
#include "heroes/treasure/EquipOnlyCatchData.h"
#include "heroes/treasure/Hero2treasureView.h"
#include "items/ItemManager.h"
#include "items/model/ItemBase.h"
#include "network/GameDocument.h"
#include "protocol/items/Items.h"

namespace game {
namespace {

// The grouping of item rows and the search for a worn weapon both filter on this Kind, so the two
// agree on what counts as a divine weapon.
constexpr int kTreasureKind = 23;

// What the weapon screens derive from tables, kept until the client shuts down.
struct TreasureCaches {
  // Weapon id to the heroes it serves. Unset means not built yet, which an empty map could not
  // tell apart from a table without rows.
  std::optional<OrderedMap<int, List<int>>> _equipOnlyHero;
  std::optional<OrderedMap<int, int>> _heroEquipOnly;
  // Weapon id, then star, to the shared entry. An entry keeps its own parsed cells, so screens
  // that ask for the same star reuse them.
  OrderedMap<int, OrderedMap<int, Ptr<EquipOnlyCatchData>>> _equipOnlyData;
  OrderedMap<int, Ptr<Hero2treasureView::TreasureItemData>> _treasureItemDatass;
  std::optional<OrderedMap<int, RowList<ItemDefine>>> _allTreasureItem;
  // Returned by reference for a weapon without a group, so it has to live as long as the maps do.
  const List<int> noHeroes;
};

Resettable<TreasureCaches> caches;

// The grouped weapon table, or an empty one before the store is baked.
const RowGroups<EquipOnlyDefine>& EquipOnlyGroups() {
  static const RowGroups<EquipOnlyDefine> none;
  // The two hero maps below are built once from this result and not refilled, so their first use
  // belongs after the store is baked.
  const auto groups = GetEquipOnly();
  return groups ? *groups : none;
}

// Reads a cell of attribute pairs into key and whole value. A fraction is cut off, not rounded:
// 12.9 is kept as 12.
OrderedMap<int, int> ParseProps(std::string_view cell) {
  OrderedMap<int, int> values;
  for (const auto& pair : ParseExcelStringTool::ParseAttrStrToListParas(cell)) {
    values.Set(pair.key, TruncateToInt(pair.val));
  }
  return values;
}

List<int> HeroIds(std::string_view cell) {
  List<int> ids;
  // A blank cell means no heroes and skips the parsing; "3,8" gives the ids 3 and 8.
  if (IsWhiteSpace(cell)) return ids;
  for (const auto& piece : Split(cell, ',')) ids.push_back(ParseInt(piece));
  return ids;
}

}  // namespace

// ---- One star of one weapon

EquipOnlyCatchData::EquipOnlyCatchData(Maybe<const EquipOnlyDefine> row) : def(row) {}

const OrderedMap<int, int>& EquipOnlyCatchData::MinProps() {
  if (!_minProps) _minProps = ParseProps(def->BasePropMin);
  return *_minProps;
}

const OrderedMap<int, int>& EquipOnlyCatchData::MaxProps() {
  if (!_maxProps) _maxProps = ParseProps(def->BasePropMax);
  return *_maxProps;
}

Maybe<const tables::ItemDefine> EquipOnlyCatchData::ItemDefine() {
  // Only a hit is remembered. After a miss the next call searches and logs again.
  if (_itemDefine) return _itemDefine;
  const auto& items = Hero2treasureView::AllTreasureItems();
  if (const auto list = items.Find(def->Id)) {
    // Matches by quality, not by star: the entry's Qual against the item row's Grade, first hit in
    // table order.
    _itemDefine = list->Find([&](const auto& item) { return item->Grade == def->Qual; });
  }
  if (!_itemDefine) {
    Log::Error(Format("在equipOnly 中的id={0} star = {1} 的数据在item表中找不到一个对应的道具", def->Id, def->Star));
  }
  return _itemDefine;
}

Ptr<EquipOnlyCatchData> EquipOnlyCatchData::GetMaxStarData() const {
  // Ends as the highest listed star, not the number of rows: stars 1, 2 and 5 give 5. Without a
  // group it stays 0, and GetData is asked for that star.
  int maxStar = 0;
  if (const auto rows = EquipOnlyGroups().Find(def->Id)) {
    for (const auto& row : *rows) maxStar = std::max(maxStar, row->Star);
  }
  return Hero2treasureView::GetData(def->Id, maxStar);
}

const List<int>& EquipOnlyCatchData::GetAddProps() {
  if (_addProps) return *_addProps;
  List<int> ids;
  if (!IsWhiteSpace(def->StarProp)) {
    for (const auto& piece : Split(def->StarProp, ',')) ids.push_back(ParseInt(piece));
  }
  _addProps = std::move(ids);
  return *_addProps;
}

List<ParseExcelStringTool::Paras> EquipOnlyCatchData::CosumeItems() const { return ParseCost(def->Consume); }

List<ParseExcelStringTool::Paras> EquipOnlyCatchData::StarUpCosumeItems() const {
  return ParseCost(def->UpStarConsume);
}

List<ParseExcelStringTool::Paras> EquipOnlyCatchData::ParseCost(const std::string& cell) const {
  // A broken cell costs only this one list: the exception stops here, the log names the weapon and
  // star, and the caller gets an empty list.
  try {
    return ParseExcelStringTool::ParseItemStrToListParas(cell);
  } catch (const std::exception&) {
    Log::Error(Format("EquipOnly表的id={0}  star={1} 数据配置错误:无法解析字符串:{2}", def->Id, def->Star, cell));
    return {};
  }
}

// ---- The shared look-ups

const OrderedMap<int, RowList<ItemDefine>>& Hero2treasureView::AllTreasureItems() {
  auto& grouped = caches->_allTreasureItem;
  if (grouped) return *grouped;
  grouped.emplace();
  for (const auto& row : TableLoader::Config().Item()) {
    if (row->Kind != kTreasureKind) continue;
    const auto data = GetTreasureDataOfItem(*row);
    if (!data) {
      Log::Error(Format("id = {0} 的神器的data字段配置有问题", row->Id));
      Log::Error(Format("invalid data: \"{0}\"", row->Data));
      continue;
    }
    (*grouped)[data->id].push_back(row);
  }
  return *grouped;
}

Ptr<Hero2treasureView::TreasureItemData> Hero2treasureView::GetTreasureDataOfItem(const tables::ItemDefine& item) {
  auto& parsed = caches->_treasureItemDatass;
  if (const auto known = parsed.Find(item.Id)) return *known;
  const auto pieces = Split(item.Data, ',');
  // Both numbers have to parse: "501,7002" gives weapon 501 and next item 7002, while "501" or
  // "501,x" is logged and gives null. The count is tested first so that neither index runs past
  // the end.
  const auto id = pieces.Count() >= 2 ? TryParseInt(pieces[0]) : std::nullopt;
  const auto next = pieces.Count() >= 2 ? TryParseInt(pieces[1]) : std::nullopt;
  if (!id || !next) {
    Log::Error(Format("the data of the item which id={0} is wrong(data == {1})", item.Id, item.Data));
    return nullptr;
  }
  return parsed.Set(item.Id, New<TreasureItemData>(TreasureItemData{.id = *id, .nextStarItemId = *next}));
}

Ptr<EquipOnlyCatchData> Hero2treasureView::GetData(int id, int star) {
  auto& stars = caches->_equipOnlyData[id];
  if (const auto known = stars.Find(star)) return *known;
  Maybe<const EquipOnlyDefine> row;
  if (const auto rows = EquipOnlyGroups().Find(id)) row = rows->Find([&](const auto& r) { return r->Star == star; });
  if (!row) {
    Log::Error(Format("找不到id={0} star = {1} 的equipOnly", id, star));
    return nullptr;
  }
  // Stored as it is returned, so later calls for this weapon and star get the same object, along
  // with what it has parsed.
  return stars.Set(star, New<EquipOnlyCatchData>(row));
}

Ptr<EquipOnlyCatchData> Hero2treasureView::GetData(const EquipOnlyDefine& def) { return GetData(def.Id, def.Star); }

Ptr<EquipOnlyCatchData> Hero2treasureView::GetData(const ItemBase& item) {
  const auto row = item.GetItemDefine();
  const auto data = row ? GetTreasureDataOfItem(*row) : nullptr;
  const auto& record = item.itemData->EquipOnly;
  if (!data) return nullptr;
  // The item row only tells which weapon it is. The star comes from the server's record and is 0
  // when the item has none.
  return GetData(data->id, record ? record->Star : 0);
}

Ptr<EquipOnlyCatchData> Hero2treasureView::GetData(const tables::ItemDefine& item) {
  const auto data = GetTreasureDataOfItem(item);
  if (!data) return nullptr;
  Maybe<const EquipOnlyDefine> row;
  if (const auto rows = EquipOnlyGroups().Find(data->id)) {
    // Takes the weapon's first row whose quality equals the item's grade. If stars 1 to 3 share
    // quality 7, a grade 7 item stands for whichever of them is listed first.
    row = rows->Find([&](const auto& r) { return r->Qual == item.Grade; });
  }
  if (!row) {
    Log::Error(Format("找不到id={0}的的道具对应的专属装备数据", item.Id));
    return GetData(data->id, 1);
  }
  return GetData(data->id, row->Star);
}

Ptr<ItemBase> Hero2treasureView::GetTreasureOnHero(int heroId) {
  Ptr<ItemBase> worn;
  const auto document = GameDocument::Instance();
  if (!document || !document->ItemManager) return worn;
  for (const auto& [id, item] : document->ItemManager->backPack.items) {
    if (item->itemData->HeroId != heroId) continue;
    // The loop runs to the end, so if several weapons name the hero, the last one in bag order is
    // returned.
    if (const auto row = item->GetItemDefine(); row && row->Kind == kTreasureKind) worn = item;
  }
  return worn;
}

int Hero2treasureView::GetDelfaultTreasureOfHero(int heroId) {
  auto& map = caches->_heroEquipOnly;
  if (!map) {
    map.emplace();
    for (const auto& [treasureId, rows] : EquipOnlyGroups()) {
      if (rows.empty()) continue;
      for (const int hero : HeroIds(rows.front()->Heros)) {
        // TryAdd keeps the earlier weapon. If weapons 3 and 5 both name hero 12 and 3 comes first,
        // hero 12 stays with 3 and the clash is logged.
        if (!map->TryAdd(hero, treasureId)) Log::Error(Format("有一个武将有多个专属道具:heroid:{0}", hero));
      }
    }
  }
  if (const auto found = map->Find(heroId)) return *found;
  Log::Error(Format("id={0}的武将找不到专属道具", heroId));
  return -1;
}

const List<int>& Hero2treasureView::GetHeroListOfTreasure(int treasureId) {
  auto& map = caches->_equipOnlyHero;
  if (!map) {
    map.emplace();
    for (const auto& [id, rows] : EquipOnlyGroups()) {
      map->Set(id, rows.empty() ? List<int>{} : HeroIds(rows.front()->Heros));
    }
  }
  const auto found = map->Find(treasureId);
  // Callers can loop over the result unchecked: an unknown weapon gives the empty list instead of
  // null.
  return found ? *found : caches->noHeroes;
}

List<propKey> Hero2treasureView::GetBaseProps() {
  return {propKey::Attack, propKey::MagicAttack, propKey::Defense, propKey::MagicResistance, propKey::Troops};
}

}  // namespace game
