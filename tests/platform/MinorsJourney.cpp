/*
 * Plays the identity checks between sign-in and entry against a sandbox web server. The fixture
 * signs in as a guest; BecomeRegistered then binds an outside account, which decides whether the
 * flow shows the registration window or the guest notice. The flow's task ends with true when the
 * player may enter and with false after a cancel. One test leaves the flow aside and holds back
 * server answers to see when the waiting view appears.
 */
#include "app/startup/AssetUpdateController.h"
#include "platform/PlatformSettings.h"
#include "platform/PlatformTest.h"
#include "platform/minors/AntiAddictController.h"
#include "platform/ui/AntiAddictWindow.h"
#include "platform/webapi/CustomServiceAPIs.h"
#include "platform/webapi/LoginServerAPIs.h"
#include "support/journey/ClientTest.h"

namespace game {
namespace {

/// The client with its content and the web sandbox.
class MinorsJourney : public test::ClientTest {
 protected:
  MinorsJourney() {
    // The registration comes between the sign-in and the entry, over the log-in backdrop.
    for (const std::string& bundle : AssetUpdateController::ConstBundleList()) OpenBundle(bundle);
    LoadScene(AC_Scenes::Items::Login);
    // The server has to run before the settings below can take its addresses and its certificate.
    // The client's id, secret and salt must equal the ones given here.
    web.emplace(sandbox::WebServer::Options{.clients = {{"1001", "hush-hush", "qwertyuiop"}}});
    auto& settings = PlatformAPISetting::Current();
    settings.ClientId = "1001";
    settings.ClientSecret = "hush-hush";
    settings.Salt = "qwertyuiop";
    PlatformAPISetting::SetServers(web->AccountUrl(), web->LoginUrl(), web->ServiceUrl(), web->PayUrl());
    // The sandbox brings its own certificate, which the client has to accept before the first
    // request, the login below.
    Http::SetExtraTrustedCertificate(web->CertificatePem());
    handler = New<test::FakeLoginHandler>();
    KoreanChannel::SetKoreanLoginHandler(handler.Get(), handler);
    AntiAddictController::SetAntiAddictHandler(New<AntiAddictHandler>());
    AntiAddictController::SetEnabled(true);
    const Task<bool> login = SDKManager::Login();
    RunUntil([&] { return !login.IsPending(); });
  }
  // Stops the server before the other members and the base class are taken down.
  ~MinorsJourney() override { web.reset(); }

  /// Signed in with an outside account, which must register an identity.
  void BecomeRegistered() {
    // The bind is complete only after EndBind, which must wait until the login with the outside
    // account is no longer pending.
    const auto channel = SDKManager::SDKChannelAs<KoreanChannel>();
    const auto bind = channel->LoginOneChanelForBind(KoreanLoginApproach::Facebook);
    RunUntil([&] { return !bind.IsPending(); });
    channel->EndBind(true);
  }

  std::optional<sandbox::WebServer> web;
  Ptr<test::FakeLoginHandler> handler;
};

// Each tap shows the first thing that is wrong. An empty number and one of 17 digits are refused
// with different messages; with 18 digits the number passes and the missing name is reported. Only
// when both are filled in does the flow end.
TEST_F(MinorsJourney, ThePlayerRegistersAnIdentityBeforeEntering) {
  BecomeRegistered();
  const Task<bool> flow = AntiAddictController::StartAntiAddictFlow();
  RunUntil([&] { return IsShown("AntiAddictWindow/bind"); });
  Picture("AntiAddictWindow");

  Tap("AntiAddictWindow/bind");
  EXPECT_TRUE(Shows("请填写身份号码!")) << AllTexts();
  Advance(2s);
  Type("AntiAddictWindow/IdInput", "11010119900101123");
  Tap("AntiAddictWindow/bind");
  EXPECT_TRUE(Shows("请填写正确的身份号码!")) << AllTexts();
  Advance(2s);
  Type("AntiAddictWindow/IdInput", "110101199001011234");
  Tap("AntiAddictWindow/bind");
  EXPECT_TRUE(Shows("请填写真实姓名!")) << AllTexts();
  Advance(2s);
  Type("AntiAddictWindow/RealNameInput", "Kim Minji");
  Tap("AntiAddictWindow/bind");
  RunUntil([&] { return flow.IsDone(); });
  EXPECT_TRUE(flow.Result());
  EXPECT_TRUE(Shows("Your identity has been registered."));
  // It stays until the entry into the game closes every window.
  Advance(1s);
  EXPECT_TRUE(IsShown("AntiAddictWindow"));
}

TEST_F(MinorsJourney, CancellingTheRegistrationStopsTheEntry) {
  BecomeRegistered();
  const Task<bool> flow = AntiAddictController::StartAntiAddictFlow();
  RunUntil([&] { return IsShown("AntiAddictWindow/cancel"); });
  Tap("AntiAddictWindow/cancel");
  RunUntil([&] { return flow.IsDone(); });
  EXPECT_FALSE(flow.Result());
  Advance(1s);
  // Unlike after a registration, the window closes by itself.
  EXPECT_FALSE(IsShown("AntiAddictWindow"));
}

TEST_F(MinorsJourney, PlatformRequestsShowTheWaitingViewButTicketsDoNot) {
  PlatformSettings::InstallRequestHooks();
  // Holding the answer back keeps the request pending for as long as the test looks at the screen;
  // a quick reply could otherwise hide the view before the check.
  web->Withhold("get_notice");
  const auto notice = PlatformInterface::GetNotice(3);
  Frame(2);
  EXPECT_TRUE(IsShown("WaitingView"));
  web->Restore("get_notice");
  RunUntil([&] { return notice.IsDone(); });
  // The request is done, but the view needs a frame to go away.
  Frame();
  EXPECT_FALSE(IsShown("WaitingView"));
  // In the language of the local settings: English here.
  EXPECT_EQ(PlatformInterface::ParsePlatformText(notice.Result()->noticeDetail->at(2).noticeCont),
            "Welcome, my lord. Build well, trade fairly and guard your walls.");
  // The festival's notice names the day its activity opens, three days after the role is made.
  EXPECT_EQ(PlatformInterface::ParsePlatformText(notice.Result()->noticeDetail->at(1).noticeCont),
            "The Harvest Festival opens three days after a lord takes the seat: bring in the harvest and share in its "
            "bounty.");

  // The same steps for a request that must stay unseen: it is just as surely pending when the
  // screen is checked.
  web->Withhold("get_woinfos");
  const Ptr<AccountInfo> account = SDKManager::AccountInfo();
  const auto tickets = PlatformInterface::CustomServiceGetWoinfos(account->UserId, account->Token, "1");
  Frame(2);
  EXPECT_FALSE(IsShown("WaitingView"));
  web->Restore("get_woinfos");
  // Lets the request finish, so that none is left open when the server stops.
  RunUntil([&] { return tickets.IsDone(); });
}

// No account is bound here, so the player is still the guest from the fixture and gets a notice to
// confirm instead of the form.
TEST_F(MinorsJourney, AGuestConfirmsTheGuestNotice) {
  const Task<bool> flow = AntiAddictController::StartAntiAddictFlow();
  RunUntil([&] { return IsShown("MsgWindow/ConfirmBtn"); });
  EXPECT_TRUE(Shows("You are playing as a guest."));
  Picture("AntiAddictGuestNotice");
  Tap("MsgWindow/ConfirmBtn");
  RunUntil([&] { return flow.IsDone(); });
  EXPECT_TRUE(flow.Result());
}

}  // namespace
}  // namespace game
