#pragma once

#include "ui/framework/WindowBase.h"
#include "worldmap/coords/WorldMapIndex.h"

namespace engine {
class Text;
}

namespace game {

class WorldMapDynamicUI;
class WorldMapMenuUI;

/// The heads-up window of the world map: where the middle of the view lies and the way back to the city.
class WorldMapUIWindow : public WindowBase {
  REFLECTED;

 public:
  /// None while the world map shows no heads-up window.
  static Ref<WorldMapUIWindow> Instance();

  Ref<Text> _position;
  /// Whole tiles from the own city to the middle of the view, as last computed.
  int32_t distance = 0;
  int32_t oldPosX = 0, oldPosY = 0;
  WorldMapIndex showPosition;
  bool updateRange = false;

  /// The objects' labels and, above them, the map menu's panel, in the front layer while the map is shown.
  Ref<WorldMapDynamicUI> dynamicUI;
  Ref<WorldMapMenuUI> menuUI;

  // TODO(worldmap): the range layer
  void CreateUI();
  void DestroyUI();
  /// The grid index of the middle of the view, each frame.
  void ShowPosition(const WorldMapIndex& index);

  /// Near the own city the map is left; further away the camera goes back to it first.
  void OnClick_BackCity();
  void OnClick_BackSelfCity();
};

}  // namespace game
