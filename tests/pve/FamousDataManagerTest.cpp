/*
 * Checks the editor's map data: how ids are handed out, how points are renumbered and how the data
 * is saved and read back. FamousDataManager keeps its folder, flags, data and refusal handler in
 * static members, so the fixture sets up fresh data before each test and releases it afterwards.
 * The tests then change that shared data through the manager and look at the result directly.
 */
#include <gtest/gtest.h>

#include "engine/io/Files.h"
#include "pve/editor/FamousDataManager.h"
#include "support/journey/ClientTest.h"

namespace game {
namespace {

class FamousDataManagerTest : public test::ClientTest {
 protected:
  FamousDataManagerTest() {
    FamousDataManager::folder = (Folder() / "").string();
    FamousDataManager::isFamous = true;
    FamousDataManager::data = New<FamousData>();
  }
  ~FamousDataManagerTest() override {
    FamousDataManager::folder.clear();
    FamousDataManager::Release();
  }
  // The id must exist, since the result of Find is dereferenced unchecked.
  static FamousMapData& Map(int id) { return **FamousDataManager::data->maps.Find(id); }
};

TEST_F(FamousDataManagerTest, NewMapsAndPointsTakeTheSmallestFreeIds) {
  FamousDataManager::CreateMap("famous_map_5");
  FamousDataManager::CreateMap("famous_map_5");
  FamousDataManager::CreateMap("famous_map_5");
  FamousDataManager::DeleteMap(2);
  EXPECT_EQ(FamousDataManager::CreateMap("famous_map_5")->id, 2);
  // A new map starts with point 0; a deleted point's id is given again first.
  for (int i = 0; i < 4; ++i) FamousDataManager::CreatePoint(1, 1, 30);
  FamousDataManager::DeletePoint(1, 2);
  // Points 0, 1, 3 and 4 remain, so 2 is the smallest gap. The new point still goes to the end of
  // the list, so list order and id order now differ.
  EXPECT_EQ(FamousDataManager::CreatePoint(1, 3, 30)->id, 2);
  EXPECT_EQ(Map(1).points.back()->camp, Camp::Enemy);
  // Full below the limit, or no such map: nothing is made.
  FamousDataManager::CreateMap("famous_map_5");
  // The map just made got id 4 and already holds its point 0, which fills a limit of 1.
  EXPECT_FALSE(FamousDataManager::CreatePoint(4, 1, 1));
  std::string refused;
  FamousDataManager::OnRefused = {kNoOwner, [&](std::string text) { refused = std::move(text); }};
  EXPECT_FALSE(FamousDataManager::CreatePoint(9, 1, 30));
  EXPECT_EQ(refused, "There is no map 9.");
  FamousDataManager::DeletePoint(1, 77);
  EXPECT_EQ(refused, "The map has no point 77.");
  // The handler is static but captures the local string by reference, so it must be cleared before
  // that string goes out of scope.
  FamousDataManager::OnRefused = {};
}

TEST_F(FamousDataManagerTest, RenumberingFollowsCampThenHeight) {
  auto& map = *FamousDataManager::CreateMap("famous_map_5");
  map.points = {New<FamousPointData>(FamousPointData{.id = 7, .camp = Camp::Normal, .y = 5}),
                New<FamousPointData>(FamousPointData{.id = 8, .camp = Camp::Self, .y = 9}),
                New<FamousPointData>(FamousPointData{.id = 9, .camp = Camp::Self, .y = 2})};
  // Sorting gives Self at height 2, Self at 9, then Normal at 5, although Normal lies lower than
  // the second; ids restart from 0 in that order.
  FamousDataManager::ResetIds(map);
  EXPECT_EQ(map.points[0]->y, 2.f);
  EXPECT_EQ(map.points[0]->id, 0);
  EXPECT_EQ(map.points[1]->y, 9.f);
  EXPECT_EQ(map.points[2]->camp, Camp::Normal);
  EXPECT_EQ(map.points[2]->id, 2);
}

TEST_F(FamousDataManagerTest, BothCopiesGetTheSameTextAndTheGameCopyIsReadWhenTheServerHasNone) {
  // Only the game's copy exists, as in a fresh checkout: its maps are kept by the first save.
  FamousDataManager::data = FamousData::Parse(R"({"maps": {"1": {"id": 1, "mapName": "famous_map_5",
      "points": [{"id": 0, "camp": 9, "x": 12.35, "y": -4}]}}})");
  engine::Files::WriteAllText(FamousDataManager::ClientOutputPath(), FamousDataManager::data->ToJson());
  // Dropped from memory first, so the map checked below has to come from the file.
  FamousDataManager::Release();
  FamousDataManager::OpenFromServer();
  ASSERT_EQ(FamousDataManager::data->maps.size(), 1u);
  EXPECT_EQ(Map(1).points[0]->camp, Camp::Empty);
  FamousDataManager::CreateMap("famous_map_5");
  FamousDataManager::WriteToServer();
  const std::string server = engine::Files::ReadAllText(FamousDataManager::SvrOutputPath());
  EXPECT_EQ(server, engine::Files::ReadAllText(FamousDataManager::ClientOutputPath()));
  const auto reread = FamousData::Parse(server);
  ASSERT_EQ(reread->maps.size(), 2u);
  EXPECT_FLOAT_EQ((*reread->maps.Find(1))->points[0]->x, 12.35f);
  // Camp 9 was read as Empty and must be written back as the same number.
  EXPECT_NE(server.find("\"camp\": 9"), std::string::npos);
}

}  // namespace
}  // namespace game
