/*
 * Checks the battle's data-driven settings against known values: the global tuning, the defaults
 * of an effect, the action tables of heroes and soldiers, and the visual settings a battle picks.
 * Most expectations read data already loaded into static accessors, so they change with that data
 * as well as with the code. The parser test instead feeds JSON written in place into its own maps,
 * and the last test steers its result through the static battle type and the graphic setting.
 */
#include "battle/data/GameplayConfig.h"
#include "battle/logic/ActionConfigs.h"
#include "battle/logic/GameplayContext.h"
#include "battle/view/GameplayVisualSetting.h"
#include "config/battle/Battle.h"
#include "config/heroes/Heroes.h"
#include "config/store/TableLoader.h"
#include "player/GameSettingManager.h"
#include "support/journey/ClientTest.h"

namespace game {
namespace {

class BattleTuningTest : public test::ClientTest {};

TEST_F(BattleTuningTest, TheTuningAndTheRulesComeFromThePack) {
  GameplayConfig::Load();
  const auto config = GameplayConfig::Value();
  // Stops the test here on an empty config, since the lines below dereference it.
  ASSERT_TRUE(config);
  EXPECT_FLOAT_EQ(config->GameEndBulletTime, 1.2f);
  EXPECT_FLOAT_EQ(config->HeroModelScale, 1.3f);
  EXPECT_FLOAT_EQ(config->DefaultBulletSecSpeed, 40);  // left out: a new asset's value
  EXPECT_EQ(config->StatusBarOffset, Vec3(0, 3.2f, 0));
  EXPECT_FLOAT_EQ(GameplayConfig::NetScaleCurveMin(), 1);
  EXPECT_FLOAT_EQ(GameplayConfig::NetScaleCurveMax(), 3);
  EXPECT_FLOAT_EQ(config->PushLerpCurve.Evaluate(1), 1);
  EXPECT_FLOAT_EQ(GameplayConfig::BattleConfigDefine()->TickTime, 0.2f);
  EXPECT_EQ(GameplayConfig::BattleConfigDefine()->HeroTopGrade, 5);
  // An unknown effect name gives an empty result that the caller has to test for.
  EXPECT_FALSE(GameplayConfig::GetBattleEffectConfig(SceneObjectContainerType::Battle, "NoSuchEffect_Config"));
}

TEST_F(BattleTuningTest, AnEffectFliesAtItsOwnSpeedOrTheDefault) {
  BattleEffectConfig effect;
  effect.Motion = BattleEffectConfig::MotionType::Linear;
  // Above zero, yet still treated as no override: the speed falls back to 40, while 12 below is
  // taken as given.
  effect.OverrideSpeed = 0.0005f;
  EXPECT_FLOAT_EQ(effect.GetSpeedOrDefault(), 40);
  effect.OverrideSpeed = 12;
  EXPECT_FLOAT_EQ(effect.GetSpeedOrDefault(), 12);
  // OverrideSpeed is still 12 here, so a motion of None outranks the override.
  effect.Motion = BattleEffectConfig::MotionType::None;
  EXPECT_FLOAT_EQ(effect.GetSpeedOrDefault(), 999999);
  EXPECT_FLOAT_EQ(effect.GetCurveHeightOrDefault(), 0.5f);
  effect.OverrideCurveHeight = 2;
  EXPECT_FLOAT_EQ(effect.GetCurveHeightOrDefault(), 2);
}

TEST_F(BattleTuningTest, EveryHeroAndSoldierOfThePackHasItsActions) {
  const auto& heroes = ActionConfigs::HeroActionInfos();
  ASSERT_TRUE(heroes.contains(10027));
  // Slots are indexed by the number of the ActionEnum value; an action the hero lacks leaves its
  // slot empty, so test a slot before using it.
  const auto& idle = heroes.at(10027)[static_cast<int>(ActionEnum::Idle)];
  ASSERT_TRUE(idle);
  EXPECT_TRUE(idle->loop);
  EXPECT_FALSE(heroes.at(10027)[static_cast<int>(ActionEnum::Charging)]);
  EXPECT_TRUE(ActionConfigs::SoldierActionInfos().contains(4002));
  // One a hero of the table: none is missing, and none is left over.
  EXPECT_EQ(heroes.Count(), std::ssize(TableLoader::Config().Hero()));
  // Equal counts alone would also pass with one hero missing and a stranger in its place, so each
  // id is looked up too.
  for (const auto hero : TableLoader::Config().Hero()) EXPECT_TRUE(heroes.contains(hero->Id)) << hero->Id;
}

TEST_F(BattleTuningTest, ALaterDefinitionReplacesAnEarlierOneAndABadTypeStops) {
  OrderedMap<int, ActionSlots> heroes, soldiers;
  // Id 7 appears under both character types: 0 fills the hero map and 1 the soldier map, so the
  // two never collide.
  ActionConfigs::Parse(R"([
    {"id": 7, "characterType": 0, "actionType": 3, "duration": 1, "actionEffect": "Slash"},
    {"id": 7, "characterType": 0, "actionType": 3, "duration": 2, "actionEffect": "Cleave",
     "actionEvents": [{"type": 1, "time": 0.5, "bulletEffect": "Arrow", "hitEffect": ""},
                      {"type": 0, "time": 0.8, "bulletEffect": "", "hitEffect": "Spark"}]},
    {"id": 7, "characterType": 1, "actionType": 1, "duration": 1, "loop": true}
  ])",
                       heroes, soldiers);
  const auto& attack = heroes.at(7)[3];
  ASSERT_TRUE(attack);
  EXPECT_FLOAT_EQ(attack->duration, 2);
  // The action's own effect comes first, then those of its events in order; "Slash" went with the
  // replaced definition.
  EXPECT_EQ(attack->GetAllEffect(), (List<std::string>{"Cleave", "Arrow", "Spark"}));
  EXPECT_TRUE(soldiers.at(7)[1]->loop);

  EXPECT_THROW(ActionConfigs::Parse(R"([{"id": 1, "characterType": 2, "actionType": 1}])", heroes, soldiers),
               FormatError);
  // The character type is valid here, so the action type 18 alone causes the throw.
  EXPECT_THROW(ActionConfigs::Parse(R"([{"id": 1, "characterType": 0, "actionType": 18}])", heroes, soldiers),
               FormatError);
  EXPECT_THROW(ActionConfigs::Parse("[{", heroes, soldiers), FormatError);
}

TEST_F(BattleTuningTest, ABattleLooksAsItsTypeOrThePlayersGraphicSettingAsks) {
  // Team battles name their own look; the others follow the setting.
  GameplayContext::BattleType = 3;
  EXPECT_FALSE(GameplayVisualSetting::ForCurrentBattle()->Distortion);
  GameplayContext::BattleType = 1;
  // The battle type stays 1 from here on, so the differing looks below come from the graphic
  // level, which is read again at each call.
  GameSettingManager::GetInstance().SetGraphic(2);
  EXPECT_EQ(GameplayVisualSetting::ForCurrentBattle()->FrameRate, 60);
  GameSettingManager::GetInstance().SetGraphic(0);
  EXPECT_EQ(GameplayVisualSetting::ForCurrentBattle()->ShadowType, SimpleShadowType::Off);
  EXPECT_EQ(GameplayVisualSetting::NameForGraphicLevel(1), "VisualConfigMiddle");
}

}  // namespace
}  // namespace game
