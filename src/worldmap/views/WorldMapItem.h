#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class MapItemData;
class WorldMapItemUI;

/// The view of one realised tile: four stacked sprite layers (ground, flat overlay, standing scenery and the object
/// the server reports on the tile). Views are pooled; one shows a tile from the moment the tile enters the window
/// until it leaves.
class WorldMapItem : public Component {
  REFLECTED;

 public:
  /// The tilt of a standing layer toward the camera, in degrees about X.
  static constexpr float kStandTilt = -11;

  Ref<SpriteRenderer> _baseLayer;
  Ref<SpriteRenderer> _terrainLayer;
  Ref<SpriteRenderer> _landformLayer;
  Ref<SpriteRenderer> _dynamicLayer;
  /// Set for views of a flat map: sprites are assigned without moving or tilting their layers.
  bool _2D = false;
  /// None while the view sits in the pool.
  Ptr<MapItemData> data;
  Vec3 tempPosition{0};
  /// The object's floating label while the map's heads-up window shows labels.
  Ref<WorldMapItemUI> itemUI;

  /// Builds the node of a view with its four layers under `parent`.
  static Ref<WorldMapItem> Create(Ref<Node> parent);

  void SetBaseData(Ptr<MapItemData> model, int order);
  void RefreshBaseSprite();
  void RefreshLandformSprite(int order);
  void SetSprite(const Ref<SpriteRenderer>& renderer, int id, bool perspective, std::optional<int> order);
  void RefreshDynamicSprite();
  void RefreshPositionZ(const Ref<SpriteRenderer>& renderer, float offset);

  /// Shows the object's label, taking one from the label layer for a view that has none.
  void SetItemUI();
  void RecycleItemUI();

  void ClearData();
  void ClearLandformSprite();
  void ClearDynamicSprite();
};

}  // namespace game
