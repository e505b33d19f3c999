#pragma once

#include "engine/scene/Component.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;
class Mask;

/// What one node adds to its canvas.
struct CanvasRoles {
  Canvas* canvas = nullptr;
  CanvasGroup* group = nullptr;
  Graphic* graphic = nullptr;
  Mask* mask = nullptr;
  bool catchesPointer = false;  ///< By its rectangle, when it has no graphic to do so.
};

/// Base of the components that a canvas looks for when it rebuilds.
class CanvasElement : public Component {
  REFLECTED;

  /// Called whether or not it is enabled.
  virtual void DeclareRole(CanvasRoles& roles) = 0;
  void OnFieldsChanged() override;

 protected:
  /// Has the canvas that draws this node rebuild its batches before the next frame is drawn.
  void Repaint();
};

/// An invisible rectangle that the pointer hits.
class PointerArea : public CanvasElement {
  REFLECTED;

  void DeclareRole(CanvasRoles& roles) override;
};

}  // namespace engine
