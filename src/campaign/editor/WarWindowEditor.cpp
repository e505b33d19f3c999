/*
 * Runs the map editor's window: it loads the stored maps, shows the picture, cells and obstacles
 * of the current one, and offers a panel to create, open, save and delete maps. The panel changes
 * the shared store, then calls back into the window to open a map or to clear the screen after a
 * deletion. Opening sets the store's current map first and then loads the picture, which can take
 * several frames, so the map is compared again before the views are built. List rows hand back
 * their text, and the delete list reads the map id out of it.
 */
#include "campaign/editor/WarWindowEditor.h"

#include <charconv>

#include "campaign/editor/WarCreaterEditor.h"
#include "campaign/editor/WarMapFileEditor.h"
#include "campaign/editor/WarTerrainEditor.h"
#include "campaign/map/WarFieldPicture.h"
#include "campaign/map/WarMapData.h"
#include "common/text/Format.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/input/Input.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/text/Text.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/localisation/LanguageManager.h"

namespace game {
namespace {

constexpr TextId kNoMapPicture{11186}, kChooseBackground{11512}, kMapCreated{11513}, kChooseMap{11515}, kNotRead{68729};
// A key acts at most once within this many seconds of the last key action.
constexpr float kKeyInterval = 1;

std::string Say(TextId id) { return LanguageManager::ToLanguage(id); }

void Tip(TextId id) { UIUtils::SimpleTips(Say(id), UIUtils::TipsShowTime, UIUtils::TipsFadeTime); }

std::string MapLabel(const WarMap& map) { return Format("ID:{0}  Name:{1}", map.id, map.MapName); }

}  // namespace

COMPONENT(GodsWarScene, Component);
COMPONENT(WarGridItemEditor, UIGridItemBase, FIELDS(toggle, title));
COMPONENT(WarCreatePanelEditor, Component, FIELDS(grid, deleteGrid, content, deleteContent),
          ACTIONS(CreateMap, DeleteMap, OpenMap, SaveToFile));
COMPONENT(WarWindowEditor, WindowBase,
          FIELDS(MapRawImage, editPanel, setPanel, creater, EditorBtns, terrainToggle, obstructToggle, ObstructMenu),
          ACTIONS(OpenEditorPanel, CloseEditorPanel));

void GodsWarScene::OnFirstFrame() { UIManager::Instance().OpenWindow<WarWindowEditor>(kFullScreen); }

// ---- List row

void WarGridItemEditor::ShowData(std::string text, Callback<void(std::string)> onSelect) {
  // Reset silently, because a row in use again still holds its former callback, which would
  // otherwise hear of a change meant for the old entry.
  toggle->SetOnWithoutNotify(false);
  title->SetText(text);
  node->SetName(text);
  OnSelect = std::move(onSelect);
}

// Paired with OnDisable, so a row that is hidden and shown again by its grid has one subscription
// and not a growing number.
void WarGridItemEditor::OnEnable() { toggle->onValueChanged.Add(this, &WarGridItemEditor::OnToggle); }

void WarGridItemEditor::OnDisable() {
  if (toggle) toggle->onValueChanged.Remove(this, &WarGridItemEditor::OnToggle);
}

void WarGridItemEditor::OnToggle(bool on) {
  // An empty text stands for "nothing chosen", and the panel's handlers rely on that.
  if (OnSelect) OnSelect(on ? title->Value() : std::string());
}

// ---- Create panel

void WarCreatePanelEditor::ShowData() {
  UpdateData();
  UpdateDeleteData();
}

void WarCreatePanelEditor::UpdateData() {
  content->SetText({});
  // The rows are about to be redrawn unticked, so the remembered choice goes with them; otherwise
  // CreateMap could act on a name no row shows as chosen.
  mapName.clear();
  grid->SetCount(WarMapFileEditor::MapNames.Count(), {this, [this](Ref<UIGridItemBase> item, int index) {
                                                        item.As<WarGridItemEditor>()->ShowData(
                                                            WarMapFileEditor::MapNames[index],
                                                            {this, &WarCreatePanelEditor::OnSelectName});
                                                      }});
}

void WarCreatePanelEditor::UpdateDeleteData() {
  deleteContent->SetText({});
  selectMap = nullptr;
  List<std::string> labels;
  if (WarMapFileEditor::data) {
    for (const auto& [id, map] : WarMapFileEditor::data->Maps)
      labels.push_back(Format("{0}:{1}", map->id, map->MapName));
  }
  // `labels` is local and captured by reference, so the rows have to be filled before SetCount
  // returns.
  deleteGrid->SetCount(labels.Count(), {this, [this, &labels](Ref<UIGridItemBase> item, int index) {
                                          item.As<WarGridItemEditor>()->ShowData(
                                              labels[index], {this, &WarCreatePanelEditor::OnSelectDeleteName});
                                        }});
}

void WarCreatePanelEditor::OnSelectName(std::string name) { mapName = std::move(name); }

// Recovers the id from the row's text: "12:famous_map_2" is cut at the first colon and "12" gives
// 12, so a colon within the map's name does no harm. The old choice is dropped first, so an empty
// text, a bad number or an unknown id leaves no map selected.
void WarCreatePanelEditor::OnSelectDeleteName(std::string text) {
  selectMap = nullptr;
  if (text.empty() || !WarMapFileEditor::data) return;
  const std::string_view head = std::string_view(text).substr(0, text.find(':'));
  int32_t id = 0;
  if (std::from_chars(head.data(), head.data() + head.size(), id).ec != std::errc{}) return;
  selectMap = WarMapFileEditor::data->Maps.Get(id);
  if (selectMap) deleteContent->SetText(MapLabel(*selectMap));
}

void WarCreatePanelEditor::CreateMap() {
  if (mapName.empty()) {
    Tip(kChooseBackground);
    return;
  }
  const Ptr<WarMap> map = WarMapFileEditor::CreateMap(mapName);
  const std::string made = Format(Say(kMapCreated), map->id, map->MapName);
  UpdateData();
  UpdateDeleteData();
  // Set last because UpdateData empties this text.
  content->SetText(made);
}

void WarCreatePanelEditor::DeleteMap() {
  if (!selectMap) {
    Tip(kChooseMap);
    return;
  }
  // Deleting waits for the answer to the question; ConfirmDelete does the work.
  UIUtils::MsgWindowAsk(MapLabel(*selectMap), {this, &WarCreatePanelEditor::ConfirmDelete}, nullptr);
}

void WarCreatePanelEditor::ConfirmDelete() {
  // Tested again because the selection may have been cleared while the question was open.
  if (!selectMap) return;
  // A refused delete stops here, leaving the list and the window as they are.
  if (!WarMapFileEditor::DeleteMap(selectMap->id)) return;
  UpdateDeleteData();
  // Comes after the store's delete, which clears the current map when it was the one deleted;
  // OnMapDeleted goes by that.
  if (const Ref<WarWindowEditor> window = node->GetInParent<WarWindowEditor>()) window->OnMapDeleted();
}

void WarCreatePanelEditor::OpenMap() {
  if (!selectMap) {
    Tip(kChooseMap);
    return;
  }
  // The window sets this callback in OnAwake; the panel itself does not know how a map is shown.
  if (OpenMapAction) OpenMapAction(selectMap->id);
}

void WarCreatePanelEditor::SaveToFile() { WarMapFileEditor::SaveToFile(); }

// ---- Window

void WarWindowEditor::OnAwake() {
  WindowBase::OnAwake();
  editPanel->OpenMapAction = {this, &WarWindowEditor::OpenMapByID};
  terrainToggle->onValueChanged.Add(this, &WarWindowEditor::SwitchTerrain);
  obstructToggle->onValueChanged.Add(this, &WarWindowEditor::SwitchObstruct);
  warMapNames = WarMapFileEditor::GetWarMapNames();
  // A failed read is reported, yet the window still opens, with whatever maps the store already
  // held.
  if (!WarMapFileEditor::OpenFromServer()) {
    UIUtils::ShowMessageBox("", Format(Say(kNotRead), WarMapFileEditor::loadFault));
  }
  const Ptr<WarMapDictionary> maps = WarMapFileEditor::data;
  // Starts on the first map of the dictionary; with no maps it is none, and OnStart opens the
  // panel instead.
  WarMapFileEditor::currentMap = maps && maps->Maps.Count() > 0 ? maps->Maps.Values().front() : nullptr;
}

void WarWindowEditor::OnStart() {
  WindowBase::OnStart();
  if (WarMapFileEditor::currentMap) {
    // Started without waiting for it, so the window is up while the picture is still loading.
    CreateMapAndTerrain();
  } else {
    OpenEditorPanel();
  }
}

void WarWindowEditor::OnDestroy() {
  // The toggles may be gone before the window is, so each is tested first.
  if (terrainToggle) terrainToggle->onValueChanged.Remove(this, &WarWindowEditor::SwitchTerrain);
  if (obstructToggle) obstructToggle->onValueChanged.Remove(this, &WarWindowEditor::SwitchObstruct);
  // The picture's map is the world map control's, which outlives the window.
  WarFieldPicture::Release(MapRawImage);
  WindowBase::OnDestroy();
}

void WarWindowEditor::OnUpdate() {
  // Counts the seconds since the last key action. At 0.9 a held key is ignored, and past 1 it acts
  // and the count restarts, so a key held down acts about once a second. Q hides the buttons, W
  // brings them back, and Q wins when both are held.
  timeInterval += engine::Time::Delta();
  if (timeInterval <= kKeyInterval) return;
  if (engine::Input::IsHeld(engine::Key::Q)) {
    EditorBtns->SetActive(false);
    timeInterval = 0;
  } else if (engine::Input::IsHeld(engine::Key::W)) {
    EditorBtns->SetActive(true);
    timeInterval = 0;
  } else if (engine::Input::IsHeld(engine::Key::E)) {
    timeInterval = 0;
  }
}

void WarWindowEditor::OpenMapByID(int32_t id) {
  const Ptr<WarMap> map = WarMapFileEditor::data ? WarMapFileEditor::data->Maps.Get(id) : nullptr;
  if (!map) return;
  // Has to be set before CreateMapAndTerrain, which takes no argument and reads the map from the
  // store.
  WarMapFileEditor::currentMap = map;
  CloseEditorPanel();
  CreateMapAndTerrain();
}

Task<> WarWindowEditor::CreateMapAndTerrain() {
  // A copy of its own, needed for the comparison after the wait and to keep the record alive
  // meanwhile. If map 2 is opened while map 1 still loads, the run for map 1 finds map 2 current
  // and builds nothing.
  const Ptr<WarMap> map = WarMapFileEditor::currentMap;
  if (!map) co_return;
  co_await LoadMapBG(map->MapName);
  // The map may have been deleted or replaced while its picture loaded.
  if (WarMapFileEditor::currentMap != map) co_return;
  creater->CreateTerrains();
  creater->CreateObstructs();
  // Last, because it turns off the pointer handling of obstacle views that must exist by then.
  DisableObstructEditor();
}

// The name is taken by value, so the coroutine owns it across its suspension even if the map's
// record goes away.
Task<> WarWindowEditor::LoadMapBG(std::string name) {
  if (name.empty()) {
    WarFieldPicture::Release(MapRawImage);
    UIUtils::ShowMessageBox("", Say(kNoMapPicture));
    co_return;
  }
  co_await WarFieldPicture::Show(MapRawImage, std::move(name));
}

void WarWindowEditor::OpenEditorPanel() {
  editPanel->node->SetActive(true);
  editPanel->ShowData();
}

void WarWindowEditor::CloseEditorPanel() { editPanel->node->SetActive(false); }

void WarWindowEditor::OnMapDeleted() {
  // The store clears the current map only when that map was deleted; if another was, the open map
  // stays on screen.
  if (WarMapFileEditor::currentMap) return;
  // The deleted map was the open one: nothing of it stays on the screen to be edited.
  creater->ReleaseAll();
  if (setPanel) setPanel->node->SetActive(false);
  if (creater->warObstructPanel) creater->warObstructPanel->node->SetActive(false);
  WarFieldPicture::Release(MapRawImage);
}

// Puts the window in cell editing mode. The obstacle side is switched off directly and not through
// its toggle, so newly built views are covered even when that toggle is already off.
void WarWindowEditor::DisableObstructEditor() {
  terrainToggle->SetOn(true);
  creater->ObstructEventHandlerEnabled(false);
  ObstructMenu->SetActive(false);
}

void WarWindowEditor::SwitchTerrain(bool on) { creater->TerrainEventHandlerEnabled(on); }

void WarWindowEditor::SwitchObstruct(bool on) {
  // Turns on the obstacles' pointer handling together with the menu that goes with it, so the two
  // stay in step.
  creater->ObstructEventHandlerEnabled(on);
  ObstructMenu->SetActive(on);
}

}  // namespace game
