#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// A colour from time 0 to time 1; white without stops. Templates write evenly spaced colours, "white gold red/0", or
// give each its time: "0:white/0 0.1:white 1:red/0".
struct Gradient {
  struct Stop {
    float time;
    Color color;
  };

  Color Evaluate(float time) const;

  std::vector<Stop> stops;  // in time order
};
void ParseField(std::string_view text, Gradient& gradient);

}  // namespace engine
