#pragma once

#include <unordered_map>
#include <vector>

#include "common/Prelude.h"
#include "engine/input/PointerEvent.h"
#include "engine/scene/Component.h"

namespace engine {
class AudioListener;
class Camera;
}  // namespace engine

namespace game {

class MapItemData;
class WorldMapArmyItinerary;
class WorldMapItem;
class WorldMapMenu;
class WorldMapManager;
struct MapData;

/// The world map in its scene, on the object "WorldMap": it owns the map manager and gives each realised tile a pooled
/// view. The root canvas's background receiver drags the camera and passes its taps to the ground's collider here;
/// each frame the pinch of two fingers zooms before the manager's late update, then the scene's camera goes where
/// the manager says.
class WorldMapStage : public Component, public ClickHandler {
  REFLECTED;

 public:
  /// None while no world map scene is loaded.
  static Ref<WorldMapStage> Instance();

  Ref<Camera> mapCamera;
  /// The views' parent; the views stand at their tiles' places inside it.
  Ref<Node> itemRoot;
  /// How far the camera stands in front of the map.
  float cameraDistance = 8;
  /// Drag delta per scene unit that the finger travels on the ground; 1 keeps the map under the finger.
  float dragVelocity = 1;
  /// A release whose last moves average more than this, in hundreds of pixels a frame, throws the map,
  float startInertial = 0.25f;
  /// as far as that many frames of such moves would take it.
  float throwVelocity = 12;
  /// Names each tile's view after its grid index.
  bool openDebugMode = false;
  /// The map's own ear, switched on by the scene flow.
  Ref<AudioListener> listener;
  /// A map drawn behind a window: it takes no input, asks the server for nothing and is not the world map.
  bool background = false;
  /// The selection marker and the march lines.
  Ref<WorldMapMenu> menu;
  Ref<WorldMapArmyItinerary> armies;

  Ptr<WorldMapManager> Manager() const { return manager_; }
  /// The view showing a grid index; none when the tile has none.
  Ref<WorldMapItem> ViewAt(int x, int y) const;
  size_t ViewCount() const { return shown_.size(); }
  size_t PooledCount() const { return pool_.size(); }
  /// The point of the ground under a screen point.
  Vec3 GroundPoint(Vec2 screen) const;
  /// What a tap at a screen point selects: a march's figure first, then the object whose label is there, else the view
  /// of the object or tile there.
  void TapAt(Vec2 screen);
  /// A tap that the background receiver passed on.
  void OnPointerClick(PointerEvent& event) override;
  /// The shown view whose object has this id; with id 0, the view of the camera's tile. None when no view matches.
  Ref<WorldMapItem> GetMapItem(int64_t id) const;
  /// The shown view of a server coordinate; none when that tile has no view.
  Ref<WorldMapItem> GetMapItem(int x, int y) const;
  /// The view of the tile whose ground lies under a point of the map's plane; none when that tile has no view.
  Ref<WorldMapItem> TileViewAt(Vec3 ground) const;
  /// The view showing the object that covers a grid index, or the tile's own view.
  Ref<WorldMapItem> ObjectViewAt(int x, int y) const;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void OnLateUpdate() override;
  /// The drag's travel follows the zoom, so that the ground stays under the finger.
  void ScaleDrag();
  void ReadPinch();
  void PlaceCamera();
  /// Scene units of ground per screen pixel at the camera's distance.
  float GroundPerPixel() const;

  void OnRealized(const MapData& slot, const Ptr<MapItemData>& model, int order);
  void OnReleased(const MapData& slot);
  void OnObjectChanged(const MapData& slot, const Ptr<MapItemData>& model);
  void OnObjectCleared(const MapData& slot, const Ptr<MapItemData>& model);

  Ptr<WorldMapManager> manager_;
  using Shown = std::unordered_map<const MapData*, Ref<WorldMapItem>>;
  Shown shown_;
  std::vector<Ref<WorldMapItem>> pool_;
  /// The entries of released slots, kept for the next realised ones, so that a pan across tiles allocates no entry.
  std::vector<Shown::node_type> spare_;
};

}  // namespace game
