#pragma once

#include <map>
#include <string>
#include <vector>

#include "common/Prelude.h"

namespace engine {
class Sprite;
}

namespace game {

/// Map sprite ids, as the map files and tile models give them, to the world map's sprites. The ids come from the
/// names of the world-map catalog ("Map_4001" is 4001); the sprites last asked for stay loaded, the most used first.
class GetSpriteInAtlas {
 public:
  struct SpriteData {
    Ref<Sprite> sprite;
    int32_t useCount = 0;
    std::string name;
  };
  static constexpr size_t kCacheSize = 20;

  static GetSpriteInAtlas& Instance();
  static Ref<Sprite> GetMapSprite(int32_t id) { return Instance().GetSprite(id); }

  /// None for an id that names no map sprite.
  Ref<Sprite> GetSprite(int32_t id);

  /// Builds the id table from a catalog's names in their order; the last three names are the map's templates.
  void BuildTable(std::span<const char* const> names);

  std::map<int32_t, std::string> spriteNames;
  std::vector<SpriteData> spritePool;
  SpriteData tempSpriteData;

 private:
  GetSpriteInAtlas();
};

}  // namespace game
