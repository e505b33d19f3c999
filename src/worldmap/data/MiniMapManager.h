#pragma once

#include <optional>

#include "common/Prelude.h"
#include "engine/tasks/Task.h"
#include "network/BaseManager.h"

namespace proto {
struct WorldGangInfo;
}

namespace game {

/// The cities and the guild members that the minimap shows, fetched from the server and kept.
class MiniMapManager : public BaseManager {
 public:
  /// The county towns, left out of the main cities.
  static constexpr int32_t kCountyTown = 11003;

  struct MiniMapCity {
    int32_t x = 0, y = 0;
    std::string gangName;
    int32_t cityId = 0, cityType = 0;
    /// Whether the owning guild's name shows.
    bool isShowGang = false;
  };

  /// Every city of the last reply; none until one came.
  std::optional<List<Ptr<MiniMapCity>>> allCityInfos;
  /// The same records without the county towns.
  std::optional<List<Ptr<MiniMapCity>>> mainCityInfos;
  List<Ptr<WorldGangInfo>> gangInfos;

  void InitData();
  /// Asks once per log-in; a failed request asks again next time.
  Task<> Send_RequestCityData(Callback<void()> callback);
  /// Asks while the cache is empty.
  Task<> Send_RequestGangData(Callback<void(List<Ptr<WorldGangInfo>>&)> callback);
  /// 0: every city, each showing its guild; 1: the main cities without their guilds; else tip 10535 and none.
  const List<Ptr<MiniMapCity>>* ShowCity(int32_t type);
};

/// Where a server coordinate lies on the minimap picture, whose axes run along the map's diagonals.
class MiniMapPos {
 public:
  static MiniMapPos& Instance();

  /// Picture units per tile along the two axes.
  float w = 0, h = 0;

  void Init(float width, float height);
  static Vec2 GetMiniPos(int32_t x, int32_t y);
  Vec2 GetMiniPosition(int32_t x, int32_t y) const;
};

}  // namespace game
