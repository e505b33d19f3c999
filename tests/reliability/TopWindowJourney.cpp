#include "LoggedInJourney.h"
#include "army/window/DrillGroundWindow.h"
#include "battle/logic/GameplayContext.h"
#include "battle/view/GameplayController.h"
#include "engine/canvas/Canvas.h"
#include "guide/overlay/GuideOverlay.h"
#include "support/journey/FreshWindow.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/framework/MsgWindow.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"

namespace game {
namespace {

using testing::HasSubstr;

// The check that every journey makes once the window stack stands still: the window on top takes a press, and when it
// does not, the failure names what lies over it.
class TopWindowJourney : public test::SignedInOverCityTest {
 protected:
  void TopDoesNotAnswer(const std::string& why) override { reported.push_back(why); }

  std::vector<std::string> reported;
};

TEST_F(TopWindowJourney, NamesWhatLiesOverTheWindowOnTop) {
  AllowError("UICanvas Mask");
  const Ref<UICanvasRoot> root = UICanvasRoot::Instance();
  EXPECT_EQ(WhyTheTopDoesNotAnswer(), "") << "the HUD alone";
  UIManager::Instance().OpenWindowByStrAndParam("BackPackWindow", {}, kPopUp);
  Advance(1s);
  ASSERT_TRUE(IsShown("BackPackWindow"));
  EXPECT_EQ(WhyTheTopDoesNotAnswer(), "");

  UICanvasRoot::OpenMask();
  Frame();
  EXPECT_THAT(WhyTheTopDoesNotAnswer(), HasSubstr("the window on top, BackPackWindow, does not answer"));
  EXPECT_THAT(WhyTheTopDoesNotAnswer(), HasSubstr("covered by " + root->MaskGo->Path()));
  UICanvasRoot::HideMask();
  Frame();
  EXPECT_EQ(WhyTheTopDoesNotAnswer(), "");

  // The tutorial's press layer with no step pointing through it holds every press.
  const Ref<GuideEvent> layer = root->GuideView->guideEvent;
  layer->DoStart();
  Frame();
  EXPECT_THAT(WhyTheTopDoesNotAnswer(),
              HasSubstr("the tutorial's press layer " + layer->node->Path() + " is up while no step points"));
  layer->DoEnd();
  Frame();
  EXPECT_EQ(WhyTheTopDoesNotAnswer(), "");
  EXPECT_THAT(reported, testing::IsEmpty()) << "nothing stood long enough to be reported";
}

// A blocker is reported once it has stood with the stack still, once for each reason, and not where the journey
// holds it on purpose.
TEST_F(TopWindowJourney, EveryStepReportsABlockerThatStaysUpUnlessItIsHeldOnPurpose) {
  AllowError("UICanvas Mask");
  UIManager::Instance().OpenWindowByStrAndParam("BackPackWindow", {}, kPopUp);
  Advance(1s);
  UICanvasRoot::OpenMask();
  Frame(10);
  EXPECT_THAT(reported, testing::IsEmpty()) << "a mask for a moment is no fault";
  Advance(20s);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_THAT(reported[0], HasSubstr("covered by " + UICanvasRoot::Instance()->MaskGo->Path()));
  UICanvasRoot::HideMask();
  Advance(3s);

  reported.clear();
  AllowBlocker("MaskGo");
  UICanvasRoot::OpenMask();
  Advance(10s);
  EXPECT_THAT(reported, testing::IsEmpty());
  UICanvasRoot::HideMask();
}

// The drill ground's yard hides the windows below the screen. Over a battle, the caravan opens the drill ground to
// pick its guard, two more windows open over them by name, and the caravan is opened again by name, which brings it
// back on top: it is drawn and its close answers. Each window that comes on top as the others close is drawn again.
class CoveringScreenJourney : public LoggedInJourney {
 protected:
  void TopDoesNotAnswer(const std::string& why) override { reported.push_back(why); }

  std::vector<std::string> reported;
};

TEST_F(CoveringScreenJourney, AWindowBroughtBackOverAScreenThatHidesTheWindowsBelowIsDrawnAndAnswers) {
  BootIntoTheCity();
  server->RunCommand("battle");
  ASSERT_TRUE(RunUntil([] { return GameplayController::IsUpdating() && GameplayContext::IsInit; }, 30s)) << AllTexts();
  UIManager& windows = UIManager::Instance();
  windows.OpenWindowByStrAndParam("EscortWindow", {}, kPopUp);
  Advance(1s);
  const Ref<WindowBase> escort = windows.FindWindow("EscortWindow");
  ASSERT_TRUE(escort);
  Tap(escort->node->FindDeep("pick"));
  const Ref<DrillGroundWindow> picker = windows.FindWindow<DrillGroundWindow>();
  ASSERT_TRUE(picker);
  ASSERT_TRUE(RunUntil([&] { return picker->sceneLoaded; }, 10s));
  EXPECT_FALSE(escort->canvas->Enabled()) << "the yard hides the caravan below the screen";

  for (const char* name : {"GangResourceWindow", "HeroDispatchWindow", "EscortWindow"}) {
    windows.OpenWindowByStrAndParam(name, {}, kPopUp);
    Advance(1s);
  }
  ASSERT_EQ(test::TopWindowShown(), escort);
  EXPECT_EQ(WhyTheTopDoesNotAnswer(), "");
  EXPECT_TRUE(escort->canvas->Enabled());
  Picture("EscortWindowBackOverTheDrillGround");
  const Ref<WindowBase> hud = windows.FindWindow("GameplayHud");
  ASSERT_TRUE(hud);
  EXPECT_FALSE(hud->canvas->Enabled()) << "the yard still stands behind the drill ground";

  Tap("EscortWindow/mainRoot/header/close");
  for (const char* name : {"HeroDispatchWindow", "GangResourceWindow", "DrillGroundWindow"}) {
    const Ref<WindowBase> top = test::TopWindowShown();
    ASSERT_TRUE(top && top->WinName() == name) << (top ? top->WinName() : "none");
    EXPECT_TRUE(top->canvas->Enabled()) << name;
    EXPECT_EQ(WhyTheTopDoesNotAnswer(), "") << name;
    top->FinishWindow();
    Advance(1s);
  }
  EXPECT_TRUE(hud->canvas->Enabled()) << "the yard is gone with its screen";
  EXPECT_EQ(WhyTheTopDoesNotAnswer(), "");
  EXPECT_THAT(reported, testing::IsEmpty());
}

// The back key does not go through the window stack: over whatever a player sees, however it was put up (a window the
// HUD opens, a full screen, a pop-up, a story's line with no mask), it asks whether to leave, above it and answering;
// Cancel gives back what was open, as it was and answering, and with nothing open it asks the same.
TEST_F(CoveringScreenJourney, TheBackKeyAsksToLeaveOverEveryKindOfWindowAndCancelGivesItBack) {
  BootIntoTheCity();
  UIManager& windows = UIManager::Instance();
  const auto askAndCancel = [&](const std::string& what, std::string_view picture = {}) {
    SCOPED_TRACE(what);
    Key(engine::Key::Escape);
    ASSERT_TRUE(RunUntil([&] { return CanTap("MsgWindow/CancelBtn"); }, 10s)) << WhyNotTappable("MsgWindow/CancelBtn");
    EXPECT_TRUE(Shows("Leave the game?")) << AllTexts();
    if (!picture.empty()) Picture(picture);
    Tap("MsgWindow/CancelBtn");
    ASSERT_TRUE(RunUntil([&] { return !windows.FindWindow<MsgWindow>(); }, 5s)) << AllTexts();
    EXPECT_EQ(WhyTheTopDoesNotAnswer(), "");
  };
  ASSERT_TRUE(RunUntil([&] { return CanTap("MainCityWindow/Bottom/guideQuest"); }, 30s))
      << WhyNotTappable("MainCityWindow/Bottom/guideQuest");
  Tap("MainCityWindow/Bottom/guideQuest");
  ASSERT_TRUE(RunUntil([&] { return IsShown("GuideQuestWindow/panel/mainRoot"); }, 10s)) << AllTexts();
  askAndCancel("the chapter, as the HUD opens it", "TheBackKeysQuestionOverTheChapter");
  EXPECT_TRUE(IsShown("GuideQuestWindow/panel/mainRoot")) << "the question took the chapter away";
  windows.FindWindow("GuideQuestWindow")->FinishWindow();
  for (const auto& [name, mode] : {std::pair{"BackPackWindow", kFullScreen}, std::pair{"EscortWindow", kPopUp}}) {
    windows.OpenWindowByStrAndParam(name, {}, mode);
    ASSERT_TRUE(RunUntil([&] { return test::TopWindowShown() == windows.FindWindow(name); }, 10s)) << name;
    askAndCancel(name);
    EXPECT_EQ(test::TopWindowShown(), windows.FindWindow(name)) << name << " is no longer on top";
    windows.FindWindow(name)->FinishWindow();
    Advance(1s);
  }
  const Task<int> story = UIUtils::ShowDialog(3121, 0);
  ASSERT_TRUE(RunUntil([&] { return IsShown("DialogWindow/band/next"); }, 10s)) << AllTexts();
  askAndCancel("a story's line");
  EXPECT_FALSE(story.IsDone());
  ASSERT_TRUE(CanTap("DialogWindow/tap")) << WhyNotTappable("DialogWindow/tap");
  UIUtils::CancelDialog();
  ASSERT_TRUE(RunUntil([&] { return story.IsDone() && !IsShown("DialogWindow"); }, 10s));
  askAndCancel("nothing open");
  EXPECT_THAT(reported, testing::IsEmpty());
}

}  // namespace
}  // namespace game
