#pragma once

#include <cstdlib>

#include "app/scenes/SceneDirector.h"
#include "city/scene/CitySceneManager.h"
#include "engine/io/Preferences.h"
#include "login/LoginManager.h"
#include "network/GameDocument.h"
#include "support/journey/GameClientTest.h"

namespace game {

/// The whole client signed in as a guest with a role of its own, in its city: what a player who has just arrived has.
class LoggedInJourney : public test::GameClientTest {
 protected:
  LoggedInJourney() {
    Preferences::SetInt("k47_korean_proto", 1);  // the terms were accepted before
    server->AutoRoleName = "Ann";
  }

  static Ref<SceneDirector> Director() { return SceneDirector::Current(); }
  /// In the city with its buildings set up.
  static bool InCity() {
    const Ref<SceneDirector> director = Director();
    const Ref<CitySceneManager> city = CitySceneManager::Instance();
    return director && director->IsInCityScene() && !director->IsLoading && city && !city->cityBuildDic.empty();
  }
  /// A number of rounds, which a longer run sets in that environment variable.
  static int Rounds(const char* variable, int fallback) {
    const char* text = std::getenv(variable);
    return text ? std::atoi(text) : fallback;
  }

  /// From the first scene to the city; the first time the film plays and is skipped.
  void BootIntoTheCity() {
    BootAndSignInAsAGuest();
    if (HasFatalFailure()) return;
    EnterFromTheSignIn();
  }

  /// From the first scene to a guest's sign-in.
  void BootAndSignInAsAGuest() {
    Boot();
    const char* guest = "KoreanLoginWindow/AndriodView/GuestButton";
    ASSERT_TRUE(RunUntil([&] { return IsShown(guest) && CanTap(guest); }, 20s)) << AllTexts();
    PointAtTheWebServer();
    Tap(guest);
  }

  /// From the bind advice that a guest's sign-in shows to the city. A sign-in that fails, such as one that timed out
  /// on a busy machine, brings back the choice of sign-in, and the guest is chosen again.
  void EnterFromTheSignIn() {
    ComeToTheStart();
    if (HasFatalFailure()) return;
    Tap(kStart);
    ASSERT_TRUE(RunUntil([&] { return InCity() || IsShown("CGPlayer/Skip"); }, 30s)) << AllTexts();
    if (IsShown("CGPlayer/Skip")) {
      ASSERT_TRUE(RunUntil([&] { return CanTap("CGPlayer/Skip"); }, 10s));
      Tap("CGPlayer/Skip");
    }
    ASSERT_TRUE(RunUntil([&] { return InCity() && IsShown("MainCityWindow"); }, 30s)) << AllTexts();
  }

  static constexpr const char* kStart = "ServerWindow/startBtn";

  /// From the bind advice or the choice of sign-in to the server list, whose start enters the game.
  void ComeToTheStart() {
    const char* advice = "MsgWindow/ConfirmBtn";
    const char* guest = "KoreanLoginWindow/AndriodView/GuestButton";
    const char* start = kStart;
    for (int attempt = 0; attempt < 3; ++attempt) {
      const auto shown = [&](const char* path) { return IsShown(path) && CanTap(path); };
      // A start that signs the guest in again by itself comes straight to the advice or to the server list.
      ASSERT_TRUE(RunUntil([&] { return shown(advice) || shown(guest) || shown(start); }, 20s)) << AllTexts();
      if (shown(start)) break;
      Tap(IsShown(advice) ? advice : guest);
      if (RunUntil([&] { return (IsShown(start) && CanTap(start)) || (IsShown(guest) && CanTap(guest)); }, 20s) &&
          IsShown(start))
        break;
    }
    ASSERT_TRUE(IsShown(start)) << AllTexts();
  }

  /// Back to the login scene and in again with the same guest.
  void LogOutAndIn() {
    GameDocument::Instance()->LoginManager->Logout();
    ASSERT_TRUE(RunUntil([&] { return Director() && Director()->CurrentScene == AC_Scenes::Items::Login; }, 30s));
    EnterFromTheSignIn();
  }
};

}  // namespace game
