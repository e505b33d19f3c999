#pragma once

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
};

}  // namespace game
