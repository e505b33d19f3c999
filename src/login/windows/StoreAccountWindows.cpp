#include "login/windows/StoreAccountWindows.h"

#include "app/AppSettings.h"
#include "common/device/ApplicationUtils.h"
#include "common/device/BuildConfig.h"
#include "engine/io/Preferences.h"
#include "engine/scene/Reflect.h"
#include "login/LoginTips.h"
#include "network/GameDocument.h"
#include "platform/webapi/AccountAPIs.h"
#include "platform/webapi/PlatformAPISetting.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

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

void ChooseFirebase(FirebaseLoginApproach approach) {
  Manager()->FirebaseLoginApproach_ = approach;
  Manager()->HasFirebaseLoginInput = true;
}

bool OnIPhone() { return ApplicationUtils::Platform() == RuntimePlatform::IOS; }

}  // namespace

// ---- Firebase sign-in

void FirebaseLoginWindow::OnAwake() {
  WindowBase::OnAwake();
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

Task<> GuestBindWindow::DoBindAccount(std::optional<SignedInAccount> accountInfo, std::string channelType) {
  if (!accountInfo || accountInfo->Token == kFailedToken) {
    LoginTips::Show(LanguageManager::ToLanguage(kNoStoreAccount));
    co_return;
  }
  const Ptr<EmptyOutput> reply = co_await PlatformInterface::TouristsBindAccount(
      LoginManager::Account().UserId, channelType, PlatformAPISetting::Platform(),
      BuildConfig::LoadCurrentBuildConfig()->PlatformSource, accountInfo->UserId, accountInfo->Token);
  if (!PlatformInterface::IsSuccess(*reply)) {
    LoginTips::Show(reply->RetDesc());
    co_return;
  }
  ForgetGuest();
  LoginTips::Confirm(LanguageManager::ToLanguage(kBoundPleaseSignIn), {kNoOwner, [] {
                                                                         if (GameDocument::Instance()) {
                                                                           Manager()->Logout();
                                                                         }
                                                                       }});
}

void GuestBindWindow::ForgetGuest() {
  // TODO(platform): the channel's ClearZorvGuestInfo()
}

void KoreaBindWindow::OnAwake() {
  WindowBase::OnAwake();
  if (GameCenterButton) GameCenterButton->SetActive(false);
}

void KoreaBindWindow::ForgetGuest() {
  GuestBindWindow::ForgetGuest();
  // Forgets the saved regional approach, so that the sign-in window is offered again.
  Preferences::SetString(std::string(LoginManager::ApproachKey), "-1");
}

Task<> KoreaBindWindow::OnClickGoogle() {
  Log::Info("OnClickGoogle");
  // TODO(platform): the account of `co_await KoreanChannel::LoginOneChanel(KoreanLoginApproach::Google)`
  co_await DoBindAccount(std::nullopt, "Google");
}

Task<> KoreaBindWindow::OnClickGameCenter() {
  Log::Info("OnClickGameCenter");
  // TODO(platform): the account of `co_await KoreanChannel::LoginOneChanel(KoreanLoginApproach::AppleID)`
  co_await DoBindAccount(std::nullopt, "Apple");
}

Task<> KoreaBindWindow::OnClickFacebook() {
  Log::Info("OnClickFacebook");
  // TODO(platform): make sure the Facebook SDK is initialised, log out of it (a failure only logged), then the account
  // of `co_await KoreanChannel::LoginOneChanel(KoreanLoginApproach::Facebook)`
  co_await DoBindAccount(std::nullopt, "Facebook");
}

void FirebaseBindWindow::OnAwake() {
  WindowBase::OnAwake();
  if (GoogleButton) GoogleButton->SetActive(ApplicationUtils::Platform() == RuntimePlatform::Android);
  if (GameCenterButton) GameCenterButton->SetActive(OnIPhone());
}

Task<> FirebaseBindWindow::OnClickGoogle() {
  Log::Info("OnClickGoogle");
  // TODO(platform): the account of FirebaseChannel::DoGoogleLogin()
  co_await DoBindAccount(std::nullopt, "Google");
}

Task<> FirebaseBindWindow::OnClickGameCenter() {
  Log::Info("OnClickGameCenter");
  // TODO(platform): the account of `co_await FirebaseChannel::DoGameCenterLogin()`
  co_await DoBindAccount(std::nullopt, "Apple");
}

void FirebaseBindWindow::OnClickFacebook() {}

// ---- Switches

void KoreanBtnLock::OnCreate() { SetBtnState(true); }
void KoreanBtnLock::SetBtnState(bool state) { SetActive(state); }

void KoreanSwitch::OnCreate() { SetActive(stateWhenNotKorea); }

void DisableWhenKoreanCbt::OnCreate() {
  if (AppSettings::IsInited() && AppSettings::Value()->KoreanCbt) SetActive(false);
}

}  // namespace game
