/*
 * Compares the clip height with the last one on each update and redraws the list when it changed.
 */
#include "guild/GuildListView.h"

#include "engine/scene/Reflect.h"

namespace game {

COMPONENT(GuildListView, Component, FIELDS(list));

void GuildListView::OnUpdate() {
  if (!list->Inited()) return;
  const float height = list->GetClipRect().height;
  if (height == clipHeight_) return;
  clipHeight_ = height;
  list->RefreshAllItems();
}

}  // namespace game
