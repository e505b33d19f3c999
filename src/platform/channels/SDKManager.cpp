/*
 * Joins the game's calls to one sign-in channel and carries the native side's answers back to it.
 * The channel, store, account and receiving scene object sit in one shared state behind the static
 * methods. `Init` has to come first, because it makes the object through which `SendNativeMessage`
 * delivers. `Login` clears the old account through `Logout`, repeats the channel's sign-in until a
 * usable token comes, then saves the regional approach.
 */
#include "platform/channels/SDKManager.h"

#include "common/device/ApplicationUtils.h"
#include "engine/input/Input.h"
#include "engine/io/Preferences.h"
#include "engine/scene/Reflect.h"
#include "platform/purchases/IAPStore.h"
#include "platform/purchases/LocalStore.h"

namespace game {
namespace {

struct State {
  // Which channel and store the build uses: changing these two lines selects others.
  Ptr<KoreanChannel> channel = New<KoreanChannel>();
  Ptr<IIAPStore> store = SDKManager::CreateIAPStore();
  Ptr<AccountInfo> account;
  Ref<SDKManager> instance;
  KoreanLoginApproach lastKoreanLoginApproach = KoreanLoginApproach::Google;
};
Resettable<State> state;

}  // namespace

COMPONENT(SDKManager, Component);

Ptr<AccountInfo> SDKManager::AccountInfo() { return state->account; }
ISDKChannel& SDKManager::SDKChannel() { return *state->channel; }
Ptr<Object> SDKManager::ChannelObject() { return state->channel; }
IIAPStore& SDKManager::IAPStore() { return *state->store; }
Ptr<IIAPStore> SDKManager::DeviceIAPStore() { return state->store; }
Ptr<IIAPStore> SDKManager::CreateIAPStore() { return New<OrloIAPGoogleplayStore>(); }

KoreanLoginApproach SDKManager::LastKoreanLoginApproach() { return state->lastKoreanLoginApproach; }
void SDKManager::SetLastKoreanLoginApproach(KoreanLoginApproach approach) { state->lastKoreanLoginApproach = approach; }

void SDKManager::PreCall() {
  Log::Info("SDKManager::PreCall");
  SDKChannel().PreCall();
}

Task<InitResult> SDKManager::Init() {
  if (state->instance) co_return InitResult{true, ""};
  const Ref<Node> node = Node::Create(kObjectName);
  node->MakePersistent();
  // The receiver is in place before the channel is asked: a native answer that comes during the
  // channel's `Init` would otherwise be dropped.
  state->instance = node->Add<SDKManager>();
  const InitResult result = co_await SDKChannel().Init();
  // Requests to the web API carry this channel only after a successful start; a failure leaves the
  // setting as it was.
  if (result.first) PlatformAPISetting::Current().Channel = SDKChannel().Channel();
  co_return result;
}

Task<bool> SDKManager::Login() {
  Log::Info("SDKManager::Login");
  // With the account cleared, the loop below runs at least once, so an account that is still
  // usable also signs in afresh.
  co_await Logout();
  while (!state->account || state->account->Token == "-1") {
    state->account = co_await SDKChannel().Login();
    // No account, or a failed native sign-in ("-1"), asks the player for an approach next time: a saved approach that
    // keeps failing would otherwise be retried on every start with no window.
    if (!state->account || state->account->Token == "-1") ClearLoginIfonWhenKorea();
  }
  SaveLoginIfonWhenKorea();
  co_return state->account && state->account->Token != "-1";
}

Task<> SDKManager::Logout() {
  Log::Info("SDKManager::Logout");
  // The channel is not asked to log out when nobody is logged in.
  if (!state->account) co_return;
  bool done = false;
  // A channel that answers false is asked again, so the caller waits here until it agrees.
  while (!done) {
    Log::Info("SDKManager::_Logout");
    done = co_await SDKChannel().Logout();
  }
  // Cleared only after the channel has agreed; until then `AccountInfo` still gives the old
  // account.
  state->account = nullptr;
}

void SDKManager::SaveLoginIfonWhenKorea() {
  // The approach is stored as its enum number in decimal text, which leaves "-1" free to mean
  // none.
  Preferences::SetString(std::string(kLoginApproachKey),
                         std::to_string(static_cast<int>(state->lastKoreanLoginApproach)));
}

// Only the saved text changes; the approach held in memory stays.
void SDKManager::ClearLoginIfonWhenKorea() { Preferences::SetString(std::string(kLoginApproachKey), "-1"); }

void SDKManager::SubmitSDKData(const CommonSDKSubmitData& data) {
  Log::Info("SDKManager::SubmitSDKData");
  SDKChannel().SubmitSDKData(data);
}

void SDKManager::SendNativeMessage(std::string_view message, const std::string& text) {
  const Ref<SDKManager> receiver = state->instance;
  if (!receiver) return;
  using Handler = void (SDKManager::*)(const std::string&);
  // Names must match exactly, case included: "LoginCallback" starts with a capital, the others do
  // not.
  static const std::map<std::string_view, Handler> kHandlers = {
      {"onInitCallBack", &SDKManager::onInitCallBack},     {"LoginCallback", &SDKManager::LoginCallback},
      {"onLogoutCallBack", &SDKManager::onLogoutCallBack}, {"onExitSucc", &SDKManager::onExitSucc},
      {"onExitCanceled", &SDKManager::onExitCanceled},     {"onCreateOrderSucc", &SDKManager::onCreateOrderSucc},
      {"onPayUserExit", &SDKManager::onPayUserExit}};
  const auto found = kHandlers.find(message);
  if (found == kHandlers.end()) return Log::Warning("SDKManager has no message {}", message);
  (*receiver.Get().*found->second)(text);
}

void SDKManager::onInitCallBack(const std::string& text) {
  Log::Info("SDKCallback:onInitCallBack {}", text);
  SDKChannel().OnInitCallback(text);
}

void SDKManager::LoginCallback(const std::string& text) {
  Log::Info("SDKCallback:LoginCallback ");
  SDKChannel().OnLoginCallback(text);
}

void SDKManager::onLogoutCallBack(const std::string& text) {
  Log::Info("SDKCallback:onLogoutCallBack {}", text);
  SDKChannel().OnLogoutCallback(text);
}

void SDKManager::onExitSucc(const std::string& text) {
  Log::Info("SDKCallback:onExitSucc {}", text);
  ApplicationUtils::Quit();
}

// This and the two methods below only log: a cancelled exit leaves the game running.
void SDKManager::onExitCanceled(const std::string& text) { Log::Info("SDKCallback:onExitCanceled {}", text); }
void SDKManager::onCreateOrderSucc(const std::string& text) { Log::Info("SDKCallback:onCreateOrderSucc {}", text); }
void SDKManager::onPayUserExit(const std::string& text) { Log::Info("SDKCallback:onPayUserExit {}", text); }

void SDKManager::OnUpdate() {
  // Held, not pressed: the call repeats every frame while the key stays down.
  // The store's sheet answers the key itself, and the channel's exit is not asked over it.
  const std::function<bool()>& sheetWaits = LocalStore::Instance().sheetWaits;
  // `sheetWaits` is tested before it is called, since calling an empty `std::function` throws.
  if (Input::IsHeld(Key::Escape) && !(sheetWaits && sheetWaits())) SDKChannel().DoQuite();
}

}  // namespace game
