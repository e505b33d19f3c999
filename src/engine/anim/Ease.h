#pragma once

#include <optional>
#include <string_view>

namespace engine {

// After Linear, each family comes as In, Out, InOut; Ease.cpp relies on that order.
// clang-format off
enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};
// clang-format on

// Exactly 0 at t <= 0 and exactly 1 at t >= 1; Back and Elastic overshoot in between.
float Eased(Ease ease, float t);

// "OutBack" or "outBack".
std::optional<Ease> FindEase(std::string_view name);

}  // namespace engine
