/*
 * Drives a hero figure's animation by hand and judges the result by the rotation of its chest
 * node. The main fixture takes the figure from the characters' container, puts it on a stage under
 * the UI root and adds an animator and an autoplay component. Autoplay starts disabled, so a test
 * either hands time to the animator through OnAnimationDeltaTime or enables autoplay and lets
 * frames supply it. A second fixture starts from a CharacterContainer in XML and checks that the
 * container's action reaches the figure it made.
 */
#include "assets/AC_Characters.h"
#include "battle/view/CharacterAnimation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "support/journey/ClientTest.h"
#include "ui/framework/UIManager.h"
#include "ui/widgets/ModelContainers.h"

namespace game {
namespace {

class CharacterAnimationTest : public test::ClientTest {
 protected:
  CharacterAnimationTest() {
    // A hero of the pack on show, as a window shows one: its figure from the characters' container.
    const auto stage = InstantiateXml(R"(<Node name="stage" size="200 300"/>)", UIManager::Instance().root);
    const auto figure = AC_Characters::GetAssetFromCharacters<Node>("Hero10027", stage);
    // The tests find bones by the path stage/figure/chest, so this name must stay in step with
    // them.
    figure->SetName("figure");
    animator = figure->Add<CharacterGraphAnimator>();
    // A speed other than 1 lets RunPlaysAtItsOwnSpeed tell a scaled clip from an unscaled one.
    animator->OverrideRunSpeed = 1.5f;
    autoplay = figure->Add<AutoplayCharacterAnimation>();
    // Autoplay left running would feed frame time to the figure and spoil the check that five
    // frames alone leave the pose unchanged.
    autoplay->PlayOnEnable = false;
    autoplay->SetEnabled(false);
  }

  Ref<CharacterGraphAnimator> animator;
  Ref<AutoplayCharacterAnimation> autoplay;
};

TEST_F(CharacterAnimationTest, TheModelsClipsPlayOnlyWithTheTimeGiven) {
  ASSERT_TRUE(animator);
  for (const auto action :
       {ActionEnum::Idle, ActionEnum::Run, ActionEnum::Attack, ActionEnum::Death, ActionEnum::Win}) {
    EXPECT_TRUE(animator->ClipOf(action)) << static_cast<int>(action);
  }
  // An action without a clip gives a false value, not another action's clip.
  EXPECT_FALSE(animator->ClipOf(ActionEnum::Charging));

  // Frames alone move nothing: the figure waits for its time.
  const auto chest = Find("stage/figure/chest");
  // Read before PlayAnimation, so the equality below covers both the start of the clip and the
  // frames after it.
  const Quat rest = chest->LocalRotation();
  animator->PlayAnimation(ActionEnum::Attack);
  Frame(5);
  EXPECT_EQ(chest->LocalRotation(), rest);
  animator->OnAnimationDeltaTime(0.3f);
  EXPECT_NE(chest->LocalRotation(), rest);
  const Quat struck = chest->LocalRotation();
  animator->PauseAnimation();
  // Time given after a pause is dropped; otherwise the chest would move on from its pose at 0.3 s.
  animator->OnAnimationDeltaTime(0.2f);
  EXPECT_EQ(chest->LocalRotation(), struck);
  EXPECT_FALSE(animator->IsPlaying());
}

TEST_F(CharacterAnimationTest, RunPlaysAtItsOwnSpeed) {
  // Run at 1.5 for 0.2 s shows the pose of 0.3 s of its clip.
  animator->PlayAnimation(ActionEnum::Run);
  animator->OnAnimationDeltaTime(0.2f);
  const Quat fast = Find("stage/figure/chest")->LocalRotation();
  animator->OverrideRunSpeed = 1;
  // Playing Run again has to restart the clip, or the 0.3 s would be added to the time already
  // played.
  animator->PlayAnimation(ActionEnum::Run);
  animator->OnAnimationDeltaTime(0.3f);
  const Quat slow = Find("stage/figure/chest")->LocalRotation();
  // Unit quaternions of the same pose have a dot product of 1, which leaves room for rounding in
  // 0.2 * 1.5.
  EXPECT_NEAR(glm::dot(fast, slow), 1, 1e-5);
}

TEST_F(CharacterAnimationTest, AutoplayMovesTheFigureEachFrame) {
  ASSERT_TRUE(autoplay->Animator());
  autoplay->SetEnabled(true);
  autoplay->Play(ActionEnum::Attack);
  // Read after Play, so the change below must come from the frames.
  const Quat before = Find("stage/figure/chest")->LocalRotation();
  Frame(6);
  EXPECT_NE(Find("stage/figure/chest")->LocalRotation(), before);
}

TEST_F(CharacterAnimationTest, TheBodysSkinnedPartsTakeTheShadowLook) {
  // The two parts differ in nothing but their name, so the cape shows that being skinned is not
  // enough to get the shadow. Both join the figure after the animator does.
  const auto body =
      InstantiateXml(R"(<Node name="SG_MX_Body" component="SkinnedMeshRenderer" shape="Cube"/>)", Find("stage/figure"));
  const auto cape =
      InstantiateXml(R"(<Node name="Cape" component="SkinnedMeshRenderer" shape="Cube"/>)", Find("stage/figure"));
  animator->SetBodyMatShadow(true);
  EXPECT_FLOAT_EQ(body->Get<SkinnedMeshRenderer>()->OwnMaterial()->GetFloat("_Shadow"), 1);
  EXPECT_FLOAT_EQ(cape->Get<SkinnedMeshRenderer>()->OwnMaterial()->GetFloat("_Shadow"), 0);
  animator->SetBodyMatShadow(false);
  EXPECT_FLOAT_EQ(body->Get<SkinnedMeshRenderer>()->OwnMaterial()->GetFloat("_Shadow"), 0);
}

TEST_F(CharacterAnimationTest, SoundsAndNames) {
  ActionSoundConfig sounds;
  sounds.HeroName = "Aldric";
  sounds.SoundInfo = "{\"Attack\": \"sword_hit\"}";
  EXPECT_EQ(sounds.SoundMap().at(ActionEnum::Attack), "sword_hit");
  ActionSoundConfig broken;
  broken.HeroName = "Maren";
  // This is well-formed JSON but an array, so it has no action names to use as keys.
  broken.SoundInfo = "[1, 2]";
  ExpectError("Maren 的音效配置有问题 [1, 2]");
  EXPECT_TRUE(broken.SoundMap().empty());
  EXPECT_TRUE(broken.SoundMap().empty());  // reported once

  EXPECT_EQ(GameplayNameExtension::GetLowModelName("Hero10027"), "Hero10027_low");
  EXPECT_TRUE(GameplayNameExtension::ModelNameIsRider(GameplayNameExtension::GetHorseName("Soldier4")));
  EXPECT_EQ(GameplayNameExtension::GetBattleEffectConfigName("Arrow"), "Arrow_Config");
  EXPECT_EQ(GameplayNameExtension::GetRandomSoundFromModeName("Hero10027"), "");
}

}  // namespace
}  // namespace game

namespace game {
namespace {

class ModelContainerAnimationTest : public test::ClientTest {};

TEST_F(ModelContainerAnimationTest, AFigureInAWindowPlaysTheContainersAction) {
  const Ref<Node> yard =
      InstantiateXml(R"(<Node name="yard" component="CharacterContainer" ModelName="Hero10054" StartAction="3"/>)");
  // The container gets a few frames to produce its figure before CurrGo is read.
  Frame(3);
  const auto container = yard->Get<CharacterContainer>();
  const Ref<Node> figure = container->Core().CurrGo();
  ASSERT_TRUE(figure);
  const auto animator = figure->Get<CharacterGraphAnimator>();
  ASSERT_TRUE(animator);
  EXPECT_TRUE(animator->IsPlaying());
  EXPECT_TRUE(figure->Get<AutoplayCharacterAnimation>()->Animator());
  // The new action must reach the existing figure's autoplay at once, with no frame in between.
  container->ChangeAction(static_cast<int>(ActionEnum::Win));
  EXPECT_EQ(figure->Get<AutoplayCharacterAnimation>()->ActionToPlay, ActionEnum::Win);
}

}  // namespace
}  // namespace game
