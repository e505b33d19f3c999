// The ways out of the city that the server or the settings decide: a kick-out, and a change of language.

#include "battle/logic/GameplayContext.h"
#include "battle/view/GameplayController.h"
#include "engine/scene/FrameLoop.h"
#include "player/GameSettingManager.h"
#include "protocol/app/Language.h"
#include "protocol/app/Session.h"
#include "support/journey/GameClientTest.h"
#include "ui/localisation/LanguageManager.h"

namespace game {
namespace {

class LeavingTheCityJourney : public test::GameClientTest {
 protected:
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

  // The server sends the player away for signing in elsewhere; the box says so and its confirm leads to the log-in.
  bool KickedOutAndBack(std::string_view picture = {}) {
    Leave();
    server->Kick(KickoutEnum::KoeLoginOther);
    if (!Comes("The kick-out box", [&] { return IsShown("MsgWindow/ConfirmBtn") && Shows(kSignedInElsewhere); }, 5s)) {
      return false;
    }
    // The city's notices of what has just unlocked may come over it, and are closed as a player would.
    for (int i = 0; i < 10 && !CanTap("MsgWindow/ConfirmBtn"); ++i) {
      if (CanTap("UnlockBtnWindow/close")) Tap("UnlockBtnWindow/close");
      Frame(3);
    }
    if (!Comes("A way to the box's confirm", [&] { return CanTap("MsgWindow/ConfirmBtn"); }, 5s)) return false;
    if (!picture.empty()) Picture(std::string(picture));
    Tap("MsgWindow/ConfirmBtn");
    return BackAtTheLogIn();
  }

  static constexpr std::string_view kSignedInElsewhere = "Your account has signed in on another device.";

  int loginsBefore_ = 0;
};

TEST_F(LeavingTheCityJourney, EveryKickOutsBoxLeadsBackToTheLogIn) {
  ASSERT_TRUE(IntoTheCityPastItsNotices());
  ASSERT_TRUE(KickedOutAndBack("KickedOut"));
  EXPECT_FALSE(FrameLoop::QuitRequested());
  ASSERT_TRUE(IntoTheCityAgain());

  // Kicked again in the same run, as soon as the city is entered: the box stays over the city's first frame.
  ASSERT_TRUE(KickedOutAndBack());
  ASSERT_TRUE(IntoTheCityAgain());
  DismissUnlockNotices();
  EXPECT_TRUE(IsShown("MainCityWindow"));
}

// Wherever the player is when the server sends them away, the box shows and leads back.
enum class Place { AsTheCityComes, InALiveBattle, OnTheWorldMap };
constexpr const char* kPlaceNames[] = {"AsTheCityComes", "InALiveBattle", "OnTheWorldMap"};
const char* NameOf(Place place) { return kPlaceNames[static_cast<int>(place)]; }

class KickedOutJourney : public LeavingTheCityJourney, public testing::WithParamInterface<Place> {
 protected:
  bool GetThere() {
    switch (GetParam()) {
      case Place::AsTheCityComes: return PlayIntoTheCity("Ann");
      case Place::InALiveBattle:
        if (!IntoTheCityPastItsNotices()) return false;
        server->RunCommand("battle");
        return Comes("The battle", [] { return GameplayController::IsUpdating() && GameplayContext::IsInit; });
      case Place::OnTheWorldMap: return OntoTheMap();
    }
    return false;
  }
};

TEST_P(KickedOutJourney, ShowsTheBoxAndLeadsBackToTheCity) {
  ASSERT_TRUE(GetThere());
  ASSERT_TRUE(KickedOutAndBack(fmt::format("KickedOut{}", NameOf(GetParam()))));
  EXPECT_TRUE(IntoTheCityAgain());
}

INSTANTIATE_TEST_SUITE_P(Places, KickedOutJourney,
                         testing::Values(Place::AsTheCityComes, Place::InALiveBattle, Place::OnTheWorldMap),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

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
  ASSERT_TRUE(OpenSettingsFromTheHud());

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
