#pragma once

#include <array>
#include <cstdint>

// Where a city may stand on the world map. A city covers a square of two by two tiles from its corner (x, y) and
// keeps the ring of one tile around them clear: each of its own tiles is free land with nothing on it, and nothing
// of the map but the lord's own city stands on a tile of the ring. The relocation marker draws these tiles and the
// stand-in judges a move by them, so both read this one rule.
namespace game::placement {

inline constexpr int kCitySide = 2;
inline constexpr int kRing = 1;
// No object of the map covers more than this many tiles along a side, so an object that covers a tile stands with its
// corner at most this far up and left of it.
inline constexpr int kLargestFootprint = 4;
inline constexpr int kOwnTiles = kCitySide * kCitySide;
inline constexpr int kSpanSide = kCitySide + 2 * kRing;
inline constexpr int kRingTiles = kSpanSide * kSpanSide - kOwnTiles;

// What stands on a tile, by every tile that its footprint covers.
enum class Occupant : uint8_t { Nothing, OwnCity, Other };

struct Tile {
  int x = 0, y = 0;
  bool own = false;  // one of the city's own tiles, not of the ring
};

// The city's own tiles first, tile i at (x + i / 2, y + i % 2), then those of the ring, row by row.
inline std::array<Tile, kOwnTiles + kRingTiles> TilesOf(int x, int y) {
  std::array<Tile, kOwnTiles + kRingTiles> tiles{};
  int next = 0;
  for (int i = 0; i < kOwnTiles; ++i) tiles[next++] = {x + i / kCitySide, y + i % kCitySide, true};
  for (int dy = -kRing; dy < kCitySide + kRing; ++dy) {
    for (int dx = -kRing; dx < kCitySide + kRing; ++dx) {
      if (dx >= 0 && dx < kCitySide && dy >= 0 && dy < kCitySide) continue;
      tiles[next++] = {x + dx, y + dy, false};
    }
  }
  return tiles;
}

// Whether the tile does what the city needs of it. `freeLand(x, y)` says whether the ground there may carry a city;
// `occupant(x, y)` what stands there.
template <class FreeLand, class OccupantAt>
bool Fits(const Tile& tile, FreeLand&& freeLand, OccupantAt&& occupant) {
  const Occupant on = occupant(tile.x, tile.y);
  return tile.own ? on == Occupant::Nothing && freeLand(tile.x, tile.y) : on != Occupant::Other;
}

template <class FreeLand, class OccupantAt>
bool MayStand(int x, int y, FreeLand&& freeLand, OccupantAt&& occupant) {
  for (const Tile& tile : TilesOf(x, y)) {
    if (!Fits(tile, freeLand, occupant)) return false;
  }
  return true;
}

// An object of the map as `OccupantOf` reads it: the side of its footprint, and whether it is the lord's own city.
struct Standing {
  int side = 1;
  bool own = false;
};

// What stands on tile (x, y), given `at(ax, ay)`, which gives the `Standing` of an object whose corner is that tile, or
// none. Anything else on a tile that the own city also covers counts as something else.
template <class ObjectAt>
Occupant OccupantOf(int x, int y, ObjectAt&& at) {
  Occupant found = Occupant::Nothing;
  for (int ax = x - kLargestFootprint + 1; ax <= x; ++ax) {
    for (int ay = y - kLargestFootprint + 1; ay <= y; ++ay) {
      const auto object = at(ax, ay);
      if (!object || ax + object->side <= x || ay + object->side <= y) continue;
      if (!object->own) return Occupant::Other;
      found = Occupant::OwnCity;
    }
  }
  return found;
}

}  // namespace game::placement
