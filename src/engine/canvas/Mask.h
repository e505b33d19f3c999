#pragma once

#include "engine/canvas/CanvasElement.h"

namespace engine {

/// Clips what is below its node, for drawing and for the pointer. A canvas with its own sorting order escapes it.
class Mask : public CanvasElement {
  REFLECTED;

  /// Draws through the opaque pixels of the node's graphic in place of its rectangle, at two more draw calls.
  bool Shaped() const { return shaped_; }
  void SetShaped(bool shaped);
  bool ShowGraphic() const { return showGraphic_; }
  void SetShowGraphic(bool show);

  void DeclareRole(CanvasRoles& roles) override;

 private:
  bool shaped_ = false;
  bool showGraphic_ = true;
};

}  // namespace engine
