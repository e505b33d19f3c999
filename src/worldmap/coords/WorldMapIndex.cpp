#include "worldmap/coords/WorldMapIndex.h"

#include <cmath>

#include "common/value/Numbers.h"
#include "worldmap/coords/WorldMapTool.h"

namespace game {

WorldMapIndex::WorldMapIndex(int posX, int posY, bool offset) {
  const int border = offset ? WorldMapTool::mapConfine : 0;
  x = SaturatingAdd(posX, border);
  y = SaturatingAdd(posY, border);
}

WorldMapIndex::WorldMapIndex(Vec2 v) : x(static_cast<int>(v.x)), y(static_cast<int>(v.y)) {}

void WorldMapIndex::SetPosition(Vec3 scenePosition) {
  const float u = scenePosition.x / WorldMapTool::ItemWidth;
  const float v = scenePosition.y / WorldMapTool::ItemHeight;
  // The remainder keeps the sign of its dividend, so left of or below the origin the half step never counts.
  const int half = std::fmod(u, 1.0f) >= 0.5f && std::fmod(v, 1.0f) >= 0.5f ? 1 : 0;
  x = static_cast<int>(u) + static_cast<int>(v) + half;
  y = x - static_cast<int>(2 * v);
}

Vec2 WorldMapIndex::ToVector2() const {
  // In floating point: a tile far off the map, as a server may name, must not overflow.
  const float u = static_cast<float>(x), v = static_cast<float>(y);
  return {WorldMapTool::ItemWidth * (u + v) * 0.5f, WorldMapTool::ItemHeight * (u - v) * 0.5f};
}

Vec3 WorldMapIndex::ToVector3(float z) const {
  const Vec2 at = ToVector2();
  return {at.x, at.y, z};
}

Vec3 WorldMapIndex::ToCameraVector3(int /*size*/) const { return ToVector3(-5); }

std::string WorldMapIndex::ToPosString(int x, int y) { return fmt::format(" ( {0},{1} ) ", x, y); }

}  // namespace game
