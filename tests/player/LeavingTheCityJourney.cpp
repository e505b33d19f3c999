// The ways out of the city that the server or the settings decide: a kick-out, and a change of language.

#include "city/hud/MainCityWindow.h"
#include "engine/scene/FrameLoop.h"
#include "player/GameSettingManager.h"
#include "protocol/app/Language.h"
#include "protocol/app/Session.h"
#include "support/journey/GameClientTest.h"
#include "ui/framework/UIManager.h"
#include "ui/localisation/LanguageManager.h"

namespace game {
namespace {

class LeavingTheCityJourney : public test::GameClientTest {
 protected:
  bool Comes(std::string_view what, const std::function<bool()>& condition, test::Seconds limit = 20s) {
    if (RunUntil(condition, limit)) return true;
    ADD_FAILURE() << what << " did not come. Shown:\n" << AllTexts();
    return false;
  }

  bool BackAtTheLogIn() {
    return Comes("The log-in scene", [&] { return Logged("SceneDirector Enter Done -> Login") > loginsBefore_; });
  }

  // The saved guest signs in again past the bind advice, and the role enters its city.
  bool IntoTheCityAgain() {
    if (!Comes("The bind advice", [&] { return IsShown("MsgWindow/ConfirmBtn"); })) return false;
    Tap("MsgWindow/ConfirmBtn");
    if (!Comes("The server list", [&] { return IsShown("ServerWindow") && CanTap("ServerWindow/startBtn"); })) {
      return false;
    }
    Tap("ServerWindow/startBtn");
    return Comes("The city", [&] { return InTheCity(); });
  }

  void Leave() { loginsBefore_ = Logged("SceneDirector Enter Done -> Login"); }

  int loginsBefore_ = 0;
};

TEST_F(LeavingTheCityJourney, AKickOutsBoxLeadsBackToTheLogIn) {
  ASSERT_TRUE(IntoTheCityPastItsNotices());
  Leave();
  server->Kick(KickoutEnum::KoeLoginOther);
  ASSERT_TRUE(Comes("The kick-out box", [&] { return IsShown("MsgWindow/ConfirmBtn"); }, 5s));
  Picture("KickedOut");
  Tap("MsgWindow/ConfirmBtn");
  ASSERT_TRUE(BackAtTheLogIn());
  EXPECT_FALSE(FrameLoop::QuitRequested());
  EXPECT_TRUE(IntoTheCityAgain());
}

TEST_F(LeavingTheCityJourney, AClosedServersBoxEndsTheProgram) {
  ASSERT_TRUE(IntoTheCityPastItsNotices());
  server->Kick(KickoutEnum::KoeCloseServer);
  ASSERT_TRUE(Comes("The closed server's box", [&] { return IsShown("MsgWindow/ConfirmBtn"); }, 5s));
  Tap("MsgWindow/ConfirmBtn");
  EXPECT_TRUE(RunUntil([] { return FrameLoop::QuitRequested(); }, 5s));
}

TEST_F(LeavingTheCityJourney, AnotherLanguageAsksThenLogsOutAndTheCityComesBackInIt) {
  ASSERT_TRUE(IntoTheCityPastItsNotices());
  server->RunCommand("grant 13:50000");  // an amount that Korean writes with its own unit
  UIManager::Instance().FinishAllWindow();
  UIManager::Instance().OpenWindowReturnWin<MainCityWindow>({.hideTop = true});
  Frame(3);
  Tap("MainCityWindow/TopLeft/Image");
  Tap("PlayerDetailWindow/mainRoot/body/page/record/buttons/settings");
  Frame(3);
  ASSERT_TRUE(IsShown("GameSettingWindow"));

  Leave();
  Tap("GameSettingWindow/mainRoot/body/pages/tab1/language/items/4");
  ASSERT_TRUE(Comes("The question", [&] { return IsShown("MsgWindow/ConfirmBtn"); }, 5s));
  Tap("MsgWindow/ConfirmBtn");
  ASSERT_TRUE(BackAtTheLogIn());
  EXPECT_EQ(GameSettingManager::GetInstance().Languange(), LanguageType::Ko);

  ASSERT_TRUE(IntoTheCityAgain());
  DismissUnlockNotices();
  Frame(3);
  EXPECT_THAT(AllTexts(), testing::HasSubstr("만")) << "the HUD's amounts in Korean";
  Picture("CityInKorean");
}

}  // namespace
}  // namespace game
