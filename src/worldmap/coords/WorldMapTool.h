#pragma once

#include <array>
#include <span>

#include "common/Prelude.h"
#include "worldmap/coords/WorldMapIndex.h"

namespace game {

/// The geometry of the isometric map. Tile (x, y) is centred at scene (W × (x + y) / 2, H × (x − y) / 2): +x runs up
/// and to the right, +y down and to the right, grid (0, 0) is the left corner.
namespace WorldMapTool {

inline constexpr float ItemWidth = 2.0f;
inline constexpr float ItemHeight = 1.0f;
/// Drawn size of a ground sprite, a little over a tile so that neighbours overlap.
inline constexpr Vec2 MapBaseLayerSize{2.02f, 1.01f};

/// Border width of the map last loaded. One value for the whole process: whoever loads a second map over the world
/// map keeps and restores it.
inline int mapConfine = 0;

/// Click outline (top, left, bottom, right) of an object of size × size tiles, around its anchor; none for size 0.
std::span<const Vec2> MapItemSize(int size);

/// Whole tiles between two tiles, in single precision.
int MapDistance(int startMarkerX, int startMarkerY, int endMarkerX, int endMarkerY);
/// Degrees, −180 .. 180.
float PointAngle(Vec2 start, Vec2 end);

/// Moves a tile's position to the centre of an object of this map object type; a sub-type without a row of its own
/// (11004) falls back to its type (11). Unknown types leave it as it is.
Vec2 GetTypeOffset(const WorldMapIndex& index, int type);
Vec2 GetTypeOffset(Vec2 vtr, int type);
Vec2 GetTypeOffsetOfSize(Vec2 vtr, int size);

/// Keeps a camera position over the map diamond between the grid tiles `start` and `end`.
Vec3 ConfineOfMap(Vec3 position, Vec2Int start, Vec2Int end);

}  // namespace WorldMapTool

}  // namespace game
