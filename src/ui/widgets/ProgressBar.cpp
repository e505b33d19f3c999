/*
 * Keeps a share within 0 to 1 and stretches the fill between anchors, with no extra size.
 */
#include "ui/widgets/ProgressBar.h"

#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"

namespace game {

COMPONENT(ProgressBar, Component, FIELDS(fill));

void ProgressBar::SetPercent(float percent) {
  percent_ = std::clamp(percent, 0.f, 1.f);
  fill->SetAnchors({0, 0}, {percent_, 1});
  fill->SetSizeDelta({0, 0});
}

}  // namespace game
