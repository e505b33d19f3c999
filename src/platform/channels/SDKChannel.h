#pragma once

#include "platform/channels/AccountInfo.h"
#include "platform/services/OutsideServices.h"
#include "platform/webapi/PlatformAPISetting.h"

namespace game {

using InitResult = std::pair<bool, std::string>;

/// A sign-in channel: one family of account services. The platform manager holds one for the run.
class ISDKChannel {
 public:
  virtual ~ISDKChannel() = default;
  /// Reported to the web API and the game server.
  virtual ChannelType Channel() const = 0;
  /// A guest account that may still be bound.
  virtual bool IsGuestAccount() const = 0;
  virtual void PreCall() = 0;
  virtual Task<InitResult> Init() = 0;
  /// One attempt; none when it failed or was abandoned.
  virtual Task<Ptr<AccountInfo>> Login() = 0;
  virtual Task<bool> Logout() = 0;
  virtual void DoGuestBind() = 0;
  /// The back key, every frame while it is held.
  virtual void DoQuite() = 0;
  virtual void OnInitCallback(const std::string& ret) = 0;
  virtual void OnLoginCallback(const std::string& ret) = 0;
  virtual void OnLogoutCallback(const std::string& ret) = 0;
  virtual void SubmitSDKData(const CommonSDKSubmitData& data) = 0;
};

/// A channel that talks to a native SDK: each request waits for its answer, which comes as a text through the
/// platform manager. One request of each kind waits at a time; a newer one leaves the older waiting for good, and an
/// answer with none waiting is dropped.
class BaseChannel : public Object, public ISDKChannel {
 public:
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
  void OnLogoutCallback(const std::string& ret) override;
  void SubmitSDKData(const CommonSDKSubmitData& data) override;

 protected:
  /// The native class for static calls; empty unless the channel sets it.
  std::string StaticCallJavaClass;

  INativeActivity& CurrentActivityObj();
  /// Fails with "StaticCallJavaClass haven't set yet in <channel>" while there is no class.
  void StaticCall(std::string_view method, const List<NativeArgument>& arguments);

  Task<InitResult> _Init(Action sendRequest);
  Task<InitResult> _Login(Action sendRequest);
  Task<bool> _Logout(Action sendRequest);
  void _OnInit(InitResult value);
  void _OnLogin(InitResult value);
  void _OnLogout(bool value);

  /// (ret is not "-1", ret).
  static InitResult CommonAnswer(const std::string& ret);

  TaskSource<InitResult> _initTask, _loginTask;
  TaskSource<bool> _logoutTask;

 private:
  INativeActivity* _jo = nullptr;
};

}  // namespace game
