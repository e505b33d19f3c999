#pragma once

#include <optional>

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

  /// Where the building stands while it shows a picture.
  struct SpriteWorldPos {
    REFLECTED;
    std::string AssetName;
    Vec3 WorldPos{0};
  };

  bool isSmallUpgradeEffect = false;
  int32_t landId = 0;
  Ref<Node> lock_go;
  Ptr<CityBuilding> cityBuilding;
  CityBuildBaseState state = CityBuildBaseState::Lock;
  /// The upgrade as the progress tip reads it; made at the first refresh.
  Ptr<ITipProgressBehavior> behavior_UpGrade;
  /// The kind's own job, when it has one.
  Ptr<ITipProgressBehavior> behavior_Working;
  List<SpriteWorldPos> CityBuildSpriteWorldPos;

  // The display states that a refresh chooses.
  virtual void Locking();
  virtual void Locking2() { Locking(); }
  virtual void Unlocking();
  virtual void Idling();
  virtual void Working();
  virtual void Upleveling();
  virtual void SetTipProgressBehavior();

  virtual void Refresh();
  /// Slot 0 to 4 of the ring runs function 1 to 5; then the ring hides.
  void ClickTipMenuBtn(int index);
  /// What a tap on the building does: the reason it is locked, or its ring, or its own action where it has no ring.
  void Click();
  /// Whether the building's picture, or its lock while it shows, is drawn at that point, seen along the camera's axis.
  bool IsDrawnAt(Vec3 worldPoint) const;
  /// Details.
  virtual void FunctionBtnClick_1();
  /// Upgrade.
  virtual void FunctionBtnClick_2();
  // A kind's own functions, in the order of its Function list.
  /// A building whose own function is not in this city yet says so.
  virtual void FunctionBtnClick_3();
  virtual void FunctionBtnClick_4();
  virtual void FunctionBtnClick_5();
  /// The tap's sound.
  virtual void OnBuildingClick();
  /// What a building of the single function 0 does on a tap.
  virtual void BuildingClick();
  /// While idle, the name label shows the building's work icon, whose tap runs its first own function.
  virtual bool ShowWorkIcon() { return state == CityBuildBaseState::Idling; }
  virtual void WorkIconClick() { FunctionBtnClick_3(); }
  /// What the details window says of this level; none unless a kind has something to say.
  virtual std::optional<std::string> GetThisLevelDetail() { return std::nullopt; }

  void CheckRefresh(int32_t id);
  void NotificationScene();
  void AudioEffect();
  void LoadWorldPosByAssetName(std::string_view assetName);
  /// A layout aid: the upgrade effect where it will appear.
  void ShowUpGradeEffect() { ShowEffect(CityBuildBaseState::UpLeveling); }
  void ShowEffect(CityBuildBaseState shown);
  void ShowUpLevelEffect();
  void RemoveBuilding();

  void OnPointerDown(PointerEvent& event) override;
  void OnPointerClick(PointerEvent& event) override;
  void OnBeginDrag(PointerEvent& event) override;

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Task<> Celebrate(std::string effect);
  Task<> ShowCelebrationFor(Ref<Node> effect);

  Ref<BuildingManager> buildingManager;
  Ref<SpriteRenderer> spriteRenderer;
  Ref<BoxCollider> col;
  Ref<Node> idleEffect;
  Ref<Node> upgradeEffect;
  bool isCanClick = false;
  bool started_ = false;
  std::string nodeName_;
};

}  // namespace game
