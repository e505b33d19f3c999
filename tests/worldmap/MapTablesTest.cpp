#include "config/ConfigFixture.h"
#include "config/worldmap/Map.h"
#include "worldmap/menu/WorldMapTable.h"

namespace game {
namespace {

using MapTablesTest = ConfigFixture;

// The client can be booted again in one process (a shut-down runs the resets): the map's tables read on the first
// boot must not outlive it, for their rows belong to that boot's tables.
TEST_F(MapTablesTest, ANewBootReadsTheSearchAndMenuRowsOfItsOwnTables) {
  SetRows<MapSearchDefine>({{.BigType = 1, .Rank = 2, .Type = 11}, {.BigType = 1, .Rank = 1, .Type = 12}});
  SetRows<MapMenuDefine>({{.Id = 7}});
  ASSERT_EQ(WorldMapTable::GetSearchConfig(1).size(), 2u);
  EXPECT_EQ(WorldMapTable::GetSearchConfig(1)[0]->Type, 12);
  EXPECT_EQ(WorldMapTable::GetMenuConfig().size(), 1u);

  RunResets();
  TableLoader::SetBytesDicFunc([this] { return files; });
  SetRows<MapSearchDefine>({{.BigType = 2, .Rank = 1, .Type = 21}});
  SetRows<MapMenuDefine>({{.Id = 8}, {.Id = 9}});
  EXPECT_TRUE(WorldMapTable::GetSearchConfig(1).empty());
  ASSERT_EQ(WorldMapTable::GetSearchConfig(2).size(), 1u);
  EXPECT_EQ(WorldMapTable::GetSearchConfig(2)[0]->Type, 21);
  EXPECT_EQ(WorldMapTable::GetMenuConfig().size(), 2u);
}

}  // namespace
}  // namespace game
