/*
 * Works out which item packs can top up each resource and how much one pack gives. The container's
 * constructor makes one `GameResource` per enum value, and each of those scans the pack rows,
 * keeping the ones on the shared fast-buy list that name its own id.
 */
#include "items/rewards/GameResource.h"

#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "common/value/Enums.h"
#include "config/app/Global.h"
#include "config/items/Items.h"
#include "config/store/TableLoader.h"
#include "items/ItemManager.h"
#include "protocol/items/Items.h"
#include "protocol/player/Player.h"

namespace game {
namespace {

engine::Resettable<std::set<int32_t>> fastBuyItemId;
engine::Resettable<GameResourceContainer> container;

}  // namespace

const std::set<int32_t>& GameResource::FastBuyItemIds() {
  if (!fastBuyItemId.Exists()) {
    for (const auto& piece : Split(TableLoader::GlobalConfig().FastBuyItemIds, ',')) {
      fastBuyItemId->insert(ParseInt(piece));
    }
  }
  return *fastBuyItemId;
}

GameResource::GameResource(ItemResType type) : id(static_cast<int32_t>(type)), resType(type) {
  const auto& fastBuy = FastBuyItemIds();
  for (const auto row : ItemManager::GetItemDefinesByKind(ItemType::ItemPack)) {
    if (!fastBuy.contains(row->Id)) continue;
    // Checked after the fast-buy filter, so only a listed pack can fail here; the exception then
    // also ends the building of the container.
    if (row->Data.empty()) throw FormatError("资源表达式换算为空");
    const auto parts = Split(row->Data, ':');
    // For id 3, "3:5000" is stored as 5000 under the pack's id, while "4:5000" or a cell with
    // three parts is passed over.
    if (parts.size() == 2 && parts[0] == ToText(id)) SupplyMap.Add(row->Id, ParseInt(parts[1]));
  }
}

GameResourceContainer& GameResourceContainer::Instance() { return *container; }

GameResourceContainer::GameResourceContainer() {
  for (const ItemResType type : EnumValues<ItemResType>()) resMap.Add(type, New<GameResource>(type));
}

Ptr<GameResource> GameResourceContainer::GetResourceByType(ItemResType type) const {
  const auto entry = resMap.Find(type);
  return entry ? *entry : nullptr;
}

}  // namespace game
