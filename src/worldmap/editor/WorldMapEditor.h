#pragma once

#include <string>

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace game {

/// The picture palette of the map editors. The client ships no palette of its own, so nothing raises `OnSelect`; a
/// tool that offers pictures raises it with a picture's name (no "Map_" prefix) and its layer's type name.
class WorldMapEditor : public Component {
  REFLECTED;

 public:
  enum class Layer : int32_t { Terrain = 1, Landform = 2, Dynamic = 3 };

  Event<std::string, std::string> OnSelect;
};

}  // namespace game
