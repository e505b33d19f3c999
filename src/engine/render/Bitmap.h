#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/render/Color32.h"

namespace engine {

// A picture in memory: straight alpha, bottom row first.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<Color32> pixels;

  Bitmap() = default;
  Bitmap(int width, int height, Color32 fill = {0, 0, 0, 0});

  // Reads PNG or JPEG; throws on anything else.
  static Bitmap Decode(std::span<const uint8_t> encoded);
  std::vector<uint8_t> EncodePng() const;
  // Makes the file's folder when it is missing.
  void SavePng(const std::string& path) const;

  // Both throw outside the picture.
  Color32& At(int x, int y);
  Color32 At(int x, int y) const;
};

}  // namespace engine
