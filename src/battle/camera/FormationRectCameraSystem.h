#pragma once

#include "common/Prelude.h"
#include "engine/entities/Systems.h"

namespace engine::entities {
class Group;
}

namespace game {

class GameContext;
class GameplayCameraTrans;

/// While a battle plays, frames the box of every formation as the viewer sees it, the field's centre included.
class FormationRectCameraSystem final : public entities::IExecuteSystem {
 public:
  FormationRectCameraSystem(GameContext& context, Ref<GameplayCameraTrans> rig);
  void Execute() override;

 private:
  entities::Group& group_;
  Ref<GameplayCameraTrans> rig_;
};

}  // namespace game
