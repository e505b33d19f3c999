/*
 * Turns the callbacks of Apple's sign-in service into fields that can be polled. `Login` raises
 * the flag, `OnLogin` stores the answer and lowers it, and `CredentialButton` then uses the stored
 * user id.
 */
#include "platform/channels/SignInWithAppleManager.h"

#include "engine/scene/Reflect.h"

namespace game {
namespace {

struct Instance {
  Ref<SignInWithAppleManager> manager;
};
Resettable<Instance> held;

}  // namespace

COMPONENT(SignInWithAppleManager, Component);

Ref<SignInWithAppleManager> SignInWithAppleManager::instance() {
  if (!held->manager) {
    const Ref<Node> node = Node::Create("SignInWithAppleManager");
    node->MakePersistent();
    held->manager = node->Add<SignInWithAppleManager>();
  }
  return held->manager;
}

void SignInWithAppleManager::Login() {
  // Raised before the request, so an answer given during the call still leaves the flag down.
  IsCredential = true;
  OutsideServices::Apple().Login({this, &SignInWithAppleManager::OnLogin});
}

void SignInWithAppleManager::OnLogin(const AppleSignInAnswer& answer) {
  // Stored before the flag falls, so a reader who sees it down finds the new answer.
  callbackArgs = answer;
  IsCredential = false;
}

void SignInWithAppleManager::CredentialButton() {
  OutsideServices::Apple().GetCredentialState(callbackArgs.UserId, {this, &SignInWithAppleManager::OnCredentialState});
}

void SignInWithAppleManager::OnCredentialState(AppleCredentialState state) {
  constexpr std::array<std::string_view, 3> kNames = {"Revoked", "Authorized", "NotFound"};
  Log::Info("User credential state is: {}", kNames[static_cast<size_t>(state)]);
}

}  // namespace game
