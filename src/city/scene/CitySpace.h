#pragma once

#include "common/Prelude.h"
#include "engine/input/PointerEvent.h"
#include "engine/scene/Component.h"
#include "protocol/Fwd.h"

namespace tables {
struct BuildingSpaceConfigDefine;
}

namespace game {

class RotateView;

/// One plot of the city. Locked until the server unlocks it; then empty and buildable, or hidden under its building.
class CitySpace : public Component, public PressHandler, public ClickHandler, public DragHandler {
  REFLECTED;

  int32_t id = 0;
  Ref<Node> lockGo;
  /// The empty, buildable look.
  Ref<Node> unlockGo;
  /// Turns the lock while the plot can be unlocked; optional.
  Ref<RotateView> lockRotate;
  /// The tutorial's monster on the plot, until its step has passed; optional.
  Ref<Node> monster;
  Ptr<LandData> landData;
  bool canUnlock = false;

  bool Unlock() const;
  int32_t BuildId() const;

  void Init();
  void SetUnlock();
  void SetLock();
  void SetCanUnlock();
  void OnMonsterChange();
  /// The types the plot offers when its row lists more than one.
  List<int32_t> GetCanBuildID() const;
  Task<> Request_UnlockSpaceLand();
  /// An open plot offers its choice of buildings; a locked one does nothing.
  void Click();

  // A tap on an open plot is Click, on a locked one the unlock request; one that began a drag is neither.
  void OnPointerDown(PointerEvent& event) override;
  void OnPointerClick(PointerEvent& event) override;
  void OnBeginDrag(PointerEvent& event) override;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  /// A locked plot whose row's condition holds turns its lock.
  void TurnLockWhenItsConditionHolds();

  Maybe<const BuildingSpaceConfigDefine> congfig;
  bool isCanClick = false;
};

}  // namespace game
