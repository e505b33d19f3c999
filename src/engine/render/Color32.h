#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

// A colour as vertices and pixels store it.
struct Color32 {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  bool operator==(const Color32&) const = default;
};

Color32 ToColor32(Color color);
Color ToColor(Color32 color);
Color32 Premultiplied(Color32 straight);
Color32 Unpremultiplied(Color32 premultiplied);

}  // namespace engine
