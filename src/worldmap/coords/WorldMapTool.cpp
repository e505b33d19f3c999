#include "worldmap/coords/WorldMapTool.h"

#include <algorithm>
#include <cmath>

#include "common/value/Numbers.h"
#include "config/store/TableLoaderExtension.h"
#include "config/worldmap/Map.h"

namespace game::WorldMapTool {
namespace {

const std::array<std::array<Vec2, 4>, 4> kOutlines{{
    {{{0, 0.5f}, {-1, 0}, {0, -0.5f}, {1, 0}}},
    {{{0, 1.01f}, {-2.01f, 0}, {0, -1.01f}, {2.01f, 0}}},
    {{{0, 1.51f}, {-3.01f, 0}, {0, -1.51f}, {3.01f, 0}}},
    {{{0, 2.01f}, {-4.01f, 0}, {0, -2.01f}, {4.01f, 0}}},
}};

constexpr int kOpenLand = 0;

// The diamond's half-heights are kept to four decimals, so that a camera resting on an edge stays on it.
float Rounded(float value) { return static_cast<float>(std::nearbyint(static_cast<double>(value) * 1e4) / 1e4); }

}  // namespace

std::span<const Vec2> MapItemSize(int size) {
  if (size < 1 || size > static_cast<int>(kOutlines.size())) return {};
  return kOutlines[static_cast<size_t>(size - 1)];
}

int MapDistance(int startMarkerX, int startMarkerY, int endMarkerX, int endMarkerY) {
  // The differences in double and the result held to the range: tiles that a server names anywhere overflow nothing.
  const auto dx = static_cast<float>(std::abs(static_cast<double>(endMarkerX) - startMarkerX));
  const auto dy = static_cast<float>(std::abs(static_cast<double>(endMarkerY) - startMarkerY));
  return SaturateCast<int>(std::floor(std::sqrt(dx * dx + dy * dy)));
}

float PointAngle(Vec2 start, Vec2 end) { return std::atan2(end.y - start.y, end.x - start.x) * 57.29578f; }

Vec2 GetTypeOffset(const WorldMapIndex& index, int type) { return GetTypeOffset(index.ToVector2(), type); }

Vec2 GetTypeOffset(Vec2 vtr, int type) {
  // Kind 0 is open land, where a cart's road starts and ends: no object stands there, so there is no footprint to look
  // up.
  if (type == kOpenLand) return vtr;
  Maybe<const MapResDescriptionDefine> row = ToMapResDesDefine(type);
  if (!row) row = ToMapResDesDefine(type / 1000);
  if (!row) return vtr;
  return GetTypeOffsetOfSize(vtr, row->Size);
}

Vec2 GetTypeOffsetOfSize(Vec2 vtr, int size) {
  if (size > 1) vtr.x += static_cast<float>(size - 1) * 0.5f * ItemWidth;
  return vtr;
}

Vec3 ConfineOfMap(Vec3 position, Vec2Int start, Vec2Int end) {
  const float minX = ItemWidth * static_cast<float>(start.x + start.y) * 0.5f;
  const float maxX = ItemWidth * static_cast<float>(end.x + end.y) * 0.5f;
  const float halfX = maxX * 0.5f;
  const float maxY = ItemHeight * static_cast<float>(end.y - mapConfine) * 0.5f;
  const float x = std::clamp(position.x, minX, maxX);
  const float fromLeft = Rounded((x - minX) * 0.5f);
  const float fromRight = Rounded((maxX - x) * 0.5f);
  // The right half is told by half of maxX, not by the middle of the span; between the two both bounds apply in turn.
  float y = position.y;
  if (x > halfX && y < -fromRight) {
    y = -fromRight;
  } else if (y < -fromLeft) {
    y = -fromLeft;
  } else if (y < -maxY) {
    y = -maxY;
  }
  if (x > halfX && y > fromRight) {
    y = fromRight;
  } else if (y > fromLeft) {
    y = fromLeft;
  } else if (y > maxY) {
    y = maxY;
  }
  return {x, std::clamp(y, -maxY, maxY), position.z};
}

}  // namespace game::WorldMapTool
