/*
 * Sizes the grid to the items, then pairs copy i with item i; a copy past the last item or without
 * an ItemShowView is hidden.
 */
#include "events/activities/RewardIcons.h"

#include "ui/items/ItemShowView.h"
#include "ui/lists/UIGridCount.h"

namespace game {

void ShowRewardIcons(UIGridCount& grid, const List<IntPair>& items) {
  grid.SetCount(items.Count());
  for (int i = 0; i < grid.ItemUsed.Count(); ++i) {
    const Ref<Node> copy = grid.ItemUsed[i];
    const Ref<ItemShowView> view = copy->Get<ItemShowView>();
    if (!view || i >= items.Count()) {
      copy->SetActive(false);
      continue;
    }
    // An earlier call may have hidden this copy.
    copy->SetActive(true);
    view->SetConfigId(items[i].x, items[i].y, true);
  }
}

}  // namespace game
