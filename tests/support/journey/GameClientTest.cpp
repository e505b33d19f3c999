/*
 * Runs the client against a game server and a web server that the fixture owns, and plays a new
 * lord from the first scene into the city, onto the map or into a guild. The constructor starts
 * both servers and points the client at them; nothing loads until `Boot`. `PlayIntoTheCity` is the
 * path that the city and map entries build on, while the guild, notice and reconnect helpers
 * expect a lord who is already signed in. Each `Step` settles the server and reports what
 * re-reading windows sent before it moves the client on.
 */
#include "support/journey/GameClientTest.h"

#include "city/scene/CitySceneManager.h"

#include "app/GameController.h"
#include "app/patching/CustomVersionFlowFactory.h"
#include "app/scenes/SceneDirector.h"
#include "assets/Catalog.h"
#include "city/hud/BtnUnlockController.h"
#include "city/hud/MainCityWindow.h"
#include "city/scene/CitySceneManager.h"
#include "config/ConfigInitRuntime.h"
#include "engine/bundle/Bundle.h"
#include "engine/io/Http.h"
#include "engine/render/Screen.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "guild/GangManager.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "network/connection/MessageProcessor.h"
#include "platform/PlatformSettings.h"
#include "platform/webapi/PlatformAPISetting.h"
#include "protocol/MessageHub.h"
#include "protocol/app/Session.h"
#include "sandbox/core/RuleBook.h"
#include "tests/support/TwinKeep.h"
#include "ui/framework/UIManager.h"
#include "worldmap/views/WorldMapStage.h"

namespace test {

using namespace game;

namespace {
// The stand-in of the test that runs: the network's hook is a plain function.
sandbox::GameServer* judging = nullptr;
// What windows sent while they read again that their rules do not declare a read, for the next step to report.
std::vector<std::string> undeclared;
}  // namespace

GameClientTest::GameClientTest() : GameClientTest(true) {}

GameClientTest::GameClientTest(AsAPlayerRunsIt) : GameClientTest(false) {}

// The game server comes first, because the web server's list needs the port it took. `Install`
// comes after both, since it reads the web server's address, port and certificate.
GameClientTest::GameClientTest(bool checkReads) : ClientTest(Unbooted{}) {
  server.emplace(sandbox::GameServer::Options{.accountsFolder = Folder() / "accounts", .checkReads = checkReads});
  web.emplace(sandbox::WebServer::Options{
      .dataFolder = Folder() / "web",
      .clients = {{"1001", "sandbox-secret-4f7a", "hearthfire"}},
      .servers = {{.address = fmt::format("127.0.0.1:{}", server->Port())}},
      .patchFolder = (Folder() / "patches").string(),
      .packageVersion = "1.0.0.0",
      .paid = [this](const std::string& userId, const std::string& payType, const std::string& product,
                     const std::string& payment, const std::string& currency, int64_t micros) {
        return server->GrantPurchase(userId, payType, product, payment, currency, micros);
      }});
  Install();
  // Each login asks the web server at that moment, so a session opened long after construction
  // counts. A token that it does not know for that user gets the user-or-password code.
  server->CheckLogin = [this](const CS_Login& login) {
    return web->KnowsSession(login.UserId, login.Token) ? LoginRetcodeEnum::ScreSuccess
                                                        : LoginRetcodeEnum::ScreErrorUserOrPassword;
  };
  AllowError("savedApproach:");  // the channel's choice is logged as an error on purpose
  AllowError("Init Leaderboard");
  AllowError("current Logged");
}

// The network's hook stays set after the test, and a null `judging` makes it return at once.
// Clearing the list keeps one test's leftovers from being reported in the next.
GameClientTest::~GameClientTest() {
  judging = nullptr;
  undeclared.clear();
  PlatformSettings::SetLocalWebServer(0);
}

void GameClientTest::Install() {
  Bundle::BuiltIn();
  AssetContainerCollector::Install();
  AssetBundleRefChecker::Install();
  ConfigInitRuntime::Install();
  // The version check asks this fixture's content server, before any other setting is read.
  const Ptr<UpdateServers> updates = New<UpdateServers>();
  updates->PublicServer = web->Url() + "/patches";
  AddAsset(UpdateServers::kTypeName, UpdateServers::ResourceName, updates);
  Http::SetExtraTrustedCertificate(web->CertificatePem());
  // The platform's servers are this fixture's web server from the start, as the program's --web-port makes them.
  PlatformSettings::SetLocalWebServer(web->Port());
}

void GameClientTest::Boot() { Scenes::Load("GameStart"); }

// Both servers live on through the restart, so accounts and ports stay the same. The screen's size
// is read before the shutdown and set again after it, and `Install` precedes `Boot` because the
// version check reads the asset added there.
void GameClientTest::StartAgain() {
  const int width = Screen::Width(), height = Screen::Height();
  FrameLoop::Shutdown();
  Screen::SetSize(width, height);
  Install();
  Boot();
}

void GameClientTest::PointAtTheWebServer() {
  PlatformAPISetting::SetServers(web->AccountUrl(), web->LoginUrl(), web->ServiceUrl(), web->PayUrl());
  Http::SetExtraTrustedCertificate(web->CertificatePem());
}

// This is polled while the client still starts, so a missing controller or director simply means
// not yet.
bool GameClientTest::InTheCity() const {
  const auto controller = GameController::Instance();
  return controller && controller->SceneDirector && controller->SceneDirector->IsInCityScene();
}

void GameClientTest::DismissUnlockNotices() {
  // The wait ends at the first notice or as soon as the controller has no work, so a city without
  // notices does not cost the full ten seconds.
  RunUntil([&] { return IsShown("UnlockBtnWindow") || !game::BtnUnlockController::Instance()->IsWorking; }, 10s);
  // With two notices waiting, this taps, runs three frames, taps again and stops. The limit of ten
  // keeps a window that will not close from holding the test forever.
  for (int i = 0; i < 10 && IsShown("UnlockBtnWindow"); ++i) {
    Tap("UnlockBtnWindow/close");
    Frame(3);
  }
}

void GameClientTest::LineBack() {
  server->SetReachable(true);
  auto& connection = ServerConnector::GameSvrConnector();
  // A failed assertion leaves only this method, not the test that called it, so a caller that must
  // not go on has to check for the failure itself.
  ASSERT_TRUE(RunUntil([&] { return connection.ServerState() == ServerState::Verified; }, 60s)) << AllTexts();
  Advance(4s);
}

std::string GameClientTest::CityAgainstAfresh() {
  Advance(1s);
  if (IsShown("PlayerLevelUpWindow")) {
    const char* ok = "PlayerLevelUpWindow/mainRoot/body/footer/ok";
    // The window can show before its button takes a tap, so the wait is for the button.
    RunUntil([&] { return CanTap(ok); }, 10s);
    Tap(ok);
    RunUntil([&] { return !IsShown("PlayerLevelUpWindow"); }, 5s);
  }
  DismissUnlockNotices();
  return TopAgainstAfresh();
}

bool GameClientTest::JoinTheMatesTwinKeep(sandbox::Player& mate) {
  if (!FoundTwinKeep(*server)) {
    ADD_FAILURE() << "the mate founds no guild";
    return false;
  }
  const Task<bool> joined = GameDocument::Instance()->GangManager->JoinGang(mate.Data().GangId, 1);
  // The order matters: the result is read only once the task is no longer pending, and a timeout
  // skips it.
  if (!RunUntil([&] { return !joined.IsPending(); }, 5s) || !joined.Result()) {
    ADD_FAILURE() << "the lord does not serve in the mate's guild";
    return false;
  }
  return true;
}

sandbox::Player* GameClientTest::AMateInWhoseGuildTheLordServes() {
  server->AutoRoleName = "Bob2";
  sandbox::Player& mate = server->SignInAway("bob");
  return JoinTheMatesTwinKeep(mate) ? &mate : nullptr;
}

bool GameClientTest::IntoTheCityPastItsNotices() {
  if (!PlayIntoTheCity("Ann")) return false;
  // The city's first frame puts its window on top; only then may others open over it.
  const bool built = RunUntil(
      [] { return game::CitySceneManager::Instance() && !game::CitySceneManager::Instance()->cityBuildDic.empty(); },
      10s);
  // An ASSERT cannot be used in a method that returns bool, so the failure is recorded here and
  // the return follows by hand.
  EXPECT_TRUE(built) << "the city's buildings did not stand";
  if (!built) return false;
  Frame(3);
  DismissUnlockNotices();
  return true;
}

bool GameClientTest::OpenSettingsFromTheHud() {
  UIManager::Instance().FinishAllWindow();
  // The HUD is opened anew after everything was closed, since the next tap needs its portrait on
  // the screen.
  UIManager::Instance().OpenWindowReturnWin<MainCityWindow>({.hideTop = true});
  Frame(3);
  Tap("MainCityWindow/TopLeft/Image");
  Tap("PlayerDetailWindow/mainRoot/body/page/record/buttons/settings");
  Frame(3);
  return IsShown("GameSettingWindow");
}

bool GameClientTest::OntoTheMap() {
  if (!PlayIntoTheCity("Ann")) return false;
  DismissUnlockNotices();
  Tap("MainCityWindow/world/button/icon");
  const bool drawn =
      RunUntil([] { return game::WorldMapStage::Instance() && game::WorldMapStage::Instance()->ViewCount() > 0; }, 10s);
  if (!drawn) ADD_FAILURE() << "The world map did not come. Shown:\n" << AllTexts();
  // The wait above ends at the first view, so this gives the others time to follow.
  Advance(2s);
  return drawn;
}

bool GameClientTest::PlayIntoTheCity(std::string_view name) {
  // Waits for one stage and, if it stays away, logs the texts on the screen, so that a stalled run
  // tells where it stopped.
  const auto comes = [&](std::string_view what, const std::function<bool()>& condition, Seconds limit) {
    if (RunUntil(condition, limit)) return true;
    ADD_FAILURE() << what << " did not come. Shown:\n" << AllTexts();
    return false;
  };
  Boot();
  if (!comes("The terms", [&] { return IsShown("KoreanProto"); }, 10s)) return false;
  Tap("KoreanProto/personalToggle");
  Tap("KoreanProto/protoToggle");
  if (!comes("The sign-in", [&] { return IsShown("KoreanLoginWindow"); }, 20s)) return false;
  // Set before the guest button is tapped, so that the sign-in already goes to this fixture's
  // servers.
  PointAtTheWebServer();
  Tap("KoreanLoginWindow/AndriodView/GuestButton");
  if (!comes("The bind advice", [&] { return IsShown("MsgWindow/ConfirmBtn"); }, 10s)) return false;
  Tap("MsgWindow/ConfirmBtn");
  // The window alone is not enough: its label must be filled too. "Sandbox 1" would pass, an empty
  // label would not.
  const auto listed = [&] { return IsShown("ServerWindow") && TextOf("ServerWindow/nameLbl").starts_with("Sandbox"); };
  if (!comes("The server list", listed, 10s)) return false;
  Tap("ServerWindow/startBtn");
  if (!comes("Role creation", [&] { return IsShown("CreateRoleWindow"); }, 5s)) return false;
  Type("CreateRoleWindow/nameInput", name);
  Tap("CreateRoleWindow/startBtn");
  if (!comes("The film", [&] { return IsShown("CGPlayer/Skip"); }, 10s)) return false;
  Tap("CGPlayer/Skip");
  return comes("The city", [&] { return InTheCity(); }, 20s);
}

void GameClientTest::Step(float seconds) {
  // A re-read asks for data only: each request that a window sends while it reads again is one that its rule declares
  // a read, and the stand-in judges it as it goes out and tells which changed the lord's state.
  judging = &*server;
  // The lambda captures nothing, as a plain function must, and so reaches the test through
  // `judging`. An undeclared request is noted and still judged, so one request can be reported on
  // both counts.
  game::MessageProcessor::OnSentWhileReadingAgain() = [](std::string_view window, int16_t msgId) {
    if (!judging) return;
    if (!sandbox::RuleBook::Instance().reads.contains(msgId)) {
      undeclared.push_back(fmt::format("{}, reading again, sent {}, which its rule does not declare a read", window,
                                       proto::MessageHub::MsgIdToString(msgId)));
    }
    judging->Judge(msgId, fmt::format("{}, reading again,", window));
  };
  server->Settle();
  // The exchange empties the list as it hands it over, so each entry is reported once.
  for (const std::string& what : std::exchange(undeclared, {})) ReadingAgainActed(what);
  for (const std::string& what : server->TakeJudged()) ReadingAgainActed(what);
  ClientTest::Step(seconds);
}

std::function<bool()> GameClientTest::WatchWhatTheServerKeeps() {
  return server ? WatchWhatItKeeps(*server) : std::function<bool()>();
}

// The failure is not fatal, so the remaining reports of the same step still come; a derived
// fixture can override this to treat them otherwise.
void GameClientTest::ReadingAgainActed(const std::string& what) { ADD_FAILURE() << "a re-read: " << what; }

}  // namespace test
