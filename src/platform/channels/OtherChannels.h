#pragma once

#include "platform/channels/SDKChannel.h"

namespace game {

struct LoginOutput;

/// The Xiaomi store's channel.
class MiChannel : public BaseChannel {
 public:
  /// A 19-digit and a 13-digit decimal text, from the settings.
  static std::string& MiAppId();
  static std::string& MiAppKey();

  ChannelType Channel() const override;
  Task<InitResult> Init() override;
  Task<Ptr<AccountInfo>> Login() override;
  void DoQuite() override;
  void OnInitCallback(const std::string& ret) override;
  void OnLoginCallback(const std::string& ret) override;
};

/// The Aligames store's channel. Its native calls are static calls on the SDK's bridge class.
class AligamesChannel : public BaseChannel {
 public:
  /// 0 is unset.
  static int32_t& AliGameId();
  static std::string& BridgeClass();

  ChannelType Channel() const override;
  Task<InitResult> Init() override;
  Task<Ptr<AccountInfo>> Login() override;
  Task<bool> Logout() override;
  void DoQuite() override;
  void OnInitCallback(const std::string& ret) override;
  void OnLoginCallback(const std::string& ret) override;
  void OnLogoutCallback(const std::string& ret) override;
  void SubmitSDKData(const CommonSDKSubmitData& data) override;
};

/// What the player typed in the login window.
struct ZorvLoginUserInput {
  std::string Account, Pass;
};

class IZorvLoginHandler {
 public:
  virtual ~IZorvLoginHandler() = default;
  virtual Task<ZorvLoginUserInput> StartZorvLogin() = 0;
  virtual void ShowZorvLoginTip(const LoginOutput& reply) = 0;
};

/// The platform's own accounts: name and password.
class ZorvChannel : public Object, public ISDKChannel {
 public:
  static void SetZorvLoginHandler(IZorvLoginHandler* handler, Owner owner);
  static void SetOnDoGuestAccountBind(Action action);

  ChannelType Channel() const override;
  /// The current account's name begins with "GUEST_".
  bool IsGuestAccount() const override;
  void PreCall() override;
  Task<InitResult> Init() override;
  Task<Ptr<AccountInfo>> Login() override;
  Task<bool> Logout() override;
  void DoGuestBind() override;
  void DoQuite() override;
  void OnInitCallback(const std::string& ret) override;
  void OnLoginCallback(const std::string& ret) override;
  void OnLogoutCallback(const std::string& ret) override;
  void SubmitSDKData(const CommonSDKSubmitData& data) override;
};

}  // namespace game
