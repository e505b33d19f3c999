#pragma once

#include <string>

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace game {

/// Shows the soft hit tests at work in a test scene: each frame it draws the target, the circle, the sector and the
/// ray with the developer lines and writes each weight into its text. Positions are read as their x and y.
class ServerHitTest : public Component {
  REFLECTED;

  Ref<Node> targetPos, circlePos, sectorPos, sectorPosEnd, rayPos, rayPosEnd;
  float targetRadius = 1, circleRadius = 2, sectorAngle = 60, rayWidth = 1;
  std::string circleTest, sectorTest, rayTest;
  Vec2 sectorDir{0}, rayDir{0};

 private:
  void OnLateUpdate() override;
};

}  // namespace game
