#pragma once

#include "packer/Cache.h"

namespace tools {

struct AtlasPage {
  struct Slot {
    const Item* item;
    int x, y;  // of the picture's top-left corner, in pixels from the page's
  };
  int width = 0, height = 0;
  bool repeat = false;
  std::vector<Slot> slots;

  static AtlasPage Alone(const Item& picture);
  // In the form that is sent to the driver: premultiplied, bottom row first.
  Recipe Pixels(const Cache& cache) const;
};

// Needs sizes only, so nothing is drawn for it. Equal pictures share their place; large or repeating ones get a page
// each. The first sprite's placement gives the pages' largest side.
std::vector<AtlasPage> LayOutAtlas(std::vector<const Item*> sprites);

// A PNG of the pictures over a grey ground, each above its name.
std::string ContactSheet(const std::vector<Item>& pictures, const Cache& cache);

}  // namespace tools
