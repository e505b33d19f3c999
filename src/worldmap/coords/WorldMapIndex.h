#pragma once

#include <string>
#include <utility>

#include "common/Prelude.h"

namespace game {

/// A tile of a map. Whether it holds a grid index (0 .. side − 1, what the tile arrays use) or a server coordinate
/// (grid index − border, what every message and the player see) depends on who made it.
struct WorldMapIndex {
  int x = 0;
  int y = 0;

  WorldMapIndex() = default;
  /// With `offset` a server coordinate becomes a grid index: the border of the map last loaded is added.
  WorldMapIndex(int posX, int posY, bool offset);
  /// Truncates toward zero.
  explicit WorldMapIndex(Vec2 v);
  explicit WorldMapIndex(Vec3 scenePosition) { SetPosition(scenePosition); }

  /// The tile under a scene position: exact at every tile centre, by truncation between centres.
  void SetPosition(Vec3 scenePosition);

  Vec3 ToVector3(float z = 0) const;
  /// The camera hangs above the tile at Z −5; `size` changes nothing.
  Vec3 ToCameraVector3(int size) const;
  Vec2 ToVector2() const;

  std::string ToPosString() const { return ToPosString(x, y); }
  static std::string ToPosString(int x, int y);

  bool operator==(const WorldMapIndex&) const = default;
};

/// Tiles as plain pairs, for code that keeps sets of them.
namespace WorldMapIndexExtend {
using Pair = std::pair<int, int>;
inline std::string ToPosString(Pair pair) { return WorldMapIndex::ToPosString(pair.first, pair.second); }
inline Pair ToTuple(const WorldMapIndex& index) { return {index.x, index.y}; }
}  // namespace WorldMapIndexExtend

}  // namespace game
