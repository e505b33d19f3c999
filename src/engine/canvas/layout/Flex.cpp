/*
 * Shares out the length of a row or column by searching for one level, a cap on widths or a share
 * per unit of weight, at which the items together fill the space. `SolveFlex` chooses the rule and
 * `FillToLevel` finds the level by halving, which copes with minimums and maximums without
 * treating them one by one.
 */
#include "engine/canvas/layout/Flex.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kTolerance = 0.01f;

// Sizes the items by `sizeAt(item, level)`, which rises with the level, at the level that fills `space`.
template <class SizeAt>
void FillToLevel(std::span<FlexItem> items, float space, float highest, SizeAt sizeAt) {
  double low = 0;
  double high = highest;
  for (int step = 0; step < 40; ++step) {
    const double level = (low + high) / 2;
    double total = 0;
    for (const FlexItem& item : items) total += sizeAt(item, level);
    (total > space ? high : low) = level;
  }
  // `low` moves up just to levels whose total fits, so the result does not overshoot the space if
  // any tried level fitted.
  for (FlexItem& item : items) item.size = static_cast<float>(sizeAt(item, low));
}

}  // namespace

void SolveFlex(std::span<FlexItem> items, float space) {
  float natural = 0;
  float least = 0;
  float widest = 0;
  float lightest = INFINITY;
  for (FlexItem& item : items) {
    item.size = item.preferred;
    natural += item.preferred;
    // Growing items ignore their preferred size once space is shared, so they count with their
    // minimum.
    least += item.grow > 0 ? item.min : item.preferred;
    widest = std::max(widest, item.preferred);
    if (item.grow > 0) lightest = std::min(lightest, item.grow);
  }
  if (std::abs(natural - space) < kTolerance) return;  // the container hugs its content

  if (least > space + kTolerance) {
    // For example, shrinking items of 120 and 30 in a space of 100 get a cap of 70: the first
    // gives way, the second stays whole.
    FillToLevel(items, space, widest, [](const FlexItem& item, double cap) -> double {
      if (item.grow > 0) return item.min;
      return item.shrinks ? std::max<double>(item.min, std::min<double>(item.preferred, cap)) : item.preferred;
    });
  } else if (lightest < INFINITY) {
    // In a space of 300 with a fixed item of 100, weights 1 and 3 settle at a share of 50 and get
    // 50 and 150. The upper bound is the share at which the lightest item alone would take all the
    // space.
    FillToLevel(items, space, space / lightest, [](const FlexItem& item, double share) -> double {
      return item.grow > 0 ? std::max<double>(item.min, std::min<double>(share * item.grow, item.max)) : item.preferred;
    });
  }
}

}  // namespace engine
