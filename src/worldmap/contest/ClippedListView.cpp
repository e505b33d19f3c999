#include "worldmap/contest/ClippedListView.h"

#include "engine/scene/Reflect.h"

namespace game {

COMPONENT(ClippedListView, Component, FIELDS(list));

void ClippedListView::OnUpdate() {
  if (!list || !list->Inited()) return;
  const float height = list->GetClipRect().height;
  if (height == clipHeight_) return;
  clipHeight_ = height;
  list->RefreshAllItems();
}

}  // namespace game
