#pragma once

#include "common/Prelude.h"
#include "engine/input/PointerEvent.h"
#include "engine/scene/Component.h"

namespace engine {
class SpriteRenderer;
class BoxCollider;
}  // namespace engine

namespace game {

class BuildingManager;
class CityBuilding;
class ITipProgressBehavior;

enum class CityBuildBaseState { Lock = 0, Idling = 1, UpLeveling = 2, Workinging = 3 };

/// A building of the city scene, tied to its plot's record by the land id at the start of its name. It draws the
/// picture of the building's level, its lock and its effects, and answers a tap.
class CityBuildBase : public Component, public PressHandler, public ClickHandler, public DragHandler {
  REFLECTED;

  bool isSmallUpgradeEffect = false;
  int32_t landId = 0;
  Ref<Node> lock_go;
  Ptr<CityBuilding> cityBuilding;
  CityBuildBaseState state = CityBuildBaseState::Lock;
  /// The upgrade as the progress tip reads it; made at the first refresh.
  Ptr<ITipProgressBehavior> behavior_UpGrade;
  /// The kind's own job, when it has one.
  Ptr<ITipProgressBehavior> behavior_Working;

  // The display states that a refresh chooses.
  virtual void Locking();
  virtual void Unlocking();
  virtual void Idling();
  virtual void Working();
  virtual void Upleveling();
  virtual void SetTipProgressBehavior();

  void Refresh();
  /// Slot 0 to 4 of the ring runs function 1 to 5; then the ring hides.
  void ClickTipMenuBtn(int index);
  /// Details.
  virtual void FunctionBtnClick_1();
  /// Upgrade.
  virtual void FunctionBtnClick_2();
  // A kind's own functions, in the order of its Function list.
  virtual void FunctionBtnClick_3() {}
  virtual void FunctionBtnClick_4() {}
  virtual void FunctionBtnClick_5() {}
  virtual void OnBuildingClick() {}
  /// What a building of the single function 0 does on a tap.
  virtual void BuildingClick();
  void ShowEffect(CityBuildBaseState shown);
  void ShowUpLevelEffect();
  void RemoveBuilding();

  void OnPointerDown(PointerEvent& event) override;
  void OnPointerClick(PointerEvent& event) override;
  void OnBeginDrag(PointerEvent& event) override;

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  void OnBuildingDataChanged(int32_t id);

  Ref<BuildingManager> buildingManager;
  Ref<SpriteRenderer> spriteRenderer;
  Ref<BoxCollider> col;
  Ref<Node> idleEffect;
  Ref<Node> upgradeEffect;
  bool isCanClick = false;
  bool started_ = false;
};

}  // namespace game
