#pragma once

#include "ui/framework/WindowBase.h"

namespace engine {
class InputField;
}

namespace game {

/// The own account system's sign-in: account and password, or a guest account, handed to the login manager.
class LoginWindow : public WindowBase {
  REFLECTED;
  Ref<Node> loginView;

  void ShowLogin();
  void ShowRegisterView();
  void ShowRetrieveView();
};

class LoginView : public Component {
  REFLECTED;
  static constexpr std::string_view TouristNameKey = "k47_touristLogin_name", TouristPassKey = "k47_touristLogin_pass";

  struct TransformData {
    REFLECTED;
    Ref<InputField> accountInput, pwdInput;
  };
  Ref<LoginWindow> window;
  TransformData data;

  /// The stored account and password, each time the panel shows.
  void DefaultInputValue();
  void Login(std::string passportId, std::string password);
  void LoginBtn();
  void FindPwdBtn();
  void RegisterBtn();
  void TouristBtn();
  Task<> TouristRegister();
  void AccountInputChange(std::string text);
  void PwdInputChange(std::string text);

 protected:
  void OnEnable() override;
};

}  // namespace game
