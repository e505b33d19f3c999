/*
 * Takes an account and password, typed or belonging to a guest, and hands them to the login
 * manager, which carries on the sign-in. The panel fills its fields from protected storage
 * whenever it is enabled, so the player sees whatever was last written under the two login keys.
 * The guest button uses a second pair of keys: it offers the stored guest or registers a new one.
 * The window itself switches the panel on and opens RegisterView for registration or recovery.
 */
#include "login/windows/LoginWindow.h"

#include "common/device/BuildConfig.h"
#include "common/value/CommonUtils.h"
#include "config/app/Notices.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/io/Device.h"
#include "engine/io/ProtectedStorage.h"
#include "engine/scene/Reflect.h"
#include "engine/text/InputField.h"
#include "login/LoginManager.h"
#include "login/LoginTips.h"
#include "login/windows/AccountFormWindow.h"
#include "network/GameDocument.h"
#include "platform/webapi/AccountAPIs.h"
#include "ui/framework/UIManager.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(LoginWindow, WindowBase, FIELDS(loginView), ACTIONS(ShowLogin, ShowRegisterView, ShowRetrieveView));
RECORD(LoginView::TransformData, FIELDS(accountInput, pwdInput));
COMPONENT(LoginView, Component, FIELDS(window, data),
          ACTIONS(LoginBtn, FindPwdBtn, RegisterBtn, TouristBtn, AccountInputChange, PwdInputChange));

namespace {

constexpr TextId kAccountEmpty{11180}, kPasswordEmpty{11181}, kGuestQuestion{11182}, kGuestSignIn{11183},
    kNewGuest{11184}, kGuestMade{11185};
constexpr int kGuestMadeTip = 22009;

std::string Stored(std::string_view key) { return ProtectedStorage::GetString(std::string(key)); }

void OpenRegisterView(bool isRegister) {
  UIManager::Instance().OpenWindow<RegisterView>(
      [isRegister](const Ref<RegisterView> view) { view->ShowData(isRegister); }, kFullScreen);
}

}  // namespace

void LoginWindow::ShowLogin() { loginView->SetActive(true); }
void LoginWindow::ShowRegisterView() { OpenRegisterView(true); }
void LoginWindow::ShowRetrieveView() { OpenRegisterView(false); }

void LoginView::OnEnable() { DefaultInputValue(); }

void LoginView::DefaultInputValue() {
  data.accountInput->SetText(Stored(LoginManager::LoginNameKey));
  data.pwdInput->SetText(Stored(LoginManager::LoginPassKey));
}

void LoginView::Login(std::string passportId, std::string password) {
  // Writes the login keys too, so a guest who signs in here is also the account filled in when the
  // panel next shows. Both are stored before the strings are moved from.
  ProtectedStorage::SetString(std::string(LoginManager::LoginNameKey), passportId);
  ProtectedStorage::SetString(std::string(LoginManager::LoginPassKey), password);
  GameDocument::Instance()->LoginManager->SetZorvLoginUserInput({std::move(passportId), std::move(password)});
}

void LoginView::LoginBtn() {
  const std::string account = data.accountInput->Text(), password = data.pwdInput->Text();
  if (account.empty()) return LoginTips::Show(LanguageManager::ToLanguage(kAccountEmpty));
  if (password.empty()) return LoginTips::Show(LanguageManager::ToLanguage(kPasswordEmpty));
  // Stored by the login manager when it takes the input.
  GameDocument::Instance()->LoginManager->SetZorvLoginUserInput({account, password});
}

void LoginView::FindPwdBtn() { window->ShowRetrieveView(); }
void LoginView::RegisterBtn() { window->ShowRegisterView(); }
void LoginView::AccountInputChange(std::string) {}
void LoginView::PwdInputChange(std::string) {}

void LoginView::TouristBtn() {
  const std::string passport = Stored(TouristNameKey), password = Stored(TouristPassKey);
  // No stored guest means nothing to ask, so one is registered straight away.
  if (CommonUtils::IsNullOrAllSpace(passport)) {
    TouristRegister();
    return;
  }
  // Both answers act: confirm signs in as the stored guest, cancel registers a new one, whose
  // success replaces the stored pair.
  LoginTips::Ask(FormatText(kGuestQuestion, passport),
                 {this, [this, passport, password] { Login(passport, password); }},
                 {this, [this] { TouristRegister(); }}, LanguageManager::ToLanguage(kGuestSignIn),
                 LanguageManager::ToLanguage(kNewGuest));
}

Task<> LoginView::TouristRegister() {
  const Ptr<TouristsRegisterOutput> reply = co_await PlatformInterface::TouristsRegister(
      BuildConfig::LoadCurrentBuildConfig()->PlatformSource, Device::Info().name);
  if (!PlatformInterface::IsSuccess(*reply)) co_return;
  // Stored before the box opens, so the new guest is kept even if the box is never confirmed; the
  // next press of the guest button then offers it.
  ProtectedStorage::SetString(std::string(TouristNameKey), reply->passportId);
  ProtectedStorage::SetString(std::string(TouristPassKey), reply->password);
  // The tip table's text wins; kGuestMade is used only when there is no row 22009.
  const Maybe<const TipMsgDefine> row = ToTipDefine(kGuestMadeTip);
  const std::string text = LanguageManager::ToLanguage(row ? TextId{row->ContentId} : kGuestMade);
  // The action holds its own copies of the passport and password, since the reply may be gone when
  // it runs.
  LoginTips::Confirm(
      text, {this, [this, passport = reply->passportId, password = reply->password] { Login(passport, password); }});
}

}  // namespace game
