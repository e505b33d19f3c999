#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "assets/AC_Scenes.h"
#include "assets/AssetBundleManager.h"
#include "city/buildings/CityBuildBase.h"
#include "city/scene/BuildingLock.h"
#include "city/scene/CityCamera.h"
#include "city/scene/CitySceneManager.h"
#include "city/scene/CitySoldier.h"
#include "city/scene/CitySpace.h"
#include "city/troops/window/SoldierCampWindow.h"
#include "city/troops/window/SoldierUpgradeWindow.h"
#include "city/ui/BuildeText.h"
#include "city/ui/CityCameraMoves.h"
#include "city/ui/MyCityUIInterface.h"
#include "city/ui/TipLockBuildingSpace.h"
#include "city/ui/TipProgress.h"
#include "city/ui/TipUI.h"
#include "city/windows/BuildDetailsWindow.h"
#include "city/windows/BuildLevelUpWindow.h"
#include "common/text/Format.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/input/Pointers.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/text/Text.h"
#include "guide/progress/GuideManager.h"
#include "protocol/city/Buildings.h"
#include "protocol/city/Resources.h"
#include "sandbox/core/Player.h"
#include "support/journey/WordsOnScreen.h"
#include "tests/city/CityJourney.h"
#include "ui/framework/MsgWindow.h"
#include "ui/framework/SafeArea.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Icons.h"
#include "ui/tips/TipsMsg.h"

namespace game {
namespace {

class CitySceneJourney : public CityJourney {
 protected:
  static CitySceneManager& City() { return *CitySceneManager::Instance(); }
  static std::string SpriteOf(const Ref<CityBuildBase>& build) {
    return std::string(build->node->Get<SpriteRenderer>()->sprite.Name());
  }
  /// In the middle of the part of the screen that the HUD leaves free, as near as a glide ends (a tenth of a unit).
  bool IsCentred(const Ref<Node>& spot) const {
    const auto lens = Find("MainCamera")->Get<Camera>();
    const Vec2 at(lens->WorldToScreenPoint(spot->Position()));
    return glm::distance(at, SafeArea::FreeRect().Center()) < 0.15f * Screen::Height() / (2 * lens->orthographicSize);
  }
  /// Drags the city right, down to the left and up, each time by this share of the free area, and checks after each.
  void PanAround(float share, const std::function<void()>& check) {
    const Rect free = SafeArea::FreeRect();
    for (const Vec2& direction : {Vec2(1, 0), Vec2(-1, -1), Vec2(0, 1)}) {
      Drag(free.Center(), direction * Vec2(free.width, free.height) * share);
      Advance(1s);
      check();
    }
  }
  void Focus(const Ref<Node>& spot) {
    const Vec3 at = spot->Position();
    ASSERT_TRUE(Await(Find("MainCamera")->Get<CameraTranslation>()->SetTargetAsync(Vec3(at.x, at.y, 0), false)));
  }

  static constexpr int32_t kRallyField = 128;

  /// A lord whose hall stands at its second level starts the rally field's upgrade from its ring, as a player does,
  /// and is back in the city with its job's tip beside the guild hall.
  void StartTheRallyFieldsUpgrade() {
    // The rally field's second level waits for the hall's.
    server->OnNewRole = [](sandbox::Player& player) {
      for (const auto& building : player.State<SC_TerritoryInfo>().BuildingData) {
        if (building->Id == kMainHall) building->Level = 2;
      }
    };
    LogIn();
    server->RunCommand("grant 13:100000,14:100000,15:100000,16:100000");
    EnterCity();
    TapBuilding(City().GetCityBuildBase(kRallyField));
    Advance(1s);
    UpgradeFromTheRing();
  }

  /// The open ring's upgrade: its level-up window's button pressed and its question answered, and back in the city.
  void UpgradeFromTheRing() {
    Tap(MyCityUIInterface::Instance()->tipMenu->Btns[1]);
    Frame(3);
    ASSERT_TRUE(IsShown("BuildLevelUpWindow"));
    Tap("BuildLevelUpWindow/lvUpBtnObj");
    Frame(3);
    if (IsShown("MsgWindow/ConfirmBtn")) Tap("MsgWindow/ConfirmBtn");
    Frame(3);
    BackToCity();
  }

  /// The choice of what to build on empty land 113, its logged time-out allowed: the first row's button.
  Ref<Node> OpenTheChoiceOnLand113() {
    LogIn();
    EnterCity();
    AllowError("");  // the time-out is logged
    MyCityUIInterface::Instance()->ShowBuildingChoose({1016, 1017}, 113);
    Frame(2);
    return Find("BuildingChooseWindow/buildingOpentionListView/Root/1/button");
  }
  /// A build unanswered by its time-out: the row is greyed while it waits and free again at the time-out, the choice
  /// still open and nothing built.
  void TapAndSeeTheRowFreeAtTheTimeOut(const Ref<Node>& button) {
    Tap(button);
    EXPECT_FALSE(button->Get<Button>()->Interactable());
    Advance(6s);
    EXPECT_TRUE(button->Get<Button>()->Interactable());
    EXPECT_TRUE(Shows("Choose a Building"));
    EXPECT_FALSE(Buildings().GetBuildingDataByLandId(113));
  }
};

TEST_F(CitySceneJourney, EveryBuildingStandsOnItsPlotWithItsLevelsPicture) {
  LogIn();
  EnterCity();
  ASSERT_TRUE(CitySceneManager::Instance());
  EXPECT_EQ(City().cityBuildDic.Count(), Buildings().BuildingCount());
  const auto hall = City().GetCityBuildBase(kMainHall);
  ASSERT_TRUE(hall);
  EXPECT_EQ(hall->node->Name(), "101_1001_Town Hall");
  EXPECT_EQ(hall->node->Parent()->Name(), "citySpaceID_101");
  EXPECT_EQ(SpriteOf(hall), "zhujianzhu_1");
  EXPECT_EQ(hall->state, CityBuildBaseState::Idling);
  // The academy waits for the hall's second level; an empty plot shows, and a plot under a building hides.
  EXPECT_EQ(City().GetCityBuildBase(106)->state, CityBuildBaseState::Lock);
  EXPECT_TRUE(City().GetCitySpace(113, false)->node->ActiveSelf());
  EXPECT_FALSE(City().GetCitySpace(kMainHall, false)->node->ActiveSelf());
  EXPECT_TRUE(City().GetCitySpace(118, false)->lockGo->ActiveSelf());
  EXPECT_EQ(City().GetCitySpace(0, true)->id, 113);
  Picture("MyCity");

  // An upgrade shows its effect, and its end the next level's picture and what it unlocks.
  server->RunCommand("set 13 10000000");
  Buildings().Request_UpdagerBuilding(kMainHall);
  Frame(3);
  EXPECT_EQ(hall->state, CityBuildBaseState::UpLeveling);
  // Its progress tip counts down over it.
  Advance(2s);
  EXPECT_EQ(TextOf("tip_101/time"), "00:00:57");
  Picture("MyCityUpgrading");
  Advance(61s);
  EXPECT_EQ(Record(kMainHall).Level, 2);
  EXPECT_EQ(hall->state, CityBuildBaseState::Idling);
  // The tip went back to its pool.
  const auto tip = Find("tipUpGradingParent")->FindDeep("tip_101");
  EXPECT_TRUE(!tip || !tip->ActiveSelf());
  EXPECT_EQ(City().GetCityBuildBase(106)->state, CityBuildBaseState::Idling);

  // Building, and removing again, on an empty plot.
  Await(Buildings().BuildBuilding(113, 1016));
  Frame(2);
  const auto farm = City().GetCityBuildBase(113);
  ASSERT_TRUE(farm);
  EXPECT_EQ(SpriteOf(farm), "liangtian_1");
  Await(Buildings().SendRemoveBuilding(113));
  Frame(2);
  EXPECT_FALSE(City().GetCityBuildBase(113));
  EXPECT_FALSE(Buildings().GetBuildingDataByLandId(113));
  EXPECT_TRUE(City().GetCitySpace(113, false)->node->ActiveSelf());
}

// The figures of the city find the scene's material pool on its root, one pool for all of them.
TEST_F(CitySceneJourney, TheRootLendsOneMaterialPoolAndTheSoldierManager) {
  LogIn();
  EnterCity();
  const auto* owner = City().node->RawGet<IGetMaterialPool>();
  ASSERT_TRUE(owner);
  EXPECT_EQ(&const_cast<IGetMaterialPool*>(owner)->GetMaterialPool(), &City().GetMaterialPool());
  EXPECT_EQ(City().SoldierManager(), GameDocument::Instance()->SoldierManager);
}

// A label that lies over the picture of the building in front belongs to its own building: a tap on the academy's
// label, over the tavern's roof, says why the academy is locked and opens no tavern ring; one on the tavern's opens
// the tavern's.
TEST_F(CitySceneJourney, ATapOnALabelIsItsOwnBuildings) {
  LogIn();
  EnterCity();
  const auto ring = MyCityUIInterface::Instance()->tipMenu;
  const auto plateOf = [](int32_t land) {
    return CanvasSpace::ScreenRect(MyCityUIInterface::Instance()->GetBuildTextByLandId(land)->node->Find("plate"));
  };
  std::string locked;
  ASSERT_FALSE(Buildings().IsUnlock(1003, locked));
  Tap(plateOf(106).Center());
  Frame(3);
  EXPECT_FALSE(ring->node->ActiveSelf() && ring->targetBuild && ring->targetBuild->landId == 124);
  EXPECT_TRUE(Shows(locked));
  Advance(3s);
  Tap(plateOf(124).Center());
  Advance(1s);
  ASSERT_TRUE(ring->node->ActiveSelf());
  EXPECT_EQ(ring->targetBuild->landId, 124);
}

// Drawing a plot again puts its tutorial monster in step whether the plot is open or locked.
TEST_F(CitySceneJourney, EveryPlotsDrawingSetsItsMonsterOpenOrLocked) {
  LogIn();
  EnterCity();
  for (const int32_t land : {113, 118}) {
    const auto space = City().GetCitySpace(land, false);
    ASSERT_TRUE(space) << land;
    const bool shown = !GameDocument::Instance()->GuideManager->IsGuideMonsterHide();
    space->monster = Node::Create("monster", space->node);
    space->monster->SetActive(!shown);
    space->Init();
    EXPECT_EQ(space->monster->ActiveSelf(), shown) << land;
  }
}

TEST_F(CitySceneJourney, LeavingAndComingBackBuildsTheCityAgainFromTheManager) {
  LogIn();
  EnterCity();
  Await(Buildings().BuildBuilding(113, 1017));
  // The city opens its HUD, without a mask and hiding what was open before it.
  ASSERT_TRUE(IsShown("MainCityWindow"));
  EXPECT_FALSE(IsShown("MainCityWindow/maskLayer(Clone)"));
  const auto troops = UIManager::Instance().OpenWindowReturnWin<SoldierUpgradeWindow>(kPopUp);
  ASSERT_TRUE(troops);
  const Ref<CitySceneManager> before = CitySceneManager::Instance();
  EnterCity();  // a scene loaded anew, as after a trip to the world map
  EXPECT_NE(CitySceneManager::Instance(), before);
  EXPECT_TRUE(IsShown("MainCityWindow"));
  EXPECT_EQ(troops->winStatus, WindowStatus::Hide);
  ASSERT_TRUE(City().GetCityBuildBase(113));
  EXPECT_EQ(SpriteOf(City().GetCityBuildBase(113)), "famuchang_1");
}

// A screen point over open ground near a building: the walkers pass through the square, and plots lie around it.
Vec2 OpenGroundNear(const Ref<Node>& building, const Ref<Camera>& camera) {
  for (const Vec3& offset : {Vec3(1.3f, -0.5f, 0), Vec3(-1.3f, -0.5f, 0), Vec3(1.7f, 0.1f, 0), Vec3(-1.7f, 0.1f, 0),
                             Vec3(0.6f, -0.7f, 0), Vec3(-0.6f, -0.7f, 0), Vec3(1.0f, -0.35f, 0), Vec3(-1.0f, -0.35f, 0),
                             Vec3(0.4f, -0.45f, 0), Vec3(-0.4f, -0.45f, 0), Vec3(1.9f, -0.6f, 0), Vec3(-1.9f, -0.6f, 0),
                             Vec3(2.1f, 0.4f, 0), Vec3(-2.1f, 0.4f, 0)}) {
    const Vec2 screen(camera->WorldToScreenPoint(building->Position() + offset));
    // A building's name is its building's to a tap, wherever it lies.
    if (MyCityUIInterface::Instance()->LabelAt(screen)) continue;
    const bool open = std::ranges::none_of(Pointers::RaycastAll(screen), [](const PointerHit& hit) {
      if (hit.isInterface) return true;
      for (const Node* at = hit.node.Get(); at; at = at->RawParent()) {
        if (at->RawGet<CitySpace>() || at->RawGet<CityBuildBase>() || at->RawGet<CitySoldier>() ||
            at->RawGet<BuildingLock>())
          return true;
      }
      return false;
    });
    if (open) return screen;
  }
  ADD_FAILURE() << "no open ground near " << building->Name();
  return {};
}

// After a building's ring was opened and closed, the city dragged a little, and a press on a building that ends as a
// drag elsewhere, a tap on open ground selects no building: the ring stays closed and the camera stays where it was.
TEST_F(CitySceneJourney, ATapOnOpenGroundAfterABuildingsRingAndADragSelectsNothing) {
  LogIn();
  EnterCity();
  const auto ring = MyCityUIInterface::Instance()->tipMenu;
  const auto camera = Find("MainCamera");
  const auto hall = City().GetCityBuildBase(kMainHall), camp = City().GetCityBuildBase(104);
  const auto groundTapSelectsNothing = [&](std::string_view after) {
    SCOPED_TRACE(after);
    Advance(1s);
    const Vec2 ground = OpenGroundNear(hall->node, camera->Get<Camera>());
    const Vec3 before = camera->Position();
    Tap(ground);
    Advance(1s);
    EXPECT_FALSE(ring->node->ActiveSelf());
    EXPECT_LT(glm::distance(camera->Position(), before), 0.01f);
  };

  TapBuilding(camp);
  Advance(1s);
  ASSERT_TRUE(ring->node->ActiveSelf());
  Tap(OpenGroundNear(hall->node, camera->Get<Camera>()));
  Frame(2);
  ASSERT_FALSE(ring->node->ActiveSelf());
  Drag(OpenGroundNear(hall->node, camera->Get<Camera>()), Vec2(60, 20));
  groundTapSelectsNothing("the ring closed and the city dragged");

  TapBuilding(hall);
  Advance(1s);
  ASSERT_TRUE(ring->node->ActiveSelf());
  groundTapSelectsNothing("the ring open");

  // Pressed on the camp, and let go after a drag elsewhere.
  const Vec2 onCamp = CenterOf(SpotOnBuilding(camp));
  Press(onCamp);
  MoveTo(onCamp + Vec2(80, 0));
  MoveTo(onCamp + Vec2(160, 30));
  Release();
  EXPECT_FALSE(ring->node->ActiveSelf());
  groundTapSelectsNothing("a drag from a building");

  // Pressed on the camp and let go on the ground without moving on the way there.
  Press(CenterOf(SpotOnBuilding(camp)));
  MoveTo(OpenGroundNear(hall->node, camera->Get<Camera>()));
  Release();
  Advance(1s);
  EXPECT_FALSE(ring->node->ActiveSelf());
  groundTapSelectsNothing("a press on a building let go on the ground");
}

// A point of the building's picture rectangle where the picture is clear and the ground shows, and nothing else of the
// city that takes a tap, nor a name label, lies there; none when there is no such point.
std::optional<Vec2> ClearGroundInThePictureOf(const Ref<CityBuildBase>& building, const Ref<Camera>& camera) {
  const auto renderer = building->node->Get<SpriteRenderer>();
  const Sprite* art = renderer ? renderer->sprite.Get() : nullptr;
  if (!art || !art->texture) return std::nullopt;
  for (float v = 0.1f; v < 0.95f; v += 0.1f) {
    for (float u = 0.1f; u < 0.95f; u += 0.1f) {
      const int px = static_cast<int>(art->rect.x + u * art->rect.width);
      const int py = static_cast<int>(art->rect.y + v * art->rect.height);
      if (art->texture->GetPixel(px, py).a > 0) continue;
      const Vec3 local((Vec2(u, v) - art->pivot) * art->Size(), 0);
      const Vec2 screen(camera->WorldToScreenPoint(Vec3(building->node->WorldMatrix() * Vec4(local, 1))));
      // A name label there is a tap on its building.
      const bool underALabel =
          std::ranges::any_of(MyCityUIInterface::Instance()->BuildeTextDic, [&](const auto& entry) {
            const auto& label = entry.second;
            return label && label->node->ActiveInHierarchy() &&
                   CanvasSpace::ScreenRect(label->node->Find("plate")).Contains(screen);
          });
      if (underALabel) continue;
      const bool onlyThis = std::ranges::all_of(Pointers::RaycastAll(screen), [&](const PointerHit& hit) {
        if (hit.isInterface) return false;
        for (const Node* at = hit.node.Get(); at; at = at->RawParent()) {
          if (at == building->node.Get()) return true;
          if (at->RawGet<CitySpace>() || at->RawGet<CityBuildBase>() || at->RawGet<CitySoldier>() ||
              at->RawGet<BuildingLock>())
            return false;
        }
        return true;
      });
      if (onlyThis) return screen;
    }
  }
  return std::nullopt;
}

// A building's picture fills part of its rectangle. A tap on the ground that shows around it selects nothing: no
// ring opens and the camera stays; the picture itself still opens the building's ring.
TEST_F(CitySceneJourney, ATapOnTheGroundAroundABuildingsPictureSelectsNothing) {
  LogIn();
  EnterCity();
  Advance(2s);
  const auto ring = MyCityUIInterface::Instance()->tipMenu;
  const auto camera = Find("MainCamera");
  for (const int32_t land : {kMainHall, 128, 107, 124}) {
    const auto building = City().GetCityBuildBase(land);
    ASSERT_TRUE(building) << land;
    SCOPED_TRACE(building->node->Name());
    const auto ground = ClearGroundInThePictureOf(building, camera->Get<Camera>());
    ASSERT_TRUE(ground);
    const Vec3 before = camera->Position();
    Tap(*ground);
    Advance(1s);
    EXPECT_FALSE(ring->node->ActiveSelf());
    EXPECT_LT(glm::distance(camera->Position(), before), 0.01f);
  }
  TapBuilding(City().GetCityBuildBase(kMainHall));
  Advance(1s);
  EXPECT_TRUE(ring->node->ActiveSelf());
  EXPECT_EQ(ring->targetBuild, City().GetCityBuildBase(kMainHall));
}

// The watchtower is drawn as legs and struts with the ground showing between them: a tap there, on the tower as a
// player sees it, is the tower's.
TEST_F(CitySceneJourney, ATapBetweenTheWatchtowersLegsOpensTheWatchtower) {
  constexpr int32_t kWatchtowerLand = 110;
  LogIn();
  EnterCity();
  Advance(2s);
  const auto tower = City().GetCityBuildBase(kWatchtowerLand);
  ASSERT_TRUE(tower);
  Focus(tower->node);
  const auto renderer = tower->node->Get<SpriteRenderer>();
  const Sprite& art = *renderer->sprite.Get();
  // Halfway across, between the legs under the platform.
  const Vec3 local((Vec2(0.5f, 0.42f) - art.pivot) * art.Size(), 0);
  const Vec3 world(tower->node->WorldMatrix() * Vec4(local, 1));
  ASSERT_FALSE(renderer->IsOpaqueAt(world, 0.1f)) << "the ground shows there";
  const Vec2 between(Find("MainCamera")->Get<Camera>()->WorldToScreenPoint(world));
  Tap(between);
  Advance(1s);
  const auto ring = MyCityUIInterface::Instance()->tipMenu;
  ASSERT_TRUE(ring->node->ActiveSelf());
  EXPECT_EQ(ring->targetBuild, tower);
  Picture("WatchtowerRing");
}

TEST_F(CitySceneJourney, ATapOpensTheRingOfTheBuildingsFunctionsAndADragOpensNothing) {
  LogIn();
  EnterCity();
  const auto ring = MyCityUIInterface::Instance()->tipMenu;
  ASSERT_TRUE(ring);
  EXPECT_FALSE(ring->node->ActiveSelf());

  // A drag that starts on a building pans and opens nothing. The pike yard stands clear of the HUD, whose captions take
  // the taps that fall on them as its buttons do.
  const auto camp = City().GetCityBuildBase(104);
  Drag(SpotOnBuilding(camp), Vec2(-200, 0));
  EXPECT_FALSE(ring->node->ActiveSelf());

  TapBuilding(camp);
  Advance(1s);
  ASSERT_TRUE(ring->node->ActiveSelf());
  EXPECT_EQ(ring->targetBuild, camp);
  EXPECT_EQ(ring->BtnCount, 3);
  EXPECT_TRUE(Shows("Train"));
  EXPECT_TRUE(Shows("Upgrade"));
  EXPECT_FALSE(ring->Btns[3]->ActiveSelf());
  // Three buttons at -60, 0 and +60 degrees below the ring's middle.
  const Vec3 middle = ring->node->Position();
  EXPECT_NEAR(ring->Btns[1]->Position().x, middle.x, 0.01f);
  EXPECT_NEAR(ring->Btns[0]->Position().x - middle.x, -1.5f * std::sin(60 * 3.14159265f / 180), 0.01f);
  // The camera glided the ring with its captions and its building to the middle of the free screen.
  const auto ExpectRingFramed = [&] {
    const auto lens = Find("MainCamera")->Get<Camera>();
    EXPECT_LT(glm::distance(ring->ScreenExtent().Center(), SafeArea::FreeRect().Center()),
              0.15f * Screen::Height() / (2 * lens->orthographicSize));
    for (const Ref<Node>& button : ring->Btns) {
      if (!button->ActiveInHierarchy()) continue;
      for (const Ref<Graphic>& part : button->GetAllInChildren<Graphic>()) {
        const Rect at = CanvasSpace::ScreenRect(part->node);
        for (const Rect& control : SafeArea::Controls()) EXPECT_FALSE(control.Overlaps(at)) << part->node->Path();
      }
    }
  };
  ExpectRingFramed();
  // Framing the ring moves the view and keeps its zoom.
  EXPECT_FLOAT_EQ(Find("MainCamera")->Get<Camera>()->orthographicSize,
                  Find("MainCamera")->Get<CameraPinchZoom>()->MaxOrthographicSize);
  Picture("MyCityRing");

  // The ring's building lends its name's place to the ring's lowest button, and so does any name that a button or
  // its caption would cover.
  const auto ExpectNoNameUnderTheRing = [&] {
    for (const auto& [land, label] : MyCityUIInterface::Instance()->BuildeTextDic) {
      if (!label->node->ActiveInHierarchy()) continue;
      const Rect plate = CanvasSpace::ScreenRect(label->node->Find("plate"));
      for (const Ref<Node>& button : ring->Btns) {
        if (!button->ActiveInHierarchy()) continue;
        for (const Ref<Graphic>& part : button->GetAllInChildren<Graphic>()) {
          const Rect over = CanvasSpace::ScreenRect(part->node).Intersection(plate);
          EXPECT_FALSE(over.width > 0 && over.height > 0) << land << " " << part->node->Path();
        }
      }
    }
  };
  ExpectNoNameUnderTheRing();
  const auto nameOf = [](const Ref<CityBuildBase>& building) {
    return MyCityUIInterface::Instance()->GetBuildTextByLandId(building->landId)->node;
  };
  EXPECT_FALSE(nameOf(camp)->ActiveSelf());

  // Another building moves the ring there; a tap on the ground closes it, and every name is back.
  const auto hall = City().GetCityBuildBase(kMainHall);
  TapBuilding(hall);
  Frame(2);
  EXPECT_EQ(ring->BtnCount, 4);  // details, upgrade, the heroes' posts and the overview
  EXPECT_FALSE(nameOf(hall)->ActiveSelf());
  Advance(1s);
  ExpectNoNameUnderTheRing();
  ExpectRingFramed();  // the hall's ring reaches well above its roof
  Picture("MyCityHallRing");
  // The sand of the square beside the hall, where no plot, building or walker stands at this moment.
  Tap(OpenGroundNear(hall->node, Find("MainCamera")->Get<Camera>()));
  Frame(2);
  EXPECT_FALSE(ring->node->ActiveSelf());
  // Every name is back, but where a HUD control lies over it (the camp's, at 4:3).
  for (const auto& building : {hall, camp}) {
    const auto label = MyCityUIInterface::Instance()->GetBuildTextByLandId(building->landId);
    EXPECT_FALSE(label->IsCovered(BuildeText::UnderRing)) << building->landId;
    EXPECT_EQ(label->node->ActiveSelf(), !label->IsCovered(BuildeText::UnderHud)) << building->landId;
  }
  EXPECT_TRUE(nameOf(hall)->ActiveSelf());

  // Upgrade on a building at its highest level says so.
  TapBuilding(City().GetCityBuildBase(kMainHall));
  Record(kMainHall).Level = 25;
  Tap(ring->Btns[1]);
  EXPECT_TRUE(Shows("This building is already at its highest level.")) << AllTexts();
  EXPECT_FALSE(ring->node->ActiveSelf());
}

TEST_F(CitySceneJourney, ALockedBuildingAndItsLockSayWhatOpensThem) {
  LogIn();
  EnterCity();
  // The market waits for the hall's third level.
  constexpr int32_t kMarket = 109;
  ASSERT_EQ(Record(kMainHall).Level, 1);
  const auto market = City().GetCityBuildBase(kMarket);
  const Ref<Node> lock = market->lock_go;
  ASSERT_TRUE(lock->ActiveSelf());
  Focus(market->node);
  Advance(2s);
  const auto ring = MyCityUIInterface::Instance()->tipMenu;
  // The market's picture, and the lock that stands over it.
  for (const test::Spot& spot : {test::Spot(SpotOnBuilding(market)), test::Spot(lock)}) {
    Advance(3s);  // the last tip has gone
    Tap(spot);
    Frame(2);
    EXPECT_TRUE(Shows("Requires Town Hall3.")) << AllTexts();
    EXPECT_FALSE(ring->node->ActiveSelf());
  }
  Picture("MarketLocked");
  EXPECT_TRUE(server->Received<CS_UnlockLand>().empty());
}

// Every locked building's lock stands on what its own picture draws, nearer its own name than any other's and under no
// other building's name, and its name stands against its picture, wherever the pictures leave clear margins.
TEST_F(CitySceneJourney, EachLockedBuildingsLockAndNameStandOnItsOwnPicture) {
  LogIn();
  EnterCity();
  const auto lens = Find("MainCamera")->Get<Camera>();
  // What a picture draws, on the screen.
  const auto drawnOnScreen = [&](const Ref<Node>& holder) {
    const Ref<SpriteRenderer> picture = holder->Get<SpriteRenderer>();
    const Rect drawn = picture->DrawnBounds(0.1f).value_or(picture->LocalBounds());
    const Vec2 a(lens->WorldToScreenPoint(holder->ToWorld(Vec3(drawn.Min(), 0))));
    const Vec2 b(lens->WorldToScreenPoint(holder->ToWorld(Vec3(drawn.Max(), 0))));
    return Rect::FromMinMax(glm::min(a, b), glm::max(a, b));
  };
  const auto gap = [](const Rect& a, const Rect& b) {
    const Vec2 apart = glm::max(glm::max(a.Min() - b.Max(), b.Min() - a.Max()), Vec2(0));
    return glm::length(apart);
  };
  int locked = 0;
  for (const auto& [land, building] : City().cityBuildDic) {
    if (!building || !building->lock_go || !building->lock_go->ActiveInHierarchy()) continue;
    ++locked;
    SCOPED_TRACE(building->node->Name());
    Focus(building->node);
    Advance(2s);
    const auto& labels = MyCityUIInterface::Instance()->BuildeTextDic;
    const Ref<BuildeText> own = labels.Get(land);
    ASSERT_TRUE(own && own->node->ActiveInHierarchy());
    const Rect picture = drawnOnScreen(building->node), lock = drawnOnScreen(building->lock_go);
    const Rect name = CanvasSpace::ScreenRect(own->node->Find("plate"));
    EXPECT_TRUE(picture.Contains(lock.Center())) << "the lock stands off its picture";
    // Its name touches its picture and its lock, within a few pixels of the screen's height.
    const float near = 0.02f * Screen::Height();
    EXPECT_LE(gap(name, picture), near) << "the name stands apart from its picture";
    EXPECT_LE(gap(name, lock), near) << "the name stands apart from the lock";
    // The lock is round: no other building's name reaches into it.
    const float radius = std::min(lock.width, lock.height) / 2;
    const Rect centre{lock.Center().x, lock.Center().y, 0, 0};
    for (const auto& [otherLand, other] : labels) {
      if (otherLand == land || !other || !other->node->ActiveInHierarchy()) continue;
      SCOPED_TRACE(other->nameText->Value());
      EXPECT_GE(gap(centre, CanvasSpace::ScreenRect(other->node->Find("plate"))), radius)
          << "another building's name lies on the lock";
    }
  }
  EXPECT_GE(locked, 1);
  Focus(City().GetCityBuildBase(109)->node);
  Advance(2s);
  Picture("CityLockedBuildings");
}

// A name keeps off what the other buildings draw where a short step takes it clear: after the camera centred on the
// watchtower, at 4:3, the drill ground's name lay on the town hall's roof, and read as the hall's.
TEST_F(CitySceneJourney, NoNameLiesOnAnotherBuildingsPictureAsTheCameraCentresOnABuilding) {
  LogIn();
  EnterCity();
  const auto lens = Find("MainCamera")->Get<Camera>();
  const auto expectNamesOffOtherPictures = [&](std::string_view view) {
    int names = 0;
    for (const auto& [land, label] : MyCityUIInterface::Instance()->BuildeTextDic) {
      if (!label || !label->node->ActiveInHierarchy()) continue;
      ++names;
      const Rect plate = CanvasSpace::ScreenRect(label->node->Find("plate"));
      for (const auto& [otherLand, building] : City().cityBuildDic) {
        if (otherLand == land || !building || !building->node->ActiveInHierarchy()) continue;
        const Ref<SpriteRenderer> drawn = building->node->Get<SpriteRenderer>();
        if (!drawn) continue;
        int covered = 0;
        for (float y = plate.y; y < plate.Max().y; y += 3) {
          for (float x = plate.x; x < plate.Max().x; x += 3)
            covered += drawn->IsOpaqueAt(lens->ScreenPointToRay({x, y}).origin, 0.5f) ? 1 : 0;
        }
        EXPECT_EQ(covered, 0) << view << ": " << label->nameText->Value() << " on " << building->node->Name();
      }
    }
    EXPECT_GE(names, 8) << view;
  };
  constexpr int32_t kWatchtowerLand = 110;
  TapBuilding(City().GetCityBuildBase(kWatchtowerLand));
  Advance(2s);
  expectNamesOffOtherPictures("centred on the watchtower");
  Picture("MyCityNamesOffOtherPictures");
}

TEST_F(CitySceneJourney, TheWallsUpgradeNamesTheHitPointsItGains) {
  LogIn();
  EnterCity();
  constexpr int32_t kWall = 108;
  const auto wall = City().GetCityBuildBase(kWall);
  Focus(wall->node);
  Advance(1s);
  TapBuilding(wall);
  Advance(1s);
  Tap(MyCityUIInterface::Instance()->tipMenu->Btns[1]);
  Frame(3);
  const auto window = UIManager::Instance().FindWindow<BuildLevelUpWindow>();
  ASSERT_TRUE(window);
  // As the wall's table has them for its first two levels, beside the power each gives.
  EXPECT_EQ(window->viewSpecialEffet->Value(), "Wall hit points 1,400");
  EXPECT_EQ(window->viewSpecialEffetMNext->Value(), "Wall hit points 1,800");
  EXPECT_EQ(window->viewPowerAddThisLevel->Value(), "120");
  Picture("WallLevelUpWindow");
}

TEST_F(CitySceneJourney, AnEmptyPlotOffersItsBuildingsAndALockedOneAsksToOpen) {
  LogIn();
  EnterCity();
  // The plots outside the walls come into view once the player zooms in.
  Pinch(Vec2(640, 360), 60, 1000);
  const auto plot = City().GetCitySpace(113, false);
  // A plot offers a choice only when its row lists several types; a single type offers none at all.
  EXPECT_EQ(plot->GetCanBuildID().Count(), 4);
  EXPECT_EQ(City().GetCitySpace(kMainHall, false)->GetCanBuildID().Count(), 0);
  Find("MainCamera")->Get<CameraTranslation>()->SetTarget(plot->node->Position(), false);
  Advance(2s);
  EXPECT_EQ(WhyNotTappable(plot->node), "");
  Tap(plot->node);
  Advance(1s);
  ASSERT_TRUE(Find("BuildingChooseWindow"));
  EXPECT_EQ(MyCityUIInterface::Instance()->SelectedSpaceId(), 113);
  EXPECT_TRUE(Shows("Farm"));
  EXPECT_TRUE(Shows("(1/3)"));
  EXPECT_TRUE(Shows("Ironworks"));
  Picture("BuildingChooseWindow");

  // Rows are named by their place under the list's root, after its pool. The ironworks waits for the hall's fifth
  // level, which its row says before the tap; the farm is built.
  EXPECT_EQ(TextOf("BuildingChooseWindow/buildingOpentionListView/Root/4/lockedReason"), "Requires Town Hall level 5.");
  // It reads whole under the button, inside its row.
  const Ref<Node> lockedRow = Find("BuildingChooseWindow/buildingOpentionListView/Root/4");
  const Ref<Text> reason = Find("BuildingChooseWindow/buildingOpentionListView/Root/4/lockedReason")->Get<Text>();
  EXPECT_EQ(CutTexts("BuildingChooseWindow/buildingOpentionListView/Root/4/lockedReason"), std::vector<std::string>{});
  const std::optional<Rect> reasonDrawn = test::WordsOnScreen(reason);
  ASSERT_TRUE(reasonDrawn);
  EXPECT_TRUE(test::Within(*reasonDrawn, CanvasSpace::ScreenRect(lockedRow)));
  EXPECT_FALSE(reasonDrawn->Overlaps(CanvasSpace::ScreenRect(lockedRow->Find("button"))));
  EXPECT_FALSE(IsShown("BuildingChooseWindow/buildingOpentionListView/Root/1/lockedReason"));
  // The table names no description of its own for the choice, so a row reads the building's description.
  EXPECT_EQ(TextOf("BuildingChooseWindow/buildingOpentionListView/Root/1/txt_des"),
            "Grows food for your people and troops.");
  Tap("BuildingChooseWindow/buildingOpentionListView/Root/4/button");
  Frame(2);
  EXPECT_TRUE(Shows("Requires Town Hall level 5.")) << AllTexts();
  EXPECT_TRUE(server->Received<CS_Build>().empty());
  Tap("BuildingChooseWindow/buildingOpentionListView/Root/1/button");
  Advance(1s);
  EXPECT_EQ(server->Received<CS_Build>().back()->BuildingType, 1016);
  EXPECT_FALSE(Shows("Choose a Building"));
  ASSERT_TRUE(City().GetCityBuildBase(113));
  EXPECT_FALSE(plot->node->ActiveSelf());

  // A locked plot asks the server; the sandbox opens it once the hall has its level.
  // It lies at the edge of the city: on a narrow screen the camera's bounds leave only its inner side in view, and
  // that is where it is tapped.
  const auto locked = City().GetCitySpace(118, false);
  Find("MainCamera")->Get<CameraTranslation>()->SetTarget(locked->node->Position(), false);
  Advance(2s);
  const auto lockedSpot = [&] {
    const Vec2 middle = CenterOf(locked->node);
    for (float dy : {0.f, 40.f, -40.f, 80.f}) {
      for (float x = std::min(middle.x, static_cast<float>(Screen::Width()) - 10); x > middle.x - 150; x -= 10) {
        const PointerHit hit = Pointers::Raycast(Vec2(x, middle.y + dy));
        if (hit.node && !hit.isInterface && hit.node->IsUnder(locked->node)) return Vec2(x, middle.y + dy);
      }
    }
    return middle;
  };
  Tap(lockedSpot());
  Advance(1s);
  EXPECT_EQ(server->Received<CS_UnlockLand>().back()->Id, 118);
  EXPECT_TRUE(locked->lockGo->ActiveSelf());
  EXPECT_TRUE(Await(Buildings().Request_UseGoldUpdagerBuilding(kMainHall)));
  EXPECT_TRUE(Await(Buildings().Request_UseGoldUpdagerBuilding(kMainHall)));
  Frame(2);
  EXPECT_EQ(Record(kMainHall).Level, 3);
  Tap(lockedSpot());
  Advance(1s);
  EXPECT_FALSE(locked->lockGo->ActiveSelf());
  EXPECT_TRUE(locked->unlockGo->ActiveSelf());
  EXPECT_TRUE(Shows("New land unlocked!")) << AllTexts();
}

TEST_F(CitySceneJourney, AFarmsBubbleShowsOnceItsStoreHasFilledAndATapCollectsIt) {
  LogIn();
  EnterCity();
  const auto label = MyCityUIInterface::Instance()->GetBuildTextByLandId(111);
  ASSERT_TRUE(label);
  EXPECT_EQ(label->resType, 13);
  EXPECT_FALSE(label->gatherObj->ActiveSelf());
  Advance(62s);
  EXPECT_EQ(Buildings().GetCanGatherBuild()->Pos, 111);

  // The bubble goes with its label, which on a wide screen starts under a control of the HUD.
  Pinch(Vec2(640, 360), 60, 1000);
  EXPECT_TRUE(Await(UIUtils::MoveCameraToCanGatherBuild()));
  Frame(2);
  ASSERT_TRUE(label->node->ActiveInHierarchy());
  EXPECT_TRUE(label->gatherObj->ActiveSelf());
  Picture("MyCityHarvest");
  const int64_t food = server->CurrentPlayer().Count(sandbox::kFood);
  Tap(label->gatherObj);
  Frame(3);
  EXPECT_EQ(server->Received<CS_HandRes>().back()->ResType, 13);
  ASSERT_TRUE(Buildings().GetHandRes(111));
  EXPECT_GT(Buildings().GetHandRes(111)->Num, 0);
  EXPECT_EQ(server->CurrentPlayer().Count(sandbox::kFood), food + Buildings().GetHandRes(111)->Num);
  // The store starts again, so the bubble goes until it has filled once more.
  EXPECT_FALSE(label->gatherObj->ActiveSelf());
  EXPECT_NE(Buildings().GetCanGatherBuild()->Pos, 111);  // the lumber mill and the cottage still wait
}

// The bubbles of the fields, the lumber mill and the cottage, which the camera brings under the HUD's rails and bars
// as it pans, slide clear of every button as the names do: no button lies over a bubble or under it, and a tap on a
// bubble that slid still collects.
TEST_F(CitySceneJourney, AHarvestBubbleThatThePanBringsUnderTheHudSlidesClearAndATapStillCollects) {
  LogIn();
  EnterCity();
  Advance(62s);
  // Tapped where it is drawn, through the HUD's hit testing: a button over it would take the tap.
  const auto Collect = [&](const Ref<BuildeText>& label, const std::string& at) {
    const int32_t land = label->cityBuildBase->landId;
    const int64_t before = Buildings().GetHandResDataByPos(land)->Pretime;
    const Rect bubble = CanvasSpace::ScreenRect(label->gatherObj);
    Tap(label->gatherObj);
    Frame(3);
    // The amount shows over the bubble where it slid.
    ASSERT_TRUE(label->itemObj->ActiveSelf()) << at;
    const Vec2 amount = CanvasSpace::ScreenRect(label->itemObj).Center();
    EXPECT_NEAR(amount.x, bubble.Center().x, 1) << at;
    EXPECT_NEAR((amount.y - bubble.Center().y) / bubble.height, 46.f / 64, 0.05f) << at;
    EXPECT_EQ(server->Received<CS_HandRes>().back()->ResType, label->resType) << at;
    ASSERT_TRUE(Buildings().GetHandRes(land)) << at;
    EXPECT_GT(Buildings().GetHandRes(land)->Num, 0) << at;
    EXPECT_GT(Buildings().GetHandResDataByPos(land)->Pretime, before) << at;
    EXPECT_FALSE(label->gatherObj->ActiveSelf()) << at;
  };
  for (const Vec2Int& shape : {Vec2Int(1280, 720), Vec2Int(2400, 1080), Vec2Int(1024, 768)}) {
    const std::string at = Format("{0}x{1}", shape.x, shape.y);
    Screen::SetSize(shape.x, shape.y);
    Advance(62s);
    Focus(City().GetCityBuildBase(kMainHall)->node);
    const Rect screen{0, 0, static_cast<float>(shape.x), static_cast<float>(shape.y)};
    int wouldBeUnder = 0;
    bool collected = false;
    const Rect free = SafeArea::FreeRect();
    for (const Vec2& step : {Vec2(1, 0), Vec2(0, 1), Vec2(-1, 0)}) {
      for (int i = 0; i < 6; ++i) {
        Drag(free.Center(), step * 60.f);
        Advance(1s);
        Ref<BuildeText> slid;
        for (const auto& [land, label] : MyCityUIInterface::Instance()->BuildeTextDic) {
          if (!label->data || !label->node->ActiveInHierarchy()) continue;
          const Rect home = label->BubbleHomeRect();
          const Rect drawn = CanvasSpace::ScreenRect(label->gatherObj);
          const auto controls = SafeArea::Controls();
          if (std::ranges::any_of(controls, [&](const Rect& control) { return control.Overlaps(home); }))
            ++wouldBeUnder;
          if (!label->gatherObj->ActiveInHierarchy()) continue;
          for (const Rect& control : controls) EXPECT_FALSE(control.Overlaps(drawn)) << at << " " << land;
          if (!collected && drawn != home && screen.Intersection(drawn) == drawn) slid = label;
        }
        if (!slid) continue;
        Picture(Concat("MyCityBubbleClearOfHud", at));
        Collect(slid, at);
        collected = true;
      }
    }
    EXPECT_GT(wouldBeUnder, 0) << at;
    EXPECT_TRUE(collected) << at;
  }
}

TEST_F(CitySceneJourney, TheCloudsOfTheExtraSpacesSayWhatOpensThemAndTheSecondOpens) {
  LogIn();
  EnterCity();
  const Ref<Node> second = Find("LandLocks/cloud2");
  Pinch(Vec2(640, 360), 60, 1000);
  Find("MainCamera")->Get<CameraTranslation>()->SetTarget(Vec3(0, -5.5f, 0), false);
  Advance(2s);
  Picture("MyCityClouds");

  // The first only says what it needs; the second asks the server, which wants the hall at level 3.
  // Each note shows whole once its cloud is in view, and never under the HUD or cut by the screen's edge.
  Focus(Find("LandLocks/cloud1"));
  EXPECT_TRUE(Shows("Lord level 6 opens this land")) << AllTexts();
  Tap(Find("LandLocks/cloud1"));
  Frame(2);
  EXPECT_TRUE(Shows("Opens when your lord reaches level 6.")) << AllTexts();
  EXPECT_TRUE(server->Received<CS_UnlockSpace>().empty());
  Focus(second);
  EXPECT_TRUE(Shows("The office of Magistrate opens this land"));
  for (const Ref<TipLockBuildingSpace>& note : Scenes::FindAll<TipLockBuildingSpace>()) {
    const Rect plate = CanvasSpace::ScreenRect(note->node);
    EXPECT_EQ(Rect(0, 0, Screen::Width(), Screen::Height()).Intersection(plate), plate) << note->node->Name();
  }
  // Without the office the lock says so and asks nothing; with it the server decides.
  Tap(second);
  Frame(3);
  EXPECT_TRUE(Shows("Opens with the office of Magistrate.")) << AllTexts();
  EXPECT_TRUE(server->Received<CS_UnlockSpace>().empty());
  server->RunCommand("rank 3");
  Advance(1s);
  Tap(second);
  Frame(3);
  EXPECT_EQ(server->Received<CS_UnlockSpace>().back()->Space, UnlockSpaceNum::Two);
  EXPECT_TRUE(Buildings().GetBuildingSpaceDatas().empty());
  EXPECT_TRUE(second->Find("clouds")->ActiveSelf());

  EXPECT_TRUE(Await(Buildings().Request_UseGoldUpdagerBuilding(kMainHall)));
  EXPECT_TRUE(Await(Buildings().Request_UseGoldUpdagerBuilding(kMainHall)));
  Frame(2);
  Tap(second);
  Frame(3);
  EXPECT_EQ(Buildings().GetBuildingSpaceDatas(), List<int32_t>{2});
  EXPECT_FALSE(second->Find("clouds")->ActiveSelf());
  EXPECT_EQ(Buildings().GetLandDataById(120)->DefaultUnlock, 1);
  EXPECT_TRUE(City().GetCitySpace(120, false)->unlockGo->ActiveSelf());
  EXPECT_TRUE(Shows("New land unlocked!"));
}

TEST_F(CitySceneJourney, AChoiceRowCanBeTappedAgainAfterAnUnansweredBuild) {
  server->Withhold<CS_Build>();
  const auto button = OpenTheChoiceOnLand113();
  TapAndSeeTheRowFreeAtTheTimeOut(button);
}

// A build that the server answers after the time-out: the row is free again at the time-out, and the late answer still
// carries the build on, once: the building stands on its land and the choice closes.
TEST_F(CitySceneJourney, ABuildAnsweredAfterItsTimeOutFreesItsRowThenFinishesOnce) {
  const auto button = OpenTheChoiceOnLand113();
  server->SetMood(sandbox::GameServer::Mood::Late, 8s);
  TapAndSeeTheRowFreeAtTheTimeOut(button);
  server->SetMood(sandbox::GameServer::Mood::Normal);
  Advance(3s);
  EXPECT_EQ(server->Received<CS_Build>().size(), 1u);
  const auto built = Buildings().GetBuildingDataByLandId(113);
  ASSERT_TRUE(built);
  EXPECT_FALSE(Shows("Choose a Building")) << "the late answer closed the choice as one in time would";
}

// The server's refusal reads with its code, on the tip for the player and by name in the log, and leaves the choice
// open to be tried again.
TEST_F(CitySceneJourney, ARefusedBuildSaysItsCodeAndLeavesTheChoiceOpen) {
  LogIn();
  EnterCity();
  server->Answer<CS_Build>(SC_Build{.RetCode = BuildRetCode::BdPremise});
  MyCityUIInterface::Instance()->ShowBuildingChoose({1016, 1017}, 113);
  Frame(2);
  const auto button = Find("BuildingChooseWindow/buildingOpentionListView/Root/1/button");
  Tap(button);
  Frame(3);
  EXPECT_EQ(server->Received<CS_Build>().back()->Id, 113);
  EXPECT_TRUE(Shows("Could not build here. Code 4")) << AllTexts();
  EXPECT_EQ(Logged("data.RetCodeBdPremise"), 1);
  EXPECT_TRUE(button->Get<Button>()->Interactable());
  EXPECT_TRUE(Shows("Choose a Building"));
  EXPECT_FALSE(Buildings().GetBuildingDataByLandId(113));
}

TEST_F(CitySceneJourney, TheTutorialsMovesGlideToABuildingOrPlotAndOpenItsRing) {
  LogIn();
  EnterCity();
  // Each stands in the middle of what the HUD leaves free, the archery range out by the walls too.
  EXPECT_TRUE(Await(UIUtils::MoveCameraToBuildAsync(10021)));
  const auto archery = Buildings().GetBuildingDataById(10021, false);
  ASSERT_TRUE(archery);
  EXPECT_TRUE(IsCentred(City().GetCityBuildBase(archery->buildingData->Id)->node));
  EXPECT_TRUE(Await(UIUtils::MoveCameraToSpaceAsync(kMainHall)));
  EXPECT_TRUE(IsCentred(City().GetCitySpace(kMainHall, false)->node));
  EXPECT_FALSE(Await(UIUtils::MoveCameraToBuildAsync(1019)));  // no ironworks
  EXPECT_FALSE(Await(UIUtils::MoveCameraToCanGatherBuild()));  // nothing to harvest

  UIUtils::OpenBuildBaseOperBtn(1002);
  Frame(2);
  const auto ring = MyCityUIInterface::Instance()->tipMenu;
  EXPECT_TRUE(ring->node->ActiveSelf());
  EXPECT_TRUE(BuildingManager::TypeMatches(ring->targetBuild->cityBuilding->buildingData->BuildingType, 1002));
  EXPECT_EQ(UIUtils::GetBuildOperBtn(2), ring->Btns[1]);
  EXPECT_EQ(UIUtils::GetBuildOperBtn(0), ring->Btns[0]);
  EXPECT_THROW(UIUtils::GetBuildOperBtn(9), std::exception);
  EXPECT_EQ(UIUtils::GetCitySpaceItem(113), City().GetCitySpace(113, false)->node);
}

TEST_F(CitySceneJourney, TheDetailsButtonShowsTheBuildingsPictureAndItsLevels) {
  LogIn();
  EnterCity();
  TapBuilding(City().GetCityBuildBase(kMainHall));
  Frame(2);
  Tap(MyCityUIInterface::Instance()->tipMenu->Btns[0]);
  Advance(1s);
  EXPECT_TRUE(Shows("Town Hall"));
  EXPECT_TRUE(Shows("Lv.1"));
  EXPECT_TRUE(Shows("The heart of your city.")) << AllTexts();
  EXPECT_TRUE(Shows("Raises the level cap of every building."));
  // The picture is the hall's own art at its level.
  const auto picture = UIManager::Instance().FindWindow<BuildDetailsWindow>()->ViewRawImage;
  ASSERT_TRUE(picture->GetSprite());
  EXPECT_EQ(picture->GetSprite(), UIUtils::GetBuildingIcon(Record(kMainHall))->first);
  Picture("BuildDetailsWindow");

  Tap("BuildDetailsWindow/tab2");
  Frame(2);
  EXPECT_TRUE(Shows("Lv.3")) << AllTexts();
  EXPECT_TRUE(Shows("360"));                   // the power at level 3
  EXPECT_TRUE(Shows("Buildings up to Lv.4"));  // and what it opens
  Picture("BuildDetailsWindowLevels");
  Tap("BuildDetailsWindow/tab1");
  Frame(2);
  EXPECT_TRUE(Shows("The heart of your city."));
}

TEST_F(CitySceneJourney, AnUpgradeThatTheBonusCoversFinishesFreeFromItsTip) {
  LogIn();
  EnterCity();
  server->RunCommand("buff 3 300 0");
  Buildings().Request_UpdagerBuilding(kMainHall);
  Frame(3);
  const auto tip = Find("tipUpGradingParent/tip_101");
  ASSERT_TRUE(tip->Find("freeUpgradeHelpBtn")->ActiveSelf());
  Tap(tip->Find("freeUpgradeHelpBtn"));
  Frame(3);
  EXPECT_EQ(server->Received<CS_BuildingSpeedUp>().back()->Id, kMainHall);
  EXPECT_EQ(Record(kMainHall).Level, 2);
  EXPECT_EQ(City().GetCityBuildBase(kMainHall)->state, CityBuildBaseState::Idling);
}

// A window made at one shape of the screen keeps following it: its dimming covers the whole screen at every shape the
// window is given afterwards, also when it opens again from the cache.
TEST_F(CitySceneJourney, APopUpsDimmingCoversTheWholeScreenAtEveryShape) {
  LogIn();
  EnterCity();
  const auto covers = [](const Ref<Node>& mask) {
    const Rect rect = CanvasSpace::ScreenRect(mask);
    return std::abs(rect.x) < 1 && std::abs(rect.y) < 1 &&
           std::abs(rect.width - static_cast<float>(Screen::Width())) < 1 &&
           std::abs(rect.height - static_cast<float>(Screen::Height())) < 1;
  };
  for (const bool again : {false, true}) {
    const auto box = UIManager::Instance().OpenWindowReturnWin<MsgWindow>(kPopUp);
    ASSERT_TRUE(box && box->maskLayer);
    box->Show("Spend 120 gold to finish at once?", {});
    for (const Vec2& shape : {Vec2(2400, 1080), Vec2(1024, 768), Vec2(1280, 720)}) {
      Screen::SetSize(static_cast<int>(shape.x), static_cast<int>(shape.y));
      Advance(1s);
      EXPECT_TRUE(covers(box->maskLayer)) << shape.x << "x" << shape.y << (again ? " again" : "");
      EXPECT_TRUE(covers(box->node)) << shape.x << "x" << shape.y << (again ? " again" : "");
      if (!again) Picture(Format("PopUpDimming{0}x{1}", shape.x, shape.y));
    }
    box->FinishWindow();
    Frame(2);
    Screen::SetSize(2400, 1080);
    Frame(2);
  }
}

// A name that the screen's edge would cut, over a building that stands on the screen, slides inside and reads whole:
// the archery range's at the right edge of a 4:3 screen's opening view, and any other at every shape.
TEST_F(CitySceneJourney, ANameThatTheScreensEdgeWouldCutSlidesInsideAndReadsWhole) {
  constexpr int32_t kArcheryRange = 105;
  Screen::SetSize(1024, 768);  // as a 4:3 display opens the game
  LogIn();
  EnterCity();
  const auto ExpectWhole = [&](const std::string& shape) {
    const Rect screen{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    for (const auto& [land, label] : MyCityUIInterface::Instance()->BuildeTextDic) {
      if (!label->IsShown() || !label->node->ActiveInHierarchy()) continue;
      const Rect plate = CanvasSpace::ScreenRect(label->node->Find("plate"));
      if (!screen.Contains(plate.Center())) continue;
      EXPECT_EQ(screen.Intersection(plate), plate) << shape << " " << land;
    }
    Picture(Concat("MyCityNamesAt", shape));
  };
  const auto archery = MyCityUIInterface::Instance()->GetBuildTextByLandId(kArcheryRange);
  ASSERT_TRUE(archery);
  EXPECT_TRUE(archery->node->ActiveInHierarchy());
  const Rect plate = CanvasSpace::ScreenRect(archery->node->Find("plate"));
  EXPECT_EQ(Rect(0, 0, 1024, 768).Intersection(plate), plate);
  ExpectWhole("1024x768");
  for (const Vec2& shape : {Vec2(2400, 1080), Vec2(1280, 720)}) {
    Screen::SetSize(static_cast<int>(shape.x), static_cast<int>(shape.y));
    Advance(1s);
    ExpectWhole(Format("{0}x{1}", shape.x, shape.y));
  }
}

TEST_F(CitySceneJourney, AToastShowsAboveAnOpenDialogAndTheBuildingLabels) {
  LogIn();
  EnterCity();
  const auto box = UIManager::Instance().OpenWindowReturnWin<MessageBoxWindow>(kPopUp);
  box->Show("Royal Decree", "Let the people rest for three days.");
  Advance(1s);
  UIUtils::SimpleTips("The granary is full.");
  Frame(3);
  Picture("ToastOverDialog");
  const int toast = UICanvasRoot::Instance()->TipsMsg->node->Get<Canvas>()->SortingOrder();
  for (const Ref<Node>& under : {box->node, MyCityUIInterface::Instance()->node}) {
    for (const Ref<Canvas>& canvas : under->GetAllInChildren<Canvas>()) {
      EXPECT_LT(canvas->SortingOrder(), toast) << canvas->node->Name();
    }
  }
}

TEST_F(CitySceneJourney, TheBuildingLabelsGoAndComeBackWithTheCitysCamera) {
  LogIn();
  EnterCity();
  const Ref<Node> labels = MyCityUIInterface::Instance()->node;
  const auto lens = Find("MainCamera")->Get<Camera>();
  UIManager::Instance().OpenWindowReturnWin<MessageBoxWindow>(kFullScreen)->Show("Royal Decree", "Rest.");
  Frame(2);
  EXPECT_FALSE(lens->Enabled());
  EXPECT_FALSE(labels->ActiveInHierarchy());
  BackToCity();
  EXPECT_TRUE(lens->Enabled());
  EXPECT_TRUE(labels->ActiveInHierarchy());
}

// Dragged as far as it goes each way, near and wide, zoomed out by an edge, brought to every building and plot, and
// at a view wider than the town asks for, the screen shows the city's land to its edges in every frame: no bare
// colour beyond it, the river running on past both sides.
TEST_F(CitySceneJourney, TheViewStaysOnTheLandWhereverTheCameraGoes) {
  LogIn();
  EnterCity();
  Advance(2s);
  const Ref<Node> camera = Find("MainCamera");
  const auto lens = camera->Get<Camera>();
  const auto land = Find("Ground")->Get<SpriteRenderer>();
  const Rect local = land->LocalBounds();
  const Vec2 low(land->node->WorldMatrix() * Vec4(local.Min(), 0, 1)),
      high(land->node->WorldMatrix() * Vec4(local.Max(), 0, 1));
  const auto onTheLand = [&](std::string_view where) {
    const Vec2 half(lens->orthographicSize * static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height()),
                    lens->orthographicSize);
    const Vec2 at(camera->Position());
    EXPECT_GE(at.x - half.x, low.x - 0.01f) << where;
    EXPECT_LE(at.x + half.x, high.x + 0.01f) << where;
    EXPECT_GE(at.y - half.y, low.y - 0.01f) << where;
    EXPECT_LE(at.y + half.y, high.y + 0.01f) << where;
  };
  const auto everyFrameFor = [&](int frames, std::string_view where) {
    for (int i = 0; i < frames; ++i) {
      Frame();
      onTheLand(where);
    }
  };
  // A finger dragged one way shows the land further the other way; each corner is dragged to until the bounds stop
  // the camera there.
  const Rect free = SafeArea::FreeRect();
  const Vec2 middle = free.Center();
  const struct {
    std::string_view corner;
    Vec2 finger;
  } corners[] = {{"NorthWest", {1, -1}}, {"NorthEast", {-1, -1}}, {"SouthEast", {-1, 1}}, {"SouthWest", {1, 1}}};
  const auto dragToEach = [&](std::string_view view, bool backwards) {
    for (size_t i = 0; i < std::size(corners); ++i) {
      const auto& [corner, finger] = corners[backwards ? std::size(corners) - 1 - i : i];
      const Vec2 across = finger * Vec2(free.width, free.height) * 0.45f;
      const auto dragAcross = [&] {
        for (int step = 0; step < 4; ++step) Drag(middle - across, across * 2.f);
        everyFrameFor(30, Concat(view, " by the ", corner));
        return Vec2(camera->Position());
      };
      const Vec2 reached = dragAcross();
      ASSERT_LT(glm::distance(dragAcross(), reached), 0.01f) << view << " by the " << corner;
      if (!backwards) Picture(Concat("MyCityDraggedTo", corner));
    }
  };
  dragToEach("the opening view", false);
  const float widest = lens->orthographicSize;
  for (int i = 0; i < 2; ++i) Pinch(middle, 60, 1000);
  Advance(1s);
  ASSERT_FLOAT_EQ(lens->orthographicSize, 2.8f);
  dragToEach("zoomed in", true);
  // Zoomed out at once by the corner it was dragged to: the widened view is on the land as it glides back.
  Wheel(middle, -40);
  ASSERT_FLOAT_EQ(lens->orthographicSize, widest);
  onTheLand("zoomed out");
  everyFrameFor(60, "zoomed out");
  Picture("MyCityZoomedOut");
  // The watchtower stands at the town's north-west corner, where the view once ran off the land.
  constexpr int32_t kWatchtowerLand = 110;
  const auto tower = City().GetCityBuildBase(kWatchtowerLand);
  ASSERT_TRUE(tower);
  TapBuilding(tower);
  everyFrameFor(60, "the watchtower tapped");
  Picture("MyCityWatchtowerTapped");
  for (const auto& [id, space] : City().citySpaceDic) {
    ASSERT_TRUE(Await(UIUtils::MoveCameraToSpaceAsync(id)));
    Frame(2);
    onTheLand(Format("plot {0}", id));
  }
  // A view wider than any the town asks for, as a city of many names might open on, taken over the same corner: it is
  // held on the land from its first frame.
  ASSERT_TRUE(Await(UIUtils::MoveCameraToSpaceAsync(kWatchtowerLand)));
  camera->Get<CameraPinchZoom>()->MaxOrthographicSize = lens->orthographicSize = 9;
  everyFrameFor(60, "a wider view");
}

// At every shape of screen: the HUD's controls keep the screen's edges, and the camera can still bring each plot and
// each cloud to the middle of what they leave free, with the building's label clear of every control.
TEST_F(CitySceneJourney, EveryPlotCanBeFocusedWithItsLabelClearOfTheHud) {
  LogIn();
  EnterCity();
  const Rect free = SafeArea::FreeRect();
  ASSERT_GT(free.width, Screen::Width() / 2);
  ASSERT_GT(free.height, Screen::Height() / 3);
  for (const auto& [land, space] : City().citySpaceDic) {
    ASSERT_TRUE(Await(UIUtils::MoveCameraToSpaceAsync(land)));
    Frame(2);
    EXPECT_TRUE(IsCentred(space->node)) << land;
    const auto label = MyCityUIInterface::Instance()->GetBuildTextByLandId(land);
    if (!label || !label->node->ActiveInHierarchy()) continue;
    const Rect plate = CanvasSpace::ScreenRect(label->node->Find("plate"));
    for (const Rect& control : SafeArea::Controls()) {
      EXPECT_LE(plate.Intersection(control).width * plate.Intersection(control).height, 1) << land;
    }
  }
  for (const auto& lock : City().buildingSpaceLocks) {
    Focus(lock->node);
    EXPECT_TRUE(IsCentred(lock->node)) << lock->spaceId;
  }
  Picture("MyCityCloudFocused");
}

// The city opens on its middle set in the middle of what the HUD leaves free, whatever shape the HUD settles into, so
// that the buildings around it stand clear of the columns, until the player first pans; and each group of the HUD's
// buttons reads its captions at one size.
TEST_F(CitySceneJourney, TheCityOpensInTheFreeAreaAndEachHudRowsCaptionsShareOneSize) {
  LogIn();
  EnterCity();
  const Ref<Camera> lens = Find("MainCamera")->Get<Camera>();
  const auto middle = [&] {
    const Ray ray = lens->ScreenPointToRay(SafeArea::FreeRect().Center());
    return Vec2(ray.At(-ray.origin.z / ray.direction.z));
  };
  const Vec2 opened = middle();
  const Ref<Node> column = Find("MainCityWindow/LeftObg");
  column->SetActive(false);
  Frame(2);
  EXPECT_LT(glm::distance(middle(), opened), 0.05f) << "the view follows the free area";
  Drag(SafeArea::FreeRect().Center(), {120, 0});
  Advance(1s);
  const Vec3 panned = lens->node->Position();
  column->SetActive(true);
  Frame(2);
  EXPECT_LT(glm::distance(lens->node->Position(), panned), 0.01f) << "a panned view stays where the player put it";
  // One size, and no smaller than the theme's small print: a long caption ("Open teams") takes a second line.
  constexpr float kSmallPrint = 18;
  for (const std::string_view group : {"Paid", "LeftObg", "Right/rail", "Bottom"}) {
    std::set<float> sizes;
    for (const Ref<Text>& label : Find(fmt::format("MainCityWindow/{}", group))->GetAllInChildren<Text>()) {
      if (label->node->Name() == "label" && !label->Value().empty()) sizes.insert(label->CurrentLayout().fontSize);
    }
    ASSERT_EQ(sizes.size(), 1u) << group;
    EXPECT_GE(*sizes.begin(), kSmallPrint) << group;
  }
}

// At every shape of screen each label that shows lies clear of every control of the HUD and of every other label: in
// the opening view every building that stands in the free area shows its label, and after a pan each label that no
// short slide could clear, and so stepped aside, comes back once its building is focused.
TEST_F(CitySceneJourney, TheBuildingLabelsShowClearOfTheHudAndOfEachOther) {
  LogIn();
  EnterCity();
  List<int32_t> stepAside;
  const auto ExpectClear = [&](std::string_view view) {
    List<Rect> drawn;
    for (const auto& [land, label] : MyCityUIInterface::Instance()->BuildeTextDic) {
      if (!label->IsShown()) continue;
      if (!label->node->ActiveInHierarchy()) {
        if (!stepAside.Contains(land)) stepAside.push_back(land);
        continue;
      }
      const Rect plate = CanvasSpace::ScreenRect(label->node->Find("plate"));
      for (const Rect& control : SafeArea::Controls()) EXPECT_FALSE(control.Overlaps(plate)) << view << " " << land;
      for (const Rect& other : drawn) EXPECT_FALSE(other.Overlaps(plate)) << view << " " << land;
      drawn.push_back(plate);
    }
  };
  ExpectClear("start");
  const auto lens = Find("MainCamera")->Get<Camera>();
  for (const auto& [land, building] : City().cityBuildDic) {
    if (!SafeArea::FreeRect().Contains(Vec2(lens->WorldToScreenPoint(building->node->Position())))) continue;
    EXPECT_TRUE(MyCityUIInterface::Instance()->GetBuildTextByLandId(land)->node->ActiveInHierarchy()) << land;
  }
  // So does the town's back row, whose roofs reach up toward the top bar: the academy, the drill ground and the
  // stables, each whole on the screen.
  const Rect screen{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
  for (const int32_t land : {106, 126, 102}) {
    const auto label = MyCityUIInterface::Instance()->GetBuildTextByLandId(land);
    ASSERT_TRUE(label) << land;
    EXPECT_TRUE(label->node->ActiveInHierarchy()) << land;
    const Rect plate = CanvasSpace::ScreenRect(label->node->Find("plate"));
    EXPECT_EQ(screen.Intersection(plate), plate) << land;
  }
  Picture("MyCityLabels");
  PanAround(0.4f, [&] { ExpectClear("pan"); });
  ASSERT_FALSE(stepAside.empty());
  for (const int32_t land : stepAside) {
    Focus(City().GetCityBuildBase(land)->node);
    Frame(2);
    EXPECT_TRUE(MyCityUIInterface::Instance()->GetBuildTextByLandId(land)->node->ActiveInHierarchy()) << land;
  }
}

// A job's tip is wider and taller than a name: the names beside it make way for it, as they do for the HUD, and
// neither lies under a control, wherever the camera stands.
TEST_F(CitySceneJourney, TheNamesBesideAJobsTipMakeWayForIt) {
  constexpr int32_t kGuildHall = 127;
  StartTheRallyFieldsUpgrade();
  if (HasFatalFailure()) return;
  const Ref<TipProgress> tip = MyCityUIInterface::Instance()->UpGradingDic.Get(kRallyField);
  ASSERT_TRUE(tip && tip->node->ActiveInHierarchy());
  const auto ExpectClear = [&](std::string_view view) {
    List<Rect> tips;
    for (const auto& [land, shown] : MyCityUIInterface::Instance()->UpGradingDic) {
      if (shown->node->ActiveInHierarchy()) tips.push_back(shown->ScreenRect());
    }
    for (const auto& [land, label] : MyCityUIInterface::Instance()->BuildeTextDic) {
      if (!label->node->ActiveInHierarchy()) continue;
      const Rect plate = CanvasSpace::ScreenRect(label->node->Find("plate"));
      for (const Rect& at : tips) EXPECT_FALSE(at.Overlaps(plate)) << view << " " << land;
      for (const Rect& control : SafeArea::Controls()) EXPECT_FALSE(control.Overlaps(plate)) << view << " " << land;
    }
  };
  ExpectClear("framed");
  // The hall's name, which the tip would have covered, still shows beside it.
  EXPECT_TRUE(MyCityUIInterface::Instance()->GetBuildTextByLandId(kGuildHall)->node->ActiveInHierarchy());
  Picture("MyCityJobBesideAName");
  PanAround(0.3f, [&] { ExpectClear("pan"); });
}

// What follows the city on the screen is placed again whenever anything it is placed from changes, and not only when
// the camera moves: a job's tip that goes as its job ends gives its room back to the names that made way for it, as a
// fresh placing of the same view would, and so does a change of the HUD's controls.
TEST_F(CitySceneJourney, TheNamesArePlacedAgainWhenAJobsTipOrTheHudChangesWithoutACameraMove) {
  StartTheRallyFieldsUpgrade();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(MyCityUIInterface::Instance()->UpGradingDic.Get(kRallyField));
  const auto placed = [] {
    std::map<int32_t, Rect> plates;
    for (const auto& [land, label] : MyCityUIInterface::Instance()->BuildeTextDic) {
      if (label->node->ActiveInHierarchy()) plates[land] = CanvasSpace::ScreenRect(label->node->Find("plate"));
    }
    return plates;
  };
  // The same view placed afresh: the camera stepped aside for a frame and back.
  const Ref<Node> lens = Find("MainCamera");
  const auto placedAfresh = [&] {
    const Vec3 at = lens->Position();
    lens->SetPosition(at + Vec3(0.5f, 0, 0));
    Frame(2);
    lens->SetPosition(at);
    Frame(2);
    return placed();
  };
  const auto ExpectAsPlacedAfresh = [&](std::string_view after) {
    const auto now = placed();
    const auto fresh = placedAfresh();
    ASSERT_EQ(now.size(), fresh.size()) << after;
    for (const auto& [land, plate] : fresh) {
      ASSERT_TRUE(now.contains(land)) << after << " " << land;
      EXPECT_LT(glm::distance(now.at(land).Min(), plate.Min()), 0.5f) << after << " " << land;
    }
  };
  const Vec3 still = lens->Position();
  ASSERT_TRUE(RunUntil([&] { return !MyCityUIInterface::Instance()->UpGradingDic.Get(kRallyField); }, 900s));
  Frame(3);
  ASSERT_EQ(lens->Position(), still) << "the camera stays where it stood";
  ExpectAsPlacedAfresh("the job's end");
  Picture("MyCityNamesAfterAJobsEnd");
  // The HUD's left column goes and comes back, the view held where the player put it.
  Drag(SafeArea::FreeRect().Center(), {60, 0});
  Advance(1s);
  const Ref<Node> column = Find("MainCityWindow/LeftObg");
  column->SetActive(false);
  Frame(3);
  ExpectAsPlacedAfresh("the column gone");
  column->SetActive(true);
  Frame(3);
  ExpectAsPlacedAfresh("the column back");
}

// A camp's training timer stands over the camp as an upgrade's tip does: the camp's own name and its neighbours'
// make way for it.
TEST_F(CitySceneJourney, ACampsTrainingTimerLiesOverNoName) {
  constexpr int32_t kBladeCamp = 103;
  LogIn();
  EnterCity();
  UIManager::Instance().OpenWindow<SoldierCampWindow>(
      [](Ref<SoldierCampWindow> opened) { opened->Set(kBladeCamp, 1, true, -1, nullptr, 0); }, {});
  Frame(3);
  Tap("SoldierCampWindow/order/idle/train");
  Frame(3);
  BackToCity();
  Focus(City().GetCityBuildBase(kBladeCamp)->node);
  Frame(3);
  const Ref<TipProgress> timer = MyCityUIInterface::Instance()->UpGradingDic.Get(kBladeCamp);
  ASSERT_TRUE(timer && timer->node->ActiveInHierarchy());
  const Rect at = timer->ScreenRect();
  for (const auto& [land, label] : MyCityUIInterface::Instance()->BuildeTextDic) {
    if (!label->node->ActiveInHierarchy()) continue;
    EXPECT_FALSE(at.Overlaps(CanvasSpace::ScreenRect(label->node->Find("plate")))) << land;
  }
  Picture("MyCityTrainingTimer");
}

TEST_F(CitySceneJourney, DragPansAndPinchZoomsWithinTheBounds) {
  LogIn();
  EnterCity();
  const Ref<Node> camera = Find("MainCamera");
  const auto lens = camera->Get<Camera>();
  const Vec3 start = camera->LocalPosition();
  // The opening view is the widest, the scene's or wider where the town needs more room beside the HUD.
  const float widest = camera->Get<CameraPinchZoom>()->MaxOrthographicSize;
  EXPECT_FLOAT_EQ(lens->orthographicSize, widest);
  EXPECT_GE(widest, 4.4f);
  // Drags start where the HUD leaves the city free, and run across most of it.
  const Rect free = SafeArea::FreeRect();
  const Vec2 middle = free.Center(), across(free.width * 0.45f, 0);
  const auto dragFully = [&](Vec2 direction) {
    for (int i = 0; i < 4; ++i) Drag(middle - direction * across, direction * across * 2.f);
    Advance(1s);
    return camera->LocalPosition().x;
  };

  // At the widest view the town fills the screen and a drag cannot leave the bounds, which reach at least as far as
  // the scene's own.
  Drag(middle, -across);
  Advance(1s);
  EXPECT_GT(camera->LocalPosition().x, start.x + 1);
  const float east = dragFully(Vec2(-1, 0));
  EXPECT_GE(east, 2.7f - 0.11f);
  EXPECT_NEAR(dragFully(Vec2(-1, 0)), east, 0.01f);
  const float west = dragFully(Vec2(1, 0));
  EXPECT_LE(west, -2.7f + 0.11f);

  // Zoomed in, the bounds widen by at least as much as the view narrowed.
  for (int i = 0; i < 2; ++i) Pinch(middle, 60, 1000);
  Advance(1s);
  EXPECT_FLOAT_EQ(lens->orthographicSize, 2.8f);
  const float wider = (widest - 2.8f) * camera->Get<CameraPinchZoom>()->aspectRatio;
  // How far depends on the HUD too: its columns take more of a wide view than of a near one.
  EXPECT_LE(dragFully(Vec2(1, 0)), -2.7f - wider + 0.11f);
  Picture("MyCityZoomed");

  // The wheel zooms out again, and the camera comes back inside the narrower bounds.
  Wheel(middle, -40);
  Advance(1s);
  EXPECT_FLOAT_EQ(lens->orthographicSize, widest);
  EXPECT_GE(camera->LocalPosition().x, west - 0.11f);

  // A drag that a window takes, its list's or its mask's, leaves the city where it is.
  const auto box = UIManager::Instance().OpenWindowReturnWin<MessageBoxWindow>(kPopUp);
  box->Show("Royal Decree", std::string(40, '\n') + "Let the people rest for three days.");
  Advance(1s);
  const Vec3 before = camera->LocalPosition();
  Drag("MessageBoxWindow/mainRoot/Scroll", Vec2(-300, 200));
  Drag(Vec2(100, 100), Vec2(600, 300));
  Advance(1s);
  EXPECT_EQ(camera->LocalPosition(), before);
  // So does a wheel turned over the window or its mask: it is theirs alone.
  Wheel("MessageBoxWindow/mainRoot/Scroll", 20);
  Wheel(Vec2(100, 100), 20);
  Advance(1s);
  EXPECT_FLOAT_EQ(lens->orthographicSize, widest);
  BackToCity();

  // A requested glide ends at the nearest point inside the bounds.
  const auto glide = camera->Get<CameraTranslation>()->SetTargetAsync(Vec3(30, 0, 0), false);
  EXPECT_TRUE(Await(glide));
  EXPECT_NEAR(camera->LocalPosition().x, east, 0.11f);
}

// At every shape of screen, the ring of each building that has one lies over no name, once its building is framed
// and the names have settled around it; each ring opens straight from the one before, as a player taps from building
// to building.
TEST_F(CitySceneJourney, EveryBuildingsRingLiesOverNoNameAtEveryShape) {
  LogIn();
  EnterCity();
  const auto ring = MyCityUIInterface::Instance()->tipMenu;
  for (const Vec2& shape : {Vec2(1024, 768), Vec2(1280, 720), Vec2(2400, 1080)}) {
    Screen::SetSize(static_cast<int>(shape.x), static_cast<int>(shape.y));
    Advance(1s);
    for (const auto& [land, building] : City().cityBuildDic) {
      if (!building || !building->node->ActiveInHierarchy() || !building->cityBuilding ||
          building->cityBuilding->functions.Count() < 2)
        continue;
      // Brought into the open first, as a player pans a building out from under the HUD before tapping it.
      MyCityUIInterface::Instance()->MoveToBuild(building);
      Advance(2s);
      TapBuilding(building);
      Advance(2s);
      if (!ring->node->ActiveSelf() || ring->targetBuild != building) continue;
      for (const auto& [other, label] : MyCityUIInterface::Instance()->BuildeTextDic) {
        if (!label->node->ActiveInHierarchy()) continue;
        const Rect plate = CanvasSpace::ScreenRect(label->node->Find("plate"));
        for (const Ref<Node>& button : ring->Btns) {
          if (!button->ActiveInHierarchy()) continue;
          for (const Ref<Graphic>& part : button->GetAllInChildren<Graphic>()) {
            const Rect over = CanvasSpace::ScreenRect(part->node).Intersection(plate);
            EXPECT_FALSE(over.width > 0 && over.height > 0)
                << shape.x << "x" << shape.y << " ring of " << land << " over the name of " << other << " "
                << part->node->Path();
          }
        }
      }
      Picture(Format("Ring{0}At{1}x{2}", land, shape.x, shape.y));
    }
  }
}

// A name that comes back while the ring is open, as a building's upgrade beneath the ring ends, makes way for the ring
// as the names there did when it opened.
TEST_F(CitySceneJourney, ANameThatComesBackUnderAnOpenRingMakesWayForIt) {
  server->OnNewRole = [](sandbox::Player& player) {
    for (const auto& building : player.State<SC_TerritoryInfo>().BuildingData) {
      if (building->Id == kMainHall) building->Level = 2;
    }
  };
  Screen::SetSize(1024, 768);
  LogIn();
  server->RunCommand("grant 13:100000,14:100000,15:100000,16:100000");
  EnterCity();
  const auto overlay = MyCityUIInterface::Instance();
  const auto ring = overlay->tipMenu;
  const auto hall = City().GetCityBuildBase(kMainHall);
  TapBuilding(hall);
  Advance(2s);
  ASSERT_EQ(ring->targetBuild, hall);
  // A neighbour whose name the hall's ring covers.
  int32_t neighbour = 0;
  for (const auto& [land, label] : overlay->BuildeTextDic) {
    if (land != hall->landId && label->IsCovered(BuildeText::UnderRing) && City().GetCityBuildBase(land)) {
      neighbour = land;
      break;
    }
  }
  ASSERT_NE(neighbour, 0);
  const auto below = City().GetCityBuildBase(neighbour);
  TapBuilding(below);
  Advance(2s);
  ASSERT_EQ(ring->targetBuild, below);
  UpgradeFromTheRing();
  if (HasFatalFailure()) return;
  const auto label = overlay->GetBuildTextByLandId(neighbour);
  ASSERT_FALSE(label->IsShown());
  TapBuilding(hall);
  Advance(2s);
  ASSERT_EQ(ring->targetBuild, hall);
  ASSERT_TRUE(RunUntil([&] { return label->IsShown(); }, 30min));
  Frame(3);
  ASSERT_EQ(ring->targetBuild, hall);
  const Rect plate = label->PlateScreenRect();
  for (const Ref<Node>& button : ring->Btns) {
    if (!button->ActiveInHierarchy() || !label->node->ActiveInHierarchy()) continue;
    for (const Ref<Graphic>& part : button->GetAllInChildren<Graphic>())
      EXPECT_FALSE(CanvasSpace::ScreenRect(part->node).Overlaps(plate)) << part->node->Path();
  }
  Picture("MyCityNameBackUnderTheRing");
}

}  // namespace
}  // namespace game
