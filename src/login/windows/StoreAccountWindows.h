#pragma once

#include <optional>

#include "platform/channels/AccountInfo.h"

#include "login/LoginManager.h"
#include "ui/framework/WindowBase.h"

namespace game {

/// The Firebase channel's sign-in choice.
class FirebaseLoginWindow : public WindowBase {
  REFLECTED;
  Ref<Node> GoogleButton, GameCenterButton;

  void OnAwake() override;
  void OnClickGameCenter();
  void OnClickGoogle();
  void OnClickFacebook();
  void OnClickGuest();
};

/// What the two binding windows share: a store account's sign-in handed to the platform for the guest. Not a window of
/// its own.
class GuestBindWindow : public WindowBase {
 public:
  Ref<Node> GoogleButton, GameCenterButton;

  /// No account, or a sign-in that failed (token "-1"), gives tip 13159 and sends nothing.
  Task<> DoBindAccount(Ptr<AccountInfo> accountInfo, std::string channelType);

 protected:
  /// After a successful bind, before the box that logs out.
  virtual void ForgetGuest();
  /// Told whether the bind went through, so that a regional sign-in made for it can be undone.
  virtual void EndBind(bool bound);
};

class KoreaBindWindow : public GuestBindWindow {
  REFLECTED;

  void OnAwake() override;
  Task<> OnClickGoogle();
  Task<> OnClickGameCenter();
  Task<> OnClickFacebook();

 protected:
  void ForgetGuest() override;
  void EndBind(bool bound) override;
};

class FirebaseBindWindow : public GuestBindWindow {
  REFLECTED;

  void OnAwake() override;
  Task<> OnClickGoogle();
  Task<> OnClickGameCenter();
  void OnClickFacebook();
};

/// Shows its object when created.
class KoreanBtnLock : public Component {
  REFLECTED;
  void SetBtnState(bool state);

 protected:
  void OnCreate() override;
};

/// Sets its object's state for a build outside the region.
class KoreanSwitch : public Component {
  REFLECTED;
  bool stateWhenKorea = true;
  bool stateWhenNotKorea = false;

 protected:
  void OnCreate() override;
};

/// Hides its object in a closed test.
class DisableWhenKoreanCbt : public Component {
  REFLECTED;

 protected:
  void OnCreate() override;
};

/// A switch that no build condition drives yet.
class DisableWhenApplyCopyright : public Component {
  REFLECTED;
};

}  // namespace game
