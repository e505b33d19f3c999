#include "app/startup/AssetUpdateController.h"
#include "engine/canvas/Canvas.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "support/journey/ClientTest.h"
#include "ui/framework/MsgWindow.h"
#include "ui/framework/SimpleDialog.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/WaitingView.h"

namespace game {
namespace {

class WindowStackJourney : public test::ClientTest {
 protected:
  static UIManager& Windows() { return UIManager::Instance(); }
  void ShowTheLogInBackdrop() {
    for (const std::string& bundle : AssetUpdateController::ConstBundleList()) OpenBundle(bundle);
    LoadScene(AC_Scenes::Items::Login);
  }
};

TEST_F(WindowStackJourney, APopUpMasksTheWindowBelowAndClosingRestoresIt) {
  const auto below = Windows().OpenWindowReturnWin<MessageBoxWindow>(kFullScreen);
  below->Show("Royal Decree", "The granaries are full and the roads are safe. Let the people rest for three days.");
  Picture("MessageBoxWindow");

  List<std::string> answers;
  const auto box = Windows().OpenWindowReturnWin<MsgWindow>(kPopUp);
  box->Show("Spend 120 gold to finish at once?", {kNoOwner, [&] { answers.push_back("yes"); }},
            "Do not ask again today", {kNoOwner, [&](bool on) { answers.push_back(on ? "on" : "off"); }})
      ->ShowCancelButton({});
  Tap("MsgWindow/checkTxt");
  Picture("MsgWindow");
  EXPECT_EQ(below->canvas->SortingOrder(), 10);
  EXPECT_EQ(box->canvas->SortingOrder(), 20);
  EXPECT_FALSE(CanTap("MessageBoxWindow/close"));

  Tap("MsgWindow/ConfirmBtn");
  EXPECT_THAT(answers, testing::ElementsAre("on", "yes"));
  Tap("MessageBoxWindow/close");
  EXPECT_EQ(Windows().WindowCount(), 0);

  // The cached box comes back clean.
  EXPECT_EQ(Windows().OpenWindowReturnWin<MsgWindow>(kPopUp), box);
  EXPECT_FALSE(IsShown("MsgWindow/CancelBtn"));
}

TEST_F(WindowStackJourney, AWindowFinishedUnderAnotherGoesOutOfSightAndLeavesWithIt) {
  const auto below = Windows().OpenWindowReturnWin<MsgWindow>(kFullScreen);
  below->Show("Spend 120 gold to finish at once?", {});
  // A message box stands over it without a mask, as the helpers open one.
  Windows().OpenWindowReturnWin<MessageBoxWindow>({})->Show("Royal Decree", "The roads are safe.");
  below->FinishWindow();
  EXPECT_FALSE(below->node->ActiveInHierarchy());
  EXPECT_EQ(Windows().WindowCount(), 2);
  Advance(400ms);
  Tap("MessageBoxWindow/close");
  EXPECT_EQ(Windows().WindowCount(), 0);
  // Opened again, it shows.
  EXPECT_EQ(Windows().OpenWindowReturnWin<MsgWindow>(kPopUp), below);
  EXPECT_TRUE(below->node->ActiveInHierarchy());
}

// A question hidden under a window opened over it is asked again when that window goes, with its buttons and
// answers; once it leaves the stack, hidden or not, the pooled box comes back clean.
TEST_F(WindowStackJourney, AQuestionHiddenUnderAWindowIsAskedAgainWhenItGoes) {
  List<std::string> answers;
  const auto box = Windows().OpenWindowReturnWin<MsgWindow>(kPopUp);
  box->Show("Leave the game?", {kNoOwner, [&] { answers.push_back("yes"); }})->ShowCancelButton({kNoOwner, [&] {
                                                                                                   answers.push_back(
                                                                                                       "no");
                                                                                                 }});
  Windows().OpenWindowReturnWin<MessageBoxWindow>(kFullScreen)->Show("Royal Decree", "The roads are safe.");
  EXPECT_FALSE(box->node->ActiveInHierarchy());
  Advance(400ms);
  Tap("MessageBoxWindow/close");
  ASSERT_TRUE(box->node->ActiveInHierarchy());
  EXPECT_TRUE(Shows("Leave the game?"));
  EXPECT_TRUE(IsShown("MsgWindow/CancelBtn"));
  Tap("MsgWindow/CancelBtn");
  EXPECT_THAT(answers, testing::ElementsAre("no"));
  EXPECT_EQ(Windows().WindowCount(), 0);

  EXPECT_EQ(Windows().OpenWindowReturnWin<MsgWindow>(kPopUp), box);
  box->Show("Leave the game?", {})->ShowCancelButton({});
  Windows().OpenWindowReturnWin<MessageBoxWindow>(kFullScreen);
  Windows().FinishAllWindow();
  EXPECT_EQ(Windows().WindowCount(), 0);
  EXPECT_EQ(Windows().OpenWindowReturnWin<MsgWindow>(kPopUp), box);
  EXPECT_FALSE(Shows("Leave the game?"));
  EXPECT_FALSE(IsShown("MsgWindow/CancelBtn"));
}

// Every open window reads again when the line comes back or the day turns; a question box has nothing of the server's
// to read, and still asks what its opener asked, its answer going where it went.
TEST_F(WindowStackJourney, AQuestionReadAgainStillAsksItsQuestion) {
  List<std::string> answers;
  Windows()
      .OpenWindowReturnWin<MsgWindow>(kPopUp)
      ->Show("Spend 120 gold to finish at once?", {kNoOwner, [&] { answers.push_back("yes"); }})
      ->ShowCancelButton({});
  Advance(400ms);
  Windows().ReadAgain();
  Frame(2);
  EXPECT_TRUE(Shows("Spend 120 gold to finish at once?"));
  EXPECT_TRUE(IsShown("MsgWindow/CancelBtn"));
  Tap("MsgWindow/ConfirmBtn");
  EXPECT_THAT(answers, testing::ElementsAre("yes"));
}

TEST_F(WindowStackJourney, ARefusedOrFailedOpeningLeavesTheStackAsItWas) {
  Windows().OpenWindow<MessageBoxWindow>(kFullScreen);
  Windows().RegisterWindowsOpenCondition("MsgWindow", [] { return false; });
  Windows().RegisterWindowsOpenCondition("MsgWindow", [] { return true; });
  EXPECT_FALSE(Windows().OpenWindowReturnWin("MsgWindow", kReplaceTop));
  EXPECT_EQ(Windows().WindowCount(), 1);
  Advance(400ms);
  EXPECT_TRUE(CanTap("MessageBoxWindow/close"));

  // A template that fails to load neither closes nor hides the old top, so the player keeps a way back.
  ExpectError("NoSuchWindow");
  ExpectError("maskLayer 没有在物体上找到 WindowBase");
  const auto box = Windows().OpenWindowReturnWin<MessageBoxWindow>(kFullScreen);
  EXPECT_FALSE(Windows().OpenWindowReturnWin("NoSuchWindow", kFullScreen));
  EXPECT_FALSE(Windows().OpenWindowReturnWin("maskLayer", kReplaceTop));
  EXPECT_EQ(Windows().WindowCount(), 1);
  EXPECT_EQ(Windows().ReturnPeekWin(), box);
  EXPECT_TRUE(box->node->ActiveInHierarchy());
  EXPECT_EQ(box->canvas->SortingOrder(), 10);
  Advance(400ms);
  Tap("MessageBoxWindow/close");
  EXPECT_EQ(Windows().WindowCount(), 0);
}

TEST_F(WindowStackJourney, ANameThatOnlyAPatchCouldServeOpensNothingAndBreaksNothing) {
  // The pack has no template and no class for this name; a patch may bring both.
  AllowError("HotCitySkinWindow");
  const auto box = Windows().OpenWindowReturnWin<MessageBoxWindow>(kPopUp);
  Windows().OpenWindowByStrAndParam("HotCitySkinWindow", {"1"}, kPopUp);
  EXPECT_FALSE(Windows().FindWindow("HotCitySkinWindow"));
  EXPECT_EQ(Windows().ReturnPeekWin(), box);
  Advance(400ms);
  Tap("MessageBoxWindow/close");
  EXPECT_EQ(Windows().WindowCount(), 0);
}

TEST_F(WindowStackJourney, APartOfAScreenOpensWithItsScreenButNeverByNameAlone) {
  const auto box = Windows().OpenWindowReturnWin<MessageBoxWindow>(kPopUp);
  // As a link or a notice names a window: the parts of screens open nothing and say why.
  for (const char* part : {"MaskWindow", "DialogWindow", "LoginWindow"}) {
    SCOPED_TRACE(part);
    ExpectError(fmt::format("{} is part of a screen and opens only with it", part));
    Windows().OpenWindowByStrAndParam(part, {}, kPopUp);
    EXPECT_FALSE(Windows().FindWindow(part));
    EXPECT_EQ(Windows().ReturnPeekWin(), box);
  }
  // Their screens open them as before, and a link that names one then moves nothing.
  const Ref<WindowBase> dialog = Windows().OpenWindowReturnWin("DialogWindow", {});
  ASSERT_TRUE(dialog);
  Windows().OpenWindow<MsgWindow>(kPopUp);
  ExpectError("DialogWindow is part of a screen");
  Windows().OpenWindowByStrAndParam("DialogWindow", {}, kPopUp);
  EXPECT_EQ(Windows().ReturnPeekWin()->WinName(), "MsgWindow");
  EXPECT_EQ(Windows().WindowCount(), 3);
  // Any other window still opens by its name.
  Windows().OpenWindowByStrAndParam("PowerWindow", {}, kPopUp);
  EXPECT_TRUE(Windows().FindWindow("PowerWindow"));
}

TEST_F(WindowStackJourney, TheWaitingViewShowsWhileAnyFlagIsSet) {
  ShowTheLogInBackdrop();  // connecting, as the start-up does
  const Ref<WaitingView> view = UICanvasRoot::Instance()->WaitingView;
  view->Set(WaitingView::WaitType::Message, true);
  view->Set(WaitingView::WaitType::Network, true, "Connecting...");
  Advance(300ms);
  Picture("WaitingView");
  view->Set(WaitingView::WaitType::Network, false);
  EXPECT_TRUE(IsShown("WaitingView"));
  view->Set(WaitingView::WaitType::Message, false);
  EXPECT_FALSE(IsShown("WaitingView"));
}

TEST_F(WindowStackJourney, ASimpleDialogAnswersWhileTimeStandsStill) {
  ShowTheLogInBackdrop();  // the start-up asks before any window can open
  const auto dialog =
      FindAsset<Template>("SimpleDialog")->Instantiate(UICanvasRoot::Instance()->StaticUI)->Get<SimpleDialog>();
  Time::SetScale(0);
  const auto answer = dialog->Show("A newer version is ready. Download it now?", true);
  Picture("SimpleDialog");
  Tap("SimpleDialog/CancelButton");
  Frame();
  EXPECT_EQ(answer.Result(), SimpleDialog::Result::Cancel);
  EXPECT_FALSE(IsShown("SimpleDialog"));
}

TEST_F(WindowStackJourney, ThemePartsWorkTogether) {
  InstantiateXml(R"(
    <FullScreen name="Sampler" title="Royal Academy" onClose="">
      <Cost slot="header" icon="GlyphStar" text="12,480"/>
      <Row gap="8" component="ToggleGroup"><Tab text="Economy" isOn="true"/><Tab name="military" text="Military"><Dot/></Tab></Row>
      <Row gap="16" grow="1">
        <Panel title="Next level" width="440">
          <Stat label="Storage" value="12,000"/><Stat icon="GlyphTime" label="Time" value="00:12:30"/><Divider/>
          <Bar value="0.6"/><Slider value="0.4"/><Input name="input" placeholder="Your name"/><Check text="Sound" isOn="true"/>
          <Text style="note" text="Research goes on while you are away."/><Spacer/>
          <Row gap="12"><Button text="Cancel" grow="1"/><Button style="primary" text="Upgrade" grow="1"/></Row>
        </Panel>
        <Panel grow="1">
          <Scroll>
            <Card repeat="9" name="row{n}">
              <Icon sprite="GlyphStar" size="52"/>
              <Column grow="1"><Text style="heading" text="Irrigation {n}"/><Text style="note" text="Farms yield more food."/></Column>
              <IconButton icon="GlyphHelp"/><Button style="small danger" text="Stop"/><Button style="small go" text="Go"/>
            </Card>
          </Scroll>
        </Panel>
      </Row>
    </FullScreen>)",
                 Windows().root);
  Picture("TestTheme");
  Type("Sampler/input", "Lady Wynne");
  Tap("Sampler/military");
  Tap("Sampler/row9/IconButton");
  EXPECT_TRUE(Shows("Lady Wynne"));
}

}  // namespace
}  // namespace game
