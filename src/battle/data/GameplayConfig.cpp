/*
 * Holds the battle's tuning asset and answers questions that need its defaults. Value loads the
 * asset on first use and hands out the same one until Reset drops it. BattleEffectConfig falls
 * back on that shared tuning for speeds and heights it does not set itself, so asking for them can
 * trigger the load and its exception. The effect settings themselves come from the asset
 * containers by name and are not kept here.
 */
#include "battle/data/GameplayConfig.h"

#include <cmath>

#include "assets/AC_Battle.h"
#include "assets/AC_Characters.h"
#include "assets/AssetBundleManager.h"
#include "config/battle/Battle.h"
#include "config/store/TableLoader.h"
#include "engine/scene/Reflect.h"

namespace game {

SETTINGS(BattleEffectConfig,
         FIELDS(Motion, OverrideTime, OverrideSpeed, OverrideCurveHeight, HasOffset, ScaleInFormation),
         FIELDS(RandomXRotate, RandomYRotate, RandomZRotate, OnlyFirstSection, Sound));

SETTINGS(GameplayConfig,
         FIELDS(WithdrawRunSpeedPerSec, MoveTrackingStandSecSpeed, RushTrackingStandSecSpeed,
                MoveTrackingSecSpeedOffset, EnableMoveTween, MoveTrackingStandDistance, MoveTrackingMinStepRatio,
                PushLerpCurve, PushLerpDistance, PushLerpDuration, PushCollisonPosRadiusRatio),
         FIELDS(AngleTrackingStandSecSpeed, AngleTrackingSecSpeedOffset, EnableAngleTween, AngleTrackingStandDistance,
                AngleTrackingMinStepRatio, DefaultBulletCurveHeight, DefaultBulletSecSpeed, BulletPosOffset,
                HitPosOffset, RaiseObjOffset, HitEffectScale),
         FIELDS(NetScaleCurve, GameEndTime, GameEndBulletTime, SkillStandPosOffset, StatusBarOffset,
                BossStatusBarOffset, MaxHeroSkillDragDistance, CorseFadingTime, ActionOffset, HeroModelScale,
                SoldierModelScale, SoldierLongActionThreshold, FormationMaxAngle, NoSoldierStandFormation,
                NoSoldierSkillFormation),
         FIELDS(FirstHeroId, FirstDialogId, FirstSkillDialogId, FirstSkillTickOrder, FirstSkillDir, FirstSkillLen,
                FirstSkillWidth, SecondHeroId, SecondDialogId, SecondSkillDialogId, SecondSkillTickOrder,
                SecondSkillPos, SecondSkillRadius),
         FIELDS(ThirdHeroId, ThirdDialogId, ThirdSkillDialogId, ThirdSkillTickOrder, ThirdSkillDir, ThirdSkillLen,
                ThirdSkillAngle, TutorialHeroNicks, TutorialBattleType, GameEndWindowWaitTime, EscapePercent,
                LoseLanguageId, FirstTickToPlayChallengeEvent, ChallengeBuffStartPos, ChallengeBuffPosOffsetY),
         FIELDS(TutorialFirstBattleType, FirstBattle_PrepareDialogId, FirstBattle_FirstDialogTick,
                FirstBattle_SecondDialogTick, FirstBattle_ThirdDialogTick, FirstBattle_ForthDialogTick,
                FirstBattle_FifthDialogTick, FirstBattle_FirstDialogId_1, FirstBattle_SecondDialogId_1,
                FirstBattle_ForthDialogId_1, FirstBattle_FifthDialogId_1, FirstBattle_ThirdDialogID_1),
         FIELDS(FirstBattle_ThirdHeroId_1, FirstBattle_ThirdHeroId_2, FirstBattle_ThirdLanguageId_1,
                FirstBattle_ThirdLanguageId_2, FirstBattle_ThirdVoice_1, FirstBattle_ThirdVoice_2,
                TutorialResourceBattleType, TutorialResourceBattleDialogId, TutorialResourceHeroNickNames,
                TutorialResourceBattleHeroId));

namespace {

// High enough that an effect which does not fly covers its way at once, with no special case in
// the code that divides by speed.
constexpr float kInstantSpeed = 999999;
// Overrides closer to zero than this, on either side, count as not set: 0.0005 gives the default,
// 0.5 is used as it is.
constexpr float kUnset = 0.001f;

struct Loaded {
  AssetRef<GameplayConfig> value;
};
Resettable<Loaded> loaded;

}  // namespace

// The motion is checked first, so an override on an effect without motion has no influence.
float BattleEffectConfig::GetSpeedOrDefault() const {
  if (Motion == MotionType::None) return kInstantSpeed;
  return std::abs(OverrideSpeed) < kUnset ? GameplayConfig::Value()->DefaultBulletSecSpeed : OverrideSpeed;
}

// A height of exactly 0 cannot be asked for here, since it reads as not set; a flat path needs a
// small value of at least 0.001.
float BattleEffectConfig::GetCurveHeightOrDefault() const {
  return std::abs(OverrideCurveHeight) < kUnset ? GameplayConfig::Value()->DefaultBulletCurveHeight
                                                : OverrideCurveHeight;
}

Ref<GameplayConfig> GameplayConfig::Value() {
  if (!loaded->value) Load();
  return loaded->value.Resolve();
}

// Calling it again replaces the asset held. A failed load throws before the assignment, so what
// was held stays, and with nothing held the next Value tries once more.
void GameplayConfig::Load() {
  const auto asset = AssetBundleManager::LoadAssetInAssetBundle<GameplayConfig>(Path, BundleName, true);
  if (!asset) throw IoError(fmt::format("the battle tuning {} is missing", Path));
  loaded->value = AssetRef<GameplayConfig>(asset);
}

void GameplayConfig::Reset() { loaded->value = {}; }

// The fixed rules are read from the row at index 0; the result is a Maybe, so callers have to
// check it.
Maybe<const tables::BattleConfigDefine> GameplayConfig::BattleConfigDefine() {
  return TableLoader::Config().BattleConfig().at(0);
}

// The curve is in percent, hence the division: a value of 150 becomes a time scale of 1.5.
float GameplayConfig::NetScaleCurveMin() { return Value()->NetScaleCurve.Evaluate(0) / 100; }

// Reads the curve at 9999 hundredths, almost 100 seconds of buffered time, to stand for the most.
// A curve whose keys go beyond that would need a larger number here.
float GameplayConfig::NetScaleCurveMax() { return Value()->NetScaleCurve.Evaluate(9999) / 100; }

Ref<BattleEffectConfig> GameplayConfig::GetBattleEffectConfig(SceneObjectContainerType containerType,
                                                              std::string_view configName) {
  switch (containerType) {
    case SceneObjectContainerType::Character:
      // The container's list is asked before the load, so an effect without settings gives null
      // instead of a request for an unlisted asset.
      if (!AC_Characters::IsIn_AC_Characters(configName)) return nullptr;
      return AC_Characters::GetAssetFromCharacters<BattleEffectConfig>(configName);
    case SceneObjectContainerType::Battle:
      if (!AC_Battle::IsIn_AC_Battle(configName)) return nullptr;
      return AC_Battle::GetAssetFromBattle<BattleEffectConfig>(configName);
  }
  // Reached only by a value outside the two cases, such as a number cast to the enum; a new
  // container needs its own case above.
  throw NotImplementedError(fmt::format("container type {} holds no effect settings", static_cast<int>(containerType)));
}

}  // namespace game
