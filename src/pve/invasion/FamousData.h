#pragma once

#include "common/Prelude.h"
#include "common/containers/OrderedMap.h"

namespace game {

/// The side of a point of an enemy map; only the map editor reads it.
enum class Camp : int32_t { Self = 0, Normal = 1, Help = 2, Enemy = 3, Empty = 9 };

struct FamousPointData {
  int32_t id = 0;
  Camp camp = Camp::Self;
  float x = 0;
  float y = 0;
};

struct FamousMapData {
  int32_t id = 0;
  std::string mapName;
  List<Ptr<FamousPointData>> points;
};

/// The enemy maps of the counter-attack: their backgrounds and points, by map id.
struct FamousData {
  OrderedMap<int32_t, Ptr<FamousMapData>> maps;

  /// What could be read: a text that is no JSON object gives no maps, and a map or point of the wrong shape is left
  /// out. Each fault is logged as an error; `fault`, when given, gets the first one's reason, for a caller that must
  /// not take a partial read for the whole file.
  static Ptr<FamousData> Parse(std::string_view text, std::string* fault = nullptr);
  /// Indented JSON with the keys that `Parse` reads: map keys as decimal strings, camps as integers.
  std::string ToJson() const;
};

}  // namespace game
