#include "assets/AC_WorldMap.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Dropdown.h"
#include "engine/canvas/widgets/ScrollRect.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/io/Files.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Scene.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "pve/editor/FamousDataManager.h"
#include "pve/editor/FamousMapWindowEditor.h"
#include "pve/invasion/ForeignMnager.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/framework/UIManager.h"
#include "ui/widgets/ToggleGroups.h"

namespace game {
namespace {

class MapEditorJourney : public test::SignedInOverCityTest {
 protected:
  MapEditorJourney() {
    FamousDataManager::folder = (Folder() / "").string();
    // The game's copy as the repository has it; the server has none yet.
    const Ref<TextAsset> packed = AC_WorldMap::GetAsset<TextAsset>(AC_WorldMap::Items::famousData);
    engine::Files::WriteAllText(FamousDataManager::folder + "content/pve/WorldMap/famousData.json", packed->bytes);
  }
  ~MapEditorJourney() override {
    FamousDataManager::folder.clear();
    FamousDataManager::Release();
  }
  Ref<FamousMapWindowEditor> Open() {
    LoadScene(AC_Scenes::Items::FamousMap);
    RunUntil([] { return bool(UIManager::Instance().FindWindow<FamousMapWindowEditor>()); }, 10s);
    Advance(1s);
    return UIManager::Instance().FindWindow<FamousMapWindowEditor>();
  }
  static std::string GameCopy() {
    return engine::Files::ReadAllText(FamousDataManager::folder + "content/pve/WorldMap/famousData.json");
  }
};

TEST_F(MapEditorJourney, PointsArePlacedDraggedRenumberedAndSavedForTheGame) {
  const Ref<FamousMapWindowEditor> editor = Open();
  ASSERT_TRUE(editor);
  ASSERT_TRUE(editor->currentMapData());
  EXPECT_EQ(editor->lists.size(), 5u);
  EXPECT_EQ(editor->data.bottomDes->Value(), "Map 1: famous_map_5, 5 points (own 1, normal 2, helpers 1, enemies 1)");
  Picture("FamousMapWindowEditor");

  // A land of the chosen kind follows the pointer until a click sets it down, under the smallest free id.
  Tap(editor->data.toggleGroup->node->Child(1));
  ASSERT_TRUE(editor->currentItem);
  Tap(editor->data.scroll->node);
  Frame(2);
  EXPECT_FALSE(editor->currentItem);
  ASSERT_EQ(editor->lists.size(), 6u);
  EXPECT_TRUE(editor->lists.contains(0));
  EXPECT_EQ(editor->lists.at(0)->pointData->camp, Camp::Normal);

  // A point is dragged; its position is kept to two decimals when it is let go.
  const Ref<FamousCityItemEditor> third = editor->lists.at(3);
  const float before = third->pointData->x;
  Drag(third->node, {80, 0});
  Frame(2);
  EXPECT_NE(third->pointData->x, before);
  EXPECT_FLOAT_EQ(third->pointData->x, FamousCityItemEditor::Rounded(third->pointData->x));

  // The first point of a famous map stays.
  Tap(editor->lists.at(0)->data.toggle->node);
  Frame(2);
  Tap("FamousMapWindowEditor/mainRoot/body/main/right/deletePoint");
  Frame(3);
  EXPECT_TRUE(Shows("The first point of a map cannot be deleted."));
  UIManager::Instance().FindWindow("MessageBoxWindow")->FinishWindow();
  Frame(2);

  Tap("FamousMapWindowEditor/mainRoot/body/main/right/renumber");
  Frame(3);
  EXPECT_TRUE(Shows("The points of map 1 (famous_map_5) are numbered again."));
  Tap("MsgWindow/ConfirmBtn");
  Frame(2);
  Tap("FamousMapWindowEditor/mainRoot/body/main/right/save");
  Frame(3);
  Tap("MsgWindow/ConfirmBtn");
  Frame(2);

  // Both copies hold the same maps, and the game reads the six points.
  EXPECT_EQ(GameCopy(), engine::Files::ReadAllText(FamousDataManager::SvrOutputPath()));
  ForeignMnager& foreign = *GameDocument::Instance()->ForeignMnager;
  foreign.pointDatas.clear();
  foreign.AddEnemyMapData(GameCopy());
  EXPECT_EQ(foreign.pointDatas.size(), 6u);
  EXPECT_TRUE(foreign.pointDatas.contains({1, 5}));
}

TEST_F(MapEditorJourney, MapsAreCreatedCopiedAndDeletedThroughTheChooser) {
  const Ref<FamousMapWindowEditor> editor = Open();
  ASSERT_TRUE(editor);
  Tap("FamousMapWindowEditor/mainRoot/header/top/create");
  Frame(2);
  ASSERT_TRUE(editor->data.popwindow->ActiveSelf());
  ASSERT_FALSE(editor->data.drop->options.empty());
  Tap(editor->data.drop->node);
  Frame(2);
  Picture("FamousMapWindowEditorChooser");
  Tap(editor->data.drop->list->Child(1));
  Frame(2);
  Tap("FamousMapWindowEditor/chooser/confirm");
  Frame(6);
  EXPECT_TRUE(Shows("was created."));
  Tap("MsgWindow/ConfirmBtn");
  Frame(2);
  ASSERT_EQ(FamousDataManager::data->maps.size(), 2u);
  EXPECT_EQ(editor->currentMapData()->id, 2);
  EXPECT_EQ(FamousData::Parse(GameCopy())->maps.size(), 2u);

  // Copying map 1 gives map 3 with its five points.
  editor->OpenMap(4);
  Frame(2);
  editor->data.drop->Choose(0);
  editor->PopSureBtn();
  Frame(4);
  Tap("MsgWindow/ConfirmBtn");
  Frame(2);
  ASSERT_TRUE(FamousDataManager::data->maps.Find(3));
  EXPECT_EQ((*FamousDataManager::data->maps.Find(3))->points.size(), 5u);

  // Deleting asks first, then writes both copies without the map.
  editor->OpenMap(3);
  Frame(2);
  editor->data.drop->Choose(1);
  editor->PopSureBtn();
  Frame(3);
  Tap("MsgWindow/ConfirmBtn");
  Frame(4);
  EXPECT_FALSE(FamousDataManager::data->maps.Find(2));
  EXPECT_FALSE(FamousData::Parse(GameCopy())->maps.Find(2));
}

TEST_F(MapEditorJourney, AFileThatCannotBeReadIsNeverWrittenOver) {
  AllowError("could not read its maps");
  AllowError("is not a JSON object");
  AllowError("is not an object");
  // The server's copy, half written: the load says why and keeps nothing it half read, and no save, create or
  // delete writes over either copy until a load succeeds.
  const std::string broken = "{\"maps\":{\"1\":{\"id\":1,\"mapName\":\"famous_map_5\",\"points\":[";
  engine::Files::WriteAllText(FamousDataManager::SvrOutputPath(), broken);
  const std::string game = GameCopy();
  const Ref<FamousMapWindowEditor> editor = Open();
  ASSERT_TRUE(editor);
  EXPECT_TRUE(Shows("The map file could not be read, so nothing is written over it"));
  EXPECT_FALSE(editor->currentMapData());
  Picture("FamousMapWindowEditorUnreadable");
  UIManager::Instance().FindWindow("MessageBoxWindow")->FinishWindow();
  Frame(2);
  editor->CreateMap("famous_map_5");
  Frame(3);
  EXPECT_TRUE(Shows("The map file could not be read, so nothing is written over it"));
  EXPECT_FALSE(FamousDataManager::DeleteMap(1));
  EXPECT_FALSE(FamousDataManager::WriteToServer());
  EXPECT_EQ(engine::Files::ReadAllText(FamousDataManager::SvrOutputPath()), broken);
  EXPECT_EQ(GameCopy(), game);

  // A failed load keeps what was held; a good one writes again.
  engine::Files::WriteAllText(FamousDataManager::SvrOutputPath(), game);
  ASSERT_TRUE(FamousDataManager::OpenFromServer());
  const Ptr<FamousData> held = FamousDataManager::data;
  engine::Files::WriteAllText(FamousDataManager::SvrOutputPath(), "{\"maps\":{\"1\":7}}");
  EXPECT_FALSE(FamousDataManager::OpenFromServer());
  EXPECT_EQ(FamousDataManager::data, held);
  engine::Files::WriteAllText(FamousDataManager::SvrOutputPath(), game);
  ASSERT_TRUE(FamousDataManager::OpenFromServer());
  EXPECT_TRUE(FamousDataManager::WriteToServer());
}

}  // namespace
}  // namespace game
