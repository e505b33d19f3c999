#pragma once

#include <set>

#include "common/Prelude.h"
#include "common/containers/OrderedMap.h"

namespace proto {
enum class ItemResType : int32_t;
}

namespace game {

/// The resource packs of one resource: the items of kind 11 listed as fast-buy items whose `Data` names this resource
/// ("type:amount"), with the amount one pack gives, in Item table order.
class GameResource {
 public:
  explicit GameResource(ItemResType type);

  /// Not set by the client.
  std::string Name;
  OrderedMap<int32_t, int32_t> SupplyMap;
  /// The resource type as a number, which is also the id of its Item row.
  int32_t id = 0;
  ItemResType resType{};

  /// The ids of the global fast-buy setting, read once for the run.
  static const std::set<int32_t>& FastBuyItemIds();
};

/// One `GameResource` for every resource type, built at first use and kept for the run.
class GameResourceContainer {
 public:
  static GameResourceContainer& Instance();
  /// None for a type without an entry.
  Ptr<GameResource> GetResourceByType(ItemResType type) const;

  OrderedMap<ItemResType, Ptr<GameResource>> resMap;

  GameResourceContainer();
};

}  // namespace game
