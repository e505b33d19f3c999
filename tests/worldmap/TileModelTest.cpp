/*
 * Checks how a world map tile turns a server record into the object type used for its menu and
 * into a description with name, sprite and footprint. The fixture loads small config tables and a
 * viewing player, and its helpers build records that the tests pass to SetDynamicData before
 * reading MapType or staticData. The type depends on the record and also on the viewer's id and
 * guild, so the player must be set before a type is read. That player and WorldMapTool::mapConfine
 * are shared state outside the tile.
 */
#include <gtest/gtest.h>

#include "config/events/Invasion.h"
#include "config/worldmap/Map.h"
#include "player/PlayerManager.h"
#include "protocol/player/Player.h"
#include "protocol/worldmap/MapFiles.h"
#include "protocol/worldmap/View.h"
#include "support/journey/SandboxClientTest.h"
#include "worldmap/coords/WorldMapTool.h"
#include "worldmap/tiles/MapItemData.h"

namespace game {
namespace {

using T = 地图对象类型;
// The viewer is always kSelf. Friend and stranger are plain ids: what makes one an ally is the
// guild id put in the record, kGuild for the viewer's guild and 9 for a rival.
constexpr int64_t kSelf = 501, kFriend = 502, kStranger = 503, kGuild = 70;

class TileModelTest : public test::SandboxClientTest {
 protected:
  // The rows are picked to tell cases apart. The two monsters differ in Canmass, which separates a
  // plain monster from one open to rallies. FuncType 3 has a quartermaster type and 7 has none.
  // The size 3 for type 18 disagrees on purpose with the 2 a fortress must get.
  TileModelTest() {
    UseRows<MonsterModelDefine>("MonsterModel", {{.Id = 1, .NameId = 10431, .ImageName = "Monster_001", .Canmass = 0},
                                                 {.Id = 2, .NameId = 10431, .ImageName = "Monster_002", .Canmass = 1}});
    UseRows<WokouNpcDefine>("WokouNpc", {{.Id = 3, .FuncType = 3}, {.Id = 7, .FuncType = 7}});
    UseRows<MapResDescriptionDefine>("MapResDescription",
                                     {{.Type = 10, .Size = 2}, {.Type = 18, .Size = 3}, {.Type = 11003, .Size = 3}});
    SetPlayer(0);
  }
  // mapConfine is static, so an offset left behind would shift coordinates in later tests of the
  // same process.
  ~TileModelTest() override { WorldMapTool::mapConfine = 0; }

  // Replaces the whole player data, so nothing of an earlier viewer remains. Guild 0 means no
  // guild.
  static void SetPlayer(int64_t gang) {
    PlayerManager& players = *GameDocument::Instance()->PlayerManager;
    players.mPlayerData = New<PlayerData>();
    players.mPlayerData->Id = kSelf;
    players.mPlayerData->GangId = gang;
  }

  // Leaves the parts for city, player, gathering and so on unset; the caller fills in the one that
  // suits the scene type.
  static Ptr<SC_ViewMoveOne> Record(int sceneType, int sub = 0, int64_t id = kStranger) {
    return New<SC_ViewMoveOne>(
        SC_ViewMoveOne{.SceneType = sceneType, .SceneTypeSub = sub, .Id = id, .Name = "Ashford"});
  }
  // The holder goes into HoldId while the record's own Id stays kStranger, so a city that comes
  // out as the viewer's own was judged by its holder. Holder 0 means unheld.
  static Ptr<SC_ViewMoveOne> City(int sub, int64_t holder, int64_t holderGang, std::vector<int64_t> armies,
                                  int isAtt = 0) {
    auto record = Record(11, sub);
    record->City = New<ViewCity>(ViewCity{.HoldId = holder, .HoldGangId = holderGang, .IsAtt = isAtt});
    for (const int64_t army : armies)
      record->City->Armys.push_back(New<ViewCityArmys>(ViewCityArmys{.PlayerId = army}));
    return record;
  }

  // A new tile for each record keeps one case from affecting the next.
  static T TypeOf(const Ptr<SC_ViewMoveOne>& record) {
    MapItemData tile;
    tile.SetDynamicData(record);
    return tile.MapType();
  }
};

TEST_F(TileModelTest, AnEmptyTileIsFreeUnlessItsLandIsNot) {
  MapItemData tile;
  EXPECT_EQ(tile.MapType(), T::空地);
  EXPECT_EQ(tile.staticData->type, MapStaticData::Type::Other);
  EXPECT_EQ(tile.staticData->size, 1);
  EXPECT_EQ(tile.staticData->name, "Wilderness");
  // The untouched tile is checked first because the edit state stays on it. Negative states block
  // the land just as positive ones do.
  for (const int state : {5, -1, MapItemData::kCoveredState}) {
    tile.SetEditState(state);
    EXPECT_EQ(tile.MapType(), T::障碍) << state;
  }

  // With an offset of 20, grid (25, 30) becomes (5, 10). SetIndex changes its argument in place,
  // so a caller that still needs the grid position must keep a copy.
  WorldMapTool::mapConfine = 20;
  WorldMapIndex grid(25, 30, false);
  tile.SetIndex(grid);
  EXPECT_EQ(tile.Index(), WorldMapIndex(5, 10, false));
  EXPECT_EQ(grid, WorldMapIndex(5, 10, false));  // The index handed in becomes a server coordinate too.
}

TEST_F(TileModelTest, EveryKindOfObjectGivesItsMenuType) {
  AllowError("静态数据错误");  // Only the monsters have model rows here; the type never needs one.
  // For a player's city the record Id is the owner. Two guild ids of 0 don't make allies: a
  // guildless stranger is still an enemy to a guildless viewer.
  auto cityOf = [](int64_t id, int64_t gang) {
    auto record = Record(10, 0, id);
    record->Player = New<ViewPlayer>(ViewPlayer{.GangId = gang});
    return record;
  };
  // Player 0 means nobody is gathering, which leaves the resource free. Otherwise the gatherer's
  // id and guild decide, not the record's Id.
  auto gathered = [](int64_t player, int64_t gang) {
    auto record = Record(13);
    record->Gather = New<ViewGather>(ViewGather{.PlayerId = player, .GangId = gang});
    return record;
  };
  // A shop type makes sub type 14001 a merchant. Without one, event ids 3 and 7 match the WokouNpc
  // rows: 3 gives quartermaster 3, while 7 has no type of its own and ends as an obstacle.
  auto npc = [](int sub, int shop, int event) {
    auto record = Record(14, sub);
    record->Npc = New<ViewNpc>(ViewNpc{.ShopType = shop, .EventId = event});
    return record;
  };
  auto fortress = [](int64_t gang) {
    auto record = Record(18);
    record->Castle = New<ViewGangCastle>(ViewGangCastle{.GangId = gang});
    return record;
  };
  auto monster = [](int model) {
    auto record = Record(12);
    record->ModelId = model;
    return record;
  };

  // Without a guild: only the own city is friendly, and a fortress of guild 0 counts as one's own.
  struct Case {
    Ptr<SC_ViewMoveOne> record;
    T type;
    const char* what;
  };
  for (const auto& [record, type, what] :
       {Case{cityOf(kSelf, 0), T::自己, "own city"}, Case{cityOf(kStranger, 0), T::敌人, "guildless stranger"},
        Case{cityOf(kStranger, kGuild), T::敌人, "stranger of a guild"}, Case{fortress(0), T::势力堡垒_友, "guild 0"},
        Case{gathered(0, 0), T::资源, "free resource"},
        Case{gathered(kStranger, 0), T::敌人占领资源, "taken, no guild"},
        Case{City(11004, 0, 0, {}), T::小城_未占领, "small city, unheld"}}) {
    EXPECT_EQ(TypeOf(record), type) << what;
  }

  // From here the viewer belongs to guild 70, so the fortress of guild 0 that was friendly above
  // turns hostile.
  SetPlayer(kGuild);
  // Garrison rules differ by city rank. A county held by 501 with armies {503} counts as
  // ungarrisoned until 501 is in the list too, whereas a small city held by 501 is garrisoned by
  // {503} alone. For the capital and prefecture cases, IsAtt picks contested or truce.
  for (const auto& [record, type, what] : {
           Case{cityOf(kSelf, kGuild), T::自己, "own city"},
           Case{cityOf(kFriend, kGuild), T::友军, "guild member"},
           Case{cityOf(kStranger, 9), T::敌人, "another guild"},
           Case{Record(0), T::遗迹, "relic"},
           Case{Record(99999), T::新手引导主城, "tutorial city"},
           Case{Record(19), T::Boss怪物, "world boss"},
           Case{Record(42), T::空地, "unknown scene type"},
           Case{monster(1), T::野怪, "monster"},
           Case{monster(2), T::野怪_可集结, "monster for rallies"},
           Case{gathered(kSelf, kGuild), T::自己占领资源, "own gathering"},
           Case{gathered(kFriend, kGuild), T::友军占领资源, "guild's gathering"},
           Case{gathered(kStranger, 9), T::敌人占领资源, "enemy gathering"},
           Case{npc(14001, 2, 0), T::商人, "merchant"},
           Case{npc(14003, 0, 3), T::长城军需官3, "quartermaster"},
           Case{npc(14001, 0, 7), T::障碍, "quartermaster of an unknown kind"},
           Case{npc(14002, 0, 0), T::外敌堡垒, "invader fort"},
           Case{npc(14004, 0, 0), T::遗迹, "relic npc"},
           Case{npc(14009, 0, 0), T::障碍, "unknown npc"},
           Case{fortress(kGuild), T::势力堡垒_友, "own fortress"},
           Case{fortress(0), T::势力堡垒_敌, "guild 0 to a member"},
           Case{City(11001, 0, 0, {}, 1), T::皇城州府_争夺, "capital open"},
           Case{City(11002, 0, 0, {}), T::皇城州府_免战, "prefecture closed"},
           Case{City(11003, kSelf, kGuild, {kStranger}), T::县城_未驻防_自己, "own county, another's army"},
           Case{City(11003, kSelf, kGuild, {kStranger, kSelf}), T::县城_已驻防_自己, "own county, own army"},
           Case{City(11003, kFriend, kGuild, {}), T::县城_未驻防, "guild county"},
           Case{City(11003, kFriend, kGuild, {kSelf}), T::县城_已驻防, "guild county, own army"},
           Case{City(11003, kStranger, 9, {}), T::县城_敌对, "enemy county"},
           Case{City(11003, 0, 0, {}), T::县城_未占领, "free county"},
           Case{City(11004, kSelf, kGuild, {kStranger}), T::小城_已驻防, "own small city, any army"},
           Case{City(11004, kSelf, kGuild, {}), T::小城_未驻防, "own small city, empty"},
           Case{City(11004, kFriend, kGuild, {}), T::小城_友军, "guild's small city"},
           Case{City(11004, kStranger, 9, {}), T::小城_敌人, "enemy small city"},
           Case{City(11009, 0, 0, {}), T::空地, "unknown city rank"},
       }) {
    EXPECT_EQ(TypeOf(record), type) << what;
  }
}

TEST_F(TileModelTest, TheDescriptionFollowsTheObject) {
  MapItemData tile;
  // No City part is attached, so the description has to come from the sub type, the table and the
  // record's name.
  auto city = Record(11, 11003);
  tile.SetDynamicData(city);
  EXPECT_EQ(tile.staticData->iconName, "Map_1003");
  EXPECT_EQ(tile.staticData->name, "Ashford");
  EXPECT_EQ(tile.staticData->size, 3);  // The rank's footprint, not the scene type's.

  // The same tile is reused, so each new object must overwrite the last one's description. The
  // fortress shows a fixed name even though its record says Ashford.
  auto fortress = Record(18);
  tile.SetDynamicData(fortress);
  EXPECT_EQ(tile.staticData->size, 2);  // Whatever the table says of type 18.
  EXPECT_EQ(tile.staticData->type, MapStaticData::Type::GangTower);
  EXPECT_EQ(tile.staticData->iconName, "Map_1007");
  EXPECT_EQ(tile.staticData->name, "Guild Fortress");

  auto effectCity = Record(10);
  effectCity->Player = New<ViewPlayer>(ViewPlayer{.Skin = 4});
  tile.SetDynamicData(effectCity);
  EXPECT_EQ(tile.staticData->iconName, "");
  EXPECT_EQ(tile.staticData->size, 2);

  // The sprite comes from the MonsterModel row that ModelId selects, here row 2.
  auto monster = Record(12);
  monster->ModelId = 2;
  tile.SetDynamicData(monster);
  EXPECT_EQ(tile.staticData->type, MapStaticData::Type::Monster);
  EXPECT_EQ(tile.staticData->iconName, "Monster_002");

  tile.ClearDynamicData();
  EXPECT_FALSE(tile.dynamicData);
  EXPECT_EQ(tile.staticData->size, 1);
  EXPECT_EQ(tile.staticData->iconName, "Monster_002");  // Name and sprite stay until the next object.
  // A null record is accepted and leaves the tile as free land.
  tile.SetDynamicData(nullptr);
  EXPECT_EQ(tile.MapType(), T::空地);

  // Both error rules are registered before SetDynamicData, since that call does the logging. Model
  // 99 has no row, so the tile reports the missing data and falls back to type Unknown.
  ExpectError("静态数据错误 怪物数据为空");
  monster->ModelId = 99;
  AllowError("MonsterModel");
  tile.SetDynamicData(monster);
  EXPECT_EQ(tile.staticData->type, MapStaticData::Type::Unknown);
}

}  // namespace
}  // namespace game
