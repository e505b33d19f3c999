/*
 * Tests the campaign map rules on a small handmade field, then the stateless geometry, camera and
 * bar helpers with plain numbers. The field is parsed, copied into a working map, and searched for
 * ranges and paths. Range queries depend on order: a search fills a list, and membership and path
 * lookups answer from the latest search. The wall in the field makes walking distance differ from
 * straight distance, which most of the range and path checks rely on.
 */
#include <gtest/gtest.h>

#include "campaign/map/GodsWarUtil.h"
#include "campaign/map/PathPreview.h"
#include "campaign/map/WarMapData.h"
#include "campaign/war/WarBtnManager.h"
#include "campaign/war/WarCharactorManager.h"
#include "campaign/war/WarEffectManager.h"
#include "protocol/campaign/GodsWarRecords.h"
#include "support/EngineTest.h"

namespace game {
namespace {

using L = Location;

// A 9 by 9 field of grass from (46, 46) to (54, 54) with a wall of lake cells at x 51 from y 47 to 54: the east side
// is reached only around its northern end, through (51, 46).
Ptr<WarMapDictionary> Field() {
  const auto map = New<WarMap>(WarMap{.id = 7, .MapName = "field"});
  for (int32_t x = 46; x <= 54; ++x) {
    for (int32_t y = 46; y <= 54; ++y) {
      // The wall takes eight cells, y 47 to 54. Cell (51, 46) stays grass and is the only way
      // through; closing it would leave the east side unreachable and break the path tests.
      const int32_t kind = x == 51 && y >= 47 ? 2 : 4;
      // The side is set to 5 on purpose, so that a 0 in the working copy shows it was cleared
      // there.
      map->Terrains.Set(x * 1000 + y, New<WarTerrain>(WarTerrain{.x = x, .y = y, .TerrainType = kind, .ArmyType = 5}));
    }
  }
  // These two cells lie outside the square and add terrain kinds 1 and 0, both of which the
  // working copy must leave out. They bring the file to 83 cells.
  map->Terrains.Set(45050, New<WarTerrain>(WarTerrain{.x = 45, .y = 50, .TerrainType = 1}));
  map->Terrains.Set(45051, New<WarTerrain>(WarTerrain{.x = 45, .y = 51, .TerrainType = 0}));
  map->Obstructs.push_back(New<WarObstruct>(WarObstruct{.ImageName = "Map_1001", .x = 12.5f, .y = 40, .type = 1}));
  const auto data = New<WarMapDictionary>();
  data->Maps.Set(7, map);
  return data;
}

// Gives each test a fresh field with map 7 selected. Members are built in declaration order, so
// data has to stay above range, which is constructed from it.
class WarMapTest : public test::EngineTest {
 protected:
  WarMapTest() : data(Field()) { data.SetCurrentMap(7); }

  List<L> Locations(const List<Ptr<WarTerrain>>& cells) {
    List<L> out;
    // A missing cell becomes (-1, -1), so a list comparison still shows at which position the gap
    // was.
    for (const auto& cell : cells) out.push_back(cell ? GodsWarUtil::ToLocation(*cell) : L{-1, -1});
    return out;
  }

  WarDataManager data;
  WarRangeManager range{data};
};

TEST_F(WarMapTest, TheWorkingCopyHoldsPassableCellsWithoutTheFilesSides) {
  EXPECT_EQ(data.mapId(), 7);
  EXPECT_EQ(data.currentMap->MapName, "field");
  EXPECT_FALSE(data.GetTerrain(L{51, 50}));  // lake
  EXPECT_FALSE(data.GetTerrain(L{45, 50}));  // mountain
  EXPECT_FALSE(data.GetTerrain(45051));      // empty
  ASSERT_TRUE(data.GetTerrain(L{50, 50}));
  EXPECT_EQ(data.GetTerrain(L{50, 50})->ArmyType, 0);
  EXPECT_EQ(data.currentMap->Obstructs.at(0)->ImageName, "Map_1001");
  // Results follow the order asked for, and (99, 99), which is not on the map, keeps its place as
  // a null entry instead of being dropped.
  EXPECT_EQ(Locations(data.GetTerrainList({{50, 50}, {99, 99}, {46, 46}})), (List<L>{{50, 50}, {-1, -1}, {46, 46}}));

  // An unknown map keeps the copy there is.
  EXPECT_THROW(data.SetCurrentMap(8), StateError);
  EXPECT_EQ(data.mapId(), 7);
}

TEST_F(WarMapTest, TheMapFileReadsBackWhatItWrites) {
  const Ptr<WarMapDictionary> read = WarMapDictionary::Parse(Field()->ToJson());
  ASSERT_EQ(read->Maps.Keys(), List<int32_t>{7});
  const auto& map = *read->Maps.at(7);
  // 81 cells of the square plus the two beside it. The file form keeps impassable cells and sides,
  // unlike the working copy.
  EXPECT_EQ(map.Terrains.size(), 83u);
  EXPECT_EQ(map.Terrains.at(51050)->TerrainType, 2);
  EXPECT_EQ(map.Terrains.at(46046)->ArmyType, 5);
  EXPECT_FLOAT_EQ(map.Obstructs.at(0)->x, 12.5f);
  EXPECT_EQ(map.Obstructs.at(0)->type, 1);

  // Missing members keep their defaults; a text that is no map data gives none, logged.
  const auto sparse = WarMapDictionary::Parse(R"({"Maps": {"3": {"Terrains": {"31069": {"x": 31, "y": 69}}}}})");
  EXPECT_EQ(sparse->Maps.at(3)->Terrains.at(31069)->TerrainType, 0);
  EXPECT_TRUE(sparse->Maps.at(3)->MapName.empty());
  // The expected error is announced before the call that logs it.
  ExpectError("GodsWarMapData is not a JSON object");
  EXPECT_TRUE(WarMapDictionary::Parse("not json")->Maps.empty());

  // Maps and obstructs keep the file's order; a text cut short is no map data either.
  const auto ordered = WarMapDictionary::Parse(
      R"({"Maps": {"10": {"id": 10, "Obstructs": [{"type": 2}, {"type": 1}]}, "9": {"id": 9, "MapName": "Fen"}}})");
  // Sorting by number would give 9 before 10, so this order proves the text's own order is kept.
  EXPECT_EQ(ordered->Maps.Keys(), (List<int32_t>{10, 9}));
  EXPECT_EQ(ordered->Maps.at(10)->Obstructs.at(0)->type, 2);
  EXPECT_EQ(ordered->Maps.at(9)->MapName, "Fen");
  ExpectError("GodsWarMapData is not a JSON object");
  EXPECT_TRUE(WarMapDictionary::Parse(R"({"Maps": {"3": {"Terrains": {)")->Maps.empty());
}

TEST_F(WarMapTest, RangesSpreadBreadthFirstAroundTheLake) {
  // One step: the four neighbours in their fixed order.
  EXPECT_EQ(Locations(range.GetRange(*data.GetTerrain(L{48, 48}), 1)),
            (List<L>{{47, 48}, {49, 48}, {48, 49}, {48, 47}}));
  // With no steps to take the range is empty; the starting cell is not part of its own range.
  EXPECT_TRUE(range.GetRange(*data.GetTerrain(L{48, 48}), 0).empty());
  EXPECT_TRUE(range.GetRange(*data.GetTerrain(L{48, 48}), -1).empty());

  // (52, 50) is two steps away across the lake but ten around it.
  const WarTerrain& start = *data.GetTerrain(L{50, 50});
  // The latest search was the one with -1 steps, so nothing is in range yet. The probe is a new
  // object with just coordinates, so cells are matched by position and not by identity.
  EXPECT_FALSE(range.IsTerrainInRange(WarTerrain{.x = 52, .y = 50}));
  // Keeps the address of the returned list. A caller holding this reference sees its contents
  // change with the next search.
  const auto* const first = &range.GetRange(start, 9);
  EXPECT_FALSE(range.IsTerrainInRange(WarTerrain{.x = 52, .y = 50}));
  EXPECT_EQ(&range.GetRange(start, 10), first);  // one list, refilled
  EXPECT_TRUE(range.IsTerrainInRange(WarTerrain{.x = 52, .y = 50}));
  // Ten steps: four along y to 46, two across x, four back down. The path includes the start,
  // hence eleven cells.
  EXPECT_EQ(Locations(range.GetPathToTerrain(*data.GetTerrain(L{52, 50}))), (List<L>{{50, 50},
                                                                                     {50, 49},
                                                                                     {50, 48},
                                                                                     {50, 47},
                                                                                     {50, 46},
                                                                                     {51, 46},
                                                                                     {52, 46},
                                                                                     {52, 47},
                                                                                     {52, 48},
                                                                                     {52, 49},
                                                                                     {52, 50}}));

  // A shorter search replaces the previous one, so the paths below are judged against two steps,
  // not ten.
  range.GetRange(start, 2);
  EXPECT_EQ(Locations(range.GetPathToTerrain(*data.GetTerrain(L{48, 50}))), (List<L>{{50, 50}, {49, 50}, {48, 50}}));
  // (46, 46) is eight steps away, beyond the two searched. The answer is then the target alone,
  // not an empty list, so callers cannot take a non-empty path as proof of reach.
  EXPECT_EQ(Locations(range.GetPathToTerrain(*data.GetTerrain(L{46, 46}))), (List<L>{{46, 46}}));  // not reached
}

TEST_F(WarMapTest, TheShortestPathGoesAroundTheLakeOrNowhere) {
  // The search passes two flags to its callback; they are ignored here and Walkable gets false for
  // both.
  const auto walk = [this](int32_t x, int32_t y, bool, bool) { return range.Walkable(x, y, false, false); };
  const PathPreview_AStar self({50, 50}, {50, 50}, walk, false, false);
  ASSERT_TRUE(self.resultNode);
  EXPECT_EQ(self.resultNode->GetPath(), (List<L>{{50, 50}}));
  const PathPreview_AStar around({50, 50}, {52, 50}, walk, false, false);
  ASSERT_TRUE(around.resultNode);
  // The same ten steps plus the start that the range search found.
  EXPECT_EQ(around.resultNode->GetPath().size(), 11u);
  // The target is itself a lake cell, so there is no result node, and callers must check for null
  // before asking for a path.
  EXPECT_FALSE(PathPreview_AStar({50, 50}, {51, 50}, walk, false, false).resultNode);
}

TEST(GodsWarUtilTest, ConversionsAndDirections) {
  // The id is x * 1000 + y, so 31 and 69 give 31069. Ids stay unique only while y is from 0 to
  // 999.
  EXPECT_EQ(GodsWarUtil::LocationToIntId({31, 69}), 31069);
  EXPECT_EQ(GodsWarUtil::GodsWarPointToIntId(GodsWarPoint{.X = 61, .Y = 80}), 61080);
  // Cell (50, 50) is the origin. A step in x goes (80, -40) and a step in y goes (80, 40), so the
  // grid is drawn as diamonds.
  EXPECT_EQ(GodsWarUtil::ToVector2(L{50, 50}), Vec2(0, 0));
  EXPECT_EQ(GodsWarUtil::ToVector2(L{51, 50}), Vec2(80, -40));
  EXPECT_EQ(GodsWarUtil::ToVector2(L{50, 51}), Vec2(80, 40));

  const auto cell = [](int32_t x, int32_t y) { return New<WarTerrain>(WarTerrain{.x = x, .y = y}); };
  struct Case {
    L from, to;
    GodsWarForward forward;
  };
  // Left means x grows by one and Right that it shrinks; Up means y shrinks and Down that it
  // grows. A diagonal step or no step at all gives None.
  for (const Case c : {Case{{3, 5}, {4, 5}, GodsWarForward::Left}, Case{{4, 5}, {3, 5}, GodsWarForward::Right},
                       Case{{3, 5}, {3, 4}, GodsWarForward::Up}, Case{{3, 5}, {3, 6}, GodsWarForward::Down},
                       Case{{3, 5}, {4, 6}, GodsWarForward::None}, Case{{3, 5}, {3, 5}, GodsWarForward::None}}) {
    EXPECT_EQ(GodsWarUtil::GodsWarForwardByTarget(cell(c.from.x, c.from.y), cell(c.to.x, c.to.y)), c.forward)
        << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y;
  }
  EXPECT_EQ(GodsWarUtil::GodsWarForwardByTarget(nullptr, cell(1, 1)), GodsWarForward::None);
  // Seen from the neighbours towards the first cell, (4, 5) to (5, 5) is Left and (5, 6) to (5, 5)
  // is Up, which matches LeftUp. One diagonal neighbour, as in the next check, makes the whole
  // relation None.
  EXPECT_EQ(GodsWarUtil::GodsWarRelationBetweenTwo(cell(5, 5), cell(4, 5), cell(5, 6)), GodsWarRelation::LeftUp);
  EXPECT_EQ(GodsWarUtil::GodsWarRelationBetweenTwo(cell(5, 5), cell(4, 4), cell(5, 6)), GodsWarRelation::None);
}

TEST(GodsWarUtilTest, CellSetsAndEmptinessRules) {
  EXPECT_EQ(GodsWarUtil::GetFogRange({10, 10}, 1), (List<L>{{9, 10}, {10, 9}, {10, 10}, {10, 11}, {11, 10}}));
  // Cells within three steps: 1 + 4 + 8 + 12 = 25.
  EXPECT_EQ(GodsWarUtil::GetFogRange({10, 10}, 3).size(), 25u);
  EXPECT_EQ(GodsWarUtil::GetFogRange({10, 10}, 0), (List<L>{{10, 10}}));
  EXPECT_TRUE(GodsWarUtil::GetFogRange({10, 10}, -1).empty());
  // Neighbours are plain arithmetic and may be negative, so whether such a cell exists has to be
  // checked elsewhere.
  EXPECT_EQ(GodsWarUtil::GetAround({0, 0}).at(1), (L{0, -1}));

  // A new editor map: 449 cells, x from 31 to 61 and y from 50 to 80, in a diamond.
  const auto cells = GodsWarUtil::CreateTerrainLocations(0, 1760, 0, 1520);
  EXPECT_EQ(cells.size(), 449u);
  EXPECT_TRUE(cells.contains(31069));
  EXPECT_TRUE(cells.contains(50050));
  EXPECT_FALSE(cells.contains(30069));

  for (const int32_t side : {0, 5, 6}) EXPECT_FALSE(GodsWarUtil::IsCamp(side)) << side;
  EXPECT_TRUE(GodsWarUtil::IsCamp(7));
  const auto info = [](int32_t id) { return New<GodsWarBattleInfo>(GodsWarBattleInfo{.Id = id}); };
  // An Att with Id 0 does not make the battle null while Def has a real Id. Without a Def, the
  // same Att does.
  EXPECT_FALSE(GodsWarUtil::IsNull(New<GodsWarBattleAll>(GodsWarBattleAll{.Att = info(0), .Def = info(4)})));
  EXPECT_TRUE(GodsWarUtil::IsNull(New<GodsWarBattleAll>(GodsWarBattleAll{.Att = info(0)})));
  // An AttNight of 3 is not enough to count as a night when DefNight is 0.
  EXPECT_TRUE(GodsWarUtil::IsNull(New<GodsWarNight>(GodsWarNight{.AttNight = 3, .DefNight = 0})));
  EXPECT_TRUE(GodsWarUtil::IsNull(New<GodsWarMove>()));
}

TEST(WarCameraTest, TheMapStopsWhereItsEdgeMeetsTheView) {
  using Aim = WarCameraManager::Aim;
  // The content exceeds the view by (960, 1200), so its position can go 480 either way in x and
  // 600 in y.
  const Vec2 content{2240, 1840}, view{1280, 640};
  struct Case {
    const char* what;
    Vec2 size, now, target;
    Aim aim;
  };
  // A move along the full diagonal takes 0.3 seconds and shorter ones take their share. The corner
  // case covers half of it, so it lasts 0.15.
  const float sweep = 0.3f / glm::length(content - view);  // seconds per unit along the reachable diagonal
  for (const Case& c : {
           Case{"already centred", content, {0, 0}, {0, 0}, {{0, 0}, 0}},
           Case{"inside the range", content, {0, 0}, {100, -200}, {{-100, 200}, glm::length(Vec2{100, 200}) * sweep}},
           Case{"near a corner", content, {0, 0}, {-1000, 900}, {{480, -600}, glm::length(Vec2{480, 600}) * sweep}},
           // A content as large as the view cannot move: no division by its empty range.
           Case{"no range", view, {0, 0}, {300, 100}, {{0, 0}, 0}},
           // Smaller than the view, the range is inverted: below its low end the low end, else the high end.
           Case{"smaller, below", {640, 320}, {0, 0}, {-100, 0}, {{320, 160}, 0}},
           Case{"smaller, above", {640, 320}, {0, 0}, {-500, -300}, {{-320, -160}, 0}},
       }) {
    // Centring moves the content opposite to the target, then clamps. Target (-1000, 900) asks for
    // (1000, -900) and gets (480, -600).
    const Aim aim = WarCameraManager::CenterTarget(c.size, view, c.now, c.target, 0.3f);
    EXPECT_NEAR(aim.position.x, c.aim.position.x, 1e-3) << c.what;
    EXPECT_NEAR(aim.position.y, c.aim.position.y, 1e-3) << c.what;
    // The label decides whether the duration is compared, so renaming a case can switch that check
    // on or off.
    if (std::string_view(c.what).starts_with("smaller")) continue;  // the inverted range has a length of its own
    EXPECT_NEAR(aim.duration, c.aim.duration, 1e-5) << c.what;
  }
  // Through the normalised position: a shift over the reachable range, none on an axis the content cannot move on.
  const Vec2 shift = WarCameraManager::NormalisedOffset({0, 0}, {-480, 300}, content, view);
  // Moving -480 of 960 gives 0.5 and 300 of 1200 gives -0.25: the normalised shift has the
  // opposite sign to the movement.
  EXPECT_FLOAT_EQ(shift.x, 0.5f);
  EXPECT_FLOAT_EQ(shift.y, -0.25f);
  EXPECT_EQ(WarCameraManager::NormalisedOffset({0, 0}, {300, 100}, view, view), Vec2(0, 0));
}

TEST(WarBarsTest, EmptyMaximaAndCountDownsFillNothing) {
  const auto fill = [](int32_t hp, int32_t hpMax, int32_t sold, int32_t soldMax) {
    return WarCharactorUI::HpFill(
        WarCharactor{.heroHp = hp, .heroHpMax = hpMax, .soldNum = sold, .soldNumMax = soldMax});
  };
  // Hero and soldiers share one bar: (300 + 0) / (600 + 400) = 0.3.
  EXPECT_FLOAT_EQ(fill(300, 600, 0, 400), 0.3f);
  EXPECT_FLOAT_EQ(fill(0, 0, 0, 0), 0.f);
  // 900 of 600 would be 1.5, so the fill is capped at 1.
  EXPECT_FLOAT_EQ(fill(900, 600, 0, 0), 1.f);
  EXPECT_FLOAT_EQ(WarBtnManager::CdFill(2500, 5000), 0.5f);
  EXPECT_FLOAT_EQ(WarBtnManager::CdFill(0, 0), 0.f);
  // A negative total is treated like zero and gives an empty fill, not a negative one.
  EXPECT_FLOAT_EQ(WarBtnManager::CdFill(1000, -200), 0.f);
  EXPECT_FLOAT_EQ(WarCharactorBaseUI::SoldierFill(WarCharactor{.soldNum = 300, .soldNumMax = 400}), 0.75f);
  EXPECT_FLOAT_EQ(WarCharactorBaseUI::SoldierFill(WarCharactor{.soldNum = 300, .soldNumMax = 0}), 0.f);
}

}  // namespace
}  // namespace game
