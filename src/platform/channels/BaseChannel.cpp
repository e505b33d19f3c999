/*
 * Gives channels their default behaviour and turns callbacks into awaitable answers. A channel's
 * Init, Login or Logout passes its request to _Init, _Login or _Logout, which store a task source,
 * send the request and wait. The answer comes back through an On...Callback override, which hands
 * it to _OnInit, _OnLogin or _OnLogout to wake the waiter. There is one slot per kind of request,
 * so a new request takes the place of the one before.
 */
#include "platform/channels/SDKChannel.h"

namespace game {

ChannelType BaseChannel::Channel() const { throw NotImplementedError("Channel is not implemented by this channel"); }
bool BaseChannel::IsGuestAccount() const { return false; }
void BaseChannel::PreCall() {}
Task<InitResult> BaseChannel::Init() { throw NotImplementedError("Init is not implemented by this channel"); }
Task<Ptr<AccountInfo>> BaseChannel::Login() { throw NotImplementedError("Login is not implemented by this channel"); }
Task<bool> BaseChannel::Logout() { co_return true; }
void BaseChannel::DoGuestBind() {}
void BaseChannel::DoQuite() {}
void BaseChannel::OnInitCallback(const std::string&) {}
void BaseChannel::OnLoginCallback(const std::string&) {}
void BaseChannel::OnLogoutCallback(const std::string&) {}
void BaseChannel::SubmitSDKData(const CommonSDKSubmitData&) {}

INativeActivity& BaseChannel::CurrentActivityObj() {
  if (!_jo) _jo = &OutsideServices::Native();
  return *_jo;
}

void BaseChannel::StaticCall(std::string_view method, const List<NativeArgument>& arguments) {
  if (StaticCallJavaClass.empty())
    throw StateError(fmt::format("StaticCallJavaClass haven't set yet in {}", ToString(Channel())));
  OutsideServices::Native().StaticCall(StaticCallJavaClass, method, arguments);
}

Task<InitResult> BaseChannel::_Init(Action sendRequest) {
  // The source is stored and its task taken before the request goes out, because an answer that
  // arrives inside sendRequest empties the slot at once.
  _initTask = TaskSource<InitResult>(this);
  const Task<InitResult> answer = _initTask.GetTask();
  sendRequest();
  co_return co_await answer;
}

Task<InitResult> BaseChannel::_Login(Action sendRequest) {
  _loginTask = TaskSource<InitResult>(this);
  const Task<InitResult> answer = _loginTask.GetTask();
  sendRequest();
  co_return co_await answer;
}

Task<bool> BaseChannel::_Logout(Action sendRequest) {
  _logoutTask = TaskSource<bool>(this);
  const Task<bool> answer = _logoutTask.GetTask();
  sendRequest();
  co_return co_await answer;
}

void BaseChannel::_OnInit(InitResult value) {
  // Emptying the slot before resolving makes a repeated or unasked answer do nothing, and keeps a
  // request started by the resumed waiter from being cleared.
  if (const TaskSource<InitResult> pending = std::exchange(_initTask, {}); pending.IsPending())
    pending.Resolve(std::move(value));
}

void BaseChannel::_OnLogin(InitResult value) {
  if (const TaskSource<InitResult> pending = std::exchange(_loginTask, {}); pending.IsPending())
    pending.Resolve(std::move(value));
}

void BaseChannel::_OnLogout(bool value) {
  if (const TaskSource<bool> pending = std::exchange(_logoutTask, {}); pending.IsPending()) pending.Resolve(value);
}

// "-1" gives {false, "-1"}; any other text, even an empty one, gives {true, text}.
InitResult BaseChannel::CommonAnswer(const std::string& ret) { return {ret != "-1", ret}; }

}  // namespace game
