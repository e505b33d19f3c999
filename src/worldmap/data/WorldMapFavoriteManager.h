#pragma once

#include "common/Prelude.h"
#include "network/BaseManager.h"

namespace proto {
struct MapFavoriteItem;
}

namespace game {

class MapItemData;

/// The map tiles the player bookmarked. They belong to the device: whoever signs in on it sees the same list.
class WorldMapFavoriteManager : public BaseManager {
 public:
  /// The folder the list is kept in, the same for every account.
  static constexpr std::string_view kDocId = "default";

  /// Loaded on first use; a loaded list stays, even an empty one.
  List<Ptr<MapFavoriteItem>>& ListData();

  void LoadFavoriteData();
  void SaveFavoriteData();
  /// Bookmarks the tile selected on the map, or refreshes its bookmark in place.
  void AddFavorite();
  /// Bookmarks a tile, or refreshes its bookmark in place; tip 10494 for a refresh and 10495 for a new one.
  void AddFavorite(const MapItemData& data);
  static Ptr<MapFavoriteItem> InitMapFavoriteItem(Ptr<MapFavoriteItem> item, const MapItemData& data);

 private:
  std::optional<List<Ptr<MapFavoriteItem>>> listData_;
};

}  // namespace game
