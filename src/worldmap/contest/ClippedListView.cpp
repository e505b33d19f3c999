/*
 * From its update hook, has the bound list check for a resize.
 */
#include "worldmap/contest/ClippedListView.h"

#include "engine/scene/Reflect.h"

namespace game {

COMPONENT(ClippedListView, Component, FIELDS(list));

void ClippedListView::OnUpdate() {
  if (list) list->RefreshWhenResized();
}

}  // namespace game
