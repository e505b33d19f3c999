/*
 * Runs the store-account windows: one records how the player wants to sign in, the others bind a
 * guest to a store account. The sign-in window leaves its choice in LoginManager as an approach
 * and a flag. Each binding window gets an AccountInfo from its channel and hands it to the shared
 * DoBindAccount, which sends it to the platform and calls EndBind and ForgetGuest, the two steps a
 * window may override. A successful bind ends in a box that logs the player out. The small
 * components at the end set their object's state on creation.
 */
#include "login/windows/StoreAccountWindows.h"

#include "app/AppSettings.h"
#include "common/device/ApplicationUtils.h"
#include "common/device/BuildConfig.h"
#include "engine/io/Preferences.h"
#include "engine/scene/Reflect.h"
#include "login/LoginTips.h"
#include "network/GameDocument.h"
#include "platform/channels/SDKManager.h"
#include "platform/minors/AntiAddictController.h"
#include "platform/services/OutsideServices.h"
#include "platform/webapi/AccountAPIs.h"
#include "platform/webapi/PlatformAPISetting.h"
#include "player/GameSettingManager.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

// Both buttons are listed as optional, and OnAwake accordingly tests each one before touching it.
COMPONENT(FirebaseLoginWindow, WindowBase, OPTIONAL(GoogleButton, GameCenterButton),
          ACTIONS(OnClickGameCenter, OnClickGoogle, OnClickFacebook, OnClickGuest));
COMPONENT(KoreaBindWindow, WindowBase, OPTIONAL(GoogleButton, GameCenterButton),
          ACTIONS(OnClickGoogle, OnClickGameCenter, OnClickFacebook));
COMPONENT(FirebaseBindWindow, WindowBase, OPTIONAL(GoogleButton, GameCenterButton),
          ACTIONS(OnClickGoogle, OnClickGameCenter, OnClickFacebook));
COMPONENT(KoreanBtnLock, Component);
COMPONENT(KoreanSwitch, Component, OPTIONAL(stateWhenKorea, stateWhenNotKorea));
COMPONENT(DisableWhenKoreanCbt, Component);
COMPONENT(DisableWhenApplyCopyright, Component);

namespace {

constexpr TextId kNoStoreAccount{13159}, kBoundPleaseSignIn{13160};
constexpr std::string_view kFailedToken = "-1";

Ref<LoginManager> Manager() { return GameDocument::Instance()->LoginManager; }

// The approach is written before the flag, so whoever finds the flag set also finds the choice in
// place.
void ChooseFirebase(FirebaseLoginApproach approach) {
  Manager()->FirebaseLoginApproach_ = approach;
  Manager()->HasFirebaseLoginInput = true;
}

bool OnIPhone() { return ApplicationUtils::Platform() == RuntimePlatform::IOS; }

}  // namespace

// ---- Firebase sign-in

void FirebaseLoginWindow::OnAwake() {
  WindowBase::OnAwake();
  // Android shows Google and hides Game Center, iOS does the reverse, and any other platform hides
  // both.
  if (GoogleButton) GoogleButton->SetActive(ApplicationUtils::Platform() == RuntimePlatform::Android);
  if (GameCenterButton) GameCenterButton->SetActive(OnIPhone());
}

void FirebaseLoginWindow::OnClickGameCenter() {
  Log::Info("OnClickGameCenter");
  ChooseFirebase(FirebaseLoginApproach::GameCenter);
}

void FirebaseLoginWindow::OnClickGoogle() {
  Log::Info("OnClickGoogle");
  ChooseFirebase(FirebaseLoginApproach::Google);
}

void FirebaseLoginWindow::OnClickFacebook() {
  Log::Info("OnClickFacebook");
  ChooseFirebase(FirebaseLoginApproach::Facebook);
}

void FirebaseLoginWindow::OnClickGuest() {
  Log::Info("OnClickGuest");
  ChooseFirebase(FirebaseLoginApproach::ZorvGuest);
}

// ---- Binding

Task<> GuestBindWindow::DoBindAccount(Ptr<AccountInfo> accountInfo, std::string channelType) {
  // A failed store sign-in gives no account, or one whose token is "-1": neither is bound.
  if (!accountInfo || accountInfo->Token == kFailedToken) {
    LoginTips::Show(LanguageManager::ToLanguage(kNoStoreAccount));
    // Each return path calls EndBind once, a failed one included, because the store sign-in has
    // already been tried by the time this method runs.
    EndBind(false);
    co_return;
  }
  // The guest is named by the user id that AntiAddictController holds, the store account by its
  // own id and token.
  const Ptr<EmptyOutput> reply = co_await PlatformInterface::TouristsBindAccount(
      AntiAddictController::UserId(), channelType, PlatformAPISetting::Platform(),
      BuildConfig::LoadCurrentBuildConfig()->PlatformSource, accountInfo->UserId, accountInfo->Token);
  if (!PlatformInterface::IsSuccess(*reply)) {
    LoginTips::Show(reply->RetDesc());
    EndBind(false);
    co_return;
  }
  // The channel hears of the bind before the guest's data is cleared, and both happen before the
  // box opens, so the guest is forgotten even if the player never answers it.
  EndBind(true);
  ForgetGuest();
  // The callback captures nothing, so it does not rely on this window when the player answers.
  LoginTips::Confirm(LanguageManager::ToLanguage(kBoundPleaseSignIn),
                     {kNoOwner, [] {
                        // As the settings' own log-out does: what
                        // the player changed there is kept.
                        GameSettingManager::GetInstance().SaveToLocal();
                        // Manager() goes through Instance(), which is none while the document is
                        // being rebuilt.
                        if (GameDocument::Instance()) {
                          Manager()->Logout();
                        }
                      }});
}

// The base does not know which channel is running, so it asks for both types and skips the one
// that comes back null.
void GuestBindWindow::ForgetGuest() {
  if (const auto korean = SDKManager::SDKChannelAs<KoreanChannel>()) korean->ClearZorvGuestInfo();
  if (const auto firebase = SDKManager::SDKChannelAs<FirebaseChannel>()) firebase->ClearZorvGuestInfo();
}

// Nothing to undo by default; FirebaseBindWindow relies on this empty version.
void GuestBindWindow::EndBind(bool) {}

void KoreaBindWindow::EndBind(bool bound) {
  if (const auto korean = SDKManager::SDKChannelAs<KoreanChannel>()) korean->EndBind(bound);
}

void KoreaBindWindow::OnAwake() {
  WindowBase::OnAwake();
  // Hidden on iOS too, unlike in the Firebase windows.
  if (GameCenterButton) GameCenterButton->SetActive(false);
}

void KoreaBindWindow::ForgetGuest() {
  // The override adds to the base step, which still has to run to clear the channel's guest data.
  GuestBindWindow::ForgetGuest();
  // Forgets the saved regional approach, so that the sign-in window is offered again.
  SDKManager::ClearLoginIfonWhenKorea();
}

namespace {

// Without a Korean channel the result is null, which DoBindAccount answers with its tip, so the
// click handlers need no check of their own.
Task<Ptr<AccountInfo>> SignInForBind(KoreanLoginApproach approach) {
  const auto channel = SDKManager::SDKChannelAs<KoreanChannel>();
  if (!channel) co_return nullptr;
  co_return co_await channel->LoginOneChanelForBind(approach);
}

}  // namespace

Task<> KoreaBindWindow::OnClickGoogle() {
  Log::Info("OnClickGoogle");
  co_await DoBindAccount(co_await SignInForBind(KoreanLoginApproach::Google), "Google");
}

Task<> KoreaBindWindow::OnClickGameCenter() {
  Log::Info("OnClickGameCenter");
  // Here the Game Center button signs in with an Apple ID; FirebaseBindWindow uses a Game Center
  // login and reports the same "Apple" type.
  co_await DoBindAccount(co_await SignInForBind(KoreanLoginApproach::AppleID), "Apple");
}

Task<> KoreaBindWindow::OnClickFacebook() {
  Log::Info("OnClickFacebook");
  IFacebook& facebook = OutsideServices::Facebook();
  // Facebook is set up and any earlier session logged out before the new sign-in. A log-out that
  // throws is logged as a warning and does not stop the bind.
  if (!facebook.IsInitialized()) facebook.Init();
  try {
    facebook.LogOut();
  } catch (const std::exception& error) {
    Log::Warning("Facebook log-out: {}", error.what());
  }
  co_await DoBindAccount(co_await SignInForBind(KoreanLoginApproach::Facebook), "Facebook");
}

void FirebaseBindWindow::OnAwake() {
  WindowBase::OnAwake();
  if (GoogleButton) GoogleButton->SetActive(ApplicationUtils::Platform() == RuntimePlatform::Android);
  if (GameCenterButton) GameCenterButton->SetActive(OnIPhone());
}

Task<> FirebaseBindWindow::OnClickGoogle() {
  Log::Info("OnClickGoogle");
  const auto channel = SDKManager::SDKChannelAs<FirebaseChannel>();
  // A missing channel becomes a null account, so the player sees the tip and no request is sent.
  co_await DoBindAccount(channel ? co_await channel->DoGoogleLogin() : nullptr, "Google");
}

Task<> FirebaseBindWindow::OnClickGameCenter() {
  Log::Info("OnClickGameCenter");
  const auto channel = SDKManager::SDKChannelAs<FirebaseChannel>();
  co_await DoBindAccount(channel ? co_await channel->DoGameCenterLogin() : nullptr, "Apple");
}

void FirebaseBindWindow::OnClickFacebook() {}

// ---- Switches

void KoreanBtnLock::OnCreate() { SetBtnState(true); }
void KoreanBtnLock::SetBtnState(bool state) { SetActive(state); }

// With the default of stateWhenNotKorea, false, the object ends up hidden.
void KoreanSwitch::OnCreate() { SetActive(stateWhenNotKorea); }

void DisableWhenKoreanCbt::OnCreate() {
  // IsInited guards the dereference of Value(); while the settings are not ready the object keeps
  // its state.
  if (AppSettings::IsInited() && AppSettings::Value()->KoreanCbt) SetActive(false);
}

}  // namespace game
