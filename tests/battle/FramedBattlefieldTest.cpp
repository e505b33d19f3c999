#include "assets/AC_Characters.h"
#include "assets/AC_Scenes.h"
#include "assets/AssetBundleManager.h"
#include "battle/BattleFixture.h"
#include "battle/camera/FormationRectCameraSystem.h"
#include "battle/camera/GameplayCameraTrans.h"
#include "battle/model/GameEntity.h"
#include "battle/model/GameMatcher.h"
#include "engine/render/FigureCrowd.h"
#include "engine/render/Model.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace game::test {
namespace {

/// A field battle in its scene: eight formations on their slots, drawn as crowds of baked figures, framed by the rig.
class FramedBattlefieldTest : public BattleFixture {
 protected:
  FramedBattlefieldTest() {
    // The scene's controller is only looked at here: no director runs it.
    AllowError("GameplayController::OnCreate");
    AllowError("GameplayController::OnDestroy");
    RunUntil([] {
      return !AssetBundleManager::CacheAssetBundleAsync(AC_Scenes::Container().GetBundleName("Gameplay3D")).IsPending();
    });
    Scenes::Load("Gameplay3D");
    Frame(2);
    rig = Find("CameraRig")->Get<GameplayCameraTrans>();
  }

  static Ptr<proto::BattleInitData> Armies() {
    auto data = InitData();
    const int heroes[] = {10027, 10054, 10072, 10086}, soldiers[] = {1001, 2001, 3001, 4001};
    data->ActorDatas.clear();
    for (int i = 0; i < 8; ++i) {
      const int side = i / 4, slot = i % 4;
      data->ActorDatas.push_back(Actor(i + 1, side, heroes[slot], soldiers[(slot + side) % 4], 1000, 1000,
                                       26 + slot * 16.f, side == 0 ? 20.f + (slot % 2) * 4 : 40.f - (slot % 2) * 4));
    }
    return data;
  }

  /// Every hero and soldier as a copy in a crowd of its model, where the viewer sees it.
  void DrawFigures() {
    const Ref<Node> field = Node::Create("Figures");
    std::map<std::string, Ref<FigureCrowd>> crowds;
    const auto entities = GameplayContext::Game().GetGroup(GameMatcher::CharacterModel()).GetEntities();
    for (const auto& entity : *entities) {
      const auto& figure = static_cast<const GameEntity&>(*entity);
      std::string name = figure.characterModel().ModelName;
      const auto find = [this](const std::string& asset) {
        std::string bundle = "cha_" + (asset.ends_with("_low") ? asset.substr(0, asset.size() - 4) : asset);
        std::ranges::transform(bundle, bundle.begin(), [](unsigned char c) { return std::tolower(c); });
        RunUntil([&] { return !AssetBundleManager::CacheAssetBundleAsync(bundle).IsPending(); });
        return FindAsset<Model>(asset);
      };
      Ref<Model> model = find(name);
      if (!model && name.ends_with("_low")) model = find(name.substr(0, name.size() - 4));
      ASSERT_TRUE(model) << name;
      auto& crowd = crowds[name];
      if (!crowd) {
        crowd = Node::Create(name, field)->Add<FigureCrowd>();
        crowd->SetFigure(BakedFigure::Bake(*model));
      }
      const bool hero = figure.hasObjTag() && figure.objTag().Tag == ObjTag::Hero;
      const int copy = crowd->Add(GameplayContext::GetCorrectedPosition(figure),
                                  GameplayContext::GetCorrectedDir(figure), hero ? 1.3f : 0.8f);
      crowd->Play(copy, "Idle", 0);
    }
  }

  void FrameTheField() {
    FormationRectCameraSystem framing(GameplayContext::Game(), rig);
    for (int i = 0; i < 120; ++i) {
      Play();
      framing.Execute();
    }
  }

  Ref<GameplayCameraTrans> rig;
};

TEST_F(FramedBattlefieldTest, TheRigFramesBothArmiesStandingOnTheirTurnedSlots) {
  Build(BattleMode::Test, kMe, Armies());
  FrameTheField();
  // The box holds every formation and the field's centre; the camera has come to it.
  const CameraBounds bounds = rig->CurrentBounds();
  EXPECT_EQ(bounds.min, Vec3(26, 0, 20));
  EXPECT_EQ(bounds.max, Vec3(74, 0, 40));
  EXPECT_NEAR(glm::distance(Find("CameraRig")->LocalPosition(), bounds.center()), 0, 0.5f);
  // The viewer's side faces north, the enemy south; the slots turn once a formation has somewhere to go.
  const GameEntity& ours = Formation(1);
  const GameEntity& theirs = Formation(5);
  EXPECT_NEAR(ours.formationLayoutDir().Angle, 0, 1e-3f);
  EXPECT_NEAR(std::abs(theirs.dir().Angle), 180, 1e-3f);
  const auto& hero = *(*ours.formationChildren().Children)[0];
  EXPECT_NEAR(glm::distance(hero.position().Pos, hero.trackingPos().Pos), 0, 0.05f);
  DrawFigures();
  Frame();
  Picture("FramedBattlefield");
}

TEST_F(FramedBattlefieldTest, AViewerOfTheSecondSideSeesTheFieldTurnedRound) {
  Build(BattleMode::Test, kEnemy, Armies());
  FrameTheField();
  // The second side's formations stand where the first side's would, south of the middle.
  EXPECT_LT(GameplayContext::GetCorrectedPosition(Formation(5)).z, 30.f);
  EXPECT_GT(GameplayContext::GetCorrectedPosition(Formation(1)).z, 30.f);
  EXPECT_EQ(rig->CurrentBounds().min, Vec3(26, 0, 20));
  DrawFigures();
  Frame();
  Picture("FramedBattlefieldMirrored");
}

}  // namespace
}  // namespace game::test
