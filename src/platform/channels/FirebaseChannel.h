#pragma once

#include "platform/channels/KoreanChannel.h"

namespace game {

enum class FirebaseLoginApproach { Google = 0, GameCenter = 1, Facebook = 2, ZorvGuest = 3 };

class IFirebaseLoginHandler {
 public:
  virtual ~IFirebaseLoginHandler() = default;
  virtual Task<FirebaseLoginApproach> StartFirebaseLogin() = 0;
  virtual void ShowZorvLoginTip(const LoginOutput& reply) = 0;
  /// Tells the player to turn Game Center on.
  virtual void TipNeedGameCenter() = 0;
  virtual Task<> TipBindGuest() = 0;
};

/// A social sign-in channel with Game Center in place of Sign in with Apple. This build does not select it: it never
/// initialises, and several of its answers are fixed.
class FirebaseChannel : public BaseChannel {
 public:
  static void SetFirebaseLoginHandler(IFirebaseLoginHandler* handler, Owner owner);
  static void SetOnDoGuestAccountBind(Action action);
  static void SetOnGameCenterUserChanged(Action action);

  FirebaseChannel();

  ChannelType Channel() const override;
  bool IsGuestAccount() const override;
  void PreCall() override;
  /// Always (false, "").
  Task<InitResult> Init() override;
  Task<Ptr<AccountInfo>> Login() override;
  /// True at once, so that the platform manager's log-out, which repeats until true, ends.
  Task<bool> Logout() override;
  void DoGuestBind() override;
  void DoQuite() override;
  void OnInitCallback(const std::string& ret) override;
  void OnLoginCallback(const std::string& ret) override;

  /// An account whose token is whatever was last set (nothing sets it in this build).
  Task<Ptr<AccountInfo>> DoGoogleLogin();
  Task<Ptr<AccountInfo>> DoGameCenterLogin();
  Task<Ptr<AccountInfo>> DoFacebookLogin();
  Task<Ptr<AccountInfo>> DoZorvGuestLogin();
  void ClearZorvGuestInfo() const;
  /// The Game Center authentication's answer. `userName`, `userId` and `isUnderage` describe the local user.
  void OnGameCenterInit(bool success, const std::string& userName = {}, const std::string& userId = {},
                        bool isUnderage = false);

 private:
  IFirebaseLoginHandler& Handler() const;

  FirebaseLoginApproach _userLoginApproach = FirebaseLoginApproach::Google;
  std::optional<std::string> _googleIdToken;
  bool _gameCenterIsAuthenticating = false;
  std::string _currentUserId;
  bool _gameCenterInitSuccess = false;
  ZorvGuestLogin guest_;
};

}  // namespace game
