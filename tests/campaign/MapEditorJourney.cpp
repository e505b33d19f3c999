// The campaign map editor, reached from the developer console: a map opened, its cells and obstacles edited, a map
// made and one deleted, and the saved file read back as the war reads its maps.

#include <gtest/gtest.h>

#include "campaign/editor/WarCreaterEditor.h"
#include "campaign/editor/WarMapFileEditor.h"
#include "campaign/editor/WarTerrainEditor.h"
#include "campaign/editor/WarWindowEditor.h"
#include "campaign/map/WarMapData.h"
#include "devtools/DebugConsole.h"
#include "devtools/DebugConsoleSetup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/io/Files.h"
#include "engine/text/Text.h"
#include "support/Environment.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/framework/UIManager.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ColorUtils.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/editor/WorldMapEditor.h"

namespace game {
namespace {

using QxCommon::DebugConsole;

class MapEditorJourney : public test::SandboxClientTest {
 protected:
  MapEditorJourney() {
    WarMapFileEditor::SetOutputPaths(Path("server/GodsWarMapData.json"), Path("client/GodsWarMapData.json"));
    WarMapFileEditor::Release();
    WarMapFileEditor::currentMap = nullptr;
    DebugConsole::Init([](DebugConsole& console) { console.RegisterCommands(DebugConsoleSetup::Commands()); }, {});
    DebugConsole::GetInstance().SetupConsole();
    LogIn();
  }
  ~MapEditorJourney() override {
    WarMapFileEditor::SetOutputPaths({}, {});
    WarMapFileEditor::Release();
    WarMapFileEditor::currentMap = nullptr;
  }

  std::string Path(std::string_view name) const { return (Folder() / name).string(); }

  // The game's own maps as the editor's starting file.
  void StartFromTheGamesMaps() {
    std::filesystem::create_directories(Folder() / "client");
    engine::Files::WriteAllText(
        WarMapFileEditor::ClientOutputPath(),
        engine::Files::ReadAllText((test::SourceDir() / "content/campaign/WorldMap/GodsWarMapData.json").string()));
  }

  void OpenTheEditor() {
    DebugConsole::ExecuteCommand("scene GodsWar");
    ASSERT_TRUE(RunUntil([&] { return IsShown("WarWindowEditor"); }, 10s));
    Frame(5);
  }

  static Ref<WarWindowEditor> Editor() { return UIManager::Instance().FindWindow<WarWindowEditor>(); }
  static Ref<WarCreaterEditor> Builder() { return WarCreaterEditor::Instance(); }
  static Ref<WarTerrainEditor> Cell(int32_t x, int32_t y) {
    const auto found = Builder()->terrainDics.find(x * 1000 + y);
    return found == Builder()->terrainDics.end() ? Ref<WarTerrainEditor>() : found->second;
  }
  static int ShownCells() {
    int shown = 0;
    for (const auto& [id, view] : Builder()->terrainDics) shown += view->node->ActiveSelf() ? 1 : 0;
    return shown;
  }
  // Rows are named by their text, which holds a ':' that a path cannot.
  Ref<Node> MapRow(std::string_view label) {
    for (const Ref<Node>& row : Find("WarWindowEditor/editPanel/panel/lists/maps/grid")->Children()) {
      if (row->ActiveSelf() && row->Name() == label) return row;
    }
    return {};
  }
  static Ptr<WarMapDictionary> Saved() {
    return WarMapDictionary::Parse(engine::Files::ReadAllText(WarMapFileEditor::ClientOutputPath()));
  }
};

TEST_F(MapEditorJourney, CellsAndObstaclesAreEditedAndTheWarReadsTheSavedMap) {
  StartFromTheGamesMaps();
  OpenTheEditor();
  ASSERT_TRUE(Editor());
  // The first map opens in terrain mode: obstacles take no taps and their tools are hidden.
  ASSERT_TRUE(WarMapFileEditor::currentMap);
  EXPECT_EQ(WarMapFileEditor::currentMap->id, 1);
  ASSERT_EQ(Builder()->terrainDics.size(), 449u);
  ASSERT_EQ(Builder()->obstructs.Count(), 7);
  EXPECT_TRUE(Editor()->terrainToggle->IsOn());
  EXPECT_FALSE(Editor()->ObstructMenu->ActiveSelf());
  EXPECT_FALSE(CanTap(Builder()->obstructs[0]->node));
  Picture("WarWindowEditor");

  // A cell: tapped, it turns blue and its panel opens; a lake and army type 3 show on it at once.
  const Ref<WarTerrainEditor> cell = Cell(46, 65);
  ASSERT_TRUE(cell);
  Tap(cell->imageCollider);
  EXPECT_TRUE(IsShown("WarWindowEditor/panels/cell"));
  EXPECT_EQ(cell->box->GetColor(), ColorUtils::BLUE);
  Tap("WarWindowEditor/panels/cell/Root/Background/TerrainType/type2");
  Tap("WarWindowEditor/panels/cell/Root/Background/ArmyType/army3");
  EXPECT_EQ(cell->warTerrain->TerrainType, 2);
  EXPECT_EQ(cell->warTerrain->ArmyType, 3);
  EXPECT_TRUE(cell->armyImage->node->ActiveSelf());
  EXPECT_NE(cell->text->Value().find("(46,65)"), std::string::npos);
  EXPECT_NE(cell->text->Value().find("Rebel camp"), std::string::npos);
  EXPECT_NE(TextOf("WarWindowEditor/panels/cell/Root/content").find("Army type 3: Rebel camp"), std::string::npos);
  Picture("WarWindowEditorCell");
  // Another cell takes the selection: the first turns white and the panel follows the second.
  const Ref<WarTerrainEditor> other = Cell(46, 66);
  Tap(other->imageCollider);
  EXPECT_EQ(cell->box->GetColor(), kWhite);
  EXPECT_EQ(other->box->GetColor(), ColorUtils::BLUE);
  // Tapped again it lets go, and the panel closes.
  Tap(other->imageCollider);
  EXPECT_FALSE(IsShown("WarWindowEditor/panels/cell"));

  // Filters: a type switched off hides its cells and takes "all" off; "all", on or off, switches every type on.
  Tap("WarWindowEditor/body/filters/terrainTypes/t2");
  int lakes = 0;
  for (const auto& [id, view] : Builder()->terrainDics) lakes += view->warTerrain->TerrainType == 2 ? 1 : 0;
  EXPECT_GT(lakes, 1);
  EXPECT_EQ(ShownCells(), 449 - lakes);
  EXPECT_FALSE(Find("WarWindowEditor/body/filters/terrainTypes/all")->Get<Toggle>()->IsOn());
  Tap("WarWindowEditor/body/filters/terrainTypes/all");
  EXPECT_EQ(ShownCells(), 449);
  EXPECT_TRUE(Find("WarWindowEditor/body/filters/terrainTypes/t2")->Get<Toggle>()->IsOn());
  Tap("WarWindowEditor/body/filters/terrainTypes/all");
  EXPECT_FALSE(Find("WarWindowEditor/body/filters/terrainTypes/all")->Get<Toggle>()->IsOn());
  EXPECT_EQ(ShownCells(), 449);
  EXPECT_TRUE(Find("WarWindowEditor/body/filters/terrainTypes/t2")->Get<Toggle>()->IsOn());
  Tap("WarWindowEditor/body/filters/names");
  EXPECT_FALSE(cell->text->node->ActiveSelf());
  Tap("WarWindowEditor/body/filters/names");

  // Obstacles: moved by typed coordinates; a fraction is refused; deleted.
  Tap("WarWindowEditor/tools/modes/obstruct");
  EXPECT_TRUE(Editor()->ObstructMenu->ActiveSelf());
  const Ref<WarObstructEditor> moved = Builder()->obstructs[0];
  const Ref<WarObstructEditor> deleted = Builder()->obstructs[1];
  Tap(moved->node);
  ASSERT_TRUE(IsShown("WarWindowEditor/panels/obstruct"));
  EXPECT_EQ(TextOf("WarWindowEditor/panels/obstruct/position/x"), "1600");
  Type("WarWindowEditor/panels/obstruct/position/x", "500.5");
  Tap("WarWindowEditor/panels/obstruct/actions/confirm");
  EXPECT_TRUE(Shows("The position takes whole numbers only."));
  EXPECT_EQ(moved->warObstruct->x, 1600);
  Type("WarWindowEditor/panels/obstruct/position/x", "500");
  Type("WarWindowEditor/panels/obstruct/position/y", "-40");
  Tap("WarWindowEditor/panels/obstruct/actions/confirm");
  EXPECT_EQ(moved->warObstruct->x, 500);
  EXPECT_EQ(moved->node->AnchoredPosition(), Vec2(500, -40));
  Advance(2s);  // the refusal's tip fades
  Picture("WarWindowEditorObstacle");
  Tap(deleted->node);
  Tap("WarWindowEditor/panels/obstruct/actions/delete");
  Tap("WarWindowEditor/panels/obstruct/actions/delete");  // twice changes nothing more
  EXPECT_EQ(Builder()->obstructs.Count(), 6);
  EXPECT_EQ(WarMapFileEditor::data->Maps.Get(1)->Obstructs.Count(), 6);

  // Saved, the war's own map load reads what was edited.
  Tap("WarWindowEditor/tools/maps");
  Tap("WarWindowEditor/editPanel/panel/lists/maps/actions/save");
  const Ptr<WarMapDictionary> saved = Saved();
  const Ptr<WarTerrain> lake = saved->Maps.Get(1)->Terrains.Get(46065);
  ASSERT_TRUE(lake);
  EXPECT_EQ(lake->TerrainType, 2);
  EXPECT_EQ(lake->ArmyType, 3);
  WarDataManager war(saved);
  war.SetCurrentMap(1);
  // The war keeps passable cells only: the new lake is none of them, its neighbour still is.
  EXPECT_FALSE(war.GetTerrain(46065));
  EXPECT_TRUE(war.GetTerrain(46066));
  ASSERT_EQ(war.currentMap->Obstructs.Count(), 6);
  EXPECT_EQ(war.currentMap->Obstructs[0]->x, 500);
  EXPECT_EQ(war.currentMap->Obstructs[0]->y, -40);
  EXPECT_EQ(engine::Files::ReadAllText(WarMapFileEditor::SvrOutputPath()),
            engine::Files::ReadAllText(WarMapFileEditor::ClientOutputPath()));
}

TEST_F(MapEditorJourney, MapsAreMadeOnAPictureAndTheOpenOneCanBeDeleted) {
  OpenTheEditor();
  // No maps yet: the panel to make one, and nothing open.
  EXPECT_FALSE(WarMapFileEditor::currentMap);
  ASSERT_TRUE(IsShown("WarWindowEditor/editPanel"));
  Tap("WarWindowEditor/editPanel/panel/lists/names/create");
  EXPECT_TRUE(Shows("Choose a background picture for the new map first."));
  Advance(2s);
  Tap("WarWindowEditor/editPanel/panel/lists/maps/actions/open");
  EXPECT_TRUE(Shows("Choose a map in the list first."));

  Tap("WarWindowEditor/editPanel/panel/lists/names/grid/godswar_map_1");
  Tap("WarWindowEditor/editPanel/panel/lists/names/create");
  EXPECT_EQ(TextOf("WarWindowEditor/editPanel/panel/lists/names/content"),
            FormatText(TextId{11513}, 1, "godswar_map_1"));
  EXPECT_TRUE(Shows("Map 1 is made on the picture godswar_map_1. Save to keep it."));
  // Listed, neither opened nor saved.
  EXPECT_TRUE(MapRow("1:godswar_map_1"));
  EXPECT_FALSE(WarMapFileEditor::currentMap);
  EXPECT_FALSE(engine::Files::Exists(WarMapFileEditor::ClientOutputPath()));
  Picture("WarWindowEditorMaps");

  Tap(MapRow("1:godswar_map_1"));
  EXPECT_EQ(TextOf("WarWindowEditor/editPanel/panel/lists/maps/content"), "ID:1  Name:godswar_map_1");
  Tap("WarWindowEditor/editPanel/panel/lists/maps/actions/open");
  ASSERT_TRUE(RunUntil([&] { return Builder()->terrainDics.size() == 449; }, 5s));
  EXPECT_EQ(WarMapFileEditor::currentMap->id, 1);

  // Deleting the open map asks first, then drops it, its views and its files' entry.
  Tap("WarWindowEditor/tools/maps");
  Tap(MapRow("1:godswar_map_1"));
  Tap("WarWindowEditor/editPanel/panel/lists/maps/actions/delete");
  ASSERT_TRUE(RunUntil([&] { return IsShown("MsgWindow"); }, 5s));
  Tap("MsgWindow/ConfirmBtn");
  Frame(2);
  EXPECT_FALSE(WarMapFileEditor::currentMap);
  EXPECT_TRUE(Builder()->terrainDics.empty());
  EXPECT_FALSE(MapRow("1:godswar_map_1"));
  EXPECT_EQ(Saved()->Maps.Count(), 0);
}

TEST_F(MapEditorJourney, AFileThatCannotBeReadIsNeverWrittenOver) {
  AllowError("could not read its maps");
  AllowError("is not a JSON object");
  AllowError("is not an object");
  // A designer's file broken by a bad merge: the load says why, and neither a save nor a delete touches it.
  std::filesystem::create_directories(Folder() / "client");
  const std::string broken = "{\"Maps\":{\"1\":{\"id\":1,\"MapName\":\"godswar_map_1\",\"Terrains\":{";
  engine::Files::WriteAllText(WarMapFileEditor::ClientOutputPath(), broken);
  OpenTheEditor();
  EXPECT_TRUE(Shows("The map file could not be read, so nothing is written over it"));
  EXPECT_FALSE(WarMapFileEditor::loadFault.empty());
  Picture("WarWindowEditorUnreadable");
  UIManager::Instance().FindWindow("MessageBoxWindow")->FinishWindow();
  Frame(2);
  Tap("WarWindowEditor/editPanel/panel/lists/names/grid/godswar_map_1");
  Tap("WarWindowEditor/editPanel/panel/lists/names/create");
  Tap("WarWindowEditor/editPanel/panel/lists/maps/actions/save");
  Frame(2);
  EXPECT_TRUE(Shows("The map file could not be read, so nothing is written over it"));
  UIManager::Instance().FindWindow("MessageBoxWindow")->FinishWindow();
  EXPECT_FALSE(WarMapFileEditor::DeleteMap(1));
  EXPECT_EQ(engine::Files::ReadAllText(WarMapFileEditor::ClientOutputPath()), broken);
  EXPECT_FALSE(engine::Files::Exists(WarMapFileEditor::SvrOutputPath()));

  // Mended, the file loads and saves again; a failed load keeps what was held.
  StartFromTheGamesMaps();
  ASSERT_TRUE(WarMapFileEditor::OpenFromServer());
  const Ptr<WarMapDictionary> held = WarMapFileEditor::data;
  engine::Files::WriteAllText(WarMapFileEditor::ClientOutputPath(), "[1, 2]");
  EXPECT_FALSE(WarMapFileEditor::OpenFromServer());
  EXPECT_EQ(WarMapFileEditor::data, held);
  StartFromTheGamesMaps();
  ASSERT_TRUE(WarMapFileEditor::OpenFromServer());
  EXPECT_TRUE(WarMapFileEditor::SaveToFile());
  EXPECT_EQ(Saved()->Maps.Count(), held->Maps.Count());
}

TEST_F(MapEditorJourney, AMapWithoutAPictureOpensWithItsCellsAndSaysSo) {
  WarMapFileEditor::CreateMap("");
  WarMapFileEditor::SaveToFile();
  WarMapFileEditor::Release();
  OpenTheEditor();
  EXPECT_TRUE(Shows("This battlefield has no map picture."));
  EXPECT_FALSE(Editor()->MapRawImage->GetTexture());
  EXPECT_EQ(Builder()->terrainDics.size(), 449u);
}

TEST_F(MapEditorJourney, APictureOnTheCursorIsPlacedByALeftClickAndDroppedByARightOne) {
  StartFromTheGamesMaps();
  OpenTheEditor();
  const Ref<WarEditorMouse> mouse = Find("WarWindowEditor/body/map/field")->Get<WarEditorMouse>();
  const Ref<WorldMapEditor> palette = Find("WarWindowEditor/body/map/field")->Get<WorldMapEditor>();
  const auto& stored = WarMapFileEditor::data->Maps.Get(1)->Obstructs;
  const Vec2 onTheMap = CenterOf("WarWindowEditor/body/map");

  // The palette names its pictures without the world map's prefix; anything but "Landform 1" is a tree.
  palette->OnSelect.Raise("1003", "Landform 2");
  EXPECT_TRUE(mouse->isTree);
  EXPECT_EQ(mouse->SpriteName, "Map_1003");
  EXPECT_TRUE(mouse->MouseArrawImage->node->ActiveSelf());
  Send({.kind = engine::InputEvent::Kind::MouseDown, .position = onTheMap, .button = engine::MouseButton::Right});
  Send({.kind = engine::InputEvent::Kind::MouseUp, .position = onTheMap, .button = engine::MouseButton::Right});
  EXPECT_FALSE(mouse->SelectImage);
  EXPECT_FALSE(mouse->MouseArrawImage->node->ActiveSelf());
  EXPECT_EQ(stored.Count(), 7);

  palette->OnSelect.Raise("1004", "Landform 1");
  Press(onTheMap);
  Release();
  EXPECT_FALSE(mouse->SelectImage);
  ASSERT_EQ(stored.Count(), 8);
  EXPECT_EQ(stored.back()->ImageName, "Map_1004");
  EXPECT_EQ(stored.back()->type, 0);
  EXPECT_EQ(Builder()->obstructs.Count(), 8);
  EXPECT_EQ(Builder()->obstructs.back()->node->Parent(), Find("WarWindowEditor/body/map/field/obstructs"));

  // A point is cut toward zero to whole numbers.
  palette->OnSelect.Raise("1003", "Landform 2");
  mouse->Place({123.7f, -45.2f});
  EXPECT_EQ(stored.back()->x, 123);
  EXPECT_EQ(stored.back()->y, -45);
  EXPECT_EQ(stored.back()->type, 1);
  EXPECT_EQ(Builder()->obstructs.back()->node->Parent(), Find("WarWindowEditor/body/map/field/trees"));
}

TEST_F(MapEditorJourney, QAndWHideAndShowTheEditingButtonsAtMostOnceASecond) {
  StartFromTheGamesMaps();
  OpenTheEditor();
  const Ref<Node> buttons = Editor()->EditorBtns;
  Advance(2s);
  Key(engine::Key::Q);
  EXPECT_FALSE(buttons->ActiveSelf());
  Key(engine::Key::W);  // within a second of the last key action: nothing
  EXPECT_FALSE(buttons->ActiveSelf());
  Advance(2s);
  Key(engine::Key::W);
  EXPECT_TRUE(buttons->ActiveSelf());

  // Closed, the editor takes its picture's map with it.
  ASSERT_TRUE(WorldMapControl::Instance().MapObj);
  Tap("WarWindowEditor/close");
  Frame(3);
  EXPECT_FALSE(IsShown("WarWindowEditor"));
  EXPECT_FALSE(WorldMapControl::Instance().MapObj);
}

}  // namespace
}  // namespace game
