/*
 * Builds the editable picture of a war map from pooled views, one for each terrain cell and
 * obstruct, and holds the mouse tool that places new obstructs. The two fills read the file
 * editor's current map, release the earlier views and tie each new one to its shared group and
 * panel. Placing and deleting change the map of the same id in the file editor's data, and the
 * views are updated alongside. The mouse tool takes a picture chosen in the world map editor and
 * reaches the view builder through its single instance.
 */
#include "campaign/editor/WarCreaterEditor.h"

#include <cmath>

#include "assets/AC_UI.h"
#include "assets/AC_WorldMap.h"
#include "campaign/editor/WarMapFileEditor.h"
#include "campaign/editor/WarTerrainEditor.h"
#include "campaign/map/GodsWarUtil.h"
#include "campaign/map/WarMapData.h"
#include "common/pool/GameObjectPool.h"
#include "engine/canvas/Image.h"
#include "engine/core/Reset.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "ui/framework/ComponentHelpers.h"
#include "ui/localisation/LanguageManager.h"
#include "worldmap/editor/WorldMapEditor.h"

namespace game {
namespace {

constexpr TextId kNoObstruct{11518};

engine::Resettable<Ref<WarCreaterEditor>> instance;

Ref<Node> LoadTemplate(std::string_view name, Ref<Node> parent) {
  const Ref<Node> source = AC_UI::GetAssetFromUI<Node>(name, {}, true);
  if (!source) throw StateError(fmt::format("The editor's view template {} is missing.", name));
  const Ref<Node> copy = source->Instantiate(parent);
  ComponentUtil::NormalizeTransform(copy);
  // The template itself stays hidden, which is why the fills switch on each view they take from
  // the pool.
  copy->SetActive(false);
  return copy;
}

Ptr<WarMap> EditedMap() {
  const Ptr<WarMap>& current = WarMapFileEditor::currentMap;
  // The current map supplies only the id; the map returned is the one stored in the data. Null
  // when there is no current map, no data, or no map under that id.
  return current && WarMapFileEditor::data ? WarMapFileEditor::data->Maps.Get(current->id) : nullptr;
}

}  // namespace

COMPONENT(WarCreaterEditor, Component,
          FIELDS(setPanel, groupTerrain, groupObstruct, warObstructPanel, TerrainParent, TreeParent, ObstructParent,
                 PoolParent));
COMPONENT(WarEditorMouse, Component, FIELDS(TempObstructParent, TempTreeParent, MouseArrawImage),
          OPTIONAL(worldMapEditor));

Ref<WarCreaterEditor> WarCreaterEditor::Instance() { return *instance; }

void WarCreaterEditor::OnCreate() {
  *instance = this;
  ObjPool = GameObjectPool::CreateSetActivePool("Pool", PoolParent, true);
  // Loaded at once, so that they are ready before the first map is built.
  terrainTemplate = LoadTemplate("Terrain_Editor", PoolParent);
  obstructTemplate = LoadTemplate("Obstruct_Editor", PoolParent);
}

void WarCreaterEditor::OnDestroy() {
  // Clears the shared reference only while it still points here, so a late destruction cannot wipe
  // out a successor that has already registered.
  if (instance->Get() == this) *instance = {};
}

void WarCreaterEditor::ReleaseTerrains() {
  for (const auto& [id, view] : terrainDics) {
    // Views go back under the same template they were taken with, so terrains and obstructs must
    // not swap templates here.
    if (view) ObjPool->ReleaseForPrefab(view->node, terrainTemplate);
  }
  terrainDics.clear();
}

void WarCreaterEditor::ReleaseObstructs() {
  for (const Ref<WarObstructEditor>& view : obstructs) {
    if (view) ObjPool->ReleaseForPrefab(view->node, obstructTemplate);
  }
  obstructs.clear();
}

void WarCreaterEditor::ReleaseAll() {
  ReleaseTerrains();
  ReleaseObstructs();
}

void WarCreaterEditor::CreateTerrains() {
  // Runs before the check for a map, so having no current map leaves the terrain empty instead of
  // showing the previous one.
  ReleaseTerrains();
  const Ptr<WarMap> map = WarMapFileEditor::currentMap;
  if (!map) return;
  for (const auto& [id, cell] : map->Terrains) {
    const Ref<Node> item = ObjPool->Get(terrainTemplate, TerrainParent);
    item->SetActive(true);
    const Ref<WarTerrainEditor> view = item->Get<WarTerrainEditor>();
    view->group = groupTerrain;
    view->setPanel = setPanel;
    view->SetTerrain(cell);
    // A view from the pool may have been used before, so its colour is set back to white.
    view->SetItemColor(kWhite);
    // Keyed by the id computed from the cell, not by the key under which the map stores it.
    terrainDics[GodsWarUtil::TerrainToIntId(*cell)] = view;
  }
}

void WarCreaterEditor::CreateObstructs() {
  ReleaseObstructs();
  const Ptr<WarMap> map = WarMapFileEditor::currentMap;
  if (!map) return;
  for (const Ptr<WarObstruct>& obstruct : map->Obstructs) CreateObstructObj(obstruct);
}

void WarCreaterEditor::CreateObstructObj(Ptr<WarObstruct> obstruct) {
  // Trees hang under a parent of their own. The type is read here, before the obstruct is moved
  // into its view further down.
  const Ref<Node> parent = obstruct->type == GodsWarUtil::TREE ? TreeParent : ObstructParent;
  const Ref<Node> item = ObjPool->Get(obstructTemplate, parent);
  item->SetActive(true);
  const Ref<WarObstructEditor> view = item->Get<WarObstructEditor>();
  view->group = groupObstruct;
  view->warPanel = warObstructPanel;
  view->SetObstruct(std::move(obstruct));
  view->SetItemColor(kWhite);
  obstructs.push_back(view);
}

void WarCreaterEditor::DeleteObstruct(Ref<WarObstructEditor> view) {
  if (!view) {
    Log::Error("{}", LanguageManager::ToLanguage(kNoObstruct));
    return;
  }
  // The data is changed first and on its own: without an edited map the view is still removed
  // below.
  if (const Ptr<WarMap> map = EditedMap()) std::erase(map->Obstructs, view->warObstruct);
  // A second delete of the same view finds it gone and releases nothing again.
  if (std::erase(obstructs, view) > 0) {
    // The group must forget the view before it returns to the pool, or its last choice would point
    // at a view that may come back as another obstruct.
    if (groupObstruct && groupObstruct->lastTerrain == view) groupObstruct->lastTerrain = {};
    ObjPool->ReleaseForPrefab(view->node, obstructTemplate);
  }
}

void WarCreaterEditor::TerrainEventHandlerEnabled(bool on) {
  // Reaches only the terrains present now; CreateTerrains does not apply the setting again after a
  // rebuild.
  for (const auto& [id, view] : terrainDics) view->SetEventHandlerEnabled(on);
}

void WarCreaterEditor::ObstructEventHandlerEnabled(bool on) {
  for (const Ref<WarObstructEditor>& view : obstructs) view->SetEventHandlerEnabled(on);
}

void WarCreaterEditor::SetTerrainActive(bool active) {
  // A rebuild switches every terrain on again, so hiding does not outlast CreateTerrains.
  for (const auto& [id, view] : terrainDics) view->node->SetActive(active);
}

void WarCreaterEditor::SetTerrainDescActive(bool active) {
  for (const auto& [id, view] : terrainDics) view->SetDescTextActive(active);
}

void WarCreaterEditor::SetTerrainActiveByTerrainType(int32_t type, bool active) {
  for (const auto& [id, view] : terrainDics) {
    // Cells of other types keep their state, so hiding type 2 and then type 3 leaves both hidden.
    if (view->warTerrain->TerrainType == type) view->node->SetActive(active);
  }
}

void WarCreaterEditor::SetTerrainActiveByArmyType(int32_t type, bool active) {
  for (const auto& [id, view] : terrainDics) {
    // Shares the active state with the filter by terrain type, so the last call wins: a cell
    // hidden by its terrain type reappears when its army type is switched on.
    if (view->warTerrain->ArmyType == type) view->node->SetActive(active);
  }
}

// ---- Placing tool

void WarEditorMouse::OnEnable() {
  // Selections are heard only while the tool is enabled; OnDisable takes the listener off again,
  // so repeated enabling does not add it twice.
  if (worldMapEditor) worldMapEditor->OnSelect.Add(this, &WarEditorMouse::OnWorldMapEditorSelectImage);
}

void WarEditorMouse::OnDisable() {
  if (worldMapEditor) worldMapEditor->OnSelect.Remove(this, &WarEditorMouse::OnWorldMapEditorSelectImage);
}

void WarEditorMouse::OnWorldMapEditorSelectImage(std::string imageName, std::string typeName) {
  // Decided before anything asks for Layer, which depends on it. Any type name other than the
  // obstruct one counts as a tree.
  isTree = typeName != OBSTRUCT_NAME;
  MouseArrawImage->node->SetParent(Layer());
  MouseArrawImage->node->SetActive(true);
  // The prefixed name is also what Place stores in the map: "rock" is loaded and saved as
  // "Map_rock".
  SpriteName = "Map_" + imageName;
  MouseArrawImage->SetSprite(AC_WorldMap::GetAssetFromWorldMap<Sprite>(SpriteName));
  MouseArrawImage->SetNativeSize();
  SelectImage = true;
}

Ref<Node> WarEditorMouse::Layer() const { return isTree ? TempTreeParent : TempObstructParent; }

void WarEditorMouse::OnUpdate() {
  if (!SelectImage) return;
  const Vec2 point = GodsWarUtil::MousePointPositionInParent(Layer());
  // The button counts as held on every frame of a press, so Drop has to follow at once: it ends
  // the selection and one press places one obstruct. With both buttons down, the left one wins.
  if (engine::Input::IsHeld(engine::MouseButton::Left)) {
    Place(point);
    Drop("Left mouse");
  } else if (engine::Input::IsHeld(engine::MouseButton::Right)) {
    Drop("Right mouse");
  } else {
    MouseArrawImage->node->SetAnchoredPosition(point);
  }
}

void WarEditorMouse::Place(Vec2 point) {
  const Ptr<WarMap> map = EditedMap();
  // Without an edited map nothing is placed, yet the caller still drops the picture.
  if (!map) return;
  // Coordinates lose their fraction towards zero: 12.7 becomes 12 and -12.7 becomes -12.
  const auto obstruct = New<WarObstruct>(WarObstruct{.ImageName = SpriteName,
                                                     .x = std::trunc(point.x),
                                                     .y = std::trunc(point.y),
                                                     .type = isTree ? GodsWarUtil::TREE : GodsWarUtil::OBSTRUCT});
  if (!map->Obstructs.Contains(obstruct)) map->Obstructs.push_back(obstruct);
  // The map keeps the obstruct even when there is no instance to draw it.
  if (const Ref<WarCreaterEditor> creater = WarCreaterEditor::Instance()) creater->CreateObstructObj(obstruct);
}

// Ends the selection after placing and cancelling alike; OnUpdate then idles until another picture
// is chosen.
void WarEditorMouse::Drop(std::string_view why) {
  MouseArrawImage->node->SetActive(false);
  SelectImage = false;
  Log::Info("{}", why);
}

}  // namespace game
