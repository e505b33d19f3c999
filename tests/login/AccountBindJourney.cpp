// Binding a guest to a store account, and the names that a lord can take: the whole client against the sandbox.

#include "app/GameController.h"
#include "app/scenes/SceneDirector.h"
#include "city/hud/MainCityWindow.h"
#include "common/text/Strings.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/io/Preferences.h"
#include "engine/io/ProtectedStorage.h"
#include "network/GameDocument.h"
#include "platform/services/LocalServices.h"
#include "player/GameSettingManager.h"
#include "player/settings/GameSettingWindow.h"
#include "protocol/app/Session.h"
#include "protocol/player/Player.h"
#include "support/journey/GameClientTest.h"
#include "ui/framework/UIManager.h"

namespace game {
namespace {

constexpr std::string_view kAccount = "GameSettingWindow/mainRoot/body/pages/tab1/Row/account/";

class AccountBindJourney : public test::GameClientTest {
 protected:
  static LocalServices& Local() { return OutsideServices::Local(); }

  // From the HUD's portrait to the profile, and on to the settings.
  Ref<GameSettingWindow> OpenSettings() {
    return OpenSettingsFromTheHud() ? UIManager::Instance().FindWindow<GameSettingWindow>() : nullptr;
  }

  // Past the terms, which a restart does not ask again, to the server window by the approach the player picks.
  bool SignInWith(std::string_view button) {
    if (!Comes("The sign-in", [&] { return IsShown("KoreanLoginWindow"); })) return false;
    Tap(Concat("KoreanLoginWindow/AndriodView/", button));
    return ToTheServerWindow();
  }

  bool ToTheServerWindow() {
    return Comes("The server list",
                 [&] { return IsShown("ServerWindow") && TextOf("ServerWindow/nameLbl").starts_with("Sandbox"); });
  }

  bool StartIntoTheCity() {
    Tap("ServerWindow/startBtn");
    return Comes("The city", [&] { return InTheCity(); });
  }

  std::string Lord() { return server->CurrentPlayer().Data().Name; }
};

TEST_F(AccountBindJourney, ABoundGuestSignsInAgainWithGoogleIntoTheSameCityAndKeepsItsSettings) {
  ASSERT_TRUE(PlayIntoTheCity("Ann"));
  const std::string guestUser = server->Received<CS_Login>().back()->UserId;

  const Ref<GameSettingWindow> settings = OpenSettings();
  ASSERT_TRUE(settings);
  EXPECT_EQ(TextOf(Concat(kAccount, "server/value")), "Sandbox");
  Picture("GameSettingWindowGuest");
  settings->MusicSlider->SetValue(0.25f);
  Tap(Concat(kAccount, "bind"));
  ASSERT_TRUE(Comes("The bind window", [&] { return IsShown("KoreaBindWindow/GoogleButton"); }, 5s));
  Picture("KoreaBindWindowFromSettings");
  Tap("KoreaBindWindow/GoogleButton");
  ASSERT_TRUE(
      Comes("The bound notice", [&] { return Shows("The guest account is now bound. Please sign in again."); }));
  Picture("KoreaBindWindowBound");
  Tap("MsgWindow/ConfirmBtn");

  // Back at the sign-in, which asks again how; Google signs the same lord in.
  ASSERT_TRUE(SignInWith("GoogleButton"));
  ASSERT_TRUE(StartIntoTheCity());
  EXPECT_EQ(server->Received<CS_Login>().back()->UserId, guestUser);
  EXPECT_EQ(Lord(), "Ann");
  EXPECT_EQ(server->Received<CS_CreateRole>().Count(), 1);
  EXPECT_FLOAT_EQ(GameSettingManager::GetInstance().Music.Value, 0.25f);

  // After a restart the saved Google approach asks nothing, and the city is the same.
  StartAgain();
  ASSERT_TRUE(ToTheServerWindow());
  EXPECT_FALSE(IsShown("KoreanLoginWindow"));
  ASSERT_TRUE(StartIntoTheCity());
  EXPECT_EQ(server->Received<CS_Login>().back()->UserId, guestUser);
  EXPECT_EQ(Lord(), "Ann");
  EXPECT_FLOAT_EQ(GameSettingManager::GetInstance().Music.Value, 0.25f);
  const Ref<GameSettingWindow> bound = OpenSettings();
  ASSERT_TRUE(bound);
  EXPECT_FALSE(IsShown(Concat(kAccount, "bind")));  // no guest any more

  // Facebook is another account: it has a lord of its own to make.
  Preferences::SetString("KoreaLoginApproach", "-1");
  StartAgain();
  ASSERT_TRUE(SignInWith("FacebookButton"));
  Tap("ServerWindow/startBtn");
  EXPECT_TRUE(Comes("Role creation", [&] { return IsShown("CreateRoleWindow"); }, 5s));
  EXPECT_NE(server->Received<CS_Login>().back()->UserId, guestUser);
}

TEST_F(AccountBindJourney, AFailedBindLeavesTheGuestInItsCity) {
  ASSERT_TRUE(PlayIntoTheCity("Ann"));
  const std::string guestUser = server->Received<CS_Login>().back()->UserId;
  ASSERT_TRUE(OpenSettings());
  Tap(Concat(kAccount, "bind"));
  ASSERT_TRUE(Comes("The bind window", [&] { return IsShown("KoreaBindWindow/GoogleButton"); }, 5s));

  // The store sign-in fails: nothing is bound, and the window stays for another try.
  Local().native.googleSignIn = LocalServices::Outcome::Fail;
  Tap("KoreaBindWindow/GoogleButton");
  EXPECT_TRUE(Comes("The tip", [&] { return Shows("The sign-in was cancelled or failed."); }, 5s));
  EXPECT_TRUE(IsShown("KoreaBindWindow"));
  EXPECT_TRUE(web->Received("touristsBindAccount").empty());

  // The platform refuses: its reason shows, and the guest stays a guest.
  Local().native.googleSignIn = LocalServices::Outcome::Succeed;
  web->Refuse("touristsBindAccount", 809, R"(["帐号重复","That account is bound already.","","",""])");
  Advance(3s);
  Tap("KoreaBindWindow/GoogleButton");
  EXPECT_TRUE(Comes("The refusal", [&] { return Shows("That account is bound already."); }, 5s));
  EXPECT_EQ(Preferences::GetString("KoreaLoginApproach"), "3");
  EXPECT_TRUE(InTheCity());

  // The next start signs the same guest in.
  StartAgain();
  ASSERT_TRUE(Comes("The bind advice", [&] { return IsShown("MsgWindow/ConfirmBtn"); }));
  Tap("MsgWindow/ConfirmBtn");
  ASSERT_TRUE(ToTheServerWindow());
  ASSERT_TRUE(StartIntoTheCity());
  EXPECT_EQ(server->Received<CS_Login>().back()->UserId, guestUser);
  EXPECT_EQ(Lord(), "Ann");
}

TEST_F(AccountBindJourney, ANameInUseIsRefusedAndAnotherTaken) {
  ASSERT_TRUE(PlayIntoTheCity("Ann"));

  // Another player on this device: a new guest.
  ProtectedStorage::SetString("KoreanChannel_ZorvGuestAccount", "");
  Preferences::SetString("KoreaLoginApproach", "-1");
  StartAgain();
  ASSERT_TRUE(Comes("The sign-in", [&] { return IsShown("KoreanLoginWindow"); }));
  Tap("KoreanLoginWindow/AndriodView/GuestButton");
  ASSERT_TRUE(Comes("The bind advice", [&] { return IsShown("MsgWindow/ConfirmBtn"); }));
  Tap("MsgWindow/ConfirmBtn");
  ASSERT_TRUE(ToTheServerWindow());
  Tap("ServerWindow/startBtn");
  ASSERT_TRUE(Comes("Role creation", [&] { return IsShown("CreateRoleWindow"); }, 5s));
  Type("CreateRoleWindow/nameInput", "Ann");
  Tap("CreateRoleWindow/startBtn");
  EXPECT_TRUE(Comes("The refusal", [&] { return Shows("That name is already taken."); }, 5s));
  EXPECT_TRUE(IsShown("CreateRoleWindow"));
  Advance(3s);
  Type("CreateRoleWindow/nameInput", "Bea");
  Tap("CreateRoleWindow/startBtn");
  ASSERT_TRUE(Comes("The city", [&] { return InTheCity(); }));  // the film was seen on this device already
  EXPECT_EQ(Lord(), "Bea");

  // Renaming to the other lord's name is refused too, and costs nothing.
  UIManager::Instance().FinishAllWindow();
  UIManager::Instance().OpenWindowReturnWin<MainCityWindow>({.hideTop = true});
  Frame(3);
  Tap("MainCityWindow/TopLeft/Image");
  Tap("PlayerDetailWindow/mainRoot/body/page/record/who/words/nameRow/rename");
  Type("ChangeNameWindow/mainRoot/body/Row/input", "Ann");
  Tap("ChangeNameWindow/mainRoot/body/footer/confirm");
  ASSERT_TRUE(Comes("The price", [&] { return IsShown("MsgWindow/ConfirmBtn"); }, 5s));
  const int64_t gold = server->CurrentPlayer().Count(sandbox::kGold);
  Tap("MsgWindow/ConfirmBtn");
  EXPECT_TRUE(Comes("The refusal", [&] { return Shows("That name is already taken."); }, 5s));
  EXPECT_EQ(Lord(), "Bea");
  EXPECT_EQ(server->CurrentPlayer().Count(sandbox::kGold), gold);
}

TEST_F(AccountBindJourney, AMarkedUpNameReadsAsItStandsAndMovesNothing) {
  ASSERT_TRUE(PlayIntoTheCity("Ann"));
  UIManager::Instance().FinishAllWindow();
  UIManager::Instance().OpenWindowReturnWin<MainCityWindow>({.hideTop = true});
  Frame(3);
  const Ref<engine::Node> portrait = Find("MainCityWindow/Top/TopLeft");
  ASSERT_TRUE(portrait);
  // Names come from the server, which another client's checks never saw.
  sandbox::Player& lord = server->CurrentPlayer();
  const auto rename = [&](std::string name) {
    lord.Data().Name = std::move(name);
    server->Push(SC_PlayerBaseInfo{.PlayerData = New<PlayerData>(lord.Data())});
    Frame(3);
    return portrait->Size();
  };
  const engine::Vec2 plain = rename("Abcdefghijklmn");
  const engine::Vec2 marked = rename("<size=500><b>A");
  EXPECT_TRUE(Shows("<size=500><b>A")) << AllTexts();
  Picture("MainCityWindowMarkedUpName");
  EXPECT_EQ(marked, plain);
}

}  // namespace
}  // namespace game
