/*
 * Drives a map editor whose data, open map and output paths are static, so the tests share that
 * state and the fixture resets it around each one. Maps are created and changed in memory, and a
 * save or a deletion puts the result into a server file and a client file. The tests then read
 * those files back, through the editor's own open call or by parsing the text directly.
 */
#include <gtest/gtest.h>

#include "campaign/editor/WarMapFileEditor.h"
#include "campaign/map/WarMapData.h"
#include "engine/io/Files.h"
#include "support/EngineTest.h"

namespace game {
namespace {

class WarMapFileEditorTest : public test::EngineTest {
 protected:
  WarMapFileEditorTest() {
    // Both paths lead into the test folder, so saves and deletions here stay out of other
    // locations. They are set before a test body can write.
    WarMapFileEditor::SetOutputPaths(Path("server/GodsWarMapData.json"), Path("client/GodsWarMapData.json"));
    WarMapFileEditor::Release();
    WarMapFileEditor::currentMap = nullptr;
  }
  ~WarMapFileEditorTest() override {
    WarMapFileEditor::SetOutputPaths({}, {});
    WarMapFileEditor::Release();
    WarMapFileEditor::currentMap = nullptr;
  }
  std::string Path(std::string_view name) const { return (Folder() / name).string(); }
  static Ptr<WarMapDictionary> Read(const std::string& path) {
    return WarMapDictionary::Parse(engine::Files::ReadAllText(path));
  }
};

TEST_F(WarMapFileEditorTest, ANewMapIsAllGrasslandUnderTheLowestFreeId) {
  const auto first = WarMapFileEditor::CreateMap("godswar_map_1");
  const auto second = WarMapFileEditor::CreateMap("famous_map_2");
  EXPECT_EQ(first->id, 1);
  EXPECT_EQ(second->id, 2);
  ASSERT_EQ(first->Terrains.Count(), 449);
  for (const auto& [id, cell] : first->Terrains) {
    EXPECT_EQ(id, cell->x * 1000 + cell->y);
    EXPECT_EQ(cell->TerrainType, 4);
    EXPECT_EQ(cell->ArmyType, 0);
  }
  // Ids are 1 and 2 at this point. Removing 1 opens a gap, and the next map must fill it rather
  // than take 3.
  WarMapFileEditor::data->Maps.erase(1);
  EXPECT_EQ(WarMapFileEditor::CreateMap("again")->id, 1);
  // Nothing reaches the disk until a save.
  EXPECT_FALSE(engine::Files::Exists(WarMapFileEditor::ClientOutputPath()));
}

TEST_F(WarMapFileEditorTest, SavedMapsLoadBackFromTheGamesFileEvenWithoutTheServersCopy) {
  const auto map = WarMapFileEditor::CreateMap("godswar_map_1");
  const int32_t cell = map->Terrains.Keys().back();
  // A new cell has terrain 4 and army 0, so 1 and 6 can come back only if the edits were really
  // written.
  map->Terrains.Get(cell)->TerrainType = 1;
  map->Terrains.Get(cell)->ArmyType = 6;
  map->Obstructs.push_back(New<WarObstruct>(WarObstruct{.ImageName = "Tree_1", .x = 12.5f, .y = 40, .type = 2}));
  WarMapFileEditor::SaveToFile();
  EXPECT_EQ(engine::Files::ReadAllText(WarMapFileEditor::SvrOutputPath()),
            engine::Files::ReadAllText(WarMapFileEditor::ClientOutputPath()));

  // Read from the game's file, which is the one the next save would otherwise wipe.
  engine::Files::Delete(WarMapFileEditor::SvrOutputPath());
  // Releasing before opening makes the maps checked below come from the disk and not from memory.
  WarMapFileEditor::Release();
  WarMapFileEditor::OpenFromServer();
  const auto loaded = WarMapFileEditor::data->Maps.Get(1);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->MapName, "godswar_map_1");
  ASSERT_TRUE(loaded->Terrains.Get(cell));
  EXPECT_EQ(loaded->Terrains.Get(cell)->TerrainType, 1);
  EXPECT_EQ(loaded->Terrains.Get(cell)->ArmyType, 6);
  ASSERT_EQ(loaded->Obstructs.Count(), 1);
  EXPECT_FLOAT_EQ(loaded->Obstructs[0]->x, 12.5f);

  // No game file at all: no maps.
  engine::Files::Delete(WarMapFileEditor::ClientOutputPath());
  // Map 1 is still loaded here, so opening with no file must also clear what was there.
  WarMapFileEditor::OpenFromServer();
  EXPECT_TRUE(WarMapFileEditor::data->Maps.empty());
}

TEST_F(WarMapFileEditorTest, DeletingTheOpenMapLeavesNoneOpenAndWritesBothFiles) {
  WarMapFileEditor::CreateMap("godswar_map_1");
  // This second map gets id 2, the id deleted next, while map 1 stays as the survivor expected in
  // both files.
  WarMapFileEditor::currentMap = WarMapFileEditor::CreateMap("famous_map_1");
  WarMapFileEditor::DeleteMap(2);
  EXPECT_FALSE(WarMapFileEditor::currentMap);
  for (const std::string& path : {WarMapFileEditor::SvrOutputPath(), WarMapFileEditor::ClientOutputPath()}) {
    const auto written = Read(path);
    EXPECT_EQ(written->Maps.Keys(), List<int32_t>{1});
  }
  // Another map's deletion keeps the open one.
  WarMapFileEditor::currentMap = WarMapFileEditor::data->Maps.Get(1);
  // No map has id 7, so this also covers deleting an unknown id.
  WarMapFileEditor::DeleteMap(7);
  EXPECT_TRUE(WarMapFileEditor::currentMap);
}

TEST_F(WarMapFileEditorTest, BackgroundsAreTheCampaignAndContestPictures) {
  const auto& names = WarMapFileEditor::GetWarMapNames();
  EXPECT_NE(std::ranges::find(names, "godswar_map_1"), names.end());
  EXPECT_NE(std::ranges::find(names, "famous_map_5"), names.end());
  // The two lookups above make sure an empty list cannot pass this loop unnoticed.
  for (const std::string& name : names) {
    EXPECT_EQ(name.find("Data"), std::string::npos);
    EXPECT_EQ(name.find("logic"), std::string::npos);
  }
}

}  // namespace
}  // namespace game
