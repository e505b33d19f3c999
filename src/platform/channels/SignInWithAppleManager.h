#pragma once

#include "engine/scene/Component.h"
#include "platform/services/OutsideServices.h"

namespace game {

/// Sign in with Apple, as state that the regional channel polls once a frame: a flag while a request waits, and the
/// last answer. It lives on its own persistent scene object.
class SignInWithAppleManager : public Component {
  REFLECTED;

  /// Made, with its object "SignInWithAppleManager", at the first use.
  static Ref<SignInWithAppleManager> instance();

  /// From `Login` until the answer.
  bool IsCredential = false;
  AppleSignInAnswer callbackArgs;

  void Login();
  void OnLogin(const AppleSignInAnswer& answer);
  /// Asks the state of the last answer's user.
  void CredentialButton();
  void OnCredentialState(AppleCredentialState state);
};

}  // namespace game
