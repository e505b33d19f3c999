#pragma once

#include "city/ui/TipUI.h"

namespace engine {
class Text;
}

namespace game {

class BuildingLock;

/// Over the cloud of an extra building space: what opens it.
class TipLockBuildingSpace : public TipUI {
  REFLECTED;

  Ref<Text> lockText;

  void Show(Ref<BuildingLock> buildingLock);
};

}  // namespace game
