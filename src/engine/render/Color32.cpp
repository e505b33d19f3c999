/*
 * Converts colours between floats and bytes and between straight and premultiplied alpha.
 */
#include "engine/render/Color32.h"

#include <algorithm>

namespace engine {

Color32 ToColor32(Color c) {
  // Rounds to nearest, so 0.5 gives 128; NaN fails the first test and gives 0.
  auto byte = [](float v) { return static_cast<uint8_t>(v > 0 ? (v < 1 ? v * 255 + 0.5f : 255) : 0); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

Color ToColor(Color32 c) { return Color::FromBytes(c.r, c.g, c.b, c.a); }

Color32 Premultiplied(Color32 c) {
  auto scale = [&](uint8_t v) { return static_cast<uint8_t>((v * c.a + 127) / 255); };
  return {scale(c.r), scale(c.g), scale(c.b), c.a};
}

Color32 Unpremultiplied(Color32 c) {
  // Also keeps a zero alpha out of the division below.
  if (c.a == 0 || c.a == 255) return c;
  // Caps a channel that exceeds its alpha. Rounding can lose a step: 200 at alpha 128 is stored as
  // 100 and returns as 199.
  auto scale = [&](uint8_t v) { return static_cast<uint8_t>(std::min(255, (v * 255 + c.a / 2) / c.a)); };
  return {scale(c.r), scale(c.g), scale(c.b), c.a};
}

}  // namespace engine
