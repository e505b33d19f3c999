#include "battle/BattleFixture.h"
#include "battle/data/GameplayConfig.h"
#include "battle/hud/GameplayHud.h"
#include "battle/model/GameEntity.h"
#include "battle/view/BattleViews.h"
#include "battle/view/CharacterAnimation.h"
#include "config/heroes/Heroes.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Node.h"
#include "protocol/battle/Ticks.h"
#include "ui/framework/UIManager.h"
#include "ui/widgets/ProgressBars.h"

namespace game::test {
namespace {

/// The fixture's battle under its HUD, with figures made by hand: a node carrying a view, and a baked animator below
/// it that has no crowd to play.
class BattleViewsTest : public BattleFixture {
 protected:
  ~BattleViewsTest() override {
    GameplayContext::LeftWithdrawPosList.clear();
    GameplayContext::RightWithdrawPosList.clear();
  }

  void Open(int64_t viewer = kMe, Ptr<proto::BattleInitData> data = InitData()) {
    hud = UIManager::Instance().OpenWindowReturnWin<GameplayHud>(OpenFlags{});
    ASSERT_TRUE(hud);
    Build(BattleMode::Test, viewer, std::move(data));
  }

  template <class View>
  static Ref<View> Figure(GameEntity& entity) {
    const Ref<Node> figure = Node::Create("figure");
    Node::Create("body", figure)->Add<AnimMapBasedAnimator>();
    const Ref<View> view = figure->Add<View>();
    view->SetGameEntity(entity);
    return view;
  }
  static GameEntity& HeroOf(int actor) { return GameplayContext::GetHeroFromFormation(Formation(actor)); }
  /// One run of the pipeline, whose event systems call the views' listeners.
  void RunPipeline() {
    systems->Execute();
    systems->Cleanup();
  }
  static Vec3 Withdraw(const Ref<BaseViewCharacter>& view, GameEntity& entity) {
    view->DoBattleWithdrawEffect();
    return entity.manualMovePos().ToPos;
  }
  int ActiveChildren(const Ref<Node>& parent) const {
    int count = 0;
    for (const auto& child : parent->Children()) count += child->ActiveSelf();
    return count;
  }

  static constexpr Vec3 kLeftExit{-5, 0, 30}, kRightExit{105, 0, 30};
  Ref<GameplayHud> hud;
};

TEST_F(BattleViewsTest, OnlyTheViewersOwnHeroGetsASkillButtonAndABossItsBarHigher) {
  auto data = InitData();
  const int skill = ToHeroDefine(10027)->Skill;
  data->ActorDatas[0]->MasterId = kMe;
  data->ActorDatas[0]->SquareSkillId = skill;
  data->ActorDatas[1]->MasterId = kEnemy;
  data->ActorDatas[1]->SquareSkillId = ToHeroDefine(10054)->Skill;
  // A teammate's hero fights on the viewer's side.
  data->ActorDatas.push_back(Actor(4, 0, 10027, 1001, 1000, 1000, 30, 4));
  data->ActorDatas.back()->MasterId = 99;
  data->ActorDatas.back()->SquareSkillId = skill;
  Open(kMe, data);
  // The enemy's hero stands in for a boss.
  auto& enemy = const_cast<tables::HeroDefine&>(*ToHeroDefine(10054));
  const int type = enemy.Type;
  enemy.Type = 4;
  const auto restore = [&] { enemy.Type = type; };
  for (const int actor : {1, 2, 4}) Figure<HeroView>(HeroOf(actor));
  restore();

  EXPECT_EQ(ActiveChildren(hud->HeroStatusIndicators), 3) << "every hero has its bar";
  ASSERT_EQ(ActiveChildren(hud->HeroSkillIndicators), 1) << "the viewer's own hero alone has a button";
  const auto& config = *GameplayConfig::Value();
  List<Vec3> offsets;
  for (const auto& bar : hud->HeroStatusIndicators->GetAllInChildren<HeroStatusIndicator>()) {
    offsets.push_back(bar->WorldPosOffset());
  }
  EXPECT_EQ(std::ranges::count(offsets, config.BossStatusBarOffset), 1);
  EXPECT_EQ(std::ranges::count(offsets, config.StatusBarOffset), 2);
  EXPECT_NE(config.BossStatusBarOffset, config.StatusBarOffset);
}

TEST_F(BattleViewsTest, AChargeEndsInAWhiteFlashWhenTheSkillGoesOffAndARedOneWhenBroken) {
  Open();
  Figure<HeroView>(HeroOf(1));
  const auto bars = hud->HeroStatusIndicators->GetAllInChildren<HeroStatusIndicator>();
  ASSERT_EQ(bars.Count(), 1);
  const Ref<HeroStatusIndicator> bar = bars[0];
  bar->Clear();  // it follows nothing here: the fixture has no cameras to place it by
  const struct {
    proto::StatusEnum ends;
    Color flash;
  } cases[] = {{proto::StatusEnum::SSkill, Color{1, 1, 1, 1}},
               {proto::StatusEnum::SControlled, Color{1, 0, 0, 1}},
               {proto::StatusEnum::SIdle, Color{1, 0, 0, 1}}};
  for (const auto& c : cases) {
    bar->ChargingDisappearImage->SetColor(Color{0, 0, 1, 1});
    Formation(1).ReplaceStatus(proto::StatusEnum::SCharging);
    RunPipeline();
    EXPECT_TRUE(bar->ChargingBarParent->ActiveSelf());
    // A second charge in a row keeps the one running: no flash yet.
    Formation(1).ReplaceStatus(proto::StatusEnum::SCharging);
    RunPipeline();
    EXPECT_TRUE(bar->ChargingBarParent->ActiveSelf());
    EXPECT_EQ(bar->ChargingDisappearImage->GetColor(), (Color{0, 0, 1, 1}));
    Formation(1).ReplaceStatus(c.ends);
    RunPipeline();
    EXPECT_FALSE(bar->ChargingBarParent->ActiveSelf());
    EXPECT_EQ(bar->ChargingDisappearImage->GetColor(), c.flash) << static_cast<int>(c.ends);
  }
}

// At the end the losers run to a marker of their own side of the field: the first group to the left list, the second
// to the right. A figure already withdrawn keeps its way.
TEST_F(BattleViewsTest, TheLosersRunToTheirSidesExits) {
  GameplayContext::LeftWithdrawPosList = {kLeftExit};
  GameplayContext::RightWithdrawPosList = {kRightExit};
  Open();
  GameEntity& soldier = *Formation(3).soldierProxy().Soldiers->at(0);
  const Ref<SoldierView> own = Figure<SoldierView>(soldier);
  EXPECT_EQ(Withdraw(own, soldier), kLeftExit);
  EXPECT_TRUE(soldier.isFormationChildRemoveFlag());
  EXPECT_EQ(Withdraw(Figure<HeroView>(HeroOf(2)), HeroOf(2)), kRightExit);
  soldier.ReplaceManualMovePos(Vec3(1, 2, 3), 1);
  EXPECT_EQ(Withdraw(own, soldier), Vec3(1, 2, 3));
}

// Seen from the second group the lists swap and the marker is mirrored; without markers the figures run to the
// field's origin, which is no marker and is not mirrored to the far corner.
TEST_F(BattleViewsTest, InAMirroredBattleTheExitsSwapAndAnEmptyListLeadsToTheOrigin) {
  GameplayContext::LeftWithdrawPosList = {kLeftExit};
  GameplayContext::RightWithdrawPosList = {kRightExit};
  Open(kEnemy);
  ASSERT_TRUE(GameplayContext::IsReversePosition());
  GameEntity& soldier = *Formation(3).soldierProxy().Soldiers->at(0);
  EXPECT_EQ(Withdraw(Figure<SoldierView>(soldier), soldier), GameplayContext::GetCorrectedPosition(kRightExit));
  EXPECT_EQ(Withdraw(Figure<HeroView>(HeroOf(2)), HeroOf(2)), GameplayContext::GetCorrectedPosition(kLeftExit));
  GameplayContext::LeftWithdrawPosList.clear();
  GameplayContext::RightWithdrawPosList.clear();
  EXPECT_EQ(Withdraw(Figure<HeroView>(HeroOf(1)), HeroOf(1)), Vec3(0));
}

TEST_F(BattleViewsTest, AnEffectTurnsAtRandomOnlyAboutItsChosenAxesAndShrinksInsideAFormation) {
  Open();
  const Ref<Node> object = Node::Create("effect");
  const Ref<Node> rotator = Node::Create("rotator", object);
  const auto config = New<BattleEffectConfig>();
  config->RandomYRotate = true;
  config->ScaleInFormation = 0.5f;
  for (const bool inFormation : {false, true}) {
    GameEntity& entity = GameplayContext::Game().CreateEntity();
    entity.isEffectInFormation(inFormation);
    const Ref<BattleEffect> effect = object->GetOrAdd<BattleEffect>();
    effect->AngleRotator = rotator;
    effect->Config = config;
    effect->SetGameEntity(entity);
    EXPECT_EQ(object->LocalScale(), inFormation ? Vec3(0.5f, 1, 0.5f) : Vec3(1));
    const Vec3 turn = rotator->LocalEuler();
    EXPECT_NEAR(turn.x, 0, 1e-3f);
    EXPECT_NEAR(turn.z, 0, 1e-3f);
    const float y = turn.y < 0 ? turn.y + 360 : turn.y;
    EXPECT_NEAR(y, std::round(y), 1e-2f) << "a whole number of degrees";
  }
}

// A fallen hero's figure goes back to its pool when its entity goes, and stops listening to the battle there: only
// figures bound to a live entity hear its end. Taken again for another hero, it listens once, for that one.
TEST_F(BattleViewsTest, AFigureBackInItsPoolHearsNothingOfTheBattleUntilItIsTakenAgainForAnother) {
  GameplayContext::LeftWithdrawPosList = {kLeftExit};
  Open();
  entities::Systems views("views");
  views.Add(New<SceneObjectSystem>(GameplayContext::Game()));
  views.Initialize();
  GameEntity& stage = *GameplayContext::Game().battleStageEntity();
  const auto listening = [&] {
    return stage.hasBattleStageListener() ? stage.battleStageListener().value->Count() : 0;
  };
  const int unbound = listening();
  const auto makeFigure = [&](GameEntity& hero, const std::string& asset) {
    hero.RemoveGameObject();
    hero.AddGameObject(asset, SceneObjectContainerType::Character, nullptr);
    views.Execute();
    return hero.gameObject().GameObject;
  };

  GameEntity& fallen = HeroOf(2);
  const std::string asset = fallen.gameObject().AssetName;
  const Ref<Node> figure = makeFigure(fallen, asset);
  ASSERT_TRUE(figure && figure->Get<HeroView>()) << asset;
  EXPECT_EQ(listening(), unbound + 1);
  fallen.Destroy();
  EXPECT_FALSE(figure->ActiveSelf()) << "the figure is back in its pool";
  EXPECT_EQ(listening(), unbound) << "a figure in the pool listens to nothing";

  GameEntity& next = HeroOf(1);
  ASSERT_EQ(makeFigure(next, asset), figure) << "the pool gives the same figure again";
  EXPECT_EQ(listening(), unbound + 1) << "bound again, it listens once";
  GameplayContext::Game().ReplaceGameEnd(New<proto::GameEndEvent>(proto::GameEndEvent{.Winer = 1}));
  GameplayContext::Game().ReplaceBattleStage(BattleStage::End);
  RunPipeline();
  EXPECT_TRUE(next.isFormationChildRemoveFlag()) << "the hero it is bound to withdraws";
  EXPECT_EQ(next.manualMovePos().ToPos, kLeftExit);
  views.TearDown();
}

// A figure whose model has no animator stands without moving its limbs, and an effect without its settings shows as
// it comes; neither stops the objects made after it in the same frame, and the figure still follows its entity.
TEST_F(BattleViewsTest, AFigureWithoutAnAnimatorAndAnEffectWithoutItsSettingsAreLoggedAndTheBattleGoesOn) {
  GameplayContext::LeftWithdrawPosList = {kLeftExit};
  Open();
  GameEntity& soldier = *Formation(3).soldierProxy().Soldiers->at(0);
  const Ref<Node> still = Node::Create("still");
  const Ref<SoldierView> view = still->Add<SoldierView>();
  ExpectError("IGameplayAnimator not found in still");
  view->SetGameEntity(soldier);
  EXPECT_EQ(still->LocalPosition(), GameplayContext::GetCorrectedPosition(soldier));
  EXPECT_EQ(Withdraw(view, soldier), kLeftExit);

  const Ref<BattleEffect> effect = Node::Create("bare")->Add<BattleEffect>();
  ExpectError("bare battle effect config == null");
  effect->SetGameEntity(GameplayContext::Game().CreateEntity());
}

}  // namespace
}  // namespace game::test
