#pragma once

#include <array>
#include <optional>

#include "packer/Support.h"

namespace tools {

// Bytes that are made only when the cache lacks them.
struct Recipe {
  std::string key;  // a hash of everything that the bytes depend on
  std::function<std::string()> make;
  bool isAtHand = false;  // not worth a place in the cache

  static Recipe Of(std::string bytes) {
    std::string key = Md5(bytes);
    return {std::move(key), [bytes = std::move(bytes)] { return bytes; }, true};
  }
};

// What a picture needs besides its pixels. Lengths are design units unless they say pixels.
struct PictureInfo {
  int pixelWidth = 0, pixelHeight = 0;
  float density = 1;  // pixels per design unit
  float unitsPerMetre = 100;
  std::array<float, 2> pivot = {0.5f, 0.5f};
  std::array<float, 4> border = {};  // left, bottom, right, top
  bool repeat = false;
};

// A name in a document that may be another asset's.
struct Mention {
  std::string name;
  bool isElement = false;  // an element's name can only mean a template
  bool isCertain = false;  // where it stands, it can be nothing but an asset's name

  auto operator<=>(const Mention&) const = default;
};

// Where the rules of pack.xml put an asset.
struct Placement {
  std::string container;  // empty: in no catalog
  std::string bundle;
  std::string sharedBundle;  // where it goes if another bundle needs it and may not depend on `bundle`
  std::string atlas;
  std::string path;
  bool listAtlas = false;    // the atlas is an asset too
  int atlasPageSide = 2048;  // an atlas's pages are at most this wide and high
};

// One asset on its way from a source file to a bundle.
struct Item {
  std::string name;
  std::string type;
  Location where;
  Recipe bytes;  // for a Sprite or Texture: RGBA pixels with straight alpha, top row first
  std::optional<PictureInfo> picture = {};
  bool handMade = false;  // an artist's file, which replaces a recipe of the same name
  std::vector<Mention> mentions = {};
  Placement placement = {};
  std::function<Item(std::string clip)> preview = {};  // a picture of something that is no picture

  // A catalog hands out a model as the template of the same name.
  bool IsListed() const { return !placement.container.empty() && type != "Model"; }
};

}  // namespace tools
