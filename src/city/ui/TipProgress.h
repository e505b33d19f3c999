#pragma once

#include "city/ui/TipUI.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class SoldierCamp;

/// A timed job of a building, as its progress tip reads it. Read every frame, so nothing here sends a request.
class ITipProgressBehavior {
 public:
  virtual ~ITipProgressBehavior() = default;
  /// The building function whose icon shows; 2, an upgrade, also allows guild help and the free finish.
  virtual int32_t FunctionId() = 0;
  /// Seconds left.
  virtual int32_t DataSource() = 0;
  virtual void SpeedUpBtnClick() = 0;
  /// Every frame on which no second is left while the tip shows.
  virtual void OnTimeOver() = 0;
};

/// The upgrade of a building.
class TipProgressUpGrading : public ITipProgressBehavior {
 public:
  explicit TipProgressUpGrading(Ref<CityBuildBase> cityBuild) : cityBuild(std::move(cityBuild)) {}

  int32_t FunctionId() override;
  int32_t DataSource() override;
  void SpeedUpBtnClick() override;
  void OnTimeOver() override {}

 private:
  Ref<CityBuildBase> cityBuild;
};

/// The batch in training of a camp, the camp as it was found when the job source was made.
class TipProgressTrainSodier : public ITipProgressBehavior {
 public:
  explicit TipProgressTrainSodier(int32_t soldierCampId);

  int32_t FunctionId() override;
  int32_t DataSource() override;
  void SpeedUpBtnClick() override;
  void OnTimeOver() override {}

 private:
  Ptr<SoldierCamp> _soldierCamp;
};

/// Seconds of an upgrade that the player's bonus finishes for free.
int32_t FreeBuildSeconds();

/// Over a working building in place of its name: the job's icon, the time left, and its buttons.
class TipProgress : public TipUI {
  REFLECTED;

  Ref<Node> upgradeHelpBtn;
  Ref<Node> freeUpgradeHelpBtn;
  Ref<Image> image;
  Ref<Text> time;
  Ref<Node> speedUpButton;
  int32_t currTime = 0;
  Ref<CityBuildBase> cityBuildBase;
  Ptr<ITipProgressBehavior> tipProgressBehavior;
  bool isFreeBtnActive = false;
  bool isBuildingLevelUp = false;

  void Show(Ref<CityBuildBase> city, Ptr<ITipProgressBehavior> behavior);
  void SetOffset();
  void ShowHelpBtn();
  void HideHelpBtn();
  void ShowFreeSpeedUpBtn();
  void HideFreeSpeedUpBtn();
  void SpeedUpClick();
  Task<> HelpBtnClick();
  Task<> FreeSpeedUpClick();
  /// The tip's place on the screen with its shown buttons, where the building stands now, before any shift.
  Rect ScreenRect();

 protected:
  void LateStep() override;
};

}  // namespace game
