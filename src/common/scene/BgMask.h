#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace game {

class IUIBgMaskListener {
 public:
  virtual ~IUIBgMaskListener() = default;
  virtual void OnMaskPress(bool isPress) = 0;
  virtual void OnMaskClick() = 0;
};

// Holds the listener of a background mask.
class BgMask : public Component {
  REFLECTED;

  void SetListener(Ptr<IUIBgMaskListener> listener);

  Ptr<IUIBgMaskListener> Listener;
};

}  // namespace game
