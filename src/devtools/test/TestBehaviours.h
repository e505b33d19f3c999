#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"

/// Small behaviours that test scenes carry to try out a formula by eye; no game code uses them.
namespace game {

/// Names its node after the heading of `target` seen from `origin`, in degrees, and turns `Avator` by it.
class AngleTest : public Component {
  REFLECTED;

  Ref<Node> target, origin, Avator;
  float angle = 0;

 private:
  void OnUpdate() override;
};

/// Runs a routine that waits two seconds and ends.
class BarTest : public Component {
  REFLECTED;

  bool Finished() const { return finished_; }

 protected:
  void OnFirstFrame() override;

 private:
  Task<> Routine();
  bool finished_ = false;
};

/// Moves `target` along the arc from `fromPos` to `toPos` once a second, and pitches `rotationTarget` with it.
class BezierCurveTest : public Component {
  REFLECTED;

  Ref<Node> fromPos, toPos, target, rotationTarget;
  float Arrowheight = 0.5f;

 private:
  void OnUpdate() override;
};

/// Logs where its node is, every frame.
class DebugRot : public Component {
  REFLECTED;

 private:
  void OnUpdate() override;
};

}  // namespace game
