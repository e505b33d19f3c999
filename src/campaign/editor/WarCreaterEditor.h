#pragma once

#include <unordered_map>

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
}  // namespace engine

namespace game {

class GameObjectPool;
class WarObstructEditor;
class WarObstructPanel;
class WarTerrainEditor;
class WarTerrainSettingPanelEditor;
class WarTerrainToggleGroup;
class WorldMapEditor;
struct WarObstruct;

/// Turns the map being edited into cell and obstacle views, pooled, and shows or hides them by filter.
class WarCreaterEditor : public Component {
  REFLECTED;

 public:
  /// The builder of the open editor; none without one.
  static Ref<WarCreaterEditor> Instance();

  Ref<WarTerrainSettingPanelEditor> setPanel;
  Ref<WarTerrainToggleGroup> groupTerrain, groupObstruct;
  Ref<WarObstructPanel> warObstructPanel;
  Ref<Node> TerrainParent, TreeParent, ObstructParent, PoolParent;
  Ref<GameObjectPool> ObjPool;
  Ref<Node> terrainTemplate, obstructTemplate;
  /// By cell id, x * 1000 + y.
  std::unordered_map<int32_t, Ref<WarTerrainEditor>> terrainDics;
  List<Ref<WarObstructEditor>> obstructs;

  void CreateTerrains();
  void CreateObstructs();
  void CreateObstructObj(Ptr<WarObstruct> obstruct);
  void DeleteObstruct(Ref<WarObstructEditor> view);
  /// Drops every view, as when the open map is gone.
  void ReleaseAll();
  void TerrainEventHandlerEnabled(bool on);
  void ObstructEventHandlerEnabled(bool on);
  void SetTerrainActive(bool active);
  void SetTerrainDescActive(bool active);
  void SetTerrainActiveByTerrainType(int32_t type, bool active);
  void SetTerrainActiveByArmyType(int32_t type, bool active);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void ReleaseTerrains();
  void ReleaseObstructs();
};

/// Carries a picture of the palette on the cursor and drops it on the map as an obstacle or a tree.
class WarEditorMouse : public Component {
  REFLECTED;

 public:
  static constexpr std::string_view OBSTRUCT_NAME = "Landform 1";
  static constexpr std::string_view TREE_NAME = "Landform 2";

  Ref<Node> TempObstructParent, TempTreeParent;
  Ref<Image> MouseArrawImage;
  /// The picture palette, when the scene has one.
  Ref<WorldMapEditor> worldMapEditor;
  std::string SpriteName;
  bool SelectImage = false;
  bool isTree = false;

  void OnWorldMapEditorSelectImage(std::string imageName, std::string typeName);
  /// Drops an obstacle or tree at a point of its layer, cut toward zero to whole numbers.
  void Place(Vec2 point);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  Ref<Node> Layer() const;
  void Drop(std::string_view why);
};

}  // namespace game
