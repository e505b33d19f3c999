#pragma once

#include <map>
#include <vector>

#include "common/Prelude.h"

namespace tables {
struct MapMenuDefine;
struct MapOperationDefine;
struct MapSearchDefine;
}  // namespace tables

namespace game {

/// The map's menu and search tables by their keys, read once for the run.
class WorldMapTable : public Object {
 public:
  static WorldMapTable& Instance();
  /// Forgets the tables, for a new boot of the client.
  static void Reset();

  std::map<int32_t, Maybe<const MapMenuDefine>> MenuConfig;
  std::map<int32_t, Maybe<const MapOperationDefine>> OperationConfig;
  /// Search rows by their tab, each list in rank order.
  std::map<int32_t, std::vector<Maybe<const MapSearchDefine>>> SearchConfig;

  static const std::map<int32_t, Maybe<const MapMenuDefine>>& GetMenuConfig() { return Instance().MenuConfig; }
  /// The operation rows of a menu in the order its row lists them; empty for a menu without a row.
  static std::vector<Maybe<const MapOperationDefine>> GetMenuOperationById(int id);
  static std::vector<Maybe<const MapSearchDefine>> GetSearchConfig(int index);
};

}  // namespace game
