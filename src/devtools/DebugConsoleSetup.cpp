/*
 * Builds the developer console's command table and sets the console up with it. Init gives
 * DebugConsole two callbacks, one that registers the commands and panels and one that closes the
 * remote link, and then tries the remote login. Commands ties each typed name to a small handler,
 * which acts at once or starts a coroutine that goes on over later frames. Several handlers only
 * compose a `gm` line and run it through the console again, so that it reaches SendGm and the game
 * server. Handlers report through log lines and tips, and some throw to make the command fail.
 */
#include "devtools/DebugConsoleSetup.h"

#include <charconv>

#include "app/AppSettings.h"
#include "app/scenes/SceneDirector.h"
#include "app/startup/AssetUpdateController.h"
#include "assets/AC_Battle.h"
#include "assets/AC_Scenes.h"
#include "assets/AssetBundleManager.h"
#include "assets/AssetBundleWrapper.h"
#include "battle/view/GameplayController.h"
#include "city/buildings/BuildingManager.h"
#include "city/hud/BtnUnlockController.h"
#include "common/device/BuildConfig.h"
#include "common/device/DeviceEnvironment.h"
#include "common/text/Parse.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/text/Strings.h"
#include "common/time/DateTimeUtils.h"
#include "config/guide/Guide.h"
#include "config/items/Items.h"
#include "config/records/CityBtnUnlockData.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "devtools/BloomDebugWindow.h"
#include "devtools/DebugConsole.h"
#include "devtools/DebugConsoleRemote.h"
#include "devtools/DebugConsoleSettings.h"
#include "devtools/ServerStateDisplay.h"
#include "engine/core/Reset.h"
#include "engine/io/Clock.h"
#include "engine/io/Device.h"
#include "engine/io/Preferences.h"
#include "engine/render/Bloom.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/tasks/Waits.h"
#include "events/sevenday/WeeklyGoalWindow.h"
#include "guide/controller/GuideController.h"
#include "guide/map/GuideMap.h"
#include "guide/progress/GuideManager.h"
#include "hotfix/HotMgr.h"
#include "login/LoginManager.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "network/connection/NetworkFlowWatcher.h"
#include "network/connection/ServerTime.h"
#include "network/transport/NetworkLogger.h"
#include "platform/channels/AccountInfo.h"
#include "platform/channels/SDKManager.h"
#include "platform/minors/AntiAddictController.h"
#include "platform/purchases/IAPStore.h"
#include "platform/webapi/PlatformJson.h"
#include "player/GameSettingManager.h"
#include "protocol/app/Session.h"
#include "protocol/battle/Results.h"
#include "protocol/court/Offices.h"
#include "protocol/guide/Progress.h"
#include "protocol/pve/Arena.h"
#include "protocol/wire/Dumper.h"
#include "pve/arena/PvpManager.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/PlatformEvents.h"

namespace game::DebugConsoleSetup {
namespace {

using QxCommon::Command;
using QxCommon::DebugConsole;

// Both ends count, so vip and addres each grant seven resource types.
constexpr int kFirstResource = 10, kLastResource = 16;
// `pvprank` asks for new opponents at most this many times in a row.
constexpr int kMostPanelTries = 199;

// How many times in a row `pvprank` has asked.
engine::Resettable<int> times;

// A lenient read: what is no number counts as 0.
int64_t ReadOrZero(std::string_view text) {
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Both tests are needed: from_chars stops without an error at the first character that doesn't
  // fit, so `12a` would otherwise read as 12. Empty text, `+5` and numbers beyond 64 bits give 0
  // as well; `-5` is read as -5.
  return error == std::errc{} && end == text.data() + text.size() ? value : 0;
}

// A strict read: what is no number fails the command.
int ReadInt(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up, so `7a` and `+7` throw, and so does 3000000000, which is out
  // of range for int.
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
    throw std::invalid_argument(fmt::format("\"{}\" is not an integer", text));
  }
  return value;
}

// Null while there is no game document, so callers test the result before they use it.
Ref<GuideManager> Guide() {
  const auto document = GameDocument::Instance();
  return document ? document->GuideManager : Ref<GuideManager>();
}

Ref<BuildingManager> Buildings() {
  const auto document = GameDocument::Instance();
  return document ? document->BuildingManager : Ref<BuildingManager>();
}

// Takes the command by value, because the coroutine still needs it for the log line after the
// wait, when the caller's string may be gone.
Task<> SendGm(std::string cmd) {
  const auto reply =
      co_await ServerConnector::SendToGameSvr(proto::CS_GmCommand{.Cmd = cmd}).WithAwaiter<proto::SC_GmCommand>();
  // A reply that succeeded but carries no result is logged as a failure too, so `Ret` is read only
  // when there is one.
  if (reply.IsSuccess() && reply.Result) {
    Log::Info("gm {}: {}", cmd, reply.Result->Ret);
  } else {
    Log::Warning("gm {} failed: {}", cmd, reply.ToString());
  }
}

void SelectPlatform(int index) { AppSettings::SelectPlatform(index); }

// Runs each line in its own frame.
Task<> RunPaced(List<std::string> lines) {
  // The references stay valid across NextFrame because the list is a by-value parameter and lives
  // in the coroutine's frame.
  for (const std::string& line : lines) {
    DebugConsole::ExecuteCommand(line);
    co_await NextFrame();
  }
}

// Asks the patch in force to run one of its entry points; without one, the command fails.
void CallPatch(std::string_view type, std::string_view method) { HotMgr::Appdomain().Invoke(type, method); }

constexpr std::string_view kTestWindow = "TestWindow";

void SetGraphic(int level) { GameSettingManager::GetInstance().SetGraphic(level); }

// ---- the commands, in declaration order

void UserId() {
  const auto account = SDKManager::AccountInfo();
  Log::Info("UserId {}", account ? account->UserId : "(not signed in)");
}

void HighFPS() { engine::Time::SetTargetFrameRate(60); }

void store() {
  const IIAPStore& iap = SDKManager::IAPStore();
  Log::Info("{} {}", iap.StoreName(), iap.ReportStatus());
}

void TestHotConfig() { CallPatch("hot.HotApp", "TestJson"); }
void TestHotMessage() { CallPatch("hot.HotApp", "TestMes"); }

void TestHotShowUI() { UIManager::Instance().OpenWindowByStrAndParam(kTestWindow, {"234", "sad"}, kFullScreen); }

void TestHotFinishUI() {
  const Ref<WindowBase> window = UIManager::Instance().FindWindow(kTestWindow);
  // The window must already be open, for example through TestHotShowUI; otherwise the command
  // fails here instead of calling into a null window.
  if (!window) throw engine::StateError(fmt::format("{} is not open", kTestWindow));
  window->FinishWindow();
}

void PrintNotInitCompleted() { GameDocument::PrintNotInitCompleted(); }

void TestBake() {
  // Taken from the steady clock, so setting the system time meanwhile doesn't distort the figure.
  // Only work done before Bake returns is counted.
  const auto start = engine::Clock::Steady();
  TableLoaderExtension::Bake();
  Log::Info("Bake took {} ms",
            std::chrono::duration_cast<std::chrono::milliseconds>(engine::Clock::Steady() - start).count());
}

// Clears all stored preferences, not just the console's: the flag of pending_version and the
// `k47_cg` entry go too.
void DeleteSettingData() { engine::Preferences::DeleteAll(); }

void UninstallConsole() { DebugConsole::GetInstance().UninstallConsole(); }

void pending_version() {
  // Holds the new state, the opposite of what the controller reports now. The log line therefore
  // shows the value after the switch.
  const bool pending = !AssetUpdateController::IsPendingVersion();
  engine::Preferences::SetInt(std::string(AssetUpdateController::PendingVersionKey), pending ? 1 : 0);
  Log::Info("IsPendingVersion = {}", pending);
}

// ---- Battles

void br(std::string recordName) { GameplayController::PlayRecord(std::move(recordName)); }

// Shared by the three gameplay commands, which start it and return while the scene still loads.
// The log line marks the end of EnterScene; without a director nothing happens and nothing is
// logged.
Task<> EnterBattleScene(AC_Scenes::Items scene) {
  const Ref<SceneDirector> director = SceneDirector::Current();
  if (!director) co_return;
  co_await director->EnterScene(scene, false, nullptr);
  Log::Info("666");
}
void gameplay1() { EnterBattleScene(AC_Scenes::Items::Gameplay3D); }
void gameplay2() { EnterBattleScene(AC_Scenes::Items::GameplaySnow); }
void gameplay3() { EnterBattleScene(AC_Scenes::Items::Gameplay_shachang); }

Task<> LoadTestRecord() {
  const Ref<SceneDirector> director = SceneDirector::Current();
  // The record is played in the scene that is open now, whose name is passed to PlayRecord below,
  // so the command is refused outside a battle scene.
  if (!director || !director->IsInGameplayScene()) {
    Log::Error("请先进入战斗场景!");
    co_return;
  }
  const Ref<TextAsset> asset = AC_Battle::GetAsset<TextAsset>(AC_Battle::Items::TestRecord);
  if (!asset) co_return;
  const Ptr<proto::BattleRecord> record = proto::BattleRecord::Parser.ParseFrom(AsBytes(asset->bytes));
  co_await GameplayController::PlayRecord(record, std::string(AC_Scenes::ToStringQuick(director->CurrentScene)), true);
}
void loadbr() { LoadTestRecord(); }
void resetb() { GameplayController::ResetBattle(); }

void shake() {
  Log::Info("ShakeC");
  const Ref<GameplayController> controller = GameplayController::Instance();
  // The controller may be absent, and so may its camera effects. In both cases the shake is
  // skipped and only the log line above appears.
  if (IGameplayCameraEffect* effect = controller ? controller->CameraEffects() : nullptr) effect->Shake();
}

// Registered under two names, `scd` and `scopyd`. Each call flips the object between active and
// inactive; without a battle controller or the object it does nothing.
void scd() {
  const Ref<GameplayController> controller = GameplayController::Instance();
  if (controller && controller->ScreenCopyDebug) {
    controller->ScreenCopyDebug->SetActive(!controller->ScreenCopyDebug->ActiveSelf());
  }
}

void weather() {
  // Runs the graphics set-up again on the live controller; with no controller the command ends
  // quietly.
  if (const Ref<GameplayController> controller = GameplayController::Instance()) controller->InitGraphics();
}

/// The tutorial battles start from outside a battle scene only.
bool OutsideBattle() {
  const Ref<SceneDirector> director = SceneDirector::Current();
  // Having no director counts as outside, so the tutorial battles can also start before any scene
  // director exists.
  if (director && director->IsInGameplayScene()) {
    Log::Error("请在登陆界面执行此命令");
    return false;
  }
  return true;
}
void bt() {
  if (OutsideBattle()) GameplayController::PlayTutorial({}, {}, nullptr);
}
void bt1() {
  if (OutsideBattle()) GameplayController::PlayTutorialFirst(nullptr);
}
void bt2() {
  if (OutsideBattle()) GameplayController::PlayTutorialResouce(nullptr);
}
// Enters the introduction map and plays it.
Task<> PlayIntroduction() {
  const Ref<SceneDirector> director = SceneDirector::Current();
  if (!director) co_return;
  co_await director->EnterScene(AC_Scenes::Items::GuideMap, true, nullptr);
  // Looked up only after EnterScene has finished, and still tested, since the scene may have come
  // up without a player.
  const Ref<GuideMapCtrl> map = GuideMap::Instance().GuideMapCtrl;
  if (!map) {
    Log::Error("bt4: the introduction map has no player");
    co_return;
  }
  co_await map->Play(GuideMapCtrl::PlayScene::Scene1);
  Log::Info("ToGuideScene_1");
}
void bt4() {
  if (OutsideBattle()) PlayIntroduction();
}
// Unlike bt4, this neither refuses to run from a battle scene nor plays anything once the map has
// been entered.
void EnterGuideScene() {
  if (const Ref<SceneDirector> director = SceneDirector::Current()) {
    director->EnterScene(AC_Scenes::Items::GuideMap, true, nullptr);
  }
}

void ab(std::string bundleName) {
  const auto bundle = AssetBundleManager::GetAssetBundleWrapper(bundleName);
  Log::Info("{}", bundle ? bundle->ReportInfo() : fmt::format("{} is not loaded", bundleName));
}

void bl() {
  std::string names;
  for (const auto& bundle : AssetBundleManager::GetLoadedBundleList()) {
    // The separator is chosen before the name is appended, so the first name gets none: `a`, then
    // `a, b`.
    names += (names.empty() ? "" : ", ") + bundle->BundleName;
  }
  Log::Info("{}", names);
}

void ccp() { Log::Info("{}", ServerConnector::GameSvrConnector().AddAndEstimateShouldReconnect()); }

void netclose() { ServerConnector::Close(); }

// A coroutine of its own, so that netconnect, a plain function, can start the connection and
// return without waiting for it.
Task<> Reconnect() { co_await ServerConnector::GameSvrConnector().StartConnect(); }
void netconnect() { Reconnect(); }

void resetcg() { engine::Preferences::SetInt("k47_cg", 0); }

void inter() { SelectPlatform(0); }
void korean() { AppSettings::SelectKoreanPlatform(); }
void exter() { AppSettings::SelectInternalPlatform(); }
void extertest() { SelectPlatform(2); }
void exterHK() { SelectPlatform(3); }
// Takes the index as typed, where inter, extertest and exterHK are fixed to 0, 2 and 3. Text that
// isn't a whole number throws in ReadInt, before any platform is selected.
void changep(std::string index) { SelectPlatform(ReadInt(index)); }

// Init's set-up callback calls this too, so a build without a configuration must end in a plain
// log line and not in a failure.
void bconf() {
  const auto config = BuildConfig::LoadCurrentBuildConfig();
  Log::Info("{}", config ? config->ToString() : "No build configuration");
}

void svr() {
  // Names and descriptions only: the platform's ids, secrets and tokens stay out of the log.
  const auto settings = AppSettings::Value();
  // Without settings the description reads `unknown` and both addresses stay empty, so the state
  // of the game server's connector is still printed.
  const std::string descript = settings ? settings->CurrentPlatform.Descript : "unknown";
  const std::string account = settings ? settings->CurrentPlatform.AccountServerUrl : "";
  const std::string login = settings ? settings->CurrentPlatform.LoginServerUrl : "";
  Log::Info("GameStart \nAccountServer = {}\nLoginServer = {}\nServerDescript = {}", account, login, descript);
  Log::Info("gameSvr {}", ServerConnector::GameSvrConnector().ToString());
}

void device() {
  Log::Info("{}", DeviceEnvironment::GetSummary());
  // `sysinfo` isn't in the table that Commands returns, so this line relies on the console knowing
  // it from elsewhere.
  DebugConsole::ExecuteCommand("sysinfo");
}

void hot(std::string cmd) { HotMgr::Appdomain().Invoke("hot.HotTestInvoke", "HotCmd", cmd); }

// Past the scene director: the scene's bundle is opened and the scene loaded, with no loading view and none of the
// director's steps for leaving the scene before, which a developer who jumps into a scene does not want.
Task<> SwitchScene(std::string sceneName) {
  // Awaited first, because the scene is loaded out of this bundle. The name is moved only in the
  // second step, since this one still reads it.
  co_await AssetBundleManager::CacheAssetBundleAsync(AC_Scenes::Container().GetBundleName(sceneName));
  co_await engine::Scenes::LoadAsync(std::move(sceneName));
}
void scene(std::string sceneName) { SwitchScene(std::move(sceneName)); }

// Plays story dialogs one after another, each once the one before has been answered.
Task<> PlayDialogs(List<int32_t> ids) {
  for (const int32_t id : ids) {
    // An id without a row is merely not dumped to the log; it is still passed to ShowDialog.
    if (const auto row = ToDialogDefine(id)) Log::Info("{}", proto::Dumper::DumpAsString(*row));
    co_await UIUtils::ShowDialog(id, 0, List<std::string>{"10086", "10086", "10086"});
  }
}

// "dialog 3121 3122": a piece that is no number fails the command before any dialog shows.
void dialog(std::string ids) {
  List<int32_t> parsed;
  for (const std::string& piece : Split(ids, ' ')) parsed.push_back(ParseInt(piece));
  Log::Info("{}", Join(", ", parsed));
  PlayDialogs(std::move(parsed));
}

void guide(std::string id) {
  const auto schedule = static_cast<int32_t>(ReadOrZero(id));
  // Unreadable text and a typed 0 look the same here, and for both nothing is sent to the server.
  if (schedule == 0) return;
  // The value goes in as a parameter, not a capture. A coroutine's frame keeps its parameters,
  // while captures live in the lambda object, which is a temporary here and gone after the first
  // suspension. The other lambda coroutines below follow the same rule.
  [](int32_t value) -> Task<> {
    const auto reply = co_await ServerConnector::SendToGameSvr(proto::CS_SaveMustNewPlayer{.Schedule = value})
                           .WithAwaiter<proto::SC_SaveMustNewPlayer>();
    Log::Info("{}", reply.ToString());
  }(schedule);
}

// Every item row, ten commands a frame, then the resources one a frame.
Task<> GrantEverything() {
  int sent = 0;
  for (const auto row : TableLoader::Config().Item()) {
    // Items whose AddedMax is above 500 are granted up to it, the others ten at a time: 999 gives
    // 999, but 500 gives 10.
    DebugConsole::ExecuteCommand(fmt::format("gm additem {0} {1}", row->Id, row->AddedMax > 500 ? row->AddedMax : 10));
    // Pauses after the 10th, 20th and so on, so that a long item table doesn't send all its
    // requests within one frame.
    if (++sent % 10 == 0) co_await NextFrame();
  }
  for (int type = kFirstResource; type <= kLastResource; ++type) {
    DebugConsole::ExecuteCommand(fmt::format("gm addres {0} 10000", type));
    co_await NextFrame();
  }
}

void vip(std::string passWord) {
  // The code is looked up anew at each call, from the settings asset or else the class's default.
  // The text must match it exactly; otherwise only a tip is shown.
  if (passWord != DebugConsoleSettings::Current().VipCode) {
    UIUtils::SimpleTips("还想用vip,想得美!");
    return;
  }
  Log::Info("vip");
  GrantEverything();
}

void addres() {
  // Runs all seven lines in the same frame, without the pauses of GrantEverything, and asks for a
  // thousand times its amount.
  for (int type = kFirstResource; type <= kLastResource; ++type) {
    DebugConsole::ExecuteCommand(fmt::format("gm addres {0} 10000000", type));
  }
}

void blogin() {
  // Without a document or a login manager there is nobody to log out, and the command does
  // nothing.
  if (const auto document = GameDocument::Instance(); document && document->LoginManager) {
    document->LoginManager->Logout();
  }
}

// `build 5` becomes `gm buildlv 0 5`; BuildLv10 is the same line with the level fixed at 10.
void build(int level) { DebugConsole::ExecuteCommand(fmt::format("gm buildlv 0 {0}", level)); }

void sd(int day) { WeeklyGoalWindow::OpenWindowByDay(day); }

void bloom() { engine::Bloom::SetEnable(!engine::Bloom::IsEnable()); }

void bw() {
  // Show is called from the callback because that is where the opened window is handed over.
  UIManager::Instance().OpenWindow<BloomDebugWindow>([](Ref<BloomDebugWindow> window) { window->Show(); }, OpenFlags{});
}

// Switches between 60 and 30. Any other target, say 45, goes to 60 first.
void hfr() { engine::Time::SetTargetFrameRate(engine::Time::TargetFrameRate() == 60 ? 30 : 60); }

// The levels count down from high to low: 2 for hvb, 1 for mvb and 0 for lvb.
void hvb() { SetGraphic(2); }
void mvb() { SetGraphic(1); }
void lvb() { SetGraphic(0); }

void scrt() { UIUtils::ShowScrollTips("跑马灯跑马灯跑马跑马灯跑马灯跑马跑马灯跑跑马灯跑跑马灯跑灯跑马灯", false); }
void scrt2() { UIUtils::ShowScrollTips("紧急消息！！！！！！！！！！！", true); }

// The system's browser stands for the in-game web view, so there is no page callback to register.
void WebFull() {
  const std::string& url = DebugConsoleSettings::Current().TestUrl;
  // Fails the command with a message rather than asking the system to open an empty address.
  if (url.empty()) throw engine::StateError("No test page is set");
  engine::Device::OpenUrl(url);
}

void BuildLv10() { DebugConsole::ExecuteCommand("gm buildlv 0 10"); }
void AddSold10000() { DebugConsole::ExecuteCommand("gm addsold 10000"); }
void AddAllHero() { DebugConsole::ExecuteCommand("gm autoteam 1"); }
void WarTowerAutoFight() { DebugConsole::ExecuteCommand("gm prison wtgo"); }
// The same two lines as AddAllHero and WarTowerAutoFight, issued in that order within one frame.
// Neither waits for the server's reply to the other.
void WarTowerAutoFightAndAddSoldier() {
  DebugConsole::ExecuteCommand("gm autoteam 1");
  DebugConsole::ExecuteCommand("gm prison wtgo");
}
void COmpleteCurrentQuests() { DebugConsole::ExecuteCommand("gm quests"); }

// Collects 63 lines for the first range and 9 for the second. RunPaced spreads the 72 over as many
// frames, a little over a second at 60 frames a second.
void BuildTreasure() {
  List<std::string> lines;
  for (int id = 4006401; id <= 4006463; ++id) lines.push_back(fmt::format("gm additem {0} 10", id));
  for (int id = 4006501; id <= 4006509; ++id) lines.push_back(fmt::format("gm additem {0} 100000", id));
  RunPaced(std::move(lines));
}

void JumpGuide() {
  const auto manager = Guide();
  if (!manager) return Log::Error("No tutorial manager before the game is entered");
  int32_t last = 0;
  // The highest id counts as the last tutorial, whatever the order of the rows: 3, 12, 7 gives 12.
  // Starting from 0 lets an empty table end in the error below.
  for (const auto row : TableLoader::Config().GuideGroup()) last = std::max(last, row->Id);
  if (last == 0) return Log::Error("There is no tutorial to skip");
  [](Ref<GuideManager> guide, int32_t id) -> Task<> {
    // The tip and the logout follow only when MustGuide reports success.
    if (!co_await guide->MustGuide(id)) co_return;
    UIUtils::SimpleTips("你已永远跳过了新手引导！重新启动生效。");
    // Fetched again after the wait instead of being passed in, because the document may have
    // changed or gone in the meantime.
    if (const auto document = GameDocument::Instance(); document && document->LoginManager) {
      co_await document->LoginManager->Logout();
    }
  }(manager, last);
}

void OpenGoogleAchievements() {
  Log::Error("尝试打开谷歌成就界面");
  // The lines around the call let the log show whether OpenAchievementUI was reached and whether
  // it returned.
  Log::Error("尝试...");
  UIUtils::OpenAchievementUI();
  Log::Error("尝试结束");
}

void OpenGoogleLeaderboards() {
  Log::Error("尝试打开谷歌排行榜界面");
  Log::Error("尝试...");
  UIUtils::OpenLeaderboardUI();
  Log::Error("尝试结束");
}

// Throws instead of returning null, so callers can use the result untested. Both callers evaluate
// it as an argument of their coroutine, so it throws before that coroutine starts and the command
// itself fails.
Ref<BtnUnlockController> Unlocks() {
  const auto controller = BtnUnlockController::Instance();
  if (!controller) throw engine::StateError("No city buttons before the city is shown");
  return controller;
}

void openguide(std::string passWord) {
  const auto id = static_cast<int32_t>(ReadOrZero(passWord));
  // Unreadable text has become 0 by now, so this one test covers it together with zero and
  // negative ids.
  if (id < 1) return Log::Error("输入正确功能Id");
  const auto data = TableLoaderExtension::ToCityBtnUnlockData(id);
  // A missing row is fatal here because the row's data is what gets passed on; openguideid passes
  // on only the id and merely warns.
  if (!data) throw engine::KeyError(fmt::format("No city button unlock {}", id));
  // The coroutine receives a record of its own, built from the row's Define, and its owning
  // pointer keeps that record alive across the wait.
  [](Ref<BtnUnlockController> controller, Ptr<const CityBtnUnlockData> row) -> Task<> {
    co_await controller->ExcuteGuideBtnUnlock(row);
    Log::Info("Success");
  }(Unlocks(), New<CityBtnUnlockData>(data->Define));
}

void openguideid(std::string passWord) {
  const auto id = static_cast<int32_t>(ReadOrZero(passWord));
  if (id < 1) return Log::Error("输入正确功能Id");
  // A missing row only warns; the unlock by id then ends by itself.
  if (!TableLoaderExtension::ToCityBtnUnlockData(id)) Log::Warning("No city button unlock {}", id);
  [](Ref<BtnUnlockController> controller, int32_t value) -> Task<> {
    co_await controller->ExcuteGuideBtnUnlock(value);
    Log::Info("Success");
  }(Unlocks(), id);
}

void openfunc(std::string passWord) {
  const auto id = static_cast<int32_t>(ReadOrZero(passWord));
  if (id < 1) return Log::Error("输入正确功能Id");
  const auto manager = Guide();
  if (!manager) return Log::Error("No tutorial manager before the game is entered");
  [](Ref<GuideManager> guide, int32_t value) -> Task<> {
    // EventGuide's answer decides whether anything is logged; a refusal ends without a line.
    if (co_await guide->EventGuide(value)) Log::Info("Success");
  }(manager, id);
}

// Fetches the arena panel and, while no target has the wanted rank, runs itself again through the
// console. `times` carries the count from run to run: 199 runs in a row may ask, and the 200th
// only sets the count back to 0 and stops.
void pvprank(std::string passWord) {
  const auto wanted = static_cast<int32_t>(ReadOrZero(passWord));
  if (wanted < 1) return Log::Error("输入正确名次");
  if (++*times > kMostPanelTries) {
    *times = 0;
    return;
  }
  const auto document = GameDocument::Instance();
  if (!document || !document->PvpManager) throw engine::StateError("No arena before the game is entered");
  [](Ref<PvpManager> arena, int32_t rank, std::string again) -> Task<> {
    const auto panel = co_await arena->GetPvpPanel();
    if (!panel) co_return;
    // A hit ends the chain and clears the count, so the next search starts with its full number of
    // tries.
    if (panel->Targets.Find([&](const Ptr<PvpTarget>& target) { return target->Rank == rank; })) {
      *times = 0;
      co_return;
    }
    // The text goes back exactly as it was typed, so the next run reads the same rank.
    DebugConsole::ExecuteCommand("pvprank " + again);
  }(document->PvpManager, wanted, passWord);
}

void servertime(std::string passWord) {
  const int64_t wanted = ReadOrZero(passWord);
  const int64_t now = ServerConnector::GameSvrTime().ClientTimeMillisecond();
  const std::string shown = DateTimeUtils::ToMilliDateTimeStrFormat(now, "yy/MM/dd HH:mm:ss");
  // With no number to compare against, only the current time is shown, raw and formatted.
  if (wanted == 0) return Log::Info("{}:{}", now, shown);
  // Both values are in milliseconds, and the result is positive when the wanted time lies ahead.
  // With now at 5000 and 65000 typed it is 60000, so the short form gets 60 seconds; the sign
  // shows only in the raw number.
  const int64_t difference = wanted - now;
  Log::Info("{}:{} {}: {}", now, shown, difference,
            UIUtils::ToTimespanFormatStrInShort(static_cast<int>(std::abs(difference) / 1000), false));
}

void GetAntiInfo() {
  // The user id is read before the coroutine starts, so a change of account during the wait
  // doesn't alter the request.
  [](std::string userId) -> Task<> {
    const auto answer = co_await PlatformInterface::GetAntiInfo(userId);
    Log::Info("GetAntiInfo {}", answer ? ToJsonText(*answer) : "no answer");
  }(AntiAddictController::UserId());
}

void closefunc(std::string funcId) {
  const int id = ReadInt(funcId);
  const auto manager = Guide();
  if (!manager) return Log::Error("No tutorial manager before the game is entered");
  const int64_t mask = manager->eventId;
  Log::Info("eventId = {0}", mask);
  // The id is taken modulo 64, as a shift of a 64-bit mask would.
  const auto bit = static_cast<int64_t>(uint64_t{1} << (static_cast<unsigned>(id) % 64));
  // Clears that one bit and keeps the rest: mask 13 with id 2 gives 9. If the bit was already
  // clear, the unchanged mask is still sent.
  const int64_t saved = mask & ~bit;
  Log::Info("eventId = {0} ; saveID = {1}  temp = {2} ; {3}", mask, saved, bit, mask & bit);
  // Only asks the server to save the new mask; the manager's own `eventId` isn't changed here.
  [](int64_t schedule) -> Task<> {
    co_await ServerConnector::SendToGameSvr(proto::CS_SaveEventNewPlayer{.Schedule = schedule})
        .WithAwaiter<proto::SC_SaveEventNewPlayer>();
  }(saved);
}

// Throws instead of returning null, as Unlocks does, so the two start commands can call straight
// through the result.
Ref<GuideController> Tutorial() {
  const auto controller = GuideController::Instance();
  if (!controller) throw engine::StateError("No tutorial before the game is entered");
  return controller;
}

void startguidestep(std::string guideId, std::string stepId) {
  // Read before Tutorial() is called, so a bad guide id is reported as such even when no tutorial
  // controller exists.
  const int type = ReadInt(guideId);
  // An empty step means the guide is started by its type alone, which is what startguide does.
  if (stepId.empty()) {
    Tutorial()->StartGuideByType(type);
  } else {
    Tutorial()->StartGuideByTypeAndStepId(type, ReadInt(stepId));
  }
}

void startguide(std::string guideId) { Tutorial()->StartGuideByType(ReadInt(guideId)); }

// Sent without waiting; no reply is read here.
void shengzhi() { ServerConnector::SendToGameSvr(proto::CS_NoticeHuangGong{}); }

void UnlockBuildTest() {
  const auto manager = Buildings();
  if (!manager) return Log::Error("No building manager before the game is entered");
  // Split at `|` into four pairs and then at `:`, so `119:1016` becomes x = 119 and y = 1016.
  const auto pairs = ParseExcelStringTool::GetIntVec2("119:1016|120:1017|121:1018|122:1019", '|', ':');
  [](Ref<BuildingManager> buildings, Ptr<List<IntPair>> slots) -> Task<> {
    // Each build is awaited before the next begins, so the four run strictly in the order of the
    // text. The shared pointer keeps the list alive meanwhile.
    for (const IntPair& slot : *slots) co_await buildings->BuildBuilding(slot.x, slot.y);
  }(manager, pairs);
}

// The traffic line of the game server's link, at the bottom left.
class NetworkFlowPanel : public QxCommon::ConsoleComponent {
 public:
  std::string ComponentName() const override { return "NetworkFlowWatcher"; }
  void OnGUIDrawing() override {
    // Looked up at each draw, because Init adds this panel before it calls
    // NetworkFlowWatcher::Init, and nothing is drawn until a watcher exists.
    if (const auto watcher = NetworkFlowWatcher::Instance()) {
      QxCommon::GUIHelper::PrintShadowedText(
          watcher->CurFlowWatchResult.ToString(),
          QxCommon::GUIHelper::RatioRect(0.005446143f, 0.9574625f, 0.5f, 0.06330022f), 16);
    }
  }
};

}  // namespace

// Starts the request and returns; SendGm logs the answer later. The `gm` lines that other handlers
// run through the console arrive here by way of the table.
void gm(std::string cmd) { SendGm(std::move(cmd)); }

// Each entry joins a typed name and its options to a handler. Where the second option is `true`,
// the handler takes no parameters, so leave it out for a command that needs one. dialog, gm and
// hot set the third option, and dialog splits its text at the spaces itself.
List<QxCommon::ConsoleCommand> Commands() {
  return {
      Command("UserId", {"UserId", true}, &UserId),
      Command("HighFPS", {"60帧", true}, &HighFPS),
      Command("store", {"商城状态", true}, &store),
      Command("TestHotConfig", {"测试热更配置", true}, &TestHotConfig),
      Command("TestHotMessage", {"测试热更协议", true}, &TestHotMessage),
      Command("TestHotShowUI", {"测试热更界面", true}, &TestHotShowUI),
      Command("TestHotFinishUI", {"关闭热更界面", true}, &TestHotFinishUI),
      Command("PrintNotInitCompleted", {"NotInitManager", true}, &PrintNotInitCompleted),
      Command("TestBake", {"测试Bake", true}, &TestBake),
      Command("DeleteSettingData", {"DeleteSettingData", true}, &DeleteSettingData),
      Command("UninstallConsole", {"关闭console", true}, &UninstallConsole),
      Command("pending_version", {"灰度测试开关", true}, &pending_version),
      Command("ab", {"查看某ab包状态"}, &ab),
      Command("br", {"查看录像"}, &br),
      Command("bl", {"当前ab包"}, &bl),
      Command("ccp", {"断线评估测试"}, &ccp),
      Command("sd", {"打开七日目标"}, &sd),
      Command("netclose", {"断线", true}, &netclose),
      Command("netconnect", {"重连", true}, &netconnect),
      Command("resetcg", {"重置cg", true}, &resetcg),
      Command("dialog", {"测试对话", false, true}, &dialog),
      Command("inter", {"切换内网", true}, &inter),
      Command("korean", {"切换韩国", true}, &korean),
      Command("exter", {"切换外网", true}, &exter),
      Command("extertest", {"切换外网测试", true}, &extertest),
      Command("exterHK", {"切换香港外网", true}, &exterHK),
      Command("changep", {"切换平台 <index>"}, &changep),
      Command("bconf", {"打包配置", true}, &bconf),
      Command("svr", {"服务器状态", true}, &svr),
      Command("device", {"打印设备信息", true}, &device),
      Command("gm", {"gm命令", false, true}, &gm),
      Command("hot", {"热更新的命令", false, true}, &hot),
      Command("scene", {"切换场景 <sceneName>"}, &scene),
      Command("gameplay1", {"战斗场景常规", true}, &gameplay1),
      Command("gameplay2", {"战斗场景雪地", true}, &gameplay2),
      Command("gameplay3", {"战斗场景沙漠", true}, &gameplay3),
      Command("loadbr", {"加载战斗录像", true}, &loadbr),
      Command("resetb", {"重置战场", true}, &resetb),
      Command("guide", {"新手引导（guide）"}, &guide),
      Command("vip", {"物品英雄小兵全开(VIP)"}, &vip),
      Command("addres", {"增加资源", true}, &addres),
      Command("blogin", {"重新登陆", true}, &blogin),
      Command("build", {"所有设置为x级"}, &build),
      Command("shake", {"战斗相机震动"}, &shake),
      Command("bloom", {"激活/消除Bloom特效"}, &bloom),
      Command("scd", {"激活/消除ScreenCopyDebug"}, &scd),
      Command("bw", {"打开bloom调节窗口"}, &bw),
      Command("hfr", {"高/低帧率模式切换"}, &hfr),
      Command("weather", {"随机天气", true}, &weather),
      Command("hvb", {"高配战斗", true}, &hvb),
      Command("mvb", {"中配战斗", true}, &mvb),
      Command("lvb", {"低配战斗", true}, &lvb),
      Command("bt", {"战斗引导", true}, &bt),
      Command("bt1", {"战斗引导1", true}, &bt1),
      Command("bt2", {"战斗引导赵云", true}, &bt2),
      Command("bt4", {"新手场景", true}, &bt4),
      Command("scrt", {"跑马灯", true}, &scrt),
      Command("scrt2", {"跑马灯2", true}, &scrt2),
      Command("scopyd", {"ScreenCopyDebug"}, &scd),
      Command("WebFull", {"webFull", true}, &WebFull),
      Command("BuildLv10", {"建筑10级", true}, &BuildLv10),
      Command("AddSold10000", {"增加士兵10000", true}, &AddSold10000),
      Command("AddAllHero", {"增加英雄", true}, &AddAllHero),
      Command("WarTowerAutoFight", {"战神塔战斗", true}, &WarTowerAutoFight),
      Command("WarTowerAutoFightAndAddSoldier", {"战神塔战斗补兵", true}, &WarTowerAutoFightAndAddSoldier),
      Command("JumpGuide", {"跳过新手引导", true}, &JumpGuide),
      Command("COmpleteCurrentQuests", {"完成当前任务", true}, &COmpleteCurrentQuests),
      Command("BuildTreasure", {"锻造神兵材料", true}, &BuildTreasure),
      Command("EnterGuideScene", {"进入剧情场景", true}, &EnterGuideScene),
      Command("OpenGoogleAchievements", {"打开谷歌成就", true}, &OpenGoogleAchievements),
      Command("OpenGoogleLeaderboards", {"打开谷歌排行榜", true}, &OpenGoogleLeaderboards),
      Command("openfunc", {"开启功能"}, &openfunc),
      Command("openguide", {"红"}, &openguide),
      Command("openguideid", {"红"}, &openguideid),
      Command("pvprank", {"pvprank"}, &pvprank),
      Command("servertime", {"servertime"}, &servertime),
      Command("GetAntiInfo", {"查防沉迷", true}, &GetAntiInfo),
      Command("closefunc", {"关闭功能"}, &closefunc),
      Command("startguidestep", {"关闭功能"}, &startguidestep),
      Command("startguide", {"关闭功能"}, &startguide),
      Command("shengzhi", {"圣旨", true}, &shengzhi),
      Command("UnlockBuildTest", {"解锁test", true}, &UnlockBuildTest),
  };
}

void Init() {
  // Installs a function and not a value, so the network logger gets the console's current answer
  // whenever it asks.
  NetworkLogger::NeedToLog() = [] { return DebugConsole::NeedToLog(); };
  DebugConsole::Init(
      [](DebugConsole& console) {
        console.RegisterCommands(Commands());
        console.AddConsoleComponent(std::make_shared<ServerStateDisplay>());
        console.AddConsoleComponent(std::make_shared<QxCommon::AssetSourceIndicator>());
        console.AddConsoleComponent(std::make_shared<QxCommon::ConsoleRemoteDeviceInfo>());
        // The traffic panel joins the first set-up only.
        if (!NetworkFlowWatcher::Instance()) console.AddConsoleComponent(std::make_shared<NetworkFlowPanel>());
        // Must come after the test above; a watcher created earlier would keep the traffic panel
        // from being added at all.
        NetworkFlowWatcher::Init();
        bconf();
      },
      [](DebugConsole&) { QxCommon::DebugConsoleRemote::Uninstall(); });
  const auto& settings = QxCommon::DebugConsoleRemote::CurrentSettings();
  // Follows DebugConsole::Init because a successful login calls SetupConsole on an installed
  // console, which needs the set-up callback given above. Connect doesn't wait, so start-up isn't
  // held back by the login.
  QxCommon::DebugConsoleRemote::Connect(settings.listenerAddress, kAppName);
}

}  // namespace game::DebugConsoleSetup
