/*
 * Takes the game from a bare process to a finished start-up behind the login scene's screen. The
 * static Init opens the login bundles, loads the scene and waits for its screen to register
 * itself; the member Init then runs the sequence, in which patching comes before asset set-up,
 * settings, preloading and the start-up tasks. The steps share one progress bar: preloading fills
 * it up to preloadAssetPercent and the tasks fill the rest. A false result means that the start
 * ended early, after a failure dialog or because the version flow returned false.
 */
#include "app/startup/AssetUpdateController.h"
#include "devtools/DebugConsoleRemote.h"
#include "devtools/DebugConsoleSetup.h"

#include "app/AppSettings.h"
#include "app/patching/CustomVersionFlowFactory.h"
#include "app/scenes/SceneDirector.h"
#include "app/startup/KoreanProto.h"
#include "assets/AC_UI.h"
#include "assets/AssetBundleManager.h"
#include "assets/AssetContainer.h"
#include "assets/Catalog.h"
#include "common/device/ApplicationUtils.h"
#include "common/device/BuildConfig.h"
#include "common/text/Strings.h"
#include "engine/bundle/SpriteAtlas.h"
#include "engine/io/Device.h"
#include "engine/io/Preferences.h"
#include "engine/scene/Reflect.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Text.h"
#include "platform/channels/SDKManager.h"
#include "platform/webapi/PlatformAPISetting.h"
#include "ui/framework/SimpleDialog.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ProgressBars.h"

namespace game {

COMPONENT(AssetUpdateController, Component,
          FIELDS(ProgressRoot, ProgressBar, ProgressTxt, VersionTxt, LoginUpdateDialog, koreanProto),
          OPTIONAL(SpineRoot, LoadingWordId, preloadAssetPercent));

namespace {

constexpr TextId kNoNetwork{10427}, kPlatformFailed{10428}, kTaskFailed{10430};
constexpr int kSlowTaskMilliseconds = 100;

constexpr std::string_view kLoginAtlas = "Assets/StaticAssets/Login/LoginAtlas.spriteAtlas";

Ref<AssetUpdateController> instance;
Ref<SpriteAtlas> loginAtlas;

}  // namespace

// The loading screen as the update flow's view. It holds the screen weakly: the flow may outlive it.
class AssetUpdateController::View : public IVersionFlowView {
 public:
  explicit View(Ref<AssetUpdateController> screen) : screen_(std::move(screen)) {}
  void SetTextInfo(std::string_view text) override { screen_->ProgressTxt->SetText(text); }
  // The flow's step progress is dropped; the bar follows the total alone, so it doesn't fall back
  // when a new step begins.
  void SetProgress(float) override {}
  void SetTotalProgress(float progress) override { screen_->ProgressBar->SetPercent(progress); }
  Task<bool> OnShowDialog(std::string text, bool showCancel) override {
    // A result other than Ok reaches the flow as a refusal.
    co_return co_await screen_->LoginUpdateDialog->Show(text, showCancel) == SimpleDialog::Result::Ok;
  }

 private:
  Ref<AssetUpdateController> screen_;
};

const List<std::string>& AssetUpdateController::ConstBundleList() {
  // The same list serves twice: Init caches these bundles, and the check for early bundles leaves
  // them out.
  static const List<std::string> bundles{"loginscene", "login", "font"};
  return bundles;
}

Ref<AssetUpdateController> AssetUpdateController::Instance() { return instance; }
Ref<SpriteAtlas> AssetUpdateController::LoginAtlas() { return loginAtlas; }

void AssetUpdateController::OnCreate() {
  instance = this;
  ProgressRoot->SetActive(false);
}

void AssetUpdateController::OnDestroy() {
  // Clears the pointer only if it still names this screen, so that a screen destroyed late doesn't
  // wipe out a successor that has already registered.
  if (instance.Get() == this) instance = {};
}

bool AssetUpdateController::IsPendingVersion() { return Preferences::GetInt(std::string(PendingVersionKey)) == 1; }
// The stored value is the reverse of the question: 0 means that the terms still have to be shown,
// 1 that they were accepted.
bool AssetUpdateController::NeedFirstProto() { return Preferences::GetInt(std::string(KoreanProtoKey)) == 0; }
void AssetUpdateController::SetNeedFirstProto(bool need) {
  Preferences::SetInt(std::string(KoreanProtoKey), need ? 0 : 1);
}

Task<bool> AssetUpdateController::Init(List<StartupTask> tasks) {
  // The manifest is read here for the login bundles and once more after the version flow, which
  // may have brought in new files.
  AssetBundleManager::LoadManifest();
  for (const std::string& bundle : ConstBundleList()) AssetBundleManager::CacheAssetBundle(bundle);
  // The log-in screen's sprites, with their bundle kept open for the whole run.
  Guard("LoginAtlas",
        [] { loginAtlas = AssetBundleManager::LoadAssetInAssetBundle<SpriteAtlas>(kLoginAtlas, "login", false); });
  // The scene's screen sets `instance` in its OnCreate, so the sequence can't go on until the loop
  // below has seen it.
  GameController::Instance()->SceneDirector->EnterSceneBeforeAssetUpdated(AC_Scenes::Items::Login);
  while (!instance) co_await NextFrame();
  co_return co_await instance->Init(std::move(tasks), ConstBundleList());
}

Task<> AssetUpdateController::FailAndQuit(std::string text) {
  co_await LoginUpdateDialog->Show(text, false);
  ApplicationUtils::Quit();
}

Task<bool> AssetUpdateController::Init(List<StartupTask> tasks, List<std::string> loginBundles) {
  if (Device::Reachability() == NetworkReachability::None) {
    co_await FailAndQuit(LanguageManager::ToLanguage(kNoNetwork));
    co_return false;
  }
  const auto [ok, message] = co_await SDKManager::Init();
  if (!ok) {
    co_await FailAndQuit(LanguageManager::ToLanguage(kPlatformFailed) + message);
    co_return false;
  }

  ProgressRoot->SetActive(true);
  // Cleared first, so that a second run doesn't append the words again.
  loadingWords_.clear();
  for (const int id : LoadingWordId) loadingWords_.push_back(LanguageManager::ToLanguage(id));
  UpdateLoadingPercent(0);
  UpdateVersionTxt();

  if (NeedFirstProto()) {
    // Acceptance is written to the preferences, and the loop below polls that same value once a
    // frame. Later starts find it at 1 and skip the panel.
    koreanProto->Show({kNoOwner, [](bool accepted) {
                         if (accepted) SetNeedFirstProto(false);
                       }});
    while (NeedFirstProto()) co_await NextFrame(this);
  }

  const std::string channel = BuildConfig::LoadCurrentBuildConfig()->VersionFlowConfig;
  // An empty channel skips the version flow altogether, and the start goes on with the files that
  // are already there.
  if (!channel.empty()) {
    const Ptr<IVersionFlowConfig> config = CustomVersionFlowFactory().Create(channel);
    UpdateServers::TrustCertificate();
    // Waits for the whole flow, which reports through the View. The steps below depend on patched
    // files, so a false result ends the start before they run.
    const bool current =
        co_await VersionFlow::Start(config, New<View>(this), IsPendingVersion(), New<VersionFlowCustomTranslator>());
    if (!current) co_return false;
  }
  // Shown again because the flow may have changed the local version or the pending mark.
  UpdateVersionTxt();

  // From here on bundles come through the version flow's loader. It has to be in place before the
  // manifest, the languages and the containers are read, or they would still come by the earlier
  // route.
  AssetBundleManager::SetupLoader(New<VersionFlow::AssetBundleLoader>());
  CheckCurBundleList(loginBundles);
  AssetBundleManager::LoadManifest();
  LanguageManager::Reload();
  SetupAssetContainers();
  AppSettings::Init();
  GameController::Instance()->StartCheckingNewVersion();
  co_await PreloadAssets();

  // Connects only when the settings name a remote console and none is enabled yet.
  if (const std::string& remote = AppSettings::Value()->RemoteConsole;
      !remote.empty() && !QxCommon::DebugConsoleRemote::Enabled()) {
    QxCommon::DebugConsoleRemote::Connect(remote, DebugConsoleSetup::kAppName);
  }
  // The request settings are copied before the start-up tasks run, so a task that sends requests
  // already finds them.
  PlatformAPISetting::Current().SpinRequestMode = AppSettings::Value()->PlatformAPISpinMode;
  PlatformAPISetting::Current().RequestTimeOutInSec = AppSettings::Value()->PlatformAPIRequestTimeout;

  if (!co_await RunTasks(std::move(tasks))) co_return false;

  AC_UI::GetAsset<Node>(AC_UI::Items::piaoxue, node);
  co_await WaitSeconds(1, this);
  ProgressRoot->SetActive(false);
  co_return true;
}

Task<bool> AssetUpdateController::RunTasks(List<StartupTask> tasks) {
  const int count = tasks.Count();
  for (int i = 0; i < count; ++i) {
    const StartupTask& task = tasks[i];
    // Anything thrown fails the task, whatever it is and whatever its message.
    std::exception_ptr failed;
    const auto started = std::chrono::steady_clock::now();
    try {
      task.action();
    } catch (...) {
      // A coroutine can't co_await inside a catch block, so the exception is kept here and the
      // dialog is shown after the block.
      failed = std::current_exception();
    }
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    if (milliseconds > kSlowTaskMilliseconds) Log::Info("init task: {} -> {}ms", task.name, milliseconds);
    if (failed) {
      const std::string failure = Describe(failed);
      Log::Error("init task {} failed: {}", task.name, failure);
      co_await FailAndQuit(FormatText(kTaskFailed, task.name, failure));
      co_return false;
    }
    // The first task counts as 0 and the last as 1. With five tasks and a preloading share of 0.9,
    // the third gives 2/4 = 0.5 and the bar stands at 0.9 + 0.5 × 0.1 = 0.95. A single task goes
    // straight to 1, which also avoids dividing by zero.
    const float done = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 1.f;
    UpdateLoadingPercent(preloadAssetPercent + done * (1 - preloadAssetPercent));
    // Gives the screen a frame to draw the new percentage before the next task blocks the thread.
    co_await NextFrame(this);
  }
  co_return true;
}

void AssetUpdateController::UpdateLoadingPercent(float percent) {
  if (!loadingWords_.empty()) {
    // Spreads the words over the bar. With five words, 0.5 gives floor(4 × 0.5) = 2, the third
    // word, and the last one appears only at 1. The clamp keeps a percentage outside 0 to 1 from
    // indexing past the list.
    const int word = static_cast<int>(std::floor(static_cast<float>(loadingWords_.Count() - 1) * percent));
    ProgressTxt->SetText(loadingWords_[std::clamp(word, 0, loadingWords_.Count() - 1)]);
  }
  ProgressBar->SetPercent(percent);
}

void AssetUpdateController::UpdateVersionTxt() {
  VersionTxt->SetText(VersionFlow::GetLocalVersion(false).Obj.ToString() + (IsPendingVersion() ? " pending" : ""));
}

void AssetUpdateController::SetupAssetContainers() { game::SetupAssetContainers(); }

Task<> AssetUpdateController::PreloadAssets() {
  List<Ptr<PreloadRequest>> requests;
  // Without a preload config the request list stays empty, and the containers are still preloaded.
  if (const auto& config = AppSettings::Value()->PreloadConfig; config) {
    for (const PreloadRequestConfig& entry : PreloadRequestConfig::ParseList(config->bytes)) {
      requests.push_back(New<PreloadRequest>(entry));
    }
  }
  co_await AssetContainer::PreLoadContainers(
      [self = Ref<AssetUpdateController>(this)](float progress, std::string_view) {
        // The callback may come after the screen is gone, hence the check. Progress is scaled to
        // the preloading share: 0.5 becomes 0.45 of the bar when the share is 0.9.
        if (self) self->UpdateLoadingPercent(self->preloadAssetPercent * progress);
      },
      requests);
}

// Gathers the names of open bundles outside the login list and reports them together in one log
// entry and one dialog. With none, it ends without a dialog.
Task<> AssetUpdateController::CheckCurBundleList(List<std::string> loginBundles) {
  List<std::string> early;
  for (const Ref<AssetBundleWrapper>& bundle : AssetBundleManager::GetLoadedBundleList()) {
    if (!loginBundles.Contains(bundle->BundleName)) early.push_back(bundle->BundleName);
  }
  if (early.empty()) co_return;
  const std::string message =
      "Warning: [" + Join(", ", early) + "] 不应该在此时被加载，可能导致资源无法更新，请及时上报此问题";
  Log::Error(message);
  co_await LoginUpdateDialog->Show(message, false);
}

}  // namespace game
