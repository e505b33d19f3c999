#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace engine {
class Text;
}

namespace game {

class ProgressiveUpdater;

/// Keeps an object at the left or right edge of the visible interface, whatever the screen's shape.
class ScreenSide : public Component {
  REFLECTED;

  bool isLeft = false;
  float distanceToSide = 0;

  void SetValue();
  void ResetValue();

 protected:
  void OnEnable() override;

 private:
  Task<> ResetAtEndOfFrame();
};

/// Stands beside a text whose length changes.
class UILocationPos : public Component {
  REFLECTED;

  Ref<Text> tagerText;
  Vec3 offset{0};
  bool reversalX = false;

 private:
  void OnUpdate() override;
};

/// Shows and hides an object and runs a progress animation forth and back with it.
class UpdateGameObject : public Component {
  REFLECTED;

  Ref<ProgressiveUpdater> updater;

  void ToggleActive();
  bool Open();
  bool Close();
};

namespace ComponentUtil {
void NormalizeTransform(Ref<Node> obj);
/// Only for a node of the interface, which has a rectangle.
void NormalizeRectTransform(Ref<Node> obj);
template <class T>
Ref<T> AddOrGetComponent(Ref<Node> obj) {
  return obj->GetOrAdd<T>();
}
}  // namespace ComponentUtil

}  // namespace game
