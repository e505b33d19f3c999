#pragma once

#include "ui/framework/WindowBase.h"

namespace engine {
class InputField;
class Text;
class Toggle;
}  // namespace engine

namespace game {

class Timer;

/// What the registration and binding windows share: account, verification code and password, with the code's
/// count-down. Not a window of its own.
class AccountFormWindow : public WindowBase {
 public:
  struct TransformData {
    REFLECTED;
    Ref<InputField> accountInput, vertifyCodeInput, pwdInput;
    Ref<Node> vertifyCodeBtn;
    Ref<Text> VertifyCountDown;
    Ref<Toggle> pwdToggle;
  };
  TransformData data;
  Ptr<Timer> countDownTimer;

  void DoEnable() override;
  void DoDisable() override;

  /// Asks for a code for the typed account; `emptyTip` when none is typed.
  Task<> VertifyCodeBtn();
  void StartCountDown();
  void ResetVertifyBtn();
  /// Stops the count-down without resetting the button.
  void KillCountDown();
  void PwdToggle(bool show);
  void CloseBtn();

 protected:
  /// The tip for an empty account.
  virtual std::string EmptyAccountTip() const = 0;
};

/// Registration of a new account, or a new password for one.
class RegisterView : public AccountFormWindow {
  REFLECTED;
  enum class OperType { Register, Retrieve, Vertify };

  Ref<Text> registerBtnText, pwdInputTitleText, viewTitleText;
  OperType operType = OperType::Register;

  static std::string RegisterPwdInputTitle, RetrievePwdInputTitle, RegisterBtnTitle, RetrieveBtnTitle,
      RegisterViewTitle, RetrieveViewTitle, VertifyBtnTitle, VertifyViewTitle;

  void OnAwake() override;
  void ShowData(bool isRegister);
  Task<> RegisterBtn();
  Task<> RegisterToServer(std::string account, std::string password, int code);
  Task<> RetrieveToServer(std::string account, std::string password, std::string code);
  void OnServerSuccess(const std::string& account, const std::string& password);

 protected:
  std::string EmptyAccountTip() const override;
};

/// Turns the signed-in guest into an account with a mobile number and password, then logs out.
class BindAcountWindow : public AccountFormWindow {
  REFLECTED;

  void ShowBind();
  Task<> RegisterBtn();
  /// Text 11176 with the account and the password hidden: a box on the screen is no place for a secret.
  static std::string BoundMessage(const std::string& account);

 protected:
  std::string EmptyAccountTip() const override;
};

}  // namespace game
