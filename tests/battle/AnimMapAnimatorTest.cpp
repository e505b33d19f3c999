#include "assets/AssetBundleManager.h"
#include "battle/logic/GameplayContext.h"
#include "battle/model/GameContext.h"
#include "battle/view/CharacterAnimation.h"
#include "engine/render/FigureCrowd.h"
#include "engine/render/Model.h"
#include "engine/render/Shader.h"
#include "engine/scene/Node.h"
#include "support/journey/ClientTest.h"

namespace game {
namespace {

class AnimMapAnimatorTest : public test::ClientTest {
 protected:
  AnimMapAnimatorTest() {
    RunUntil([] { return !AssetBundleManager::CacheAssetBundleAsync("cha_soldier1").IsPending(); });
    const Ref<Model> model = FindAsset<Model>("Soldier1_low");
    crowd = Node::Create("Crowd")->Add<FigureCrowd>();
    crowd->SetFigure(BakedFigure::Bake(*model));
    for (int i = 0; i < 2; ++i) {
      const Ref<AnimMapBasedAnimator> soldier = Node::Create("Soldier")->Add<AnimMapBasedAnimator>();
      soldier->SetCopy(crowd, crowd->Add(Vec3(i, 0, 0)));
      soldiers.push_back(soldier);
    }
  }
  ~AnimMapAnimatorTest() override { GameplayContext::ResetContext(); }

  Ref<FigureCrowd> crowd;
  List<Ref<AnimMapBasedAnimator>> soldiers;
};

TEST_F(AnimMapAnimatorTest, SoldiersPlayTheirBakedClipsAndHoldWhereAClipIsMissing) {
  soldiers[0]->PlayAnimation(ActionEnum::Attack, 0, 60000);
  soldiers[1]->PlayAnimation(ActionEnum::Attack, 0.4f, 60000);
  ASSERT_TRUE(crowd->Playing(0));
  EXPECT_EQ(crowd->Playing(0)->name, "Attack");
  EXPECT_EQ(crowd->Playing(1), crowd->Playing(0)) << "one clip, one material, whatever the start";
  soldiers[1]->PlayAnimation(ActionEnum::Run);
  EXPECT_EQ(crowd->Playing(1)->name, "Run");

  // No baked clip for charging: the soldier keeps its clip and holds its pose.
  EXPECT_FALSE(soldiers[0]->GetClip(ActionEnum::Charging));
  soldiers[0]->PlayAnimation(ActionEnum::Charging);
  EXPECT_EQ(crowd->Playing(0)->name, "Attack");

  // A pause holds the copy on its clip's start, whatever the clock reads.
  GameplayContext::Game().ReplaceGameTime(30);
  soldiers[1]->PlayAnimation(ActionEnum::Attack, 2, 60000);
  soldiers[1]->PauseAnimation();
  EXPECT_EQ(crowd->Times(1), std::make_pair(2.f, 2.f));

  // Outside a battle a baked figure plays through the same autoplay as a hero.
  const Ref<AutoplayCharacterAnimation> autoplay = soldiers[0]->node->Add<AutoplayCharacterAnimation>();
  EXPECT_TRUE(autoplay->Enabled());
  autoplay->Play(ActionEnum::Run);
  EXPECT_EQ(crowd->Playing(0)->name, "Run");
  EXPECT_EQ(crowd->Times(0), std::make_pair(0.f, 60000.f));

  // The shader's clock is the battle's game time.
  GameplayContext::Game().ReplaceGameTime(12.5f);
  AnimMapPlaySystem().Execute();
  EXPECT_FLOAT_EQ(Shader::Globals().GetFloat(kAnimGlobalTime), 12.5f);
}

}  // namespace
}  // namespace game
