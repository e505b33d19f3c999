/*
 * Holds three sign-in channels: two that wrap a native SDK and one for the platform's own
 * accounts. MiChannel calls the current activity and AligamesChannel a static bridge class; both
 * wait in the base class until the matching callback turns the SDK's text into an answer.
 * ZorvChannel has no SDK: it asks the registered handler for a name and password and logs in
 * through the web API. Their settings and handler are file-wide statics, which must be filled in
 * before Init or Login, or these throw.
 */
#include "platform/channels/OtherChannels.h"

#include "common/text/Strings.h"
#include "platform/channels/SDKManager.h"
#include "platform/webapi/AccountAPIs.h"

namespace game {
namespace {

struct Statics {
  std::string miAppId, miAppKey, aliBridgeClass;
  int32_t aliGameId = 0;
  IZorvLoginHandler* zorvHandler = nullptr;
  // Tells whether the handler's owner still exists; the pointer is not used once this has ended.
  Life zorvHandlerLife;
  Action onDoGuestAccountBind;
};
Resettable<Statics> statics;

constexpr std::string_view kSceneObject = "SDKManager";

InitResult InitAnswer(const std::string& ret) {
  // Only "0" is success, and it gives an empty text. Any other text is a failure and is kept as
  // the reason, so "5" gives {false, "5"}.
  if (ret == "0") {
    Log::Info("sdk初始化成功");
    return {true, ""};
  }
  Log::Info("sdk初始化失败{}", ret);
  return {false, ret};
}

}  // namespace

// ---- Xiaomi

std::string& MiChannel::MiAppId() { return statics->miAppId; }
std::string& MiChannel::MiAppKey() { return statics->miAppKey; }
ChannelType MiChannel::Channel() const { return ChannelType::Xiaomi; }

Task<InitResult> MiChannel::Init() {
  // Checked here so that missing settings fail at once, before a request is sent and waited for.
  if (MiAppId().empty() || MiAppKey().empty()) throw StateError("set MiAppId && MiAppKey before use!");
  co_return co_await _Init(
      {this, [this] { CurrentActivityObj().Call("initSDK", {std::string(kSceneObject), MiAppId(), MiAppKey()}); }});
}

Task<Ptr<AccountInfo>> MiChannel::Login() {
  const InitResult answer = co_await _Login({this, [this] { CurrentActivityObj().Call("doLogin", {}); }});
  if (!answer.first) co_return nullptr;
  const List<std::string> parts = Split(answer.second, '|');
  // A good answer is token and user id joined by one bar: "tok|42" gives token "tok" and user id
  // "42". "tok" gives one part and "tok|4|2" three, and both throw.
  if (parts.size() != 2) throw FormatError(fmt::format("Mi sdk login return error: {} parts", parts.size()));
  const Ptr<AccountInfo> account = New<AccountInfo>();
  account->Token = parts[0];
  account->UserId = parts[1];
  co_return account;
}

void MiChannel::DoQuite() { CurrentActivityObj().Call("doQuite", {}); }
void MiChannel::OnInitCallback(const std::string& ret) { _OnInit(InitAnswer(ret)); }
// Three texts mean failure here, so CommonAnswer, which knows only "-1", would take "-2" and "-3"
// for logins.
void MiChannel::OnLoginCallback(const std::string& ret) { _OnLogin({ret != "-1" && ret != "-2" && ret != "-3", ret}); }

// ---- Aligames

int32_t& AligamesChannel::AliGameId() { return statics->aliGameId; }
std::string& AligamesChannel::BridgeClass() { return statics->aliBridgeClass; }
ChannelType AligamesChannel::Channel() const { return ChannelType::Ali; }

Task<InitResult> AligamesChannel::Init() {
  // Zero is the value the id has before it is set.
  if (AliGameId() == 0) throw StateError("set game id before use!");
  // Must be set before the first StaticCall, which throws while the class name is empty. Login,
  // Logout, DoQuite and SubmitSDKData rely on it too, so Init has to come first.
  StaticCallJavaClass = BridgeClass();
  Log::Info("AligamesChannel::Init");
  co_return co_await _Init(
      {this,
       [this] { StaticCall("initSDK", {false, std::string(kSceneObject), AliGameId(), true, true, int32_t{1}}); }});
}

Task<Ptr<AccountInfo>> AligamesChannel::Login() {
  const InitResult answer = co_await _Login({this, [this] { StaticCall("login", {}); }});
  if (!answer.first) co_return nullptr;
  const Ptr<AccountInfo> account = New<AccountInfo>();
  // Only the token is known at this point; the user id stays empty.
  account->Token = answer.second;
  co_return account;
}

Task<bool> AligamesChannel::Logout() {
  // Completes only when OnLogoutCallback brings the SDK's answer, and gives false for anything but
  // "0".
  co_return co_await _Logout({this, [this] { StaticCall("logout", {}); }});
}

void AligamesChannel::DoQuite() { StaticCall("exitSDK", {}); }
void AligamesChannel::OnInitCallback(const std::string& ret) { _OnInit(InitAnswer(ret)); }
void AligamesChannel::OnLoginCallback(const std::string& ret) { _OnLogin(CommonAnswer(ret)); }
void AligamesChannel::OnLogoutCallback(const std::string& ret) { _OnLogout(ret == "0"); }

void AligamesChannel::SubmitSDKData(const CommonSDKSubmitData& data) {
  // The creation time goes from milliseconds to whole seconds, dropping the rest: 5999 becomes 5.
  // The level is widened to 64 bits.
  StaticCall("submitRoleData", {data.ServerId, data.ServerName, data.UserId, data.PlayerName,
                                static_cast<int64_t>(data.PlayerLevel), data.PlayerCreateTimestampInMilli / 1000});
}

// ---- The platform's own accounts

void ZorvChannel::SetZorvLoginHandler(IZorvLoginHandler* handler, Owner owner) {
  statics->zorvHandler = handler;
  statics->zorvHandlerLife = owner.Lifetime();
}
void ZorvChannel::SetOnDoGuestAccountBind(Action action) { statics->onDoGuestAccountBind = std::move(action); }

ChannelType ZorvChannel::Channel() const { return ChannelType::Zorv; }

bool ZorvChannel::IsGuestAccount() const {
  const Ptr<AccountInfo> account = SDKManager::AccountInfo();
  // The account name decides, so before an account exists the answer is false.
  return account && TouristsRegisterExtension::IsTouristRegisterAccount(account->Account);
}

void ZorvChannel::PreCall() {}
Task<InitResult> ZorvChannel::Init() { co_return InitResult{true, ""}; }

Task<Ptr<AccountInfo>> ZorvChannel::Login() {
  if (!statics->zorvHandler || !statics->zorvHandlerLife.Alive()) throw StateError("Set ZorvLoginHandler before use!");
  IZorvLoginHandler& handler = *statics->zorvHandler;
  // The player may take long over the input and the login waits on the network, so the handler's
  // life is kept and tested again before the tip is shown.
  const Life life = statics->zorvHandlerLife;
  const ZorvLoginUserInput input = co_await handler.StartZorvLogin();
  const Ptr<AccountInfo> account = New<AccountInfo>();
  account->Account = input.Account;
  account->PassWord = input.Pass;
  const Ptr<LoginOutput> reply = co_await PlatformInterface::Login(input.Account, input.Pass);
  // Shown for failures too, so it precedes the success test; if the handler has gone, the login
  // still completes.
  if (life.Alive()) handler.ShowZorvLoginTip(*reply);
  if (!PlatformInterface::IsSuccess(*reply)) co_return nullptr;
  // Fills in the id, token and personal fields; the name and password remain as the player typed
  // them.
  account->FillFromLogin(*reply);
  co_return account;
}

Task<bool> ZorvChannel::Logout() { co_return true; }

void ZorvChannel::DoGuestBind() {
  // Binding needs the action to be set first; without it the call throws.
  if (!statics->onDoGuestAccountBind) throw StateError("Set OnDoAccountBind before use!");
  statics->onDoGuestAccountBind();
}

void ZorvChannel::DoQuite() {}
void ZorvChannel::OnInitCallback(const std::string&) {}
void ZorvChannel::OnLoginCallback(const std::string&) {}
void ZorvChannel::OnLogoutCallback(const std::string&) {}
void ZorvChannel::SubmitSDKData(const CommonSDKSubmitData&) {}

}  // namespace game
