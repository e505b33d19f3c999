/*
 * Plays a harvest from the bubble over a ready field, through the tap and the flight of the icons,
 * to the food counter rolling up, and also covers requests that get no answer or a refusal. The
 * city tests depend on an order: log in, open the city with its main window, let the stores pass
 * their waiting time, then bring a field into view. The last test flies a single icon on a bare
 * node, without login or city.
 */
#include "assets/AC_Scenes.h"
#include "assets/AssetBundleManager.h"
#include "city/buildings/BuildingManager.h"
#include "city/buildings/CityBuildBase.h"
#include "city/hud/MainCityWindow.h"
#include "city/hud/MyCityResView.h"
#include "city/ui/BuildeText.h"
#include "city/ui/CityCameraMoves.h"
#include "city/ui/MyCityUIInterface.h"
#include "city/ui/PositionView.h"
#include "config/app/Global.h"
#include "config/store/TableLoader.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Scene.h"
#include "engine/text/Text.h"
#include "network/ServerConnector.h"
#include "network/connection/ServerTime.h"
#include "protocol/city/Resources.h"
#include "sandbox/core/Player.h"
#include "support/EngineTest.h"
#include "tests/city/CityJourney.h"
#include "ui/framework/UIManager.h"

namespace game {
namespace {

constexpr int32_t kFarm = 111, kSecondFarm = 113;
constexpr int32_t kFood = 13;

class HarvestJourney : public CityJourney {
 protected:
  // Runs before the base fixture is torn down, so the windows close while it still stands.
  ~HarvestJourney() override { UIManager::Instance().FinishAllWindow(); }

  void EnterCityWithHud() {
    LoadScene(AC_Scenes::Items::MyCity);
    UIManager::Instance().OpenWindowReturnWin<MainCityWindow>({.hideTop = true})->InitButtonState(true);
    Frame(2);
  }

  // Zoomed out over the first field whose bubble shows, as a player would look for it.
  void LookAtTheFields() {
    DismissNotices();
    Pinch(Vec2(640, 360), 60, 1000);
    // Expects a field to be ready, so call this only after the stores have waited long enough.
    EXPECT_TRUE(Await(UIUtils::MoveCameraToCanGatherBuild()));
    Frame(2);
  }

  static Ref<BuildeText> Label(int32_t land) { return MyCityUIInterface::Instance()->GetBuildTextByLandId(land); }
  // The number on display, which may lag behind what the player holds; the tests rely on that
  // difference.
  static int Counter() { return BuildeText::FindResView(kFood)->Num(); }
};

TEST_F(HarvestJourney, IconsFlyFromEveryHarvestedFieldToTheHeldCounterWhichThenRollsUp) {
  LogIn();
  // Built before the scene loads, so that one tap has two fields to harvest.
  Await(Buildings().BuildBuilding(kSecondFarm, 1016));
  EnterCityWithHud();
  Advance(62s);
  LookAtTheFields();
  const auto farm = Label(kFarm), second = Label(kSecondFarm);
  ASSERT_TRUE(farm && second);
  ASSERT_TRUE(farm->gatherObj->ActiveSelf());
  const int before = Counter();

  // One tap harvests both farms; the counter holds its old amount while the icons are on their way.
  Tap(farm->gatherObj);
  Frame(3);
  EXPECT_EQ(server->Received<CS_HandRes>().back()->ResType, kFood);
  EXPECT_EQ(Counter(), before);
  // The second farm was not tapped itself, yet it must fly its icons and show its own amount too.
  for (const auto& label : {farm, second}) {
    EXPECT_TRUE(label->gatherTween->IsFlying());
    EXPECT_TRUE(label->animationIcon2->node->ActiveSelf());
    EXPECT_EQ(label->itemNum->Value(), Concat("x", Buildings().GetHandRes(label->cityBuildBase->landId)->Num));
  }
  Advance(0.3s);
  // On its way up to the counter, at the top of the screen.
  EXPECT_GT(farm->animationIcon->node->LocalPosition().y, 20);
  Picture("MyCityHarvestFlight");

  // The first icon lands: the amount goes, and the counter rolls up to what is held now.
  Advance(1.2s);
  EXPECT_FALSE(farm->itemObj->ActiveSelf());
  EXPECT_FALSE(farm->animationIcon->node->ActiveSelf());
  EXPECT_FALSE(farm->gatherTween->IsFlying());
  // Back at its origin, where the next flight can start.
  EXPECT_EQ(farm->animationIcon->node->LocalPosition(), Vec3(0));
  Advance(1.5s);
  // The stores still give the harvested amounts after the harvest, so the sum is what the counter
  // gained.
  EXPECT_EQ(Counter(), before + Buildings().GetHandRes(kFarm)->Num + Buildings().GetHandRes(kSecondFarm)->Num);
}

TEST_F(HarvestJourney, AnUnansweredOrRefusedHarvestLetsTheCounterGo) {
  LogIn();
  EnterCityWithHud();
  Advance(62s);
  LookAtTheFields();
  const auto farm = Label(kFarm);
  const auto counter = BuildeText::FindResView(kFood);
  server->Withhold<CS_HandRes>();
  Tap(farm->gatherObj);
  Frame(2);
  // Food that arrives while the counter is held makes the shown and held amounts differ; without
  // it, a counter that was let go would look the same as a frozen one.
  server->RunCommand("grant 13:500");
  Frame(2);
  const int frozen = Counter();
  Advance(6s);  // the request times out
  Advance(2s);
  EXPECT_NE(Counter(), frozen);

  server->Refuse<CS_HandRes>();
  // The unanswered request harvested nothing, so the same bubble can be tapped again.
  Tap(farm->gatherObj);
  Frame(2);
  server->RunCommand("grant 13:500");
  Frame(3);
  Advance(2s);
  // Compared with the full amount held, so the first grant must have reached the counter as well
  // as the second.
  EXPECT_EQ(counter->Num(), static_cast<int>(server->CurrentPlayer().Count(sandbox::kFood)));
}

// The bubble and the manager's look-up for a ready store count the same whole seconds since the last harvest.
TEST_F(HarvestJourney, TheBubbleShowsOnlyOnceTheWholeSecondsPassTheWaitAsTheLookUpSays) {
  LogIn();
  EnterCityWithHud();
  const int32_t wait = TableLoader::GlobalConfig().HandResWaitTime;
  // Moves the last harvest of every store back instead of letting the clock run. All of them must
  // move, or another ready store would answer the look-up below.
  const auto waited = [&](int64_t ms) {
    for (const auto& store : *Buildings().ListResData)
      store->Pretime = ServerConnector::GameSvrTime().ClientTimeMillisecond() - ms;
  };
  // One whole second past the wait, so that a bubble is there to bring into view.
  waited(wait * 1000 + 1000);
  LookAtTheFields();
  const auto farm = Label(Buildings().GetCanGatherBuild()->Pos);
  ASSERT_TRUE(farm && farm->node->ActiveInHierarchy());
  // With a wait of 60 s, 60,900 ms count as 60 whole seconds, which do not exceed the wait, while
  // 61,000 ms count as 61 and do.
  for (const auto& [waitedMs, ready] : {std::pair{wait * 1000 + 900, false}, {(wait + 1) * 1000, true}}) {
    waited(waitedMs);
    Frame();
    EXPECT_EQ(farm->gatherObj->ActiveSelf(), ready) << waitedMs;
    EXPECT_EQ(Buildings().GetCanGatherBuild() != nullptr, ready) << waitedMs;
  }
}

// Needs only the engine, so nothing from the city fixture is set up.
class PositionViewTest : public test::EngineTest {};

TEST_F(PositionViewTest, AFlightFollowsItsCurvesAndEndsHiddenAtItsOriginOnceItsTimeIsPast) {
  const Ref<Node> parent = Node::Create("bubble");
  // Away from zero, so that a mix-up of world and local coordinates would show in the positions
  // below.
  parent->SetPosition(Vec3(100, 50, 0));
  const auto flight = Node::Create("icon", parent)->Add<PositionView>();
  flight->CurveY = Curve::Linear(0, 0, 1, 0.5f);  // y covers only half the way
  int landed = 0;
  flight->OnAnimationComplete = Action(kNoOwner, [&] { ++landed; });
  flight->SetPos(300, 250);
  EXPECT_FALSE(flight->node->ActiveSelf());
  // The node is hidden once its target is set, so it is shown before the flight starts.
  flight->node->SetActive(true);
  flight->SetAnimationEnable(true);
  Advance(0.5s);
  const Vec3 halfway = flight->node->Position();
  // Half of the way from 100 to 300 is 200. The y curve has reached 0.25 by then, so 50 plus a
  // quarter of 200 gives 100. The tolerance leaves room for the frame step.
  EXPECT_NEAR(halfway.x, 200, 8);
  EXPECT_NEAR(halfway.y, 100, 8);
  Advance(0.6s);
  EXPECT_EQ(landed, 1);
  EXPECT_FALSE(flight->node->ActiveSelf());
  EXPECT_FALSE(flight->IsFlying());
  // Zero relative to the parent, so the icon is back at (100, 50) in the world.
  EXPECT_EQ(flight->node->LocalPosition(), Vec3(0));
}

}  // namespace
}  // namespace game
