#include "login/windows/LoginWindow.h"

#include "engine/io/ProtectedStorage.h"
#include "engine/scene/Reflect.h"
#include "engine/text/InputField.h"
#include "login/LoginManager.h"
#include "login/LoginTips.h"
#include "network/GameDocument.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(LoginWindow, WindowBase, FIELDS(loginView));
RECORD(LoginView::TransformData, FIELDS(accountInput, pwdInput));
COMPONENT(LoginView, Component, FIELDS(window, data), ACTIONS(LoginBtn));

namespace {
constexpr TextId kAccountEmpty{11180}, kPasswordEmpty{11181};
}

void LoginWindow::ShowLogin() { loginView->SetActive(true); }

void LoginView::OnEnable() {
  data.accountInput->SetText(ProtectedStorage::GetString(std::string(LoginManager::LoginNameKey)));
  data.pwdInput->SetText(ProtectedStorage::GetString(std::string(LoginManager::LoginPassKey)));
}

void LoginView::Login(std::string passportId, std::string password) {
  ProtectedStorage::SetString(std::string(LoginManager::LoginNameKey), passportId);
  ProtectedStorage::SetString(std::string(LoginManager::LoginPassKey), password);
  GameDocument::Instance()->LoginManager->SetZorvLoginUserInput({std::move(passportId), std::move(password)});
}

void LoginView::LoginBtn() {
  const std::string account = data.accountInput->Text(), password = data.pwdInput->Text();
  if (account.empty()) return LoginTips::Show(LanguageManager::ToLanguage(kAccountEmpty));
  if (password.empty()) return LoginTips::Show(LanguageManager::ToLanguage(kPasswordEmpty));
  GameDocument::Instance()->LoginManager->SetZorvLoginUserInput({account, password});
}

}  // namespace game
