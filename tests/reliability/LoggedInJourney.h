#pragma once

#include <cstdlib>

#include "app/GameController.h"
#include "app/patching/CustomVersionFlowFactory.h"
#include "app/scenes/SceneDirector.h"
#include "assets/Catalog.h"
#include "city/scene/CitySceneManager.h"
#include "config/ConfigInitRuntime.h"
#include "engine/bundle/Bundle.h"
#include "engine/io/Folders.h"
#include "engine/io/Http.h"
#include "engine/io/Preferences.h"
#include "engine/scene/Scene.h"
#include "login/LoginManager.h"
#include "network/GameDocument.h"
#include "platform/webapi/PlatformAPISetting.h"
#include "protocol/app/Session.h"
#include "sandbox/GameServer.h"
#include "sandbox/web/WebServer.h"
#include "support/journey/ClientTest.h"

namespace game {

/// The whole client from its first scene against both sandboxes, signed in as a guest with a role of its own: what a
/// player who has just reached the city has.
class LoggedInJourney : public test::ClientTest {
 protected:
  LoggedInJourney() : ClientTest(Unbooted{}) {
    Folders::SetPersistentData(Folder().string());
    Preferences::SetInt("k47_korean_proto", 1);  // the terms were accepted before
    Bundle::BuiltIn();
    AssetContainerCollector::Install();
    AssetBundleRefChecker::Install();
    ConfigInitRuntime::Install();
    server.emplace(sandbox::GameServer::Options{.accountsFolder = Folder() / "accounts"});
    server->AutoRoleName = "Ann";
    web.emplace(sandbox::WebServer::Options{.dataFolder = (Folder() / "web").string(),
                                            .clients = {{"1001", "sandbox-secret-4f7a", "hearthfire"}},
                                            .servers = {{.address = fmt::format("127.0.0.1:{}", server->Port())}},
                                            .packageVersion = "1.0.0.0"});
    server->CheckLogin = [this](const CS_Login& login) {
      return web->KnowsSession(login.UserId, login.Token) ? LoginRetcodeEnum::ScreSuccess
                                                          : LoginRetcodeEnum::ScreErrorUserOrPassword;
    };
    const Ptr<UpdateServers> updates = New<UpdateServers>();
    updates->PublicServer = web->Url() + "/patches";
    AddAsset(UpdateServers::kTypeName, UpdateServers::ResourceName, updates);
    Http::SetExtraTrustedCertificate(web->CertificatePem());
    AllowError("savedApproach:");  // the channel's choice is logged as an error on purpose
    AllowError("Init Leaderboard");
    AllowError("current Logged");
  }
  ~LoggedInJourney() override { Folders::SetPersistentData({}); }

  void Step(float seconds) override {
    server->Settle();
    ClientTest::Step(seconds);
  }

  static Ref<SceneDirector> Director() { return SceneDirector::Current(); }
  /// A number of rounds, which a longer run sets in that environment variable.
  static int Rounds(const char* variable, int fallback) {
    const char* text = std::getenv(variable);
    return text ? std::atoi(text) : fallback;
  }
  /// In the city with its buildings set up.
  static bool InCity() {
    const Ref<SceneDirector> director = Director();
    const Ref<CitySceneManager> city = CitySceneManager::Instance();
    return director && director->IsInCityScene() && !director->IsLoading && city && !city->cityBuildDic.empty();
  }

  /// From the first scene to the city; the first time the film plays and is skipped.
  void BootIntoTheCity() {
    Scenes::Load("GameStart");
    const char* guest = "KoreanLoginWindow/AndriodView/GuestButton";
    ASSERT_TRUE(RunUntil([&] { return IsShown(guest) && CanTap(guest); }, 20s)) << AllTexts();
    PlatformAPISetting::SetServers(web->AccountUrl(), web->LoginUrl(), web->ServiceUrl(), web->PayUrl());
    Tap(guest);
    EnterFromTheSignIn();
  }

  /// From the bind advice that a guest's sign-in shows to the city.
  void EnterFromTheSignIn() {
    ASSERT_TRUE(RunUntil([&] { return IsShown("MsgWindow/ConfirmBtn") && CanTap("MsgWindow/ConfirmBtn"); }, 20s))
        << AllTexts();
    Tap("MsgWindow/ConfirmBtn");
    ASSERT_TRUE(RunUntil([&] { return IsShown("ServerWindow/startBtn") && CanTap("ServerWindow/startBtn"); }, 20s))
        << AllTexts();
    Tap("ServerWindow/startBtn");
    ASSERT_TRUE(RunUntil([&] { return InCity() || IsShown("CGPlayer/Skip"); }, 30s)) << AllTexts();
    if (IsShown("CGPlayer/Skip")) {
      ASSERT_TRUE(RunUntil([&] { return CanTap("CGPlayer/Skip"); }, 10s));
      Tap("CGPlayer/Skip");
    }
    ASSERT_TRUE(RunUntil([&] { return InCity() && IsShown("MainCityWindow"); }, 30s)) << AllTexts();
  }

  /// Back to the login scene and in again with the same guest.
  void LogOutAndIn() {
    GameDocument::Instance()->LoginManager->Logout();
    ASSERT_TRUE(RunUntil([&] { return Director() && Director()->CurrentScene == AC_Scenes::Items::Login; }, 30s));
    EnterFromTheSignIn();
  }

  std::optional<sandbox::GameServer> server;
  std::optional<sandbox::WebServer> web;
};

}  // namespace game
