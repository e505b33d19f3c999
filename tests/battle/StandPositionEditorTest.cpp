/*
 * Drives the layout editor through its own scene and checks the files it leaves on disk. Markers
 * are placed in layout units from 0 to 1, saved as slots ordered by distance from the aim point,
 * and read back both by the editor and by the parser that a battle uses. Further tests cover the
 * CSV form, deletion, snapping, the baking of layout pairs and the preview. The editor keeps the
 * name of the file in hand, and saving, loading and deleting all work with that name, so the order
 * of steps within a test matters.
 */
#include <fstream>

#include <gmock/gmock.h>

#include "assets/AC_Scenes.h"
#include "assets/AssetBundleManager.h"
#include "battle/layout/ArmyFunction.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/io/Folders.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/text/InputField.h"
#include "engine/text/Text.h"
#include "protocol/battle/StandPositions.h"
#include "support/journey/ClientTest.h"

namespace game {
namespace {

/// The layout editor's scene, with its files in this test's own folder.
class StandPositionEditorTest : public test::ClientTest {
 protected:
  StandPositionEditorTest() {
    // The data folder is redirected before the scene loads. The path below must match the one the
    // editor writes to, because the tests read its files directly.
    Folders::SetPersistentData(Folder().string());
    folder = Folder() / "StaticAssets" / "BattleStandFiles";
    std::filesystem::create_directories(folder);
    // The scene's bundle has to be cached before the load that follows asks for it.
    RunUntil([] {
      return !AssetBundleManager::CacheAssetBundleAsync(AC_Scenes::Container().GetBundleName("SampleScene"))
                  .IsPending();
    });
    Scenes::Load("SampleScene");
    Frame(2);
    editor = Find("Editor")->Get<ArmyFunction>();
  }

  /// A marker at a layout point of the editing field.
  Ref<Node> MarkerAt(Vec2 layout) {
    // A new marker is appended, so it is the last in the list. This holds only on a field wide
    // enough for a row; on a narrower one addOne adds nothing.
    editor->addOne();
    const Ref<Node> marker = editor->unitsInEdit.back();
    // Only x and z come from the layout; the marker keeps the height it was made with.
    marker->SetPosition(editor->ToWorld(layout, marker->Position().y));
    return marker;
  }

  std::string Read(const std::string& name) {
    // Binary mode keeps the bytes as written, since the results are parsed and compared exactly. A
    // file that cannot be opened reads as an empty string.
    std::ifstream in(folder / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  std::filesystem::path folder;
  Ref<ArmyFunction> editor;
};

TEST_F(StandPositionEditorTest, SavingOrdersSlotsFromTheAimPointAndLoadingPutsEveryMarkerBack) {
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->w, 10);
  editor->aimPoint->SetPosition(editor->ToWorld({0.5f, 0.5f}, 0.8f));
  // Their distances from the aim point are about 0.57, 0.05, 0.32 and 0.4, so the saved order is
  // the second, third, fourth and first.
  const List<Vec2> points = {{0.9f, 0.9f}, {0.55f, 0.5f}, {0.2f, 0.4f}, {0.5f, 0.1f}};
  for (const Vec2& p : points) MarkerAt(p);
  // The name is typed without an extension; saving adds .bytes and keeps the full name as the file
  // in hand.
  editor->fileNameInput->SetText("wedge");
  editor->newSave();
  ASSERT_TRUE(std::filesystem::exists(folder / "wedge.bytes")) << editor->log->PlainText();
  EXPECT_EQ(editor->inEditingFileName, "wedge.bytes");
  // Slot 0 is the marker nearest the aim point, the last the farthest.
  ASSERT_EQ(editor->unitEntityList.Count(), 4);
  EXPECT_NEAR(editor->unitEntityList[0].position.x, 0.55f, 1e-5f);
  EXPECT_NEAR(editor->unitEntityList[3].position.x, 0.9f, 1e-5f);
  EXPECT_TRUE(editor->log->PlainText().find("文件已经保存") != std::string::npos);
  EXPECT_EQ(editor->fileListContent->FindDeep("wedge.bytes")->Name(), "wedge.bytes");

  // A battle reads what the editor wrote, slot for slot.
  const auto layout = StandPositionDAO::GetDaoByByte(Read("wedge.bytes"), 0, "wedge");
  // The battle's points use another scale than the editor's: slot 0 at 0.55 comes back as 0.1,
  // which is 2 * 0.55 - 1.
  EXPECT_NEAR(layout->GetPoint(0).x, 0.1f, 1e-4f);

  // The field is emptied first, so the four markers found below can only have come from the file.
  editor->clearInEdit();
  editor->onFileClicked(editor->fileListContent->FindDeep("wedge.bytes"));
  ASSERT_EQ(editor->unitsInEdit.Count(), 4);
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(glm::distance(editor->ToLayout(editor->unitsInEdit[i]->Position()), editor->unitEntityList[i].position),
                0, 1e-4f);
  // The aim point is stored with the layout and returns with it.
  EXPECT_NEAR(glm::distance(editor->ToLayout(editor->aimPoint->Position()), Vec2(0.5f, 0.5f)), 0, 1e-4f);

  // A file that is no layout is reported, and nothing is lost.
  std::ofstream(folder / "broken.bytes") << "\x0a\xff\xff";
  // The file was written without the editor, so the list must be refreshed before it has an entry
  // to click.
  editor->getFileList();
  editor->onFileClicked(editor->fileListContent->FindDeep("broken.bytes"));
  EXPECT_TRUE(editor->log->PlainText().ends_with("文件加载失败"));
  // The failed load leaves the earlier file in hand, so a later save or delete still refers to
  // that one.
  EXPECT_EQ(editor->inEditingFileName, "wedge.bytes");
}

// Markers are added in rows of half the field's width: a field narrower than two units has no row to put one in.
TEST_F(StandPositionEditorTest, AFieldTooNarrowForARowAddsNoMarker) {
  ASSERT_TRUE(editor);
  // Half of 1.5 is 0.75, which leaves no whole place in a row.
  editor->w = 1.5f;
  editor->addOne();
  EXPECT_TRUE(editor->unitsInEdit.empty());
  EXPECT_THAT(editor->log->PlainText(), testing::EndsWith("场地太窄，无法添加"));
}

TEST_F(StandPositionEditorTest, TheCsvFormGoesBesideTheLayoutAndLeavesItAsItWas) {
  MarkerAt({0.25f, 0.75f});
  editor->fileNameInput->SetText("pair");
  editor->newSave();
  // Taken before the CSV is written, to show that trySave does not touch the binary file of the
  // same name.
  const std::string binary = Read("pair.bytes");
  editor->trySave();
  EXPECT_EQ(Read("pair.bytes"), binary);
  const std::string csv = Read("pair.csv");
  // The three bytes are the UTF-8 byte order mark. The header follows after a space, and ParseCsv
  // has to accept both.
  EXPECT_TRUE(csv.starts_with("\xEF\xBB\xBF type,x,y")) << csv;
  UnitEntity aim;
  // The aim point comes out through the pointer, so it is not counted among the units.
  const auto units = StandPositionDAO::ParseCsv(csv, &aim);
  ASSERT_EQ(units.Count(), 1);
  EXPECT_NEAR(units[0].position.y, 0.75f, 1e-5f);
  EXPECT_EQ(editor->loadListFromFileCsv((folder / "pair.csv").string()).Count(), 1);

  // Names are cut at either separator.
  for (const auto* path : {"a/b/wedge.bytes", "a\\b\\wedge.bytes", "c:\\x/y\\wedge.bytes", "wedge.bytes"})
    EXPECT_EQ(ArmyFunction::FileNameOf(path), "wedge.bytes") << path;

  // Deleting needs a file in hand.
  editor->inEditingFileName.clear();
  editor->deleteFile();
  EXPECT_TRUE(editor->log->PlainText().ends_with("没有需要删除的文件"));
  editor->inEditingFileName = "pair.bytes";
  editor->deleteFile();
  EXPECT_FALSE(std::filesystem::exists(folder / "pair.bytes"));
}

TEST_F(StandPositionEditorTest, SnappedDropsLandOnWholeUnitsAndTheBakeCoversEveryPair) {
  const Ref<Node> marker = MarkerAt({0.5f, 0.5f});
  // The drag and the selection are set directly, in place of pointer events. DropAt moves the
  // dragged marker, and the selection mark goes along.
  editor->DragingObj = marker;
  editor->selectedUnit = marker;
  editor->moveCellToggle->SetOn(true);
  // Snapping rounds down, not to the nearest unit and not toward zero: 2.7 becomes 2 and -0.2
  // becomes -1.
  editor->DropAt({2.7f, 0, -0.2f});
  EXPECT_EQ(marker->Position().x, 2);
  EXPECT_EQ(marker->Position().z, -1);
  EXPECT_EQ(editor->seleMark->Position().x, 2);

  for (const auto* name : {"one", "two"}) {
    editor->fileNameInput->SetText(name);
    editor->newSave();
  }
  editor->bakeTrials = 50;
  editor->Bake();
  const auto bytes = Read("BakedMaps/BakedMaps.bytes");
  const auto baked = proto::BakedStandPositionMaps::Parser.ParseFrom(AsBytes(bytes));
  // Two layouts give 2 * 2 = 4 ordered pairs, each layout with itself included. Index 1 goes from
  // "one" to "two".
  ASSERT_EQ(baked->Pairs.Count(), 4);
  EXPECT_EQ(baked->Pairs[1]->OldStandPositionName, "one");
  EXPECT_EQ(baked->Pairs[1]->NewStandPositionName, "two");
  // Baking again does not read its own output back.
  editor->Bake();
  // Were the baked file in its subfolder taken for a third layout, there would be 3 * 3 = 9 pairs.
  EXPECT_EQ(proto::BakedStandPositionMaps::Parser.ParseFrom(AsBytes(Read("BakedMaps/BakedMaps.bytes")))->Pairs.Count(),
            4);
}

TEST_F(StandPositionEditorTest, ThePreviewEmptiesTheLayoutFromTheFarthestSlotAndComesBack) {
  editor->aimPoint->SetPosition(editor->ToWorld({0.5f, 0.5f}, 0.8f));
  // The first marker is 0.05 from the aim point and the other two are both about 0.4 away. The
  // checks below therefore name slots, not which of the two equal markers falls first.
  for (const Vec2& p : {Vec2(0.5f, 0.55f), Vec2(0.5f, 0.9f), Vec2(0.1f, 0.5f)}) MarkerAt(p);
  editor->showDeadAinmation();
  // The preview does not have to start at once, so the test waits for the state to change, and
  // later for the editor to return to editing by itself.
  ASSERT_TRUE(RunUntil([&] { return editor->workState == WorkState::showDeadAnimation; }, 20s));
  EXPECT_FALSE(editor->editUI->ActiveSelf());
  ASSERT_EQ(editor->unitsInShow.Count(), 3);
  // A quarter of a second is enough for the last slot to fall, but not for the falling to reach
  // slot 0.
  Advance(0.25s);
  EXPECT_FALSE(editor->unitsInShow[2]->ActiveSelf()) << "the farthest falls first";
  EXPECT_TRUE(editor->unitsInShow[0]->ActiveSelf());
  ASSERT_TRUE(RunUntil([&] { return editor->workState == WorkState::editing; }, 20s));
  EXPECT_TRUE(editor->editUI->ActiveSelf());
  Picture("StandPositionEditor");
}

}  // namespace
}  // namespace game
