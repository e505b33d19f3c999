#include "app/GameController.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/io/Preferences.h"
#include "engine/render/Screen.h"
#include "engine/scene/FrameLoop.h"
#include "network/ServerConnector.h"
#include "platform/channels/AccountInfo.h"
#include "platform/channels/SDKManager.h"
#include "player/PlayerManager.h"
#include "protocol/shop/Funds.h"
#include "reliability/LoggedInJourney.h"
#include "sandbox/GameServer.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/WaitingView.h"
#include "ui/helpers/Dialogs.h"

namespace game {
namespace {

class LostSessionJourney : public LoggedInJourney {
 protected:
  static int Waiting() {
    const Ref<UICanvasRoot> root = UICanvasRoot::Instance();
    return root && root->WaitingView ? root->WaitingView->IsWaiting() : -1;
  }

  /// Signs in as a guest who has seen the film, taps the start and loses the line once the server has taken the
  /// sign-in.
  void EnterAndLoseTheLine() {
    Preferences::SetInt(std::string(GameController::CGPlayedKey), 1);
    BootAndSignInAsAGuest();
    if (HasFatalFailure()) return;
    ComeToTheStart();
    if (HasFatalFailure()) return;
    Tap(kStart);
    ASSERT_TRUE(RunUntil([] { return ServerConnector::GameSvrConnector().IsValid(); }, 20s));
    server->SetReachable(false);
    server->DropConnections();
  }
};

// The game stands still under the tip that the line is lost for good, time-outs included: a request that was out
// must not keep its waiting mask up behind the tip, nor over the sign-in that follows it.
TEST_F(LostSessionJourney, ARequestOutWhenTheLineIsLostForGoodLeavesNoMaskBehindTheTip) {
  server->Withhold<CS_LinkPackPanel>();  // asked for on arriving in the city
  BootIntoTheCity();
  ASSERT_EQ(Waiting(), 1);

  server->SetReachable(false);
  server->DropConnections();
  const char* ok = "CriticalCanvans/CriticalDialog/OkButton";
  ASSERT_TRUE(RunUntil([&] { return IsShown(ok) && CanTap(ok); }, 20s)) << AllTexts();
  ASSERT_TRUE(Shows("The connection to the server was lost. Please sign in again.")) << AllTexts();
  Advance(15s);
  EXPECT_EQ(Waiting(), 0);

  server->SetReachable(true);
  Tap(ok);
  // The sign-in, which signs the guest in again by itself and advises binding the account.
  const char* advice = "MsgWindow/ConfirmBtn";
  ASSERT_TRUE(RunUntil([&] { return IsShown(advice) && CanTap(advice); }, 20s)) << AllTexts();
  EXPECT_EQ(Waiting(), 0);
  Advance(10s);
  EXPECT_EQ(Waiting(), 0);
  EXPECT_EQ(Logged("The server has not answered"), 0);
}

// Signed out while the lost line is being won back, the player taps the start on a server that keeps silent: the sign
// ends at its time-out, as every sign does. The player is told that the server could not be reached, the line's
// waiting mask goes with it, and the next start enters the city once the server answers again. What the lost session
// left waiting for its answers waits for this sign to read it again, so a sign that waited on for its own late answer
// would wait for good.
TEST_F(LostSessionJourney, ASignInTappedOnASilentServerAfterALostLineEndsAtItsTimeOutAndTheNextEnters) {
  BootIntoTheCity();
  auto& connection = ServerConnector::GameSvrConnector();
  server->SetMood(sandbox::GameServer::Mood::Silent);
  server->DropConnections();
  ASSERT_TRUE(RunUntil([&] { return connection.ServerState() != ServerState::Verified; }, 5s));
  GameDocument::Instance()->LoginManager->Logout();
  ASSERT_TRUE(RunUntil([&] { return Director() && Director()->CurrentScene == AC_Scenes::Items::Login; }, 30s));
  ComeToTheStart();
  if (HasFatalFailure()) return;

  Tap(kStart);
  ASSERT_TRUE(RunUntil([&] { return connection.ServerState() == ServerState::InVerification; }, 5s));
  EXPECT_NE(Waiting() & 8, 0);
  Advance(9s);  // the sign's time-out is 8 s
  EXPECT_EQ(connection.ServerState(), ServerState::Idle);
  EXPECT_EQ(Waiting(), 0);
  EXPECT_TRUE(Shows("Could not reach the server.")) << AllTexts();

  server->SetMood(sandbox::GameServer::Mood::Normal);
  EnterFromTheSignIn();
  EXPECT_EQ(connection.ServerState(), ServerState::Verified);
  EXPECT_TRUE(RunUntil([] { return Waiting() == 0; }, 10s)) << AllTexts();
}

// A line lost just as the game is entered is won back while the sign-in fades out: the player arrives in the city and
// is not left at a sign-in whose windows are already closed.
TEST_F(LostSessionJourney, ALineLostWhileEnteringIsWaitedForAndTheCityFollows) {
  EnterAndLoseTheLine();
  if (HasFatalFailure()) return;
  auto& connection = ServerConnector::GameSvrConnector();
  ASSERT_TRUE(RunUntil([&] { return connection.ServerState() == ServerState::WaitForReconnect; }, 20s));
  Advance(1s);
  server->SetReachable(true);
  ASSERT_TRUE(RunUntil([&] { return InCity() && IsShown("MainCityWindow"); }, 30s)) << AllTexts();
  EXPECT_TRUE(RunUntil([] { return Waiting() == 0; }, 5s));
  EXPECT_EQ(CityAgainstAfresh(), "");
}

// Lost for good while entering, the line is reported over the emptied sign-in, and its OK ends the game there as it
// does from any sign-in: the player is never left at a sign-in with nothing to tap.
TEST_F(LostSessionJourney, ALineLostForGoodWhileEnteringIsToldAndItsOkEndsTheGame) {
  EnterAndLoseTheLine();
  if (HasFatalFailure()) return;
  const char* ok = "CriticalCanvans/CriticalDialog/OkButton";
  ASSERT_TRUE(RunUntil([&] { return IsShown(ok) && CanTap(ok); }, 60s)) << AllTexts();
  EXPECT_FALSE(InCity());
  Tap(ok);
  EXPECT_TRUE(RunUntil([] { return FrameLoop::QuitRequested(); }, 5s)) << AllTexts();
}

// A sign-in answered only after the client gave up on it is refused with its line: neither the late answer nor the
// role and the battle that the server sends after it are taken in over a line that nobody signed, and the drop of
// that line strands no one. The player is told, enters from the sign-in, and a line lost in the city is won back.
TEST_F(LostSessionJourney, ASignInAnsweredAfterItsTimeOutIsRefusedAndTheNextOneEntersAndHoldsItsLine) {
  Preferences::SetInt(std::string(GameController::CGPlayedKey), 1);
  BootAndSignInAsAGuest();
  ComeToTheStart();
  auto& connection = ServerConnector::GameSvrConnector();
  server->SetMood(sandbox::GameServer::Mood::Late, 12s);
  Tap(kStart);
  Advance(11s);  // the answer is due after 8 s
  ASSERT_TRUE(Shows("Could not reach the server.")) << AllTexts();
  Picture("SignInTimedOut");
  EXPECT_EQ(connection.ServerState(), ServerState::Idle);
  Advance(2s);  // the late answer, and what follows it
  server->SetMood(sandbox::GameServer::Mood::Normal);
  server->RunCommandFor(SDKManager::AccountInfo()->UserId, "battle");
  Advance(5s);
  server->DropConnections();
  Advance(20s);
  EXPECT_FALSE(GameDocument::Instance()->PlayerManager->mPlayerData);
  EXPECT_EQ(Director()->CurrentScene, AC_Scenes::Items::Login);
  EXPECT_FALSE(Director()->IsInGameplayScene()) << AllTexts();

  EnterFromTheSignIn();
  ASSERT_EQ(connection.ServerState(), ServerState::Verified);
  server->DropConnections();
  ASSERT_TRUE(RunUntil([&] { return connection.ServerState() != ServerState::Verified; }, 5s));
  ASSERT_TRUE(RunUntil([&] { return connection.ServerState() == ServerState::Verified; }, 30s)) << AllTexts();
  EXPECT_TRUE(RunUntil([] { return InCity() && Waiting() == 0; }, 10s)) << AllTexts();
  EXPECT_EQ(CityAgainstAfresh(), "");
}

// The notice that the line is lost lies over an open dialog on a shade that comes in with its sign: the dialog
// beneath reads as waiting while it takes no press, the sign reads over it at every shape, and once the line is back
// the shade is gone and the dialog answers again.
TEST_F(LostSessionJourney, TheLostLineNoticeStandsOnAShadeOverAnOpenDialog) {
  BootIntoTheCity();
  // A new lord meets the notice of what the first levels unlocked.
  const char* close = "UnlockBtnWindow/close";
  ASSERT_TRUE(RunUntil([&] { return IsShown(close); }, 20s)) << AllTexts();
  Advance(1s);
  ASSERT_TRUE(CanTap(close)) << WhyNotTappable(close);
  const Ref<Node> notice = UICanvasRoot::Instance()->WaitingView->node->Find("notice");
  const Ref<Node> shade = notice->Find("shade"), sign = notice->Find("sign");

  server->SetReachable(false);
  server->DropConnections();
  auto& connection = ServerConnector::GameSvrConnector();
  ASSERT_TRUE(RunUntil([&] { return connection.ServerState() == ServerState::WaitForReconnect; }, 20s));
  Advance(1s);
  ASSERT_TRUE(Shows("Connection lost. Trying again…")) << AllTexts();
  Picture("LostLineOverADialog");
  EXPECT_THAT(WhyNotTappable(close), testing::HasSubstr("WaitingView"));
  // The shade has come in with the sign and covers the screen; the sign stands whole on it.
  EXPECT_FLOAT_EQ(notice->Get<CanvasGroup>()->Alpha(), 1);
  const Rect screen = Rect::FromMinMax({0, 0}, Screen::Size());
  const Rect shadeAt = CanvasSpace::ScreenRect(shade);
  EXPECT_TRUE(shadeAt.Contains(screen.Min() + Vec2(1)) && shadeAt.Contains(screen.Max() - Vec2(1)));
  const Rect signAt = CanvasSpace::ScreenRect(sign);
  EXPECT_TRUE(screen.Contains(signAt.Min()) && screen.Contains(signAt.Max()));
  EXPECT_THAT(CutTexts("WaitingView"), testing::IsEmpty());

  server->SetReachable(true);
  ASSERT_TRUE(RunUntil([&] { return connection.ServerState() == ServerState::Verified && Waiting() == 0; }, 30s));
  Frame(2);
  EXPECT_FALSE(shade->ActiveInHierarchy());
  EXPECT_TRUE(CanTap(close)) << WhyNotTappable(close);
  EXPECT_EQ(CityAgainstAfresh(), "");
}

// The notice that ends the session stops the game's clock, and with it every tip: a tip that came just before it, such
// as a request's time-out while the line was tried again, would stand for good half under the notice's frame. The
// notice puts the session's tips away as it comes.
TEST_F(LostSessionJourney, TheNoticeThatEndsTheSessionLeavesNoTipUnderItsFrame) {
  BootIntoTheCity();
  Advance(3s);
  UIUtils::SimpleTips("The server did not answer. Please try again.");
  Frame(2);
  ASSERT_TRUE(Shows("The server did not answer")) << AllTexts();
  const Task<> notice = GameController::Instance()->ShowCriticalTips("The connection to the server was lost.");
  const char* ok = "CriticalCanvans/CriticalDialog/OkButton";
  ASSERT_TRUE(RunUntil([&] { return IsShown(ok) && CanTap(ok); }, 5s));
  Advance(10s);
  Picture("CriticalNoticeWithoutTips");
  EXPECT_FALSE(Shows("The server did not answer")) << AllTexts();
  Tap(ok);
  ASSERT_TRUE(RunUntil([&] { return notice.IsDone(); }, 5s));
}

}  // namespace
}  // namespace game
