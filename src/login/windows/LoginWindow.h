#pragma once

#include "ui/framework/WindowBase.h"

namespace engine {
class InputField;
}

namespace game {

/// The own account system's sign-in: account and password, handed to the login manager.
class LoginWindow : public WindowBase {
  REFLECTED;
  Ref<Node> loginView;

  void ShowLogin();
};

class LoginView : public Component {
  REFLECTED;
  struct TransformData {
    REFLECTED;
    Ref<InputField> accountInput, pwdInput;
  };
  Ref<LoginWindow> window;
  TransformData data;

  void Login(std::string passportId, std::string password);
  void LoginBtn();

 protected:
  void OnEnable() override;
};

}  // namespace game
