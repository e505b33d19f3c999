#include "config/ConfigFixture.h"
#include "config/worldmap/Map.h"
#include "worldmap/menu/WorldMapTable.h"

namespace game {
namespace {

using MapTablesTest = ConfigFixture;

// The client can be booted again and again in one process (a shut-down runs the resets): the map's tables read on one
// boot must not outlive it, for their rows belong to that boot's tables; the third boot as much as the second.
TEST_F(MapTablesTest, EachNewBootReadsTheSearchAndMenuRowsOfItsOwnTables) {
  for (int boot = 1; boot <= 3; ++boot) {
    SCOPED_TRACE(fmt::format("boot {}", boot));
    if (boot > 1) {
      RunResets();
      TableLoader::SetBytesDicFunc([this] { return files; });
    }
    SetRows<MapSearchDefine>(
        {{.BigType = boot, .Rank = 2, .Type = 10 * boot + 1}, {.BigType = boot, .Rank = 1, .Type = 10 * boot + 2}});
    if (boot == 1) SetRows<MapMenuDefine>({{.Id = 7}});
    if (boot == 2) SetRows<MapMenuDefine>({{.Id = 7}, {.Id = 8}});
    if (boot == 3) SetRows<MapMenuDefine>({{.Id = 7}, {.Id = 8}, {.Id = 9}});
    EXPECT_TRUE(WorldMapTable::GetSearchConfig(boot - 1).empty());
    ASSERT_EQ(WorldMapTable::GetSearchConfig(boot).size(), 2u);
    EXPECT_EQ(WorldMapTable::GetSearchConfig(boot)[0]->Type, 10 * boot + 2);
    EXPECT_EQ(WorldMapTable::GetMenuConfig().size(), static_cast<size_t>(boot));
  }
}

}  // namespace
}  // namespace game
