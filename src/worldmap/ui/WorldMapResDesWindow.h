#pragma once

#include "ui/framework/WindowBase.h"

namespace game {

/// What the map's fields, monsters and ruins are for; all it shows is in its template.
class WorldMapResDesWindow : public WindowBase {
  REFLECTED;
};

}  // namespace game
