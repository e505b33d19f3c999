/*
 * Shows the sign-in choices of the platform the game runs on and records the button pressed in the
 * login manager; it signs nobody in itself.
 */
#include "login/windows/KoreanLoginWindow.h"

#include "common/device/ApplicationUtils.h"
#include "engine/scene/Reflect.h"
#include "login/LoginManager.h"
#include "network/GameDocument.h"

namespace game {

COMPONENT(KoreanLoginWindow, WindowBase, FIELDS(AndriodView, AppleView), OPTIONAL(AppleButton),
          ACTIONS(OnClick_Apple, OnClick_Google, OnClick_Facebook, OnClick_Guest));

namespace {

void Choose(KoreanLoginApproach approach) {
  const Ref<LoginManager> login = GameDocument::Instance()->LoginManager;
  // The approach is written before the flag, so that code waiting on HasKoreanLoginInput finds the
  // new choice when it turns true.
  login->KoreanLoginApproach_ = approach;
  login->HasKoreanLoginInput = true;
}

}  // namespace

void KoreanLoginWindow::OnAwake() {
  WindowBase::OnAwake();
  // Anything other than iOS gets AndriodView, and exactly one of the two views is switched on.
  const bool iPhone = ApplicationUtils::Platform() == RuntimePlatform::IOS;
  AndriodView->SetActive(!iPhone);
  AppleView->SetActive(iPhone);
}

void KoreanLoginWindow::OnClick_Apple() {
  Log::Info("On Click AppleID");
  Choose(KoreanLoginApproach::AppleID);
}

void KoreanLoginWindow::OnClick_Google() {
  Log::Info("On Click Google");
  Choose(KoreanLoginApproach::Google);
}

void KoreanLoginWindow::OnClick_Facebook() {
  Log::Info("On Click Facebook");
  Choose(KoreanLoginApproach::Facebook);
}

void KoreanLoginWindow::OnClick_Guest() {
  Log::Info("On Click Guest");
  Choose(KoreanLoginApproach::ZorvGuest);
}

}  // namespace game
