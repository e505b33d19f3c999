#pragma once

#include <limits>
#include <optional>
#include <string_view>

#include "common/Prelude.h"
#include "engine/scene/Node.h"

namespace game {

class GameObjectPool;

/// A copy of the row template from the pool, under the parent at the position, shown.
Ref<Node> RealizeVirtualCopy(GameObjectPool& pool, Ref<Node> model, Ref<Node> parent, Vec3 localPosition);
/// Tells the copy's components that it leaves the band, then parks it in the pool.
void VirtualizeCopy(GameObjectPool& pool, Ref<Node> copy);

/// One entry of a virtualised list's data: where its row goes, and the copy that shows it while it is in the band.
template <class TItem>
class VirtualItem {
 public:
  static constexpr std::string_view VirtualizeMessage = "Virtualize";

  Vec3 LocalPosition{0};
  Ref<TItem> ListViewItem;
  int Index = 0;
  Ref<Node> Parent;
  Callback<void(Ref<TItem>, int)> OnUpdate;
  Ref<GameObjectPool> Pool;
  Ref<Node> CurContent;
  bool IsRealized = false;

  /// Takes a copy from the pool and binds it, when it has none.
  void Realize() {
    if (IsRealized) return;
    CurContent = RealizeVirtualCopy(*Pool, ListViewItem->node, Parent, LocalPosition);
    IsRealized = true;
    OnUpdate(CurContent->template Get<TItem>(), Index);
  }
  /// Parks its copy, when it has one.
  void Virtualize() {
    if (!IsRealized) return;
    if (CurContent) VirtualizeCopy(*Pool, CurContent);
    CurContent = {};
    IsRealized = false;
  }
  /// Binds the shown copy again.
  void Rebind() { OnUpdate(CurContent->template Get<TItem>(), Index); }
};

/// One frame of the glide of a virtualised list's content after a drag, from position `y`: the content moves by the
/// velocity, which decays (and is then capped at `maxSpeed`), and springs back when it lies past either end. Gives
/// the new position, or none while the content rests between the ends. Speeds are in local units per frame.
std::optional<float> GlideStep(float y, float& velocity, float minY, float maxY,
                               float maxSpeed = std::numeric_limits<float>::infinity());

/// The rows `start` to `end` of a virtualised list are the realised ones. After the content moved forward (up), rows
/// leave the band at its start and enter at its end; backward, the other way round. `shows(item)` tells whether a
/// row belongs in the band.
template <class Items, class Shows>
void ShiftBand(Items& items, int& start, int& end, bool forward, const Shows& shows) {
  const int count = items.Count();
  if (forward) {
    while (start < count - 1 && start < end && !shows(*items[start])) items[start++]->Virtualize();
    while (end < count - 1 && shows(*items[end + 1])) items[++end]->Realize();
  } else {
    while (start < end && !shows(*items[end])) items[end--]->Virtualize();
    while (start > 0 && shows(*items[start - 1])) items[--start]->Realize();
  }
}

/// Realises every row that belongs in the band, binding again those already shown, parks the rest, and sets `start`
/// and `end` to the first and last row shown (both 0 when none is).
template <class Items, class Shows>
void RefreshBand(const Items& items, int& start, int& end, const Shows& shows) {
  start = end = 0;
  bool first = true;
  // Over a copy: binding a row may change the entries and bind the list again, so that a row met later in the copy
  // is no longer the list's; it is parked, and the list as it now is stands as its own binding left it.
  for (const auto& item : auto(items)) {
    const bool held = item->Index >= 0 && item->Index < items.Count() && items[item->Index] == item;
    if (!held || !shows(*item)) {
      item->Virtualize();
      continue;
    }
    end = item->Index;
    if (std::exchange(first, false)) start = item->Index;
    if (item->IsRealized) {
      item->Rebind();
    } else {
      item->Realize();
    }
  }
}

}  // namespace game
