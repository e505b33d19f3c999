#pragma once

#include "common/Prelude.h"
#include "engine/anim/Curve.h"
#include "engine/scene/Component.h"

namespace game {

/// Flies an icon from where it stands to a point in the world, each axis along its own curve, and hides it on arrival.
class PositionView : public Component {
  REFLECTED;

 public:
  /// The share of the way done in x and in y over the flight's share of time.
  Curve CurveX = Curve::Linear(0, 0, 1, 1);
  Curve CurveY = Curve::Linear(0, 0, 1, 1);
  /// The end point, world x and y.
  float PosX = 0, PosY = 0;
  float Duration = 1;
  Action OnAnimationComplete;

  /// Sets the end point and resets the icon.
  void SetPos(float x, float y);
  /// Back at its local origin, hidden, with no flight.
  void ResetState();
  /// Starts (or stops) a flight from where the icon stands now.
  void SetAnimationEnable(bool isEnable);
  bool IsFlying() const { return _isPlayAnimation; }

 protected:
  void OnUpdate() override;

 private:
  float _time = 0;
  bool _isPlayAnimation = true;
  Vec3 _initPostion{0};
};

}  // namespace game
