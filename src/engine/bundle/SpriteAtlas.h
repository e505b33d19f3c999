#pragma once

#include "engine/core/List.h"
#include "engine/render/Sprite.h"

namespace engine {

/// Sprites that share their textures and are loaded together.
class SpriteAtlas : public Asset {
 public:
  static constexpr std::string_view kTypeName = "SpriteAtlas";

  List<Ref<Sprite>> sprites;
};

}  // namespace engine
