#pragma once

#include <span>

namespace engine {

// One child along the main axis of a row or column.
struct FlexItem {
  float preferred = 0;
  float min = 0;
  float max = 0;
  float grow = 0;
  bool shrinks = false;
  float size = 0;  // the result
};

// Growing items share, by weight and within their limits, what the others leave. When the others alone are too large,
// the widest of those that shrink give way first, so a long sentence wraps before a short label does.
void SolveFlex(std::span<FlexItem> items, float space);

}  // namespace engine
