/*
 * Scales a node up to 1.1, then back to 1.
 */
#include "ui/helpers/Bounce.h"

#include "engine/anim/Tween.h"

namespace game::UIUtils {

Task<> OutBounce(Ref<Node> tran) {
  if (tran) co_await Tweens::Scale(tran, 1.1f, 0.16f);
  // Asked again, as the node may be gone after the first wait.
  if (tran) co_await Tweens::Scale(tran, 1.f, 0.1f);
}

}  // namespace game::UIUtils
