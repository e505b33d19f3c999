/*
 * Plays through the city scene as a player would: it logs in, enters the city, taps buildings and
 * checks which window or effect follows. The journeys need LogIn and then EnterCity before a
 * building can be looked up, and they go back to the city between windows so that the next tap
 * reaches a building. Server commands and replies supply the training and attack states. The last
 * test works on nodes of its own, without a city or a server.
 */
#include "assets/AC_Scenes.h"
#include "assets/AssetBundleManager.h"
#include "city/buildings/BuildingManager.h"
#include "city/buildings/CityBuildBase.h"
#include "city/buildings/CityEffectCtrl.h"
#include "city/buildings/HospitalCityBuilding.h"
#include "city/buildings/WallOfCity.h"
#include "city/hud/MainCityWindow.h"
#include "city/overview/OverviewWindow.h"
#include "city/scene/CityCamera.h"
#include "city/scene/CitySceneManager.h"
#include "city/scene/CitySpace.h"
#include "city/troops/SoldierCamp.h"
#include "city/troops/SoldierCampManager.h"
#include "city/watchtower/CityBuildWarningTower.h"
#include "common/animate/SpriteAnimation.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "network/ServerConnector.h"
#include "protocol/city/Resources.h"
#include "protocol/city/Training.h"
#include "support/EngineTest.h"
#include "tests/city/CityJourney.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Formats.h"

namespace game {
namespace {

constexpr int32_t kBladeCamp = 103, kFarm = 111, kWall = 108, kTower = 110, kHospital = 117, kSmithy = 123;
constexpr int32_t kHallOfHonours = 129;
constexpr int32_t kSwordsmen = 1001;

class BuildingKindsJourney : public CityJourney {
 protected:
  // The windows belong to a singleton and not to this fixture, so they are finished here, before
  // the base fixture is torn down.
  ~BuildingKindsJourney() override { UIManager::Instance().FinishAllWindow(); }

  // Empty when the plot has no building, which the teardown test relies on. The other callers use
  // the result directly and so need a plot that is built.
  static Ref<CityBuildBase> Building(int32_t land) { return CitySceneManager::Instance()->GetCityBuildBase(land); }

  // The kind's own function, third on the ring.
  void OwnFunction(int32_t land) {
    // The camera goes to the building first, as a player would pan there.
    const Vec3 at = Building(land)->node->Position();
    CitySceneManager::Instance()->mCityCamera->node->Get<CameraTranslation>()->SetTarget(Vec3(at.x, at.y, 0), true);
    Frame(2);
    TapBuilding(Building(land));
    Advance(1s);
    // Slots count from 0, so the third button is slot2. The second that passes before this gives
    // the ring time to open.
    Tap("tipMenu/slot2");
    Frame(3);
  }
};

TEST_F(BuildingKindsJourney, EachKindsOwnFunctionOpensItsWindow) {
  LogIn();
  EnterCity();
  OwnFunction(kBladeCamp);
  EXPECT_TRUE(IsShown("SoldierCampWindow"));
  BackToCity();
  Frame(2);

  OwnFunction(kHospital);
  EXPECT_TRUE(IsShown("HospitalWindow"));
  BackToCity();
  Frame(2);

  // The hall's fourth button lays the overview over the city, on its first tab.
  TapBuilding(Building(kMainHall));
  Advance(1s);
  Tap("tipMenu/slot3");
  Frame(3);
  const auto overview = UIManager::Instance().FindWindow<OverviewWindow>();
  ASSERT_TRUE(overview);
  EXPECT_EQ(overview->SelectedType(), OverviewWindow::kResources);
  EXPECT_TRUE(IsShown("OverviewWindow/mainRoot/body/content/view/right/res"));
  // The overview lies over the main city window without pausing or closing it.
  EXPECT_EQ(UIManager::Instance().FindWindow<MainCityWindow>()->winStatus, WindowStatus::Active);
  Picture("OverviewWindowFromHall");
  BackToCity();
  Frame(2);

  // The wall asks for its defence first.
  OwnFunction(kWall);
  EXPECT_TRUE(IsShown("WallDefWindow"));
  EXPECT_EQ(Building(kWall).As<WallOfCity>()->backPic->sprite.Name(), "chengmen_1_back");
  BackToCity();
  Frame(2);

  // The smithy's ring starts with its forge.
  const Vec3 at = Building(kSmithy)->node->Position();
  // These are the steps of OwnFunction, written out because the forge is on slot0 and not on
  // slot2.
  CitySceneManager::Instance()->mCityCamera->node->Get<CameraTranslation>()->SetTarget(Vec3(at.x, at.y, 0), true);
  Frame(2);
  TapBuilding(Building(kSmithy));
  Advance(1s);
  Tap("tipMenu/slot0");
  Frame(3);
  EXPECT_TRUE(IsShown("BlackSmithWindow"));
  BackToCity();
  Frame(2);

  // The hall of honours has no ring: a tap opens the honours.
  TapBuilding(Building(kHallOfHonours));
  // No second is waited here, since there is no ring to open before the window.
  Frame(3);
  EXPECT_TRUE(IsShown("AchievementWindow"));
  EXPECT_FALSE(IsShown("tipMenu"));
  Picture("AchievementWindowFromTheHall");
}

TEST_F(BuildingKindsJourney, AFieldIsTornDownForItsFeeAndLeavesItsPlotEmpty) {
  LogIn();
  EnterCity();
  OwnFunction(kFarm);
  ASSERT_TRUE(IsShown("UseItemHint"));
  EXPECT_TRUE(Shows("Tear this building down?"));
  Picture("ResourceBuildRemove");
  Tap("UseItemHint/cancel");
  Frame(2);
  // Cancelling must send no request at all. The count of exactly one further down therefore
  // belongs to the confirmation alone.
  EXPECT_TRUE(server->Received<CS_RemoveResBuild>().empty());

  OwnFunction(kFarm);
  Tap("UseItemHint/confirm");
  Frame(3);
  ASSERT_EQ(server->Received<CS_RemoveResBuild>().size(), 1u);
  EXPECT_FALSE(Building(kFarm));
  // The plot's own node shows again once the building on it is gone.
  EXPECT_TRUE(CitySceneManager::Instance()->GetCitySpace(kFarm, false)->node->ActiveSelf());
}

TEST_F(BuildingKindsJourney, ACampShowsItsTrainingOverItAndTheTowerBurnsWhileAnAttackComes) {
  LogIn();
  EnterCity();
  server->RunCommand("grant 13:10000,14:10000,15:10000,16:10000");
  const auto reply =
      Await(ServerConnector::SendToGameSvr(CS_Training{.Position = kBladeCamp, .Id = kSwordsmen, .Produce = 5})
                .WithAwaiter<SC_Training>());
  // The result is read right after this, so a failed reply has to end the test here.
  ASSERT_TRUE(reply.IsSuccess());
  // The request went straight to the connector, so the test hands the reply to both managers
  // itself: the camp's record to one and the training data to the other.
  Buildings().UpdateBuildingData(reply.Result->BuildingData, true);
  GameDocument::Instance()->SoldierCampManager->UpdateTrainData(reply.Result->TrainData);
  Frame(3);
  // Moving the clock on before the comparison means the label must have counted down, not just
  // shown its first value.
  Advance(10s);
  const int32_t left = GameDocument::Instance()->SoldierCampManager->GetSoldierCamp(kBladeCamp)->TrainingTime();
  // Makes sure training is still running, so that there is a remaining time for the label to show.
  EXPECT_GT(left, 30);
  EXPECT_EQ(TextOf(Concat("tip_", kBladeCamp, "/time")), UIUtils::ToTimespanFormatStrInShort(left, false));

  const auto tower = Building(kTower).As<CityBuildWarningTower>();
  EXPECT_FALSE(tower->fireEffect->ActiveSelf());
  server->RunCommand("attack");
  Frame(3);
  EXPECT_TRUE(tower->fireEffect->ActiveSelf());
  Advance(1s);
  Picture("MyCityAlarm");
}

TEST_F(BuildingKindsJourney, TheHospitalRefreshesOnItsManagersNumberOnly) {
  LogIn();
  EnterCity();
  const auto hospital = Building(kHospital).As<HospitalCityBuilding>();
  ASSERT_TRUE(hospital);
  const auto record = hospital->cityBuilding;
  Buildings().GetBuildingDataByLandId(kHospital)->UpdateData(New<BuildingData>(*record->buildingData));
  // The record is emptied so that a refresh can be seen: it is filled again only if the hospital
  // acted on the message. The string key leaves it empty and the number 1 fills it.
  hospital->cityBuilding = {};
  hospital->Tell(std::string("other"), nullptr);
  EXPECT_FALSE(hospital->cityBuilding);
  hospital->Tell(1, nullptr);
  EXPECT_TRUE(hospital->cityBuilding);
}

class CityEffectCtrlTest : public test::EngineTest {};

TEST_F(CityEffectCtrlTest, OneNumberedEffectPlaysAndTheOthersStopHidden) {
  const Ref<Node> root = Node::Create("marker");
  const auto ctrl = root->Add<CityEffectCtrl>();
  for (int i = 0; i < 2; ++i)
    ctrl->animation.push_back(Node::Create(Concat("effect", i), root)->Add<SpriteAnimation>());
  // A scale other than 1 is set first, so that the reset made by InitEffect shows.
  root->SetLocalScale(3.f);
  // Effects are numbered from 1, so 2 picks animation[1].
  ctrl->InitEffect(2);
  EXPECT_FALSE(ctrl->animation[0]->node->ActiveSelf());
  EXPECT_TRUE(ctrl->animation[1]->node->ActiveSelf());
  EXPECT_TRUE(ctrl->animation[1]->IsPlaying);
  EXPECT_EQ(root->LocalScale(), Vec3(1));
  // 0 and 3 lie on either side of the two effects. Each picks none, and the one that was playing
  // is stopped and hidden.
  for (const int none : {0, 3}) {
    ctrl->InitEffect(none);
    EXPECT_FALSE(ctrl->animation[0]->node->ActiveSelf());
    EXPECT_FALSE(ctrl->animation[1]->node->ActiveSelf());
    EXPECT_FALSE(ctrl->animation[1]->IsPlaying);
  }
}

}  // namespace
}  // namespace game
