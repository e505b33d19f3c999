/*
 * Loads the map's menu, operation and search rows once into lookup maps and answers queries from
 * them. Instance fills the maps on first use and a reset drops them, so the next query loads
 * again.
 */
#include "worldmap/menu/WorldMapTable.h"

#include "config/store/ConfigFacade.h"
#include "config/store/TableLoader.h"
#include "config/worldmap/Map.h"
#include "engine/core/Reset.h"

namespace game {
namespace {

Ptr<WorldMapTable>& Current() {
  static Ptr<WorldMapTable> current;
  return current;
}

}  // namespace

WorldMapTable& WorldMapTable::Instance() {
  Ptr<WorldMapTable>& table = Current();
  if (table) return *table;
  table = New<WorldMapTable>();
  // Its rows belong to the tables of this boot; a reset runs once, so each boot's table asks for its own.
  OnReset([] { Current() = nullptr; });
  const ConfigFacade& config = TableLoader::Config();
  for (const auto& row : config.MapMenu()) table->MenuConfig[row->Id] = row;
  for (const auto& row : config.MapOperation()) table->OperationConfig[row->Id] = row;
  std::map<int32_t, Maybe<const MapSearchDefine>> byRank;
  // Ranks must be unique and without gaps: ranks 1, 2, 4 would make the loop below ask for 3, and
  // at would throw.
  for (const auto& row : config.MapSearch()) byRank[row->Rank] = row;
  // The ranks run 1 .. N; each tab takes its rows in that order.
  for (int rank = 1; rank <= static_cast<int>(byRank.size()); ++rank) {
    const Maybe<const MapSearchDefine> row = byRank.at(rank);
    table->SearchConfig[row->BigType].push_back(row);
  }
  return *table;
}

void WorldMapTable::Reset() { Current() = nullptr; }

std::vector<Maybe<const MapOperationDefine>> WorldMapTable::GetMenuOperationById(int id) {
  std::vector<Maybe<const MapOperationDefine>> operations;
  const WorldMapTable& table = Instance();
  const auto menu = table.MenuConfig.find(id);
  if (menu == table.MenuConfig.end()) return operations;
  const std::string& list = menu->second->Operations;
  size_t start = 0;
  while (start <= list.size()) {
    // Without a further comma find returns npos, so the end is capped at the list's size;
    // otherwise adding 1 would wrap to 0 and the loop would never end.
    const size_t comma = std::min(list.find(',', start), list.size());
    const std::string piece = list.substr(start, comma - start);
    // Empty pieces are skipped, so "3,,12" gives operations 3 and 12. An id without a row throws.
    if (!piece.empty()) operations.push_back(table.OperationConfig.at(std::stoi(piece)));
    start = comma + 1;
  }
  return operations;
}

std::vector<Maybe<const MapSearchDefine>> WorldMapTable::GetSearchConfig(int index) {
  const WorldMapTable& table = Instance();
  const auto found = table.SearchConfig.find(index);
  return found == table.SearchConfig.end() ? std::vector<Maybe<const MapSearchDefine>>{} : found->second;
}

}  // namespace game
