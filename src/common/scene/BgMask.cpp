/*
 * Registers the component and lets a caller replace its one listener.
 */
#include "common/scene/BgMask.h"

#include "engine/scene/Reflect.h"

namespace game {

COMPONENT(BgMask, Component);

void BgMask::SetListener(Ptr<IUIBgMaskListener> listener) { Listener = std::move(listener); }

}  // namespace game
