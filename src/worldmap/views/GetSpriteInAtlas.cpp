#include "worldmap/views/GetSpriteInAtlas.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "assets/AC_WorldMap.h"
#include "engine/render/Sprite.h"

namespace game {
namespace {

// Files and frame series of the catalog that are no tile sprites.
constexpr std::array kSkipped{"terrain", "data", "Monster", "Resource", "Enemy", "enemy", "famous", "Effect"};
constexpr size_t kTemplatesAtEnd = 3;

}  // namespace

GetSpriteInAtlas& GetSpriteInAtlas::Instance() {
  static GetSpriteInAtlas instance;
  return instance;
}

GetSpriteInAtlas::GetSpriteInAtlas() { BuildTable(AC_WorldMap::EnumNames()); }

void GetSpriteInAtlas::BuildTable(std::span<const char* const> names) {
  spriteNames.clear();
  spritePool.clear();
  const size_t count = names.size() > kTemplatesAtEnd ? names.size() - kTemplatesAtEnd : 0;
  for (size_t i = 0; i < count; ++i) {
    const std::string_view name = names[i];
    if (std::ranges::any_of(kSkipped, [&](const char* word) { return name.contains(word); })) continue;
    const size_t split = name.find('_');
    if (split == name.npos || name.find('_', split + 1) != name.npos) continue;
    const std::string_view digits = name.substr(split + 1);
    int32_t id = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) continue;
    spriteNames[id] = std::string(name);
  }
}

Ref<Sprite> GetSpriteInAtlas::GetSprite(int32_t id) {
  const auto named = spriteNames.find(id);
  if (named == spriteNames.end()) return {};
  const auto hit = std::ranges::find(spritePool, named->second, &SpriteData::name);
  if (hit != spritePool.end() && hit->sprite) {
    ++hit->useCount;
    return hit->sprite;
  }
  // A sprite whose bundle was let go with the map (the player left it) is loaded again.
  if (hit != spritePool.end()) spritePool.erase(hit);
  // A sprite whose bundle is not loaded yet is asked for again next time, never remembered as missing.
  Ref<Sprite> sprite = AC_WorldMap::GetAssetFromWorldMap<Sprite>(named->second);
  if (!sprite) return {};
  if (spritePool.size() >= kCacheSize) spritePool.pop_back();
  tempSpriteData = SpriteData{.sprite = std::move(sprite), .useCount = 1, .name = named->second};
  spritePool.push_back(tempSpriteData);
  std::ranges::stable_sort(spritePool, std::ranges::greater(), &SpriteData::useCount);
  return tempSpriteData.sprite;
}

}  // namespace game
