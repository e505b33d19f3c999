#pragma once

#include "common/Prelude.h"
#include "engine/entities/Systems.h"
#include "engine/scene/Component.h"

namespace engine::entities {
class Group;
}

namespace game {

class GameContext;

/// Draws every formation for a frame: its radius, red for the enemy and green for the own side, its heading, its
/// slots' heading and its move of this tick. Added to a battle's pipeline by hand when needed.
class DebugFormationSystem final : public entities::IExecuteSystem {
 public:
  explicit DebugFormationSystem(GameContext& context);
  void Execute() override;

 private:
  entities::Group& group_;
};

/// Draws a line from every figure to where it walks, redder the farther it has to go.
class DebugTrackingPosSystem final : public entities::IExecuteSystem {
 public:
  explicit DebugTrackingPosSystem(GameContext& context);
  void Execute() override;

 private:
  entities::Group& group_;
};

/// Runs its object from one point to another over and over, `Time` seconds a run.
class AutoMove : public Component {
  REFLECTED;

  Ref<Node> StartPoint;
  Ref<Node> EndPoint;
  float Time = 1;

 protected:
  void OnEnable() override;
  void OnUpdate() override;

 private:
  float _enableTime = 0;
};

/// Holds sample formation points in a scene; hidden when the scene plays.
class FormationLayoutPoints : public Component {
  REFLECTED;

 protected:
  void OnFirstFrame() override;
};

}  // namespace game
