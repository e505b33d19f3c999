#pragma once

#include "common/Prelude.h"
#include "config/Fwd.h"
#include "engine/anim/Curve.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Component.h"

namespace game {

enum class SceneObjectContainerType { Battle = 0, Character = 1 };

/// How one effect moves and lives; stored beside the effect as "<effect>_Config".
class BattleEffectConfig : public Settings {
  REFLECTED;

  enum class MotionType { None = 0, Attach = 1, Linear = 2, Curve = 3 };

  MotionType Motion = MotionType::None;
  /// 0 is untimed.
  float OverrideTime = 0;
  float OverrideSpeed = 0;
  float OverrideCurveHeight = 0;
  bool HasOffset = false;
  float ScaleInFormation = 1;
  bool RandomXRotate = false, RandomYRotate = false, RandomZRotate = false;
  bool OnlyFirstSection = false;
  std::string Sound;

  /// An effect that does not fly arrives at once.
  float GetSpeedOrDefault() const;
  float GetCurveHeightOrDefault() const;
};

/// The designers' tuning of the battle's presentation, loaded once at start-up, and the battle's fixed rules from the
/// first row of the battle table.
class GameplayConfig : public Settings {
  REFLECTED;

  static constexpr std::string_view Path = "Assets/Etc/Gameplay.asset";
  static constexpr std::string_view BundleName = "gameplayconfig";

  /// Loads it when nobody has yet. Throws when the asset is missing.
  static Ref<GameplayConfig> Value();
  /// The start-up task "GameplayConfig".
  static void Load();
  /// Forgets it, so that the next client loads it again.
  static void Reset();
  static Maybe<const tables::BattleConfigDefine> BattleConfigDefine();
  /// Live time scales at no and at the most buffered time.
  static float NetScaleCurveMin();
  static float NetScaleCurveMax();
  /// None when the container lists no asset of that name.
  static Ref<BattleEffectConfig> GetBattleEffectConfig(SceneObjectContainerType containerType,
                                                       std::string_view configName);

  float WithdrawRunSpeedPerSec = 10;
  float MoveTrackingStandSecSpeed = 25;
  float RushTrackingStandSecSpeed = 99;
  float MoveTrackingSecSpeedOffset = 10;
  bool EnableMoveTween = false;
  float MoveTrackingStandDistance = 15;
  float MoveTrackingMinStepRatio = 0.15f;
  Curve PushLerpCurve = Curve::Linear(0, 1, 1, 1);
  float PushLerpDistance = 1;
  float PushLerpDuration = 0.3f;
  float PushCollisonPosRadiusRatio = 0.5f;
  float AngleTrackingStandSecSpeed = 360;
  float AngleTrackingSecSpeedOffset = 100;
  bool EnableAngleTween = false;
  float AngleTrackingStandDistance = 100;
  float AngleTrackingMinStepRatio = 0.15f;
  float DefaultBulletCurveHeight = 0.5f;
  float DefaultBulletSecSpeed = 40;
  float BulletPosOffset = 3;
  float HitPosOffset = 1;
  float RaiseObjOffset = 1;
  float HitEffectScale = 1;
  /// Time scale in percent over buffered time in hundredths of a second.
  Curve NetScaleCurve = Curve::Linear(-1, 1, 0.5f, 3);
  float GameEndTime = 5;
  float GameEndBulletTime = 1;
  float SkillStandPosOffset = 0.1f;
  Vec3 StatusBarOffset{0};
  Vec3 BossStatusBarOffset{0};
  float MaxHeroSkillDragDistance = 0.25f;
  float CorseFadingTime = 10;
  float ActionOffset = 0.3f;
  float HeroModelScale = 1.3f;
  float SoldierModelScale = 0.8f;
  float SoldierLongActionThreshold = 3;
  float FormationMaxAngle = 90;
  std::string NoSoldierStandFormation;
  std::string NoSoldierSkillFormation;

  // The scripted tutorial battles.
  int FirstHeroId = 0, FirstDialogId = 0, FirstSkillDialogId = 0, FirstSkillTickOrder = 0;
  float FirstSkillDir = 0, FirstSkillLen = 0, FirstSkillWidth = 0;
  int SecondHeroId = 0, SecondDialogId = 0, SecondSkillDialogId = 0, SecondSkillTickOrder = 0;
  Vec3 SecondSkillPos{0};
  float SecondSkillRadius = 0;
  int ThirdHeroId = 0, ThirdDialogId = 0, ThirdSkillDialogId = 0, ThirdSkillTickOrder = 0;
  float ThirdSkillDir = 0, ThirdSkillLen = 0, ThirdSkillAngle = 0;
  std::string TutorialHeroNicks;
  int TutorialBattleType = 0;
  float GameEndWindowWaitTime = 0;
  /// Percent of the soldiers leaving a formation that flee instead of falling.
  int EscapePercent = 0;
  int LoseLanguageId = 0;
  int FirstTickToPlayChallengeEvent = 0;
  Vec3 ChallengeBuffStartPos{0};
  int ChallengeBuffPosOffsetY = 0;
  int TutorialFirstBattleType = 0;
  std::string FirstBattle_PrepareDialogId;
  int FirstBattle_FirstDialogTick = 0, FirstBattle_SecondDialogTick = 0, FirstBattle_ThirdDialogTick = 0;
  int FirstBattle_ForthDialogTick = 0, FirstBattle_FifthDialogTick = 0;
  std::string FirstBattle_FirstDialogId_1, FirstBattle_SecondDialogId_1, FirstBattle_ForthDialogId_1;
  std::string FirstBattle_FifthDialogId_1;
  int FirstBattle_ThirdDialogID_1 = 0;
  std::string FirstBattle_ThirdHeroId_1, FirstBattle_ThirdHeroId_2;
  int FirstBattle_ThirdLanguageId_1 = 0, FirstBattle_ThirdLanguageId_2 = 0;
  std::string FirstBattle_ThirdVoice_1, FirstBattle_ThirdVoice_2;
  int TutorialResourceBattleType = 0;
  std::string TutorialResourceBattleDialogId;
  std::string TutorialResourceHeroNickNames;
  int TutorialResourceBattleHeroId = 0;
};

}  // namespace game
