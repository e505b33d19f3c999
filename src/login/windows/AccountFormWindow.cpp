/*
 * Runs the forms in which a player registers, resets a password or binds a guest to a mobile
 * number. The shared base asks for a verification code and swaps the code button for a count-down.
 * Each form checks its fields, awaits the platform's reply and, on success, stores the account and
 * password under the login manager's keys, from which the sign-in panel fills its fields.
 * RegisterView then opens that panel, while BindAcountWindow shows a confirm box whose action logs
 * out. A refusal shows the reply's text and frees the code button.
 */
#include "login/windows/AccountFormWindow.h"

#include <regex>

#include "common/device/BuildConfig.h"
#include "common/text/Parse.h"
#include "common/time/Timer.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/io/Device.h"
#include "engine/io/ProtectedStorage.h"
#include "engine/scene/Reflect.h"
#include "engine/text/InputField.h"
#include "engine/text/Text.h"
#include "login/LoginManager.h"
#include "login/LoginTips.h"
#include "login/windows/LoginWindow.h"
#include "network/GameDocument.h"
#include "platform/minors/AntiAddictController.h"
#include "platform/webapi/AccountAPIs.h"
#include "ui/framework/UIManager.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

RECORD(AccountFormWindow::TransformData,
       FIELDS(accountInput, vertifyCodeInput, pwdInput, vertifyCodeBtn, VertifyCountDown, pwdToggle));
COMPONENT(RegisterView, WindowBase, FIELDS(data, registerBtnText, pwdInputTitleText, viewTitleText),
          ACTIONS(VertifyCodeBtn, PwdToggle, CloseBtn, RegisterBtn));
COMPONENT(BindAcountWindow, WindowBase, FIELDS(data), ACTIONS(VertifyCodeBtn, PwdToggle, CloseBtn, RegisterBtn));

namespace {

constexpr TextId kNoPhone{11174}, kNoPassword{11175}, kBound{11176}, kBindFailed{11177}, kNoCode{11211},
    kRegistered{11213}, kRegisterFailed{11214}, kPasswordReset{11216}, kResetFailed{11218}, kCodeAgainIn{20032};
constexpr std::string_view kPasswordMask = "******";
// These must stay equal to TouristNameKey and TouristPassKey in LoginView; if only one side
// changed, binding would no longer reach the guest that the sign-in panel offers.
constexpr std::string_view kTouristNameKey = "k47_touristLogin_name", kTouristPassKey = "k47_touristLogin_pass";

void StoreLogin(const std::string& account, const std::string& password) {
  ProtectedStorage::SetString(std::string(LoginManager::LoginNameKey), account);
  ProtectedStorage::SetString(std::string(LoginManager::LoginPassKey), password);
}

// The count-down beside the code field says what it counts.
std::string SecondsLeft(int seconds) { return FormatText(kCodeAgainIn, seconds); }

int PlatformSource() { return BuildConfig::LoadCurrentBuildConfig()->PlatformSource; }

}  // namespace

// ---- The shared form

void AccountFormWindow::DoEnable() {
  WindowBase::DoEnable();
  // Set without raising its handler, so the direct PwdToggle call below is what masks the field
  // again; without it a password shown last time could still appear in plain text.
  data.pwdToggle->SetOnWithoutNotify(false);
  PwdToggle(false);
}

void AccountFormWindow::DoDisable() {
  WindowBase::DoDisable();
  // The timer goes first so that it cannot tick on a hidden form. Killing it leaves the button
  // hidden, hence the reset; replacing the texts keeps a typed password from carrying over to the
  // next showing.
  KillCountDown();
  ResetVertifyBtn();
  for (const Ref<InputField>& input : {data.accountInput, data.vertifyCodeInput, data.pwdInput}) input->SetText("");
}

Task<> AccountFormWindow::VertifyCodeBtn() {
  const std::string account = data.accountInput->Text();
  if (account.empty()) {
    LoginTips::Show(EmptyAccountTip());
    co_return;
  }
  const Ptr<InterfaceNameOutput> reply =
      co_await PlatformInterface::GetVercode(account, GetVercode::EnumVercodeType::Null);
  if (PlatformInterface::IsSuccess(*reply)) {
    StartCountDown();
  } else {
    LoginTips::Show(reply->RetDesc());
  }
}

void AccountFormWindow::StartCountDown() {
  data.vertifyCodeBtn->SetActive(false);
  data.VertifyCountDown->SetActive(true);
  data.VertifyCountDown->SetText(SecondsLeft(LoginManager::VertifyExistTime));
  // Stopped before countDownTimer is assigned again; otherwise the earlier timer could no longer
  // be killed through it and could go on with its own count.
  KillCountDown();
  // The label above and this counter both start at VertifyExistTime, and a tick lowers the counter
  // before showing it: from 60 the label would read 60, then 59, then 58. The counter is shared
  // because it must outlive this call.
  auto left = std::make_shared<int>(LoginManager::VertifyExistTime);
  countDownTimer = Timer::Repeat(static_cast<float>(LoginManager::VertifyExistTime), 1,
                                 {this,
                                  [this, left](Timer&) {
                                    --*left;
                                    if (data.VertifyCountDown) data.VertifyCountDown->SetText(SecondsLeft(*left));
                                  }},
                                 {this, [this](Timer&) { ResetVertifyBtn(); }})
                       ->BindHost(this);
}

void AccountFormWindow::ResetVertifyBtn() {
  data.vertifyCodeBtn->SetActive(true);
  data.VertifyCountDown->SetActive(false);
}

void AccountFormWindow::KillCountDown() {
  if (countDownTimer) countDownTimer->Kill();
  // Cleared so that a second call, such as a refusal followed by the form closing, finds no timer
  // and does nothing.
  countDownTimer = nullptr;
}

void AccountFormWindow::PwdToggle(bool show) {
  data.pwdInput->SetContentType(show ? ContentType::Standard : ContentType::Password);
}

void AccountFormWindow::CloseBtn() { FinishWindow(); }

// ---- Registration and recovery

std::string RegisterView::RegisterPwdInputTitle, RegisterView::RetrievePwdInputTitle, RegisterView::RegisterBtnTitle,
    RegisterView::RetrieveBtnTitle, RegisterView::RegisterViewTitle, RegisterView::RetrieveViewTitle,
    RegisterView::VertifyBtnTitle, RegisterView::VertifyViewTitle;

void RegisterView::OnAwake() {
  AccountFormWindow::OnAwake();
  // The titles are static and stay empty until a RegisterView has awoken, so ShowData depends on
  // this having run.
  RegisterPwdInputTitle = LanguageManager::ToLanguage(11197);
  RetrievePwdInputTitle = LanguageManager::ToLanguage(11198);
  RegisterBtnTitle = LanguageManager::ToLanguage(11200);
  RetrieveBtnTitle = LanguageManager::ToLanguage(11201);
  RegisterViewTitle = LanguageManager::ToLanguage(11203);
  RetrieveViewTitle = LanguageManager::ToLanguage(11204);
  VertifyBtnTitle = LanguageManager::ToLanguage(11206);
  VertifyViewTitle = LanguageManager::ToLanguage(11208);
}

std::string RegisterView::EmptyAccountTip() const { return "请输入手机号"; }

void RegisterView::ShowData(bool isRegister) {
  SetActive(true);
  // RegisterBtn later branches on operType, so it is set together with the titles; the form sends
  // a password reset only after ShowData(false).
  operType = isRegister ? OperType::Register : OperType::Retrieve;
  pwdInputTitleText->SetText(isRegister ? RegisterPwdInputTitle : RetrievePwdInputTitle);
  registerBtnText->SetText(isRegister ? RegisterBtnTitle : RetrieveBtnTitle);
  viewTitleText->SetText(isRegister ? RegisterViewTitle : RetrieveViewTitle);
}

Task<> RegisterView::RegisterBtn() {
  const std::string account = data.accountInput->Text(), password = data.pwdInput->Text();
  // A code typed with leading zeros loses them.
  const int code = TryParseInt(data.vertifyCodeInput->Text()).value_or(0);
  // The first failed check shows its tip and ends the attempt. A code field that does not parse
  // has become 0 above and so counts as a missing code.
  if (account.empty()) {
    LoginTips::Show(LanguageManager::ToLanguage(kNoPhone));
  } else if (code == 0) {
    LoginTips::Show(LanguageManager::ToLanguage(kNoCode));
  } else if (password.empty()) {
    LoginTips::Show(LanguageManager::ToLanguage(kNoPassword));
  } else if (operType == OperType::Retrieve) {
    co_await RetrieveToServer(account, password, std::to_string(code));
  } else if (operType == OperType::Register) {
    co_await RegisterToServer(account, password, code);
  }
}

Task<> RegisterView::RegisterToServer(std::string account, std::string password, int code) {
  const Ptr<RegisterOutput> reply =
      co_await PlatformInterface::Register(account, password, code, PlatformSource(), Device::Info().name);
  if (PlatformInterface::IsSuccess(*reply)) {
    LoginTips::Show(LanguageManager::ToLanguage(kRegistered));
    OnServerSuccess(account, password);
    co_return;
  }
  LoginTips::Show(FormatText(kRegisterFailed, reply->RetDesc()));
  KillCountDown();
  ResetVertifyBtn();
}

Task<> RegisterView::RetrieveToServer(std::string account, std::string password, std::string code) {
  const Ptr<InterfaceNameOutput> reply =
      co_await PlatformInterface::RetrievePassword(account, account, "", password, code);
  if (PlatformInterface::IsSuccess(*reply)) {
    LoginTips::Show(LanguageManager::ToLanguage(kPasswordReset));
    OnServerSuccess(account, password);
    co_return;
  }
  LoginTips::Show(FormatText(kResetFailed, reply->RetDesc()));
  KillCountDown();
  ResetVertifyBtn();
}

void RegisterView::OnServerSuccess(const std::string& account, const std::string& password) {
  // Must come before the window opens: ShowLogin activates the panel, and LoginView reads these
  // stored values as it is enabled. Stored later, the panel could show the previous account.
  StoreLogin(account, password);
  UIManager::Instance().OpenWindow<LoginWindow>([](const Ref<LoginWindow>& window) { window->ShowLogin(); },
                                                kFullScreen);
}

// ---- Binding a guest

std::string BindAcountWindow::EmptyAccountTip() const { return LanguageManager::ToLanguage(kNoPhone); }

void BindAcountWindow::ShowBind() {
  for (const Ref<InputField>& input : {data.accountInput, data.vertifyCodeInput, data.pwdInput}) input->SetText("");
}

std::string BindAcountWindow::BoundMessage(const std::string& account) {
  return FormatText(kBound, account, kPasswordMask);
}

Task<> BindAcountWindow::RegisterBtn() {
  // Eleven digits: a 1, then 3, 4, 5, 7 or 8, then nine more. An empty account fails the match
  // too, so it needs no check of its own. Static, so the pattern is compiled once.
  static const std::regex kMobileNumber("^1[34578]\\d{9}$");
  const std::string account = data.accountInput->Text(), password = data.pwdInput->Text();
  if (!std::regex_match(account, kMobileNumber)) {
    LoginTips::Show(LanguageManager::ToLanguage(kNoPhone));
    co_return;
  }
  if (password.empty()) {
    LoginTips::Show(LanguageManager::ToLanguage(kNoPassword));
    co_return;
  }
  const Ptr<InterfaceNameOutput> reply =
      co_await PlatformInterface::UpdateUserAccount(account, password, AntiAddictController::UserId());
  if (!PlatformInterface::IsSuccess(*reply)) {
    LoginTips::Show(FormatText(kBindFailed, reply->RetDesc()));
    // As after a refused registration: the player can ask for a code again.
    KillCountDown();
    ResetVertifyBtn();
    co_return;
  }
  StoreLogin(account, password);
  // Reached only after an accepted bind; a refused one returns above and leaves the stored guest
  // as it was.
  ProtectedStorage::SetString(std::string(kTouristNameKey), "");
  ProtectedStorage::SetString(std::string(kTouristPassKey), "");
  // The action has no owner, so it does not rely on this window; the document is looked up when
  // the box is answered and may be gone by then.
  LoginTips::Confirm(BoundMessage(account), {kNoOwner, [] {
                                               if (const Ref<GameDocument> document = GameDocument::Instance()) {
                                                 document->LoginManager->Logout();
                                               }
                                             }});
}

}  // namespace game
