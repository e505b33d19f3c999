#include "battle/camera/FormationRectCameraSystem.h"
#include "battle/camera/GameplayCameraEffect.h"
#include "battle/camera/GameplayCameraTrans.h"
#include "battle/logic/GameplayContext.h"
#include "battle/model/GameContext.h"
#include "battle/model/GameEntity.h"
#include "battle/view/GameplayVisualSetting.h"
#include "engine/render/ScreenCopy.h"
#include "engine/render/ScreenEffects.h"
#include "engine/scene/Node.h"
#include "support/journey/ClientTest.h"

namespace game {
namespace {

/// A camera rig on its own: a root that moves, a camera under it posed between near and far.
class BattleCameraTest : public test::ClientTest {
 protected:
  BattleCameraTest() {
    GameplayContext::ResetContext();
    root = Node::Create("Rig");
    camera = Node::Create("Camera", root);
    rig = root->Add<CameraTrans>();
    rig->MoveTransform = root;
    rig->CameraTransform = camera;
    rig->NearCameraPos = {0, 10, -10};
    rig->FarCameraPos = {0, 30, -30};
    rig->NearCameraRotateEulerX = 350;
    rig->FarCameraRotateEulerX = 10;
    framing = root->Add<GameplayCameraTrans>();
    framing->MaxSpan = 100;
    framing->MinRatio = 0.2f;
    framing->FocusTime = 1;
    Frame();
  }
  ~BattleCameraTest() override {
    root->Destroy();
    GameplayContext::ResetContext();
  }

  GameEntity& Formation(Vec3 pos) {
    GameEntity& f = GameplayContext::Game().CreateEntity();
    f.AddFormationChildren(nullptr, New<List<Ref<GameEntity>>>());
    f.AddPosition(pos);
    return f;
  }

  Ref<Node> root, camera;
  Ref<CameraTrans> rig;
  Ref<GameplayCameraTrans> framing;
};

TEST_F(BattleCameraTest, TheZoomGrowsWithTheSpreadOfTheField) {
  struct Case {
    float span, offset, maxSpan, zoom;
  };
  const Case cases[] = {
      {30, 0, 100, 0.44f},  // two formations at (10, 0, 10) and (30, 0, 20)
      {30, 0.5f, 100, 0},   // a focus takes zoom off, never below 0
      {0, 0, 100, 0.2f},    // everything in one point
      {250, 0, 100, 1},     // past the full span, no further
      {30, 0, 0, 0.2f},     // a field without a span: no spread, and no nonsense
  };
  for (const auto& c : cases) {
    framing->MaxSpan = c.maxSpan;
    EXPECT_NEAR(framing->ZoomFor(c.span, c.offset), c.zoom, 1e-5f) << c.span << " " << c.offset << " " << c.maxSpan;
  }
}

TEST_F(BattleCameraTest, TheRigFramesTheFormationsAsTheViewerSeesThem) {
  auto& game = GameplayContext::Game();
  game.SetBattleStage(BattleStage::Playing);
  game.SetPositionReversed(false, 40, 30);
  Formation({10, 0, 10});
  Formation({30, 0, 20});
  framing->CameraCenterPos = {20, 0, 15};
  FormationRectCameraSystem system(game, framing);
  system.Execute();
  EXPECT_EQ(framing->CurrentBounds(), (CameraBounds{{10, 0, 10}, {30, 0, 20}}));
  Frame();
  EXPECT_NEAR(rig->TargetDistance(), 0.44f, 1e-5f);
  EXPECT_EQ(rig->TargetPos(), Vec3(20, 0, 15));

  // Seen from the second side the field is turned round: what stood near the first side stands far.
  game.ReplacePositionReversed(true, 40, 30);
  system.Execute();
  EXPECT_EQ(framing->CurrentBounds(), (CameraBounds{{10, 0, 10}, {30, 0, 20}}));
  Formation({0, 0, 0});
  system.Execute();
  EXPECT_EQ(framing->CurrentBounds().max, Vec3(40, 0, 30));

  // The box always holds the field's centre, and stands still once the battle is over.
  framing->CameraCenterPos = {35, 0, 28};
  game.ReplaceBattleStage(BattleStage::End);
  system.Execute();
  EXPECT_EQ(framing->CurrentBounds().max, Vec3(40, 0, 30));
  game.ReplaceBattleStage(BattleStage::Playing);
  game.ReplacePositionReversed(false, 40, 30);
  system.Execute();
  EXPECT_EQ(framing->CurrentBounds().max, Vec3(35, 0, 28));
  EXPECT_EQ(framing->CurrentBounds().min, Vec3(0, 0, 0));
}

TEST_F(BattleCameraTest, TheCameraGlidesToItsPoseAndFocusesOnAHeroForAMoment) {
  rig->_SetCameraDistance(0.5f);
  EXPECT_EQ(camera->LocalPosition(), Vec3(0, 20, -20));
  // From 350 to 10 degrees the pitch goes through 0, not through 180.
  EXPECT_NEAR(std::remainder(camera->LocalEuler().x, 360.f), 0, 1e-3f);

  framing->IdlePosTrackSpeed = 10;
  framing->IdleDistanceTrackSpeed = 1;
  framing->FocusPosTrackSpeed = 40;
  framing->SetBounds({{0, 0, 0}, {20, 0, 0}});
  Frame();
  EXPECT_EQ(rig->PositionTrackSpeed, 10);
  EXPECT_EQ(rig->TargetPos(), Vec3(10, 0, 0));
  Advance(3s);
  EXPECT_NEAR(root->LocalPosition().x, 10, 1e-3f);
  EXPECT_NEAR(rig->CurrentDistance, 0.36f, 1e-3f);

  framing->SetCameraFocus({20, 0, 0});
  framing->SetCameraFocus({-50, 0, 0});  // ignored while the first focus runs
  Advance(0.5s);
  EXPECT_TRUE(framing->IsFocusing());
  EXPECT_EQ(rig->PositionTrackSpeed, 40);
  EXPECT_GT(rig->TargetPos().x, 13.f);
  EXPECT_LT(rig->TargetDistance(), 0.36f);
  Advance(0.6s);
  EXPECT_FALSE(framing->IsFocusing());
  EXPECT_EQ(rig->TargetPos(), Vec3(10, 0, 0));
}

TEST_F(BattleCameraTest, ShakesRestartSplashesQueueAndTheRainPulses) {
  const Ref<GameplayCameraEffect> effect = camera->Add<GameplayCameraEffect>();
  effect->CameraShakeNode = Node::Create("Shaken", camera);
  effect->Shake();
  Advance(0.3s);
  EXPECT_TRUE(effect->IsShaking());
  effect->Shake();  // starts over
  Advance(0.3s);
  EXPECT_TRUE(effect->IsShaking());
  Advance(0.3s);
  EXPECT_FALSE(effect->IsShaking());
  effect->ShakeHalf();
  Advance(0.3s);
  EXPECT_FALSE(effect->IsShaking()) << "half the duration";

  const Ref<Node> splash = Node::Create("Splash", camera);
  splash->SetActive(false);
  effect->SplashObject = splash;
  effect->Splash();
  effect->Splash();
  Frame();
  EXPECT_TRUE(splash->ActiveSelf());
  Advance(0.6s);
  EXPECT_TRUE(splash->ActiveSelf()) << "the second splash follows the first";
  Advance(0.6s);
  EXPECT_FALSE(splash->ActiveSelf());

  // Without a quality that allows it there is no blur and no screen copy; with one, a blur runs once at a time.
  effect->RadialBlurComponent = camera->Add<RadialBlur>();
  effect->RadialBlurComponent->SetEnabled(false);
  const auto plain = New<GameplayVisualSetting>();
  plain->RadialBlur = false;
  plain->Distortion = false;
  effect->ApplyVisualSetting(plain);
  effect->RadialBlur(Vec3(0));
  EXPECT_FALSE(effect->IsBlurring());
  EXPECT_FALSE(camera->Get<ScreenCopy>());
  const auto rich = New<GameplayVisualSetting>();
  effect->ApplyVisualSetting(rich);
  EXPECT_TRUE(camera->Get<ScreenCopy>());
  effect->RadialBlur(Vec3(0));
  EXPECT_TRUE(effect->RadialBlurComponent->Enabled());
  Advance(1.2s);
  EXPECT_FALSE(effect->IsBlurring());
  EXPECT_FALSE(effect->RadialBlurComponent->Enabled());
  effect->ApplyVisualSetting(plain);

  const Ref<RainCameraAlphaAnimation> rain = camera->Add<RainCameraAlphaAnimation>();
  rain->SetEnabled(false);
  rain->RainCamera = camera->Add<RainOverlay>();
  rain->Curve = Curve::Linear(0, 0, 1, 1);
  rain->Duration = 2;
  for (const auto& [step, alpha] :
       std::initializer_list<std::pair<float, float>>{{0.5f, 0.25f}, {0.5f, 0.5f}, {1.1f, 0}}) {
    rain->Step(step);
    EXPECT_FLOAT_EQ(rain->RainCamera->alpha, alpha) << step;
  }
}

}  // namespace
}  // namespace game
