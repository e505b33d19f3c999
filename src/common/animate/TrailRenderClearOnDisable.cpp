/*
 * Looks the trail up once at creation and clears it at each disabling; a node without one is left
 * alone.
 */
#include "common/animate/TrailRenderClearOnDisable.h"

#include "engine/render/TrailRenderer.h"
#include "engine/scene/Reflect.h"

namespace game {

COMPONENT(TrailRenderClearOnDisable, Component);

void TrailRenderClearOnDisable::OnCreate() { trail_ = node->Get<TrailRenderer>(); }

void TrailRenderClearOnDisable::OnDisable() {
  if (trail_) trail_->Clear();
}

}  // namespace game
