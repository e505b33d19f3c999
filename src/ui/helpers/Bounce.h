#pragma once

#include "common/Prelude.h"
#include "engine/scene/Node.h"

namespace game::UIUtils {

/// The opening bounce of windows and panels. Does nothing for none.
Task<> OutBounce(Ref<Node> tran);

}  // namespace game::UIUtils
