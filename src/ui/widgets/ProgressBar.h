#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace game {

/// A bar whose fill spans its width by a share from 0 to 1.
class ProgressBar : public Component {
  REFLECTED;
  Ref<Node> fill;

  /// Clamped to 0..1.
  void SetPercent(float percent);
  float Percent() const { return percent_; }

 private:
  float percent_ = 0;
};

}  // namespace game
