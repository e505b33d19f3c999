#pragma once

#include <array>

#include "engine/scene/Component.h"

namespace engine {

class Camera;

// Sunlight along its node's z axis, for every camera that sees its layer; the latest enabled wins. A camera without
// one lights its view from over its own shoulder.
class Light : public Component {
  REFLECTED;

  // Towards the light, its colour, the sky and the ground.
  static std::array<Vec3, 4> For(const Camera& camera);

  Color color = kSun;
  float intensity = 1;
  Color sky = kSky;  // what surfaces get from above and below, whichever way the sun is
  Color ground = kGround;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  static constexpr Color kSun{0.62f, 0.57f, 0.48f}, kSky{0.58f, 0.61f, 0.68f}, kGround{0.42f, 0.37f, 0.34f};
};

}  // namespace engine
