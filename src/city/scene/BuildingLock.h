#pragma once

#include "common/Prelude.h"
#include "engine/input/PointerEvent.h"
#include "engine/scene/Component.h"
#include "protocol/Fwd.h"

namespace game {

/// The cloud over an extra building space of the city, until the server opens the space.
class BuildingLock : public Component, public PressHandler, public ClickHandler, public DragHandler {
  REFLECTED;

  /// 1 or 2.
  int32_t spaceId = 0;
  Ref<Node> Lock;

  void SetLock();
  void SetUnlock();
  /// The opening: the effect, the sound and the cloud's own animation.
  void Unlock();
  void Request_UnlockSpaceLand();
  void OnClick_Unlock();

  void OnPointerDown(PointerEvent& event) override;
  void OnPointerClick(PointerEvent& event) override;
  void OnBeginDrag(PointerEvent& event) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnUnlockSpace(const Ptr<SC_UnlockSpace>& message);

  bool isCanClick = false;
};

}  // namespace game
