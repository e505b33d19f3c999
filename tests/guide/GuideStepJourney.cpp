#include "city/buildings/BuildingManager.h"
#include "city/buildings/CityBuildBase.h"
#include "city/hud/BtnUnlockController.h"
#include "city/hud/MainCityWindow.h"
#include "city/scene/CitySceneManager.h"
#include "city/scene/CitySpace.h"
#include "city/ui/BuildeText.h"
#include "city/ui/MyCityUIInterface.h"
#include "city/ui/TipUI.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/guide/Guide.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/input/Collider.h"
#include "engine/input/Pointers.h"
#include "engine/input/PressReach.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneGraph.h"
#include "events/quests/QuestsManager.h"
#include "guide/conditions/GuideCondition.h"
#include "guide/controller/GuideController.h"
#include "guide/controller/GuideGroup.h"
#include "guide/events/GlobalEventDispatcher.h"
#include "guide/overlay/GuideOverlay.h"
#include "guide/progress/GuideManager.h"
#include "guide/quest/GuideQuestWindow.h"
#include "guide/steps/GuideStep.h"
#include "guide/utils/GuideUtils.h"
#include "heroes/window/Hero2Window.h"
#include "network/GameDocument.h"
#include "protocol/city/Buildings.h"
#include "protocol/city/Resources.h"
#include "protocol/guide/Progress.h"
#include "protocol/shop/Recharge.h"
#include "shop/recharge/FirstRechargeWindow.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"

namespace game {
namespace {

// 99999 names no condition, so it never holds: a group with it among its invalid and stop conditions runs to its end.
constexpr int32_t kNever = 99999;
constexpr int32_t kQuickChain = 5;
constexpr std::string_view kHeroesIcon = "root/MainCityWindow(Clone)/Bottom/heroes/button/icon";

class GuideStepJourney : public test::SandboxClientTest {
 protected:
  GuideStepJourney() {
    GuideController::Reset();
    GlobalEventDispatcher::Init(false);  // as the start-up does
    city_ = engine::SceneGraph::NewScene("MyCity");
    engine::SceneGraph::SetActiveScene(city_);
  }
  ~GuideStepJourney() override {
    GuideController::Reset();
    UIManager::Instance().FinishAllWindow();
    BtnUnlockController::ResetInstance();
  }

  void UseChain(std::initializer_list<GuideStepDefine> steps, GuideGroupDefine group = {}) {
    group.Id = group.Id ? group.Id : 50101;
    group.Type = kQuickChain;
    group.AndInvalid = {kNever};
    group.AndStop = {kNever};
    for (const GuideStepDefine& step : steps) group.Step.push_back(step.Id);
    UseRows("GuideGroup", {group});
    UseRows("GuideStep", steps);
  }

  Ref<MainCityWindow> OpenHud() {
    const auto hud = UIManager::Instance().OpenWindowReturnWin<MainCityWindow>({.hideTop = true});
    hud->InitButtonState(true);
    Frame(2);
    // The features this account has reached are announced first; the tutorial waits until they are read.
    RunUntil([&] {
      if (CanTap("UnlockBtnWindow/close")) Tap("UnlockBtnWindow/close");
      return !BtnUnlockController::Instance()->IsWorking;
    });
    return hud;
  }

  static Ref<GuideView> Overlay() { return UICanvasRoot::Instance()->GuideView; }
  // A step that darkens the screen around its control, by default the HUD's heroes button.
  static GuideStepDefine Masked(GuideStepDefine step) {
    step.Type = 1;
    step.Mask = 2;
    if (step.TargetPath.empty()) step.TargetPath = kHeroesIcon;
    return step;
  }
  static void StartChain() { GuideController::Instance()->StartGuideByType(kQuickChain); }
  static bool Masking() { return Overlay()->mask->node->ActiveSelf(); }
  static bool Running() {
    const auto& group = GuideController::Instance()->group;
    return group && group->define;
  }

  engine::Ref<engine::Scene> city_;
};

TEST_F(GuideStepJourney, AForcedStepDarkensTheScreenLetsOnlyItsControlThroughAndReplaysThePress) {
  UseChain({Masked({.Id = 501011, .Desc = "the heroes", .Event = 1, .ShapeType = 2, .Radius = 60})});
  LogIn();
  OpenHud();
  StartChain();
  RunUntil(Masking);
  EXPECT_TRUE(IsShown(Overlay()->guideEvent->node->Path()));
  EXPECT_TRUE(Overlay()->mask->handObj->ActiveSelf());
  EXPECT_EQ(Overlay()->mask->canvas, UICanvasRoot::Instance()->GetCanvas());  // the hole is measured in the root canvas
  Picture("GuideMask");

  // The button lies under the event layer: a press beside it reaches nothing.
  EXPECT_FALSE(CanTap("MainCityWindow/Bottom/heroes"));
  Tap(CenterOf("MainCityWindow/Bottom/chat"));
  Frame(3);
  EXPECT_FALSE(UIManager::Instance().FindWindow<Hero2Window>());
  EXPECT_TRUE(Running());

  Tap(CenterOf("MainCityWindow/Bottom/heroes"));
  RunUntil([] { return !Running(); });
  Frame(5);
  EXPECT_TRUE(UIManager::Instance().FindWindow<Hero2Window>());
  EXPECT_FALSE(Overlay()->mask->node->ActiveSelf());
  EXPECT_FALSE(Overlay()->guideEvent->node->ActiveSelf());
}

// A step that points inside the heroes' list, which lays its rows out in the frames after it opens: the finger and the
// hole come onto the hero the step names and stay on him, whatever the screen's size, and a tap on him is his.
TEST_F(GuideStepJourney, AStepInsideTheHeroesWindowPutsItsFingerOnTheHeroAsTheListLaysOutAndTheHeroTakesThePress) {
  constexpr int kCanRiseAStar = 2;
  UseChain({Masked({.Id = 501011, .Desc = "the heroes", .Event = 1, .ShapeType = 2, .Radius = 60}),
            {.Id = 501012,
             .Desc = "a hero",
             .Type = 28,
             .Event = 1,
             .Mask = 2,
             .ShapeType = 1,
             .Size = {150, 150},
             .TargetPath = std::to_string(kCanRiseAStar)}});
  LogIn();
  OpenHud();
  StartChain();
  ASSERT_TRUE(RunUntil(Masking));
  Tap(CenterOf("MainCityWindow/Bottom/heroes"));
  ASSERT_TRUE(RunUntil([] { return UIUtils::GetHeroWithType(kCanRiseAStar) && Masking(); }));
  const Ref<Node> hero = UIUtils::GetHeroWithType(kCanRiseAStar);
  const Ref<GuideMask> mask = Overlay()->mask;
  const auto finger = [&] {
    return CanvasSpace::LocalToScreen(mask->canvas->node, Vec2(mask->handObj->LocalPosition()));
  };
  for (int frame = 0; frame < 30; ++frame) {
    Frame(1);
    if (frame < 2) continue;  // the rows take their places
    const Rect row = CanvasSpace::ScreenRect(hero);
    ASSERT_TRUE(mask->handObj->ActiveInHierarchy()) << "frame " << frame;
    ASSERT_TRUE(row.Contains(finger())) << "frame " << frame << ": the finger at " << finger().x << "," << finger().y
                                        << ", " << hero->Path() << " at " << row.x << "," << row.y << " " << row.width
                                        << "x" << row.height;
  }
  Picture("TheFingerOnAHero");
  EXPECT_FALSE(CanTap(hero->Path())) << "the layer lets the hero through without the tutorial";
  Tap(CanvasSpace::ScreenRect(hero).Center());
  EXPECT_TRUE(RunUntil([] { return !Running(); }));
  EXPECT_FALSE(Masking());
  EXPECT_FALSE(Overlay()->guideEvent->node->ActiveSelf());
}

// Whether the tutorial may point at a control and whether the tests let its layer stand over it are one rule: a
// control whose middle lies under something else, but whose edge sticks out, takes the press by both, as a tap at
// that edge shows; one covered whole takes it by neither.
TEST_F(GuideStepJourney, TheTutorialAndTheTestsJudgeByOneRuleWhetherAControlTakesThePress) {
  constexpr std::string_view kIcon = "MainCityWindow/Bottom/heroes/button/icon";
  LogIn();
  OpenHud();
  const Ref<Node> icon = Find(kIcon);
  const Rect around = CanvasSpace::ScreenRect(icon);
  // Over the icon, last in its window: a patch that takes presses.
  const Ref<Node> cover = Node::Create("cover", Find("MainCityWindow"));
  cover->SetLayer(icon->Layer());
  cover->Add<Image>();
  const auto coverBy = [&](float share) {
    cover->SetActive(share > 0);
    cover->SetPosition(icon->Position());
    cover->SetSize(Vec2(1));
    Canvas::UpdateAll();
    const Vec2 unit = CanvasSpace::ScreenRect(cover).Size();
    cover->SetSize(around.Size() * share / unit);
    Canvas::UpdateAll();
  };
  struct Case {
    float share;
    bool takes;
  };
  for (const Case& c : {Case{0, true}, Case{0.4f, true}, Case{1.5f, false}}) {
    SCOPED_TRACE(fmt::format("covered by {} of its size", c.share));
    coverBy(c.share);
    Frame(2);
    EXPECT_EQ(GuideUtils::CanTakeThePress(icon), c.takes);
    EXPECT_EQ(WhyNotReachableThrough(icon, {}).empty(), c.takes) << WhyNotReachableThrough(icon, {});
    EXPECT_EQ(CanTap(kIcon), c.takes) << WhyNotTappable(kIcon);
  }

  // The middle covered: the tutorial points at the icon, its layer stands, and the tests find the top answering.
  coverBy(0.4f);
  UseChain({Masked({.Id = 501011, .Desc = "the heroes", .Event = 1, .ShapeType = 2, .Radius = 60})});
  StartChain();
  ASSERT_TRUE(RunUntil([] { return Masking() && Overlay()->guideEvent->node->ActiveSelf(); }));
  Advance(4s);
  EXPECT_EQ(WhyTheTopDoesNotAnswer(), "");
  // The press goes where it comes to the icon through the layer, beside the patch, and the layer hands it on.
  const Ref<Node> layer[] = {Overlay()->node};
  const std::optional<Vec2> edge = PressReach::PlaceOn(icon, layer);
  ASSERT_TRUE(edge);
  EXPECT_GT(glm::distance(*edge, around.Center()), 10.f);
  Tap(*edge);
  EXPECT_TRUE(RunUntil([] { return !Running(); }));
  Frame(5);
  EXPECT_TRUE(UIManager::Instance().FindWindow<Hero2Window>());
  cover->Destroy();
}

// A forced group that waits for the HUD to be clear must leave the window that covers it closable: the layer that takes
// the presses goes up only once the group starts.
TEST_F(GuideStepJourney, AForcedGroupWaitingForAClearHudLeavesThePopUpOverItClosable) {
  constexpr int32_t kNothingOverTheHud = 2, kAscension = 21;
  UseChain({Masked({.Id = 501011, .Desc = "the heroes", .Event = 1, .ShapeType = 2, .Radius = 60})},
           {.ForceGuide = 1, .AndConditionPre = {kNothingOverTheHud}});
  LogIn();
  OpenHud();
  const auto unlocking = BtnUnlockController::Instance()->ExcuteGuideBtnUnlock(kAscension);
  Frame(2);
  ASSERT_TRUE(IsShown("UnlockBtnWindow"));
  StartChain();
  Frame(10);
  EXPECT_TRUE(Running());
  EXPECT_FALSE(Overlay()->guideEvent->node->ActiveSelf());
  Advance(0.5s);  // this notice's close came where the last one's was pressed, and waits a moment
  ASSERT_TRUE(CanTap("UnlockBtnWindow/mainRoot/header/close"))
      << WhyNotTappable("UnlockBtnWindow/mainRoot/header/close");

  Tap("UnlockBtnWindow/mainRoot/header/close");
  ASSERT_TRUE(RunUntil(Masking));
  EXPECT_TRUE(Overlay()->guideEvent->node->ActiveSelf());
  EXPECT_FALSE(CanTap("MainCityWindow/Bottom/chat"));
  Tap(CenterOf("MainCityWindow/Bottom/heroes"));
  EXPECT_TRUE(RunUntil([] { return !Running(); }));
}

TEST_F(GuideStepJourney, AStepWaitsForItsEventAndItsValueAfterThePress) {
  UseChain({{.Id = 501021,
             .Desc = "next press",
             .Type = 10,
             .Event = 0,
             .WaitEvent = "ScBuildingUpgrade:12",
             .TargetPath = "200"}},
           {.Id = 50102, .Special = 1});
  LogIn();
  StartChain();
  Advance(1s);
  ASSERT_TRUE(Running());
  server->Push(SC_BuildingUpgrade{.RetCode = BuildingUpgradeRetCode::UpSuceess,
                                  .BuildingData = New<BuildingData>(BuildingData{.BuildingType = 13})});
  Frame(5);
  EXPECT_TRUE(Running());  // another building's upgrade does not count
  server->Push(SC_BuildingUpgrade{.RetCode = BuildingUpgradeRetCode::UpSuceess,
                                  .BuildingData = New<BuildingData>(BuildingData{.BuildingType = 12})});
  RunUntil([] { return !Running(); });
  // A special group claims the new player's reward after its step.
  EXPECT_EQ(server->Received<CS_GetNewPlayerReward>().Count(), 1);
}

TEST_F(GuideStepJourney, AFirstRechargeStepOpensTheFirstRechargeOnItsPanel) {
  UseChain({{.Id = 501051, .Desc = "first recharge", .Type = 103}});
  LogIn();
  StartChain();
  ASSERT_TRUE(RunUntil([] { return static_cast<bool>(UIManager::Instance().FindWindow<FirstRechargeWindow>()); }));
  EXPECT_FALSE(server->Received<CS_OpenFirstPayPannel>().empty());
  EXPECT_TRUE(RunUntil([] { return !Running(); }));
}

TEST_F(GuideStepJourney, AnEventTwoStepEndsAtTheNextMousePressAnywhere) {
  UseChain({Masked({.Id = 501031, .Desc = "anywhere", .Event = 2, .ShapeType = 1, .Size = {200, 80}})});
  LogIn();
  OpenHud();
  StartChain();
  RunUntil(Masking);
  Tap(CenterOf("MainCityWindow/Bottom/chat"));
  RunUntil([] { return !Running(); });
  EXPECT_FALSE(Overlay()->mask->node->ActiveSelf());
}

TEST_F(GuideStepJourney, StoppingTheChainEndsAWaitingStepAndTakesTheOverlayDown) {
  UseChain({Masked({.Id = 501041,
                    .Desc = "never there",
                    .Event = 1,
                    .ShapeType = 2,
                    .Radius = 40,
                    .TargetPath = "root/NoSuchWindow/btn"})});
  LogIn();
  StartChain();
  Frame(10);
  ASSERT_TRUE(Running());
  GuideController::Instance()->Stop();
  Frame(3);
  EXPECT_FALSE(Running());
  EXPECT_FALSE(Overlay()->mask->node->ActiveSelf());
  EXPECT_FALSE(Overlay()->guideEvent->node->ActiveSelf());
}

TEST(GuideStepHitArea, TheHoleIsWidenedMoreUpAndDownThanAcross) {
  const GuideStepDefine rectangle{.ShapeType = 1, .Size = {100, 40}, .OffsetPos = {10, 0}};
  const GuideStepDefine circle{.ShapeType = 2, .Radius = 50};
  const GuideStepDefine none{.ShapeType = 3, .Radius = 0};
  struct Case {
    const GuideStepDefine* row;
    Vec2 press;
    bool accepted;
  };
  for (const Case& c : {Case{&rectangle, {70, 35}, true}, Case{&rectangle, {80, 0}, false},
                        Case{&rectangle, {10, 41}, false}, Case{&circle, {75, 0}, true},
                        Case{&circle, {75.5f, 0}, false}, Case{&none, {0, 0}, true}, Case{&none, {0.5f, 0}, false}}) {
    SCOPED_TRACE(fmt::format("{} at ({}, {})", c.row->ShapeType, c.press.x, c.press.y));
    EXPECT_EQ(GuideStep::IsPointInBtn({0, 0}, c.press, *c.row), c.accepted);
  }
  const GuideStepDefine path{.TargetPath = "3:5:x"};
  EXPECT_THROW(GuideStep::GetParamNum(path), std::exception);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// What a designer can get wrong in the tutorial's tables, found before a player meets it.
TEST_F(GuideStepJourney, EveryTutorialRowReadsAndNamesRowsThatExist) {
  const auto& config = TableLoader::Config();
  const std::set<int32_t> numericTarget{2, 4, 10, 12, 13, 14, 17, 19, 22, 23, 24, 26, 28, 36, 102};
  const std::set<int32_t> strictParam{1, 4, 5, 6, 8, 28};
  List<int32_t> mainChain;
  for (const auto group : config.GuideGroup()) {
    SCOPED_TRACE(group->Id);
    if (group->Type == 1) mainChain.push_back(group->Id);
    for (const int32_t step : group->Step) EXPECT_TRUE(ToGuideStepDefine(step)) << "step " << step;
    for (const auto* list : {&group->AndConditionPre, &group->OrConditionPre, &group->AndInvalid, &group->OrInvalid,
                             &group->AndStop, &group->OrStop}) {
      for (const int32_t id : *list) EXPECT_TRUE(id == 0 || ToGuideConditionDefine(id)) << "condition " << id;
    }
    // A group that is meant to run needs an invalid condition that is false at first, and outside the main chain a
    // stop condition too.
    EXPECT_FALSE(group->AndInvalid.empty() && group->OrInvalid.empty());
    if (group->Type != 1) EXPECT_FALSE(group->AndStop.empty() && group->OrStop.empty());
    // The new lord's reward is claimed after each step of its group, and a client started again begins the group
    // that the server saved last anew: its group has one step and is saved, so that the reward is claimed once.
    if (group->Special == 1) {
      EXPECT_EQ(group->Type, 1);
      EXPECT_EQ(group->SaveToServer, 1);
      EXPECT_EQ(group->Step.size(), 1U);
    }
  }
  for (const auto step : config.GuideStep()) {
    SCOPED_TRACE(step->Id);
    if (numericTarget.contains(step->Type)) EXPECT_TRUE(TryParseInt(step->TargetPath)) << step->TargetPath;
    if (step->Type == 35 || step->Type == 41) EXPECT_NO_THROW(GuideStep::GetParamNum(*step));
    if (step->Type == 1) EXPECT_TRUE(step->TargetPath.starts_with("root/")) << step->TargetPath;
    if (!step->WaitEvent.empty()) {
      const std::string type = Split(step->WaitEvent, ':')[0];
      EXPECT_NE(ParseGlobalEventType(type), GlobalEventType::None) << step->WaitEvent;
      if (step->Type == 105) EXPECT_NE(type, "ScBuild") << "the building list awaits that reply itself";
    }
  }
  for (const auto condition : config.GuideCondition()) {
    if (strictParam.contains(condition->Type)) EXPECT_TRUE(TryParseInt(condition->Param)) << condition->Id;
  }
  // The main chain starts with the first battle and runs past every limit that the progress decides.
  ASSERT_FALSE(mainChain.empty());
  EXPECT_EQ(ToGuideStepDefine(ToGuideGroupDefine(mainChain.front())->Step.at(0))->Type, 100);
  for (const int32_t limit : {10901, 10903, 20106, 20107, 20110}) {
    EXPECT_TRUE(std::ranges::any_of(mainChain, [&](int32_t id) { return id <= limit; })) << limit;
  }
  EXPECT_GT(mainChain.back(), 20110);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST_F(GuideStepJourney, ConditionsReadTheGameAsItIsNow) {
  LogIn();
  OpenHud();
  server->Push(SC_SaveMustNewPlayer{.Schedule = 20105});
  Frame(2);
  GameDocument::Instance()->QuestsManager->finishQuests = {1601};
  // A collider is no behaviour: asked for by name, it counts as missing.
  Node::Create("probe", Find("MainCityWindow"))->Add<BoxCollider>();
  struct Case {
    GuideConditionDefine row;
    bool holds;
  };
  const Case cases[] = {
      {{.Type = 2, .Param = "MainCity"}, true},
      {{.Type = 3, .Param = "MainCity"}, false},
      {{.Type = 26, .Param = ""}, false},  // every name holds the empty text
      {{.Type = 26, .Param = "Hero2Window|BagWindow"}, true},
      {{.Type = 19, .Param = "20104"}, true},
      {{.Type = 19, .Param = "20105"}, false},
      {{.Type = 19, .Param = "soon"}, false},
      {{.Type = 21, .Param = "root/MainCityWindow(Clone)/Bottom", .ParamNum = 1}, true},
      {{.Type = 21, .Param = "root/NoSuchWindow", .ParamNum = 0}, true},
      {{.Type = 21, .Param = "root/NoSuchWindow", .ParamNum = 1}, false},
      {{.Type = 45, .Param = "root/MainCityWindow(Clone)|NoSuchScript", .ParamNum = 0}, true},
      {{.Type = 45, .Param = "root/MainCityWindow(Clone)|MainCityWindow", .ParamNum = 1}, true},
      {{.Type = 45, .Param = "root/MainCityWindow(Clone)/probe|BoxCollider", .ParamNum = 1}, false},
      {{.Type = 45, .Param = "root/MainCityWindow(Clone)/probe|BoxCollider", .ParamNum = 0}, true},
      {{.Type = 38, .Param = "0", .ParamNum = 1}, true},
      {{.Type = 38, .Param = "0", .ParamNum = 0}, false},
      {{.Type = 1, .Param = "1601", .ParamNum = 3}, true},  // a finished main quest, with no record
      {{.Type = 1, .Param = "1601", .ParamNum = 4}, false},
      {{.Type = 1, .Param = "1003", .ParamNum = 4}, true},  // a quest of the first chapter, in whatever state
      {{.Type = 1, .Param = "0", .ParamNum = 4}, false},
      {{.Type = 20, .ParamNum = 0}, true},  // no troops on the march
      {{.Type = 27, .Param = "0"}, true},   // nothing is being researched
      {{.Type = 17}, true},
      {{.Type = 99}, true},  // without a patch, a type with no test holds
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("type {} \"{}\" {}", c.row.Type, c.row.Param, c.row.ParamNum));
    EXPECT_EQ(GuideCondition(&c.row).IsActive(), c.holds);
  }
  // A quest id that is not a number is a mistake of the tables, not a condition that fails.
  const GuideConditionDefine bad{.Type = 4, .Param = "hall"};
  EXPECT_THROW(GuideCondition(&bad).IsActive(), std::exception);
  EXPECT_FALSE(GuideCondition(nullptr).IsActive());
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The camera steps over the real city: each pans, shows the HUD's input mask while it moves, and then points at one
// control of the building that the player must tap; a step that cannot find it takes the mask down and gives up.
class GuideCityStepJourney : public GuideStepJourney {
 protected:
  void IntoTheCity() {
    LogIn();
    EnterCity();
  }
  static Ref<GuideStep> Current() {
    const auto& group = GuideController::Instance()->group;
    return group ? Ref<GuideStep>(group->currentStep) : Ref<GuideStep>();
  }
  static bool HudMasked() {
    const auto hud = UIManager::Instance().FindWindow<MainCityWindow>();
    return hud && hud->EventMaskObj && hud->EventMaskObj->ActiveSelf();
  }
  // A step that waits for a press on what it points at, through a round hole in the overlay.
  static GuideStepDefine Pointing(int32_t id, std::string desc, int32_t type, std::string path) {
    return {.Id = id,
            .Desc = std::move(desc),
            .Type = type,
            .Event = 1,
            .Mask = 2,
            .ShapeType = 2,
            .Radius = 60,
            .TargetPath = std::move(path)};
  }
  // Runs the step to the point where it waits for a tap, and gives the control it points at.
  Ref<Node> WaitingTarget() {
    EXPECT_TRUE(RunUntil([] { return Current() && Current()->waitClick; }));
    return Current() ? Current()->targetObj : Ref<Node>();
  }
};

TEST_F(GuideCityStepJourney, TheRingStepPansOpensTheBuildingsRingAndWaitsForItsButton) {
  UseChain({Pointing(501051, "the ring", 35, "1:1002:1002:2")});
  IntoTheCity();
  StartChain();
  const Ref<Node> target = WaitingTarget();
  const auto ring = MyCityUIInterface::Instance()->tipMenu;
  ASSERT_TRUE(ring->node->ActiveSelf());
  EXPECT_TRUE(BuildingManager::TypeMatches(ring->targetBuild->cityBuilding->buildingData->BuildingType, 1002));
  EXPECT_EQ(target, ring->Btns[1]);
  // The ring's opening frames its building; the hole is drawn where the button stands once the camera has stopped.
  EXPECT_LT(glm::distance(Current()->origin, GuideUtils::GetCenterInCanvas(target)), 4.f);
  EXPECT_FALSE(HudMasked());  // the click wait took the mover's mask down
  Picture("GuideRingStep");
  Tap(CenterOf(target));
  EXPECT_TRUE(RunUntil([] { return !Running(); }));
}

TEST_F(GuideCityStepJourney, TheSpeedUpStepPointsAtTheTipOverTheBuildingThatIsUpgrading) {
  UseChain({Pointing(501061, "speed up", 41, "1:1001")});
  IntoTheCity();
  server->RunCommand("set 13 10000000");
  Await(GameDocument::Instance()->BuildingManager->Request_UpdagerBuilding(101));
  Frame(3);
  StartChain();
  const Ref<Node> target = WaitingTarget();
  EXPECT_EQ(target, MyCityUIInterface::Instance()->GetSpeedUpObj(1001));
  ASSERT_TRUE(target);
  Tap(CenterOf(target));
  EXPECT_TRUE(RunUntil([] { return !Running(); }));
  // The press reached the button: the upgrade's speed-ups are offered.
  EXPECT_TRUE(RunUntil([&] { return IsShown("SpeedUpWindow"); }, 5s));
}

// The monster on a plot is pointed at as a control is: at the middle of its rectangle, not at its pivot.
// The harvest bubble carries the harvest's tap, so the step points at the bubble: a press replayed on the icon inside
// it would reach no handler and the step would end with nothing harvested.
TEST_F(GuideCityStepJourney, TheHarvestStepPointsAtTheBubbleAndItsTapHarvests) {
  UseChain({{.Id = 501091, .Desc = "to the fields", .Type = 32}, Pointing(501092, "harvest", 33, "")});
  IntoTheCity();
  Advance(62s);
  StartChain();
  const Ref<Node> target = WaitingTarget();
  const Ref<BuildeText> farm = MyCityUIInterface::Instance()->GetBuildTextByLandId(111);
  ASSERT_TRUE(farm && target);
  EXPECT_EQ(target, farm->gatherObj);
  Tap(CenterOf(target));
  EXPECT_TRUE(RunUntil([] { return !Running(); }));
  EXPECT_TRUE(RunUntil([&] { return !server->Received<CS_HandRes>().empty(); }, 5s));
}

TEST_F(GuideCityStepJourney, TheMonsterStepPointsAtTheMiddleOfTheMonster) {
  UseChain({Pointing(501081, "the monster", 102, "113")});
  IntoTheCity();
  const auto space = CitySceneManager::Instance()->GetCitySpace(113, true);
  ASSERT_TRUE(space);
  space->monster = Node::Create("monster", space->node);
  space->monster->SetPivot(Vec2(0, 0));
  space->monster->SetSize(Vec2(1, 0.8f));
  StartChain();
  EXPECT_EQ(WaitingTarget(), space->monster);
  const Vec3 middle = space->monster->ToWorld(Vec3(0.5f, 0.4f, 0));
  const Vec2 expected = GuideUtils::ScreenToCanvasPos(Camera::Main()->WorldToScreenPoint(middle));
  EXPECT_LT(glm::distance(Current()->origin, expected), 0.5f);
}

TEST_F(GuideCityStepJourney, ACameraStepWithNothingToPointAtEndsWithTheMaskDown) {
  struct Case {
    int32_t type;
    std::string path;
  };
  // No building is upgrading, the city has no ironworks, and kind 9 names no move.
  for (const Case& c : {Case{41, "1:1001"}, Case{35, "1:1019:1019:1"}, Case{35, "9:1001:1001:1"}}) {
    SCOPED_TRACE(c.path);
    GuideController::Reset();
    UseChain({{.Id = 501071, .Desc = "nothing there", .Type = c.type, .Event = 1, .Mask = 2, .TargetPath = c.path}});
    if (!GameDocument::Instance()->BuildingManager->GetBuildingDataByLandId(101)) IntoTheCity();
    StartChain();
    EXPECT_TRUE(RunUntil([] { return !Running(); }));
    EXPECT_FALSE(HudMasked());
    EXPECT_FALSE(Overlay()->mask->node->ActiveSelf());
  }
}

// A guide quest step whose quest never shows keeps looking for it, also once its group is no longer needed; nothing of
// the tutorial stands over the screen meanwhile, and a quest row shown then is not pointed at.
TEST_F(GuideCityStepJourney, AGuideQuestStepLooksOnWithTheScreenFreeAndPointsAtNothingOnceNoLongerNeeded) {
  constexpr int32_t kPastTheHall = 77001;
  UseRows("GuideCondition", {GuideConditionDefine{.Id = kPastTheHall, .Type = 19, .Param = "20105"}});
  UseChain({Pointing(501091, "a quest never shown", 14, "1001")});
  UseRows("GuideGroup",
          {GuideGroupDefine{
              .Id = 50101, .Step = {501091}, .Type = kQuickChain, .AndInvalid = {kPastTheHall}, .AndStop = {kNever}}});
  IntoTheCity();
  server->Push(SC_SaveMustNewPlayer{.Schedule = 20105});
  Frame(2);
  StartChain();
  Advance(3s);
  ASSERT_TRUE(Running());
  EXPECT_FALSE(Overlay()->guideEvent->node->ActiveSelf())
      << "the layer holds the presses while the quest is looked for";
  server->Push(SC_SaveMustNewPlayer{.Schedule = 20106});
  Advance(3s);
  EXPECT_TRUE(Running()) << "the search has no end of its own";
  EXPECT_FALSE(Masking());
  EXPECT_FALSE(Overlay()->guideEvent->node->ActiveSelf());
  EXPECT_FALSE(HudMasked());
  EXPECT_TRUE(CanTap("MainCityWindow/Bottom/heroes/button/icon"))
      << WhyNotTappable("MainCityWindow/Bottom/heroes/button/icon");

  const Ref<GuideQuestWindow> window = UIManager::Instance().OpenWindowReturnWin<GuideQuestWindow>({.hideTop = true});
  window->ShowData(GameDocument::Instance()->QuestsManager->chapterId);
  EXPECT_TRUE(RunUntil([] { return !Running(); }, 5s));
  EXPECT_FALSE(Masking());
  EXPECT_FALSE(Overlay()->guideEvent->node->ActiveSelf());
}

// The guide quest's button is pointed at only once its row is shown, however late the window opens.
TEST_F(GuideCityStepJourney, TheGuideQuestStepWaitsForTheQuestsButtonToShow) {
  UseChain({Pointing(501081, "the quest", 14, "1001")});
  IntoTheCity();
  StartChain();
  Advance(3s);
  ASSERT_TRUE(Running());
  EXPECT_FALSE(Current()->waitClick);
  const Ref<GuideQuestWindow> window = UIManager::Instance().OpenWindowReturnWin<GuideQuestWindow>({.hideTop = true});
  window->ShowData(GameDocument::Instance()->QuestsManager->chapterId);
  const Ref<Node> target = WaitingTarget();
  const Ref<GuideQuestItem> row = window->GetItemById(1001);
  ASSERT_TRUE(row);
  EXPECT_EQ(target, row->GetCurrentBtn());
  EXPECT_TRUE(target->ActiveInHierarchy());
  Tap(CenterOf(target));
  EXPECT_TRUE(RunUntil([] { return !Running(); }));
}

// A chain stopped while its quest search is pending looks no further: when the quest's row shows, it neither points at
// it nor takes down the overlay of the chain that replaced it, whose step goes on pointing at its own control.
TEST_F(GuideCityStepJourney, AStoppedChainsQuestSearchLeavesTheNextChainsOverlayStanding) {
  constexpr int32_t kNextChain = 6;
  constexpr std::string_view kClose = "root/GuideQuestWindow(Clone)/panel/mainRoot/header/close";
  UseRows("GuideGroup",
          {GuideGroupDefine{
               .Id = 50101, .Step = {501081}, .Type = kQuickChain, .AndInvalid = {kNever}, .AndStop = {kNever}},
           GuideGroupDefine{
               .Id = 50201, .Step = {502011}, .Type = kNextChain, .AndInvalid = {kNever}, .AndStop = {kNever}}});
  UseRows("GuideStep",
          {Pointing(501081, "the quest", 14, "1001"), Pointing(502011, "the window's close", 1, std::string(kClose))});
  IntoTheCity();
  StartChain();
  Advance(3s);
  ASSERT_TRUE(Running());
  const Ptr<GuideStep> search = GuideController::Instance()->group->currentStep;
  ASSERT_TRUE(search && search->define && search->define->Id == 501081);
  GuideController::Instance()->StartGuideByType(kNextChain);
  ASSERT_TRUE(RunUntil([] { return Current() && Current()->define && Current()->define->Id == 502011; }));

  // The window first shows another chapter, without the quest; the next chain points at its close.
  const int32_t chapter = GameDocument::Instance()->QuestsManager->chapterId;
  const Ref<GuideQuestWindow> window = UIManager::Instance().OpenWindowReturnWin<GuideQuestWindow>({.hideTop = true});
  window->ShowData(chapter + 1);
  const Ref<Node> target = WaitingTarget();
  ASSERT_TRUE(target && target->Path().ends_with("header/close")) << (target ? target->Path() : "nothing");
  ASSERT_TRUE(RunUntil([] { return Overlay()->guideEvent->node->ActiveSelf() && Masking(); }));
  // Then the quest's row shows, which the stopped chain's search looked for.
  window->ShowData(chapter);
  Frame(3);
  ASSERT_TRUE(window->GetItemById(1001) && window->GetItemById(1001)->GetCurrentBtn()->ActiveInHierarchy());
  Advance(3s);
  EXPECT_FALSE(search->waitClick) << "the stopped chain's search points at the quest's row";
  EXPECT_EQ(Current()->define->Id, 502011);
  EXPECT_TRUE(Current()->waitClick);
  EXPECT_TRUE(Overlay()->guideEvent->node->ActiveSelf()) << "the next chain's press layer was taken down";
  EXPECT_TRUE(Masking()) << "the next chain's highlight was taken down";
  Tap(CenterOf(target));
  EXPECT_TRUE(RunUntil([] { return !Running(); }));
  EXPECT_FALSE(Overlay()->guideEvent->node->ActiveSelf());
}

}  // namespace
}  // namespace game
