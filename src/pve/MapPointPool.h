#pragma once

#include "common/Prelude.h"
#include "engine/scene/Node.h"

// The markers of a map's points are reused from map to map: those shown are kept by point id, the others wait,
// hidden, for the next map.
namespace game::MapPointPool {

/// Hides every shown marker and parks it; none is shown after.
template <class Shown, class Item>
void ParkAll(Shown& shown, List<Ref<Item>>& parked) {
  for (const auto& [id, item] : shown) {
    if (!item) continue;
    item->node->SetActive(false);
    parked.push_back(item);
  }
  shown.clear();
}

/// The marker parked first, shown again; none when none is parked.
template <class Item>
Ref<Item> Unpark(List<Ref<Item>>& parked) {
  if (parked.empty()) return {};
  Ref<Item> item = parked.front();
  parked.erase(parked.begin());
  item->node->SetActive(true);
  return item;
}

}  // namespace game::MapPointPool
