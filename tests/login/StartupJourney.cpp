#include "app/GameController.h"
#include "app/startup/AssetUpdateController.h"
#include "assets/Catalog.h"
#include "config/ConfigInitRuntime.h"
#include "engine/bundle/Bundle.h"
#include "engine/bundle/SpriteAtlas.h"
#include "engine/io/Device.h"
#include "engine/io/Folders.h"
#include "engine/io/Http.h"
#include "engine/render/Screen.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/text/Text.h"
#include "login/LoginManager.h"
#include "login/windows/ServerWindow.h"
#include "network/GameDocument.h"
#include "platform/services/LocalServices.h"
#include "platform/webapi/PlatformAPISetting.h"
#include "protocol/app/Session.h"
#include "protocol/shop/PaidShop.h"
#include "sandbox/GameServer.h"
#include "sandbox/web/WebServer.h"
#include "support/journey/GameClientTest.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"
#include "ui/tips/TipsMsg.h"

namespace game {
namespace {

class StartupJourney : public test::GameClientTest {
 protected:
  /// From the program's start through the terms and a guest's sign-in to the server list, ready to start.
  void ToTheServerList() {
    Boot();
    ASSERT_TRUE(RunUntil([&] { return IsShown("KoreanProto"); }, 10s)) << AllTexts();
    Tap("KoreanProto/personalToggle");
    Tap("KoreanProto/protoToggle");
    ASSERT_TRUE(RunUntil([&] { return IsShown("KoreanLoginWindow"); }, 20s)) << AllTexts();
    PointAtTheWebServer();
    Tap("KoreanLoginWindow/AndriodView/GuestButton");
    ASSERT_TRUE(RunUntil([&] { return IsShown("MsgWindow/ConfirmBtn"); }, 10s)) << AllTexts();
    Tap("MsgWindow/ConfirmBtn");
    ASSERT_TRUE(RunUntil([&] { return IsShown("ServerWindow/startBtn") && CanTap("ServerWindow/startBtn"); }, 10s))
        << AllTexts();
  }
};

TEST_F(StartupJourney, TheFirstRunAsksForTheTermsAndLeadsToTheSignIn) {
  Boot();
  ASSERT_TRUE(RunUntil([&] { return IsShown("KoreanProto"); }, 10s)) << AllTexts();
  // The log-in screen's sprites were loaded before its scene, and stay.
  const Ref<SpriteAtlas> atlas = AssetUpdateController::LoginAtlas();
  ASSERT_TRUE(atlas);
  EXPECT_TRUE(atlas->sprites.Find([](const Ref<Sprite>& sprite) { return sprite && sprite->name == "LoginBG"; }));
  Picture("KoreanProto");
  Tap("KoreanProto/personalToggle");
  Tap("KoreanProto/protoToggle");
  ASSERT_TRUE(RunUntil([&] { return IsShown("KoreanLoginWindow"); }, 20s)) << AllTexts();
  Picture("KoreanLoginWindow");
  // Start-up set up the outside services with the build's ids, and keeps the screen awake.
  const LocalServices& local = OutsideServices::Local();
  EXPECT_EQ(local.attribution.appToken, "a1b2c3d4e5f6");
  EXPECT_EQ(local.forum.cafeId, 30111222);
  EXPECT_THAT(local.forum.calls, testing::ElementsAre("init"));
  EXPECT_EQ(local.forum.channelCode, "ko");
  EXPECT_TRUE(Screen::NeverSleeps());
  PointAtTheWebServer();
  Tap("KoreanLoginWindow/AndriodView/GuestButton");
  ASSERT_TRUE(RunUntil([&] { return IsShown("MsgWindow/ConfirmBtn"); }, 10s)) << AllTexts();  // bind the guest later
  Picture("BindAdvice");
  Tap("MsgWindow/ConfirmBtn");
  ASSERT_TRUE(
      RunUntil([&] { return IsShown("ServerWindow") && TextOf("ServerWindow/nameLbl").starts_with("Sandbox"); }, 10s))
      << AllTexts();
  Picture("ServerWindowFirstVisit");

  Tap("ServerWindow/startBtn");
  ASSERT_TRUE(RunUntil([&] { return IsShown("CreateRoleWindow"); }, 5s)) << AllTexts();
  EXPECT_EQ(server->Received<CS_Login>().back()->ServerIndex, "1");
  Tap("CreateRoleWindow/randomNameBtn");
  Picture("CreateRoleWindow");
  // A name past the rule's seven letters, one letter more, and a space: each change that leaves the name against the
  // rule tells it, and so does each tap on the start, but as one tip, renewed while it is up, never stacked.
  const auto told = [] {
    int shown = 0;
    for (const Ref<Text>& text : UICanvasRoot::Instance()->TipsMsg->node->GetAllInChildren<Text>()) {
      shown += text->node->ActiveInHierarchy() &&
                       text->Value() == "A name has 1 to 7 letters or digits, without spaces or symbols."
                   ? 1
                   : 0;
    }
    return shown;
  };
  Type("CreateRoleWindow/nameInput", "Aldricus");
  Type("e");
  Advance(600ms);  // past the gap between two tips
  EXPECT_EQ(told(), 1);
  EXPECT_EQ(TextOf("CreateRoleWindow/nameInput"), "Aldricuse");  // the typed text stays, as typed
  Picture("CreateRoleWindowNameRule");
  Advance(400ms);
  Type(" ");  // renewed: it stays its whole time from here
  Tap("CreateRoleWindow/startBtn");
  Advance(600ms);
  EXPECT_EQ(told(), 1);
  Advance(2s);
  ASSERT_EQ(told(), 0);
  Tap("CreateRoleWindow/startBtn");
  Advance(600ms);
  EXPECT_EQ(told(), 1);
  EXPECT_TRUE(server->Received<CS_CreateRole>().empty());
  Type("CreateRoleWindow/nameInput", "Aldric");
  Tap("CreateRoleWindow/startBtn");

  ASSERT_TRUE(RunUntil([&] { return IsShown("CGPlayer/Skip"); }, 10s)) << AllTexts();
  Picture("CGPlayer");
  Tap("CGPlayer/Skip");
  ASSERT_TRUE(RunUntil([&] { return GameController::Instance()->SceneDirector->IsInCityScene(); }, 20s));
  Picture("MyCityFirstEntry");
  EXPECT_EQ(server->Received<CS_GetRmbShopInfo>().Count(), 1);
  EXPECT_EQ(server->CurrentPlayer().Data().Name, "Aldric");

  // Log-out rebuilds the managers and signs in again; the role is there, and the film is not shown twice.
  const Ref<LoginManager> first = GameDocument::Instance()->LoginManager;
  first->Logout();
  ASSERT_TRUE(RunUntil([&] { return Logged("SceneDirector Enter Done -> Login") > 0; }, 20s)) << AllTexts();
  EXPECT_FALSE(first);
  ASSERT_TRUE(RunUntil([&] { return IsShown("MsgWindow/ConfirmBtn"); }, 10s)) << AllTexts();  // the same advice
  Tap("MsgWindow/ConfirmBtn");
  ASSERT_TRUE(RunUntil([&] { return IsShown("ServerWindow") && TextOf("ServerWindow/nameLbl").starts_with("Sandbox"); },
                       10s))
      << AllTexts();  // the approach was saved: no window this time
  Tap("ServerWindow/startBtn");
  ASSERT_TRUE(RunUntil([&] { return GameController::Instance()->SceneDirector->IsInCityScene(); }, 20s)) << AllTexts();
  EXPECT_EQ(server->Received<CS_CreateRole>().Count(), 1);
  EXPECT_EQ(Logged("CG Play Start"), 1);
}

// A code other than entering or creating a role is a failed start: the box says so, and the start can be tried again.
TEST_F(StartupJourney, ARefusedStartSaysSoAndTheNextTryGoesOn) {
  ToTheServerList();
  if (HasFatalFailure()) return;

  server->Answer<CS_Login>(SC_Login{.RetCode = LoginRetcodeEnum::ScreOnlinePlayersIsFull});
  Tap("ServerWindow/startBtn");
  ASSERT_TRUE(RunUntil([&] { return Shows("Could not reach the server."); }, 10s)) << AllTexts();
  EXPECT_FALSE(IsShown("CreateRoleWindow"));
  Tap("MsgWindow/ConfirmBtn");
  server->Restore<CS_Login>();
  ASSERT_TRUE(RunUntil([&] { return IsShown("ServerWindow/startBtn") && CanTap("ServerWindow/startBtn"); }, 10s))
      << AllTexts();
  Tap("ServerWindow/startBtn");
  ASSERT_TRUE(RunUntil([&] { return IsShown("CreateRoleWindow"); }, 10s)) << AllTexts();

  // A refused role says why, and still counts for the attribution service, as every reply does.
  server->Answer<CS_CreateRole>(SC_CreateRole{.Info = CreateRetCodeEnum::CtrNameUsed});
  Type("CreateRoleWindow/nameInput", "Aldric");
  Tap("CreateRoleWindow/startBtn");
  ASSERT_TRUE(RunUntil([&] { return Shows("That name is already taken."); }, 5s)) << AllTexts();
  EXPECT_TRUE(IsShown("CreateRoleWindow"));
  EXPECT_EQ(Logged("<color=#ffcccc>app_role</color>"), 1);

  // Logging out where the log-in stands ends the program.
  GameDocument::Instance()->LoginManager->Logout();
  EXPECT_TRUE(RunUntil([] { return FrameLoop::QuitRequested(); }, 5s));
}

// The list may name a server by its host: the address is looked up, and the game goes on as with a number.
TEST_F(StartupJourney, AServerNamedByItsHostIsLookedUpAndEntered) {
  web->SetServers({{.address = fmt::format("localhost:{}", server->Port())}});
  ToTheServerList();
  if (HasFatalFailure()) return;
  Tap("ServerWindow/startBtn");
  ASSERT_TRUE(RunUntil([&] { return IsShown("CreateRoleWindow"); }, 10s)) << AllTexts();
  EXPECT_EQ(server->Received<CS_Login>().size(), 1u);
}

TEST_F(StartupJourney, WithoutANetworkTheStartSaysSoAndQuits) {
  Device::SetReachability(NetworkReachability::None);
  Boot();
  ASSERT_TRUE(RunUntil([&] { return Shows("No connection to the internet"); }, 10s)) << AllTexts();
  Picture("NoNetwork");
  Tap("LoginUpdateDialog/OkButton");
  EXPECT_TRUE(RunUntil([] { return FrameLoop::QuitRequested(); }, 2s));
  EXPECT_EQ(Logged("GameInit Completed!"), 0);
  EXPECT_EQ(Logged("VersionFlowLoader"), 0);                 // nothing after the check ran
  EXPECT_EQ(Logged("<color=#ffcccc>app_start</color>"), 1);  // sent after a failed start too
}

}  // namespace
}  // namespace game
