/*
 * Takes the game from its first frame to the login scene, then watches for a new version and for
 * the back key. `Start` awaits `GameInit`, which starts the outside services, gives the start-up
 * tasks to `AssetUpdateController` and goes on to the login scene if that succeeds. A verified
 * connection and a repeating timer both lead to `CheckVersion`, which can end the game after a
 * critical tip. The opening clip is loaded by a start-up task and kept until `PlayCG` has shown
 * it.
 */
#include "app/GameController.h"

#include <algorithm>

#include "app/AppSettings.h"
#include "app/patching/VersionFlow.h"
#include "app/scenes/SceneDirector.h"
#include "app/startup/AssetUpdateController.h"
#include "app/startup/CGPlayer.h"
#include "assets/AC_UI.h"
#include "assets/AudioManagerExtension.h"
#include "assets/PatchSource.h"
#include "battle/data/GameplayConfig.h"
#include "battle/logic/ActionConfigs.h"
#include "city/hud/WindowsConditionRegister.h"
#include "city/scene/CityBuildOffsetConfigs.h"
#include "common/animate/ProgressiveUpdater.h"
#include "common/audio/AudioManager.h"
#include "common/device/ApplicationUtils.h"
#include "common/scene/TransfUtils.h"
#include "common/time/Timer.h"
#include "config/store/TableLoaderExtension.h"
#include "devtools/DebugConsoleSetup.h"
#include "engine/bundle/Bundle.h"
#include "engine/canvas/Canvas.h"
#include "engine/input/Input.h"
#include "engine/io/Preferences.h"
#include "engine/render/Screen.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/tasks/Waits.h"
#include "engine/video/VideoClip.h"
#include "guide/controller/GuideController.h"
#include "guide/events/GlobalEventDispatcher.h"
#include "hotfix/HotMgr.h"
#include "login/LoginTips.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "platform/PlatformSettings.h"
#include "platform/analytics/AdjustManager.h"
#include "platform/analytics/Leaderboard.h"
#include "platform/channels/OtherChannels.h"
#include "platform/channels/SDKManager.h"
#include "platform/ui/StoreSheetWindow.h"
#include "protocol/MessageHub.h"
#include "ui/framework/MsgWindow.h"
#include "ui/framework/SimpleDialog.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/WaitingView.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/PlatformEvents.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/tabs/TabPageHub.h"
#include "ui/tips/TipsMsg.h"

namespace game {

COMPONENT(GameController, Component, FIELDS(SceneDirector, CriticalCanvans, CriticalDialog),
          OPTIONAL(CopyrightUpdater));
COMPONENT(GameQuit, Component);
COMPONENT(HotNum, Component, OPTIONAL(intNum, floatNum, intNums, floatNums));
COMPONENT(HotGameObjects, Component, OPTIONAL(objs));

namespace {

constexpr int kFrameRate = 30;
constexpr TextId kNewVersionPublished{12530}, kQuitQuestion{15886};

Ref<GameController> instance;

}  // namespace

Ref<GameController> GameController::Instance() { return instance; }

void GameController::OnCreate() {
  SDKManager::PreCall();
  node->MakePersistent();
  instance = this;
  // The reference is static, so it would outlive a reset and still name the old controller if it
  // were not cleared here.
  OnReset([] { instance = {}; });
  CriticalCanvans->SetActive(false);
}

// The task is not awaited: the frame goes on while the start-up continues over later ones.
void GameController::OnFirstFrame() { Start(); }

Task<> GameController::Start() {
  co_await GameInit();
  // Also after a failed start.
  UIUtils::GameEvent("app_start");
}

Task<> GameController::GameInit() {
  DebugConsoleSetup::Init();
  // The waiting view shows while a platform request runs, except for customer service; texts in the player's language.
  PlatformSettings::InstallRequestHooks();
  SDKInit();
  // A constant, because `AppSettings` with its `DefaultFps` is loaded later, after patching.
  Time::SetTargetFrameRate(kFrameRate);
  Screen::SetNeverSleep(true);
  LoginRetcodeEnumToStr::ToLanguage() = [](int id) { return LanguageManager::ToLanguage(id); };
  const bool started = co_await AssetUpdateController::Init(StartupTasks());
  // A failed start ends here, without the quit handler and without the login scene.
  if (!started) co_return;
  Log::Info("GameInit Completed!");
  // Added after the tasks, because its question takes its text from `LanguageManager`, which one
  // of them initialises.
  AddQuit();
  co_await SceneDirector->OnEnterLoginScene();
}

// Pairs each step's name with its action. Several actions read `AppSettings::Value()` without a
// null test and none of them calls `AppSettings::Init`, so the settings must be loaded before
// these run. Some capture `this`, so the controller must still exist when they do; its node is
// persistent.
List<StartupTask> GameController::StartupTasks() {
  return {
      {"HotMgr",
       [] {
         PatchSource::Install();
         HotMgr::Start([] { throw StateError("hotMgr 警告: 修复程序运行失败"); });
         Log::Info("热修复程序启动");
       }},
      {"HotFixTest",
       [this] {
         if (!HotFixTest()) throw StateError("热修复测试失败，请重新打包！");
         Log::Info("热修复测试成功!");
       }},
      {"MessageHub", [] { MessageHub::Init(); }},
      {"ServerConnector",
       [this] {
         const Ref<AppSettings> settings = AppSettings::Value();
         ServerConnector::Init({
             .HideServerInfo = settings->HideServerInfo,
             .ShowMsgTimeoutTips = settings->ShowMsgTimeoutTips,
             .MessageLogBlocked = settings->MessageLogBlocked,
             .MessageAwaitExceptionOverride = settings->MessageAwaitExceptionOverride,
             .ToLanguage = [](int id) { return LanguageManager::ToLanguage(id); },
             .SetWaiting = {kNoOwner,
                            [](ServerConnector::WaitingBit bit, bool on, const std::string& text) {
                              // A waiting mask asked for while there is no canvas is dropped, not
                              // kept for later.
                              if (const Ref<UICanvasRoot> canvas = UICanvasRoot::Instance()) {
                                // The bit is cast, not mapped, so `WaitingBit` and `WaitType` must
                                // keep matching values.
                                canvas->WaitingView->Set(static_cast<WaitingView::WaitType>(bit), on, text);
                              }
                            }},
             .ShowTip = {kNoOwner, [](const std::string& text, float, float) { LoginTips::Show(text); }},
         });
         // This subscription is what starts a version check when the server connection is
         // verified.
         ServerConnector::GameSvrConnector().OnServerStateChanged.Add(this, &GameController::OnServerStateChanged);
       }},
      {"GlobalEventDispatcher", [] { GlobalEventDispatcher::Init(AppSettings::Value()->BuildEventMsgIdRelationship); }},
      {"TransfUtils", [] { TransfUtils::BakeAllQuaterion(); }},
      {"AudioManager", [] { AudioManager::Init(New<AudioManagerExtension::AudioLoader>()); }},
      {"Language", [] { LanguageManager::Init(); }},
      {"TableLoaderExtension", [] { TableLoaderExtension::Bake(); }},
      {"GameplayConfig", [] { GameplayConfig::Load(); }},
      {"ActionConfigs", [] { ActionConfigs::Load(); }},
      {"CityBuildOffsetConfigs", [] { CityBuildOffsetConfigs::Load(); }},
      {"GameDocument", [] { GameDocument::Init(); }},
      {"UIManager", [] { UIManager::Instance().Init(); }},
      {"WindowsConditionRegister", [] { WindowsConditionRegister::Init(); }},
      {"TabPageHub", [] { TabPageHub::Init(); }},
      {"LoadCG",
       [this] {
         // Loaded only when it will be shown. Otherwise `CGClip` stays empty and `PlayCG` returns
         // at once.
         if (NeedToPlayCG()) CGClip = Resources::Load<VideoClip>("CG");
       }},
      {"GC", [] { /* Assets that nothing holds are released at the end of each frame. */ }},
  };
}

void GameController::SDKInit() {
  Log::Info("SDKInit");
  // The ids come with the build, in a built-in asset: nothing has been patched or loaded yet.
  const Ref<SdkSettings> sdk = SdkSettings::Load();
  if (!sdk) Log::Warning("The build has no SdkSettings: the outside services start without their ids");
  // Owns the empty fallback that `ids` refers to when the asset is missing, so it has to live
  // until the last use of `ids` below.
  const Ptr<SdkSettings> none = sdk ? nullptr : New<SdkSettings>();
  const SdkSettings& ids = sdk ? *sdk : *none;
  AligamesChannel::AliGameId() = ids.AliGameId;
  AligamesChannel::BridgeClass() = ids.AliBridgeClass;
  MiChannel::MiAppId() = ids.MiAppId;
  MiChannel::MiAppKey() = ids.MiAppKey;
  AdjustManager::Start(ids.AdjustAppToken);
  AdjustManager::SetKoreanPlatform(AdjustManager::PlatformType::GoogleAndIOS);
  AdjustManager::InitPurchaseEvent(
      std::string(AdjustEventData::NameOf(AdjustEventData::KoreanAdjustEventEnum::Purchase)), "KRW");
  NaverCafeController& forum = NaverCafeController::Instance();
  forum.CafeId = ids.NaverCafeId;
  forum.NaverLoginClientId = ids.NaverClientId;
  forum.NaverLoginClientSecret = ids.NaverClientSecret;
  // `SetUp` takes no arguments, so the ids are put on the object before it is called.
  forum.SetUp();
  UIUtils::InitGooglePlayService();
}

bool GameController::HotFixTest() { return false; }

void GameController::OnServerStateChanged(ServerState state) {
  if (state == ServerState::Verified) CheckVersion();
}

// Needs the loaded settings for its interval, which is in seconds. The timer has no owner and its
// handle is not kept, so nothing here can stop it, and a second call would add a second timer.
void GameController::StartCheckingNewVersion() {
  Timer::EndlessRepeat(AppSettings::Value()->VersionCheckInterval, {kNoOwner, [] { CheckVersion(); }});
}

Task<> GameController::CheckVersion() {
  // Without a flow configuration there is nothing to check against, so the check ends quietly, as
  // it does when the setting is off.
  if (!AppSettings::Value()->InGameVersionCheck || !VersionFlow::FlowConfig()) co_return;
  VersionCompareResult result = VersionCompareResult::Success;
  try {
    result = co_await VersionFlow::CheckVersionStatusInGame();
  } catch (const std::exception& error) {
    // A check that fails, for instance on a lost connection, must not disturb the player. It is
    // logged and dropped; the next timer tick or verified connection tries again.
    Log::Warning("in-game version check: {}", error.what());
    co_return;
  }
  // An optional patch lets the player go on. Every other result but success falls through to the
  // tip and the quit.
  if (result == VersionCompareResult::Success || result == VersionCompareResult::OptionalPatch) co_return;
  if (const Ref<GameController> root = Instance()) {
    co_await root->ShowCriticalTips(LanguageManager::ToLanguage(kNewVersionPublished));
  }
  // Reached once the tip has been closed, or straight away when there is no controller to show it.
  ApplicationUtils::Quit();
}

// The text is taken by value because the coroutine suspends: a reference to the caller's temporary
// string could dangle by the time it resumes.
Task<> GameController::ShowCriticalTips(std::string text) {
  Log::Info("ShowCriticalTips: {}", text);
  // The game stands still under the tip, and with it every time-out, and the session ends behind it (the player signs
  // in again or the game quits): what still waits for a reply is given up now, or its mask would outlast the tip.
  if (ServerConnector::Instance()) ServerConnector::GameSvrMsgSender().AbandonPending("given up: the session ended");
  // Its tips go too: standing still under the notice, one would lie there half hidden by its frame for good.
  if (const Ref<UICanvasRoot> root = UICanvasRoot::Instance(); root && root->TipsMsg) root->TipsMsg->Stop();
  CriticalCanvans->SetActive(true);
  // Game time stops only after the pending replies are given up and the notice is up. The dialog
  // is awaited at scale 0, so nothing it needs in order to close may depend on scaled time.
  Time::SetScale(0);
  co_await CriticalDialog->Show(text, false);
  // Sets normal speed, whatever the scale was before the tip.
  Time::SetScale(1);
  CriticalCanvans->SetActive(false);
}

Task<> GameController::ShowCopyRightSplash() {
  // The splash is an optional field of the component; without it the caller goes on at once. This
  // method shows it and waits, but does not hide it again.
  if (!CopyrightUpdater) co_return;
  CopyrightUpdater->SetActive(true);
  co_await WaitSeconds(CopyrightUpdater->Duration, this);
}

// True when the setting is on and the stored mark is 0, which is also the value read when no mark
// exists. With the setting on and a mark of 1 the clip is skipped.
bool GameController::NeedToPlayCG() {
  const bool notPlayed = Preferences::GetInt(std::string(CGPlayedKey)) == 0;
  const bool setting = AppSettings::Value()->PlayCG;
  const bool result = setting && notPlayed;
  Log::Info("PlayCG -> b:{} setting:{} prefs:{}", result, setting, notPlayed);
  return result;
}

Task<> GameController::PlayCG() {
  if (!CGClip) co_return;
  AudioManager::PauseBgm();
  if (const Ref<AssetUpdateController> loading = AssetUpdateController::Instance()) loading->SetActive(false);
  const Ref<Node> player = AC_UI::GetAsset<Node>(AC_UI::Items::CGPlayer, UICanvasRoot::Instance()->StaticUI);
  co_await player->Get<CGPlayer>()->StartPlay(CGClip, true);
  player->Destroy();
  // Lets go of the clip, so that it can be released, and makes a second call return at the top.
  CGClip = {};
  // Written after the playback has been awaited, so a game closed halfway through shows the clip
  // again at the next start.
  Preferences::SetInt(std::string(CGPlayedKey), 1);
}

bool GameController::UseGuide() { return true; }

void GameController::Guide() {
  const Ref<GuideController> guide = GuideController::Instance();
  // Without a guide controller the call does nothing.
  if (!guide) return;
  // `UseGuide` returns true, so the guide starts whenever a controller exists; the jump to the
  // last step is left for the case without one.
  if (Instance() && Instance()->UseGuide()) {
    guide->StartGuide();
  } else {
    guide->JumpToLast();
  }
}

void GameController::AddQuit() {
  // The test keeps repeated calls from adding a second component, which would ask the question
  // twice for one key press.
  if (!node->Get<GameQuit>()) node->Add<GameQuit>();
}

void GameController::OnPause(bool paused) { Log::Info("application paused: {}", paused); }

void GameController::OnQuit() {
  Log::Info("application quit");
  try {
    ServerConnector::Close();
  } catch (const std::exception&) {
    // Nothing more can be done while quitting.
  }
}

namespace {

// The question answers whatever stands on the screen: a guide's mask, its press layer and its finger lie below it,
// so a player asked in the middle of a guide can still say no. Raised, never lowered.
Task<> AskToLeave() {
  // Agreeing quits the game; the empty second callback means that declining does nothing further
  // here.
  const Ref<MsgWindow> box = co_await UIUtils::MsgWindowAsk(LanguageManager::ToLanguage(kQuitQuestion),
                                                            {kNoOwner, [] { ApplicationUtils::Quit(); }}, {});
  // The larger order wins: with a limit of 100, a box at 50 rises to 100 and one at 120 stays. The
  // box can be null, so it is tested first.
  if (box && box->canvas) box->canvas->SetSortingOrder(std::max(box->canvas->SortingOrder(), UIUtils::MaxSortingOrder));
}

}  // namespace

// Runs every frame, so the cheap tests come first. The back key arrives as Escape, and on
// platforms other than Android that key is ignored here.
void GameQuit::OnUpdate() {
  if (ApplicationUtils::Platform() != RuntimePlatform::Android || !Input::WasPressed(Key::Escape)) return;
  // The store's sheet takes the back key first, as the store's own does on a phone: it cancels the purchase.
  if (StoreSheetWindow::IsUp()) return;
  // Not awaited, so the frame goes on while the question stands.
  AskToLeave();
}

}  // namespace game
