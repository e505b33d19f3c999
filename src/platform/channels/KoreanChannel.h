#pragma once

#include "platform/channels/SDKChannel.h"

namespace game {

struct LoginOutput;

enum class KoreanLoginApproach { Google = 0, AppleID = 1, Facebook = 2, ZorvGuest = 3 };

/// Chooses the approach and shows the guest's tips: the login manager.
class IKoreanLoginHandler {
 public:
  virtual ~IKoreanLoginHandler() = default;
  /// The saved approach, or the player's choice.
  virtual Task<KoreanLoginApproach> StartKoreanLogin() = 0;
  /// The outcome of a guest login.
  virtual void ShowZorvLoginTip(const LoginOutput& reply) = 0;
  /// The advice to bind the guest account; completes when the player confirms it.
  virtual Task<> TipBindGuest() = 0;
};

/// The guest account of the platform's own accounts, kept in protected storage under two keys. Shared by the channels
/// that offer guests.
class ZorvGuestLogin {
 public:
  ZorvGuestLogin(std::string accountKey, std::string passKey);

  std::string ZorvGuestAccount() const;
  std::string ZorvGuestPass() const;
  void ClearZorvGuestInfo() const;

  /// Registers a guest when none is stored, then logs in. A reply of 201 forgets the stored guest.
  Task<Ptr<AccountInfo>> Login(Callback<Task<>()> tipBindGuest, Callback<void(const LoginOutput&)> showTip) const;

 private:
  std::string accountKey_, passKey_;
};

/// The build's sign-in channel: Google through the native part, Sign in with Apple, Facebook, or a platform guest.
/// Only the guest talks to the web API; the outside services' tokens go to the game server.
class KoreanChannel : public BaseChannel {
 public:
  /// The regional edition, from the settings.
  struct EditionSettings {
    std::string PackageName;
    /// The store's web host, the product's title and the picture shown with a shared link.
    std::string StoreHost, ProductTitle, SharePictureUrl;
  };
  static EditionSettings& Edition();

  /// Set by the login manager.
  static void SetKoreanLoginHandler(IKoreanLoginHandler* handler, Owner owner);
  static void SetOnDoGuestAccountBind(Action action);

  KoreanChannel();

  std::string GoogleFCMToken;
  std::string PackageName;

  ChannelType Channel() const override;
  bool IsGuestAccount() const override;
  void PreCall() override;
  Task<InitResult> Init() override;
  Task<Ptr<AccountInfo>> Login() override;
  Task<bool> Logout() override;
  void DoGuestBind() override;
  void DoQuite() override;
  void OnInitCallback(const std::string& ret) override;
  void OnLoginCallback(const std::string& ret) override;

  Task<Ptr<AccountInfo>> LoginOneChanel(KoreanLoginApproach approach);
  /// A sign-in to bind the guest account to: like `LoginOneChanel`, but when it yields none, or `EndBind` is told the
  /// bind failed, the approach, the web API's channel and the saved approach are those of the guest again.
  Task<Ptr<AccountInfo>> LoginOneChanelForBind(KoreanLoginApproach approach);
  void EndBind(bool bound);

  Task<Ptr<AccountInfo>> DoGoogleLogin();
  Task<Ptr<AccountInfo>> DoAppleIDLogin();
  Task<Ptr<AccountInfo>> DoFacebookLogin();
  Task<Ptr<AccountInfo>> DoZorvGuestLogin();
  /// The iOS builds' Google sign-in; nothing calls it in this build.
  Task<Ptr<AccountInfo>> DoGoogleLoginForIOS();
  Ptr<AccountInfo> FacebookAccountInfo() const;
  void ClearZorvGuestInfo() const;
  const ZorvGuestLogin& Guest() const { return guest_; }
  /// Shares the edition's store page; the callback gets whether it was shared.
  void SendFacebookShare(Callback<void(bool)> onResult) const;

  KoreanLoginApproach UserLoginApproach() const { return _userLoginApproach; }
  const std::optional<std::string>& GoogleIdToken() const { return _googleIdToken; }

 private:
  struct BindRestore {
    KoreanLoginApproach approach, lastApproach;
    ChannelType channel;
  };

  void OnTokenReceived(const std::string& token);
  void OnMessageReceived(const std::string& from, const std::string& messageId);
  void OnFacebookLogin(bool responded);
  IKoreanLoginHandler& Handler() const;
  Ptr<AccountInfo> NewAccount() const;

  KoreanLoginApproach _userLoginApproach = KoreanLoginApproach::Google;
  std::optional<std::string> _googleIdToken;
  bool _facebookLoginComplete = false;
  /// For `DoGoogleLoginForIOS`; nothing sets it.
  std::optional<GoogleSignInConfiguration> configuration;
  ZorvGuestLogin guest_;
  std::optional<BindRestore> bindRestore_;
};

}  // namespace game
