#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace game {

/// A figure walking the points under `path`, in a loop or there and back, its model turned toward where it goes.
class CitySoldier : public Component {
  REFLECTED;

  /// At the end of the path.
  Callback<void()> arriveCallback;
  Ref<Node> model;
  Ref<Node> path;
  List<Ref<Node>> pathPont;
  float moveSpeed = 1;
  float turnSpeed = 0.8f;
  bool Move = true;
  /// Back to the first point at the end, else back along the path.
  bool returnStartPoint = false;
  int targetIndex = 0;
  bool isReturn = false;

  void MoveToStartPoint();
  int GetIndex();
  /// The turn about the vertical axis that faces the target, from above the plane of the city.
  static Vec3 GetEurleAngle(Ref<Node> posTrans, Ref<Node> targetTrans);

 protected:
  void OnCreate() override;

 private:
  void OnUpdate() override;
};

}  // namespace game
