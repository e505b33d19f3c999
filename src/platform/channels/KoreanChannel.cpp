/*
 * Starts the sign-in services and signs the player in by Google, Apple, Facebook or a stored guest
 * account. PreCall starts Facebook, Init waits for it and for the Firebase check, and only then
 * asks the native activity to initialise. Login lets the registered handler choose, then
 * LoginOneChanel records the approach in the channel, SDKManager and the web API's settings before
 * running it. Native answers return through OnInitCallback and OnLoginCallback, while the other
 * services are polled frame by frame. Binding a guest uses the same path but keeps a snapshot,
 * which EndBind puts back or drops.
 */
#include "platform/channels/KoreanChannel.h"

#include <atomic>

#include "common/device/BuildConfig.h"
#include "common/flow/MainThreadSynchronizer.h"
#include "engine/io/Device.h"
#include "engine/io/ProtectedStorage.h"
#include "engine/tasks/Waits.h"
#include "platform/channels/SDKManager.h"
#include "platform/channels/SignInWithAppleManager.h"
#include "platform/webapi/AccountAPIs.h"

namespace game {
namespace {

struct Statics {
  KoreanChannel::EditionSettings edition;
  IKoreanLoginHandler* handler = nullptr;
  // The handler is a raw pointer, so it is used only while its owner's life lasts.
  Life handlerLife;
  Action onDoGuestAccountBind;
};
Resettable<Statics> statics;

constexpr std::string_view kSceneObject = "SDKManager";

ChannelType ChannelOf(KoreanLoginApproach approach) {
  switch (approach) {
    case KoreanLoginApproach::Google: return ChannelType::Google;
    case KoreanLoginApproach::AppleID: return ChannelType::AppleSign;
    case KoreanLoginApproach::Facebook: return ChannelType::Facebook;
    case KoreanLoginApproach::ZorvGuest: return ChannelType::Zorv;
  }
  // Reached only by a number cast to the enum that matches none of its names.
  throw ArgumentError(fmt::format("unknown korean login approach {}", static_cast<int>(approach)));
}

int32_t PlatformSource() {
  const Ref<BuildConfig> config = BuildConfig::LoadCurrentBuildConfig();
  // Without a build config the source falls back to 0.
  return config ? config->PlatformSource : 0;
}

}  // namespace

// ---- Guests

ZorvGuestLogin::ZorvGuestLogin(std::string accountKey, std::string passKey)
    : accountKey_(std::move(accountKey)), passKey_(std::move(passKey)) {}

std::string ZorvGuestLogin::ZorvGuestAccount() const { return ProtectedStorage::GetString(accountKey_); }
std::string ZorvGuestLogin::ZorvGuestPass() const { return ProtectedStorage::GetString(passKey_); }

// Writes empty texts rather than removing the keys; Login treats an empty value as no stored
// guest.
void ZorvGuestLogin::ClearZorvGuestInfo() const {
  ProtectedStorage::SetString(accountKey_, "");
  ProtectedStorage::SetString(passKey_, "");
}

Task<Ptr<AccountInfo>> ZorvGuestLogin::Login(Callback<Task<>()> tipBindGuest,
                                             Callback<void(const LoginOutput&)> showTip) const {
  // The keys are copied because the code after each wait then needs only locals, not this object,
  // which may be gone by the time the coroutine resumes.
  const std::string accountKey = accountKey_, passKey = passKey_;
  co_await tipBindGuest();
  // Half a pair is useless, so a missing name or password leads to a fresh registration that
  // overwrites both.
  if (ProtectedStorage::GetString(accountKey).empty() || ProtectedStorage::GetString(passKey).empty()) {
    const Ptr<TouristsRegisterOutput> guest =
        co_await PlatformInterface::TouristsRegister(PlatformSource(), Device::Info().name);
    // A failed registration stores nothing and shows no tip, so the next login registers again.
    if (!PlatformInterface::IsSuccess(*guest)) co_return nullptr;
    // Saved before the login is tried, so that if the login fails for a passing reason the next
    // attempt reuses this guest instead of registering another.
    ProtectedStorage::SetString(accountKey, guest->passportId);
    ProtectedStorage::SetString(passKey, guest->password);
  }
  const Ptr<AccountInfo> account = New<AccountInfo>();
  account->Account = ProtectedStorage::GetString(accountKey);
  account->PassWord = ProtectedStorage::GetString(passKey);
  const Ptr<LoginOutput> reply = co_await PlatformInterface::Login(account->Account, account->PassWord);
  // Shown for success and failure alike, which is why it comes before the result is tested.
  showTip(*reply);
  if (PlatformInterface::IsSuccess(*reply)) {
    account->FillFromLogin(*reply);
    co_return account;
  }
  // Only this code drops the stored pair, so the next login registers a new guest. Other failures
  // keep it, because clearing it would lose the player's only way back into that guest account.
  if (reply->RetCode() == 201) {
    ProtectedStorage::SetString(accountKey, "");
    ProtectedStorage::SetString(passKey, "");
  }
  co_return nullptr;
}

// ---- The channel

KoreanChannel::EditionSettings& KoreanChannel::Edition() { return statics->edition; }

void KoreanChannel::SetKoreanLoginHandler(IKoreanLoginHandler* handler, Owner owner) {
  statics->handler = handler;
  statics->handlerLife = owner.Lifetime();
}

void KoreanChannel::SetOnDoGuestAccountBind(Action action) { statics->onDoGuestAccountBind = std::move(action); }

KoreanChannel::KoreanChannel() : guest_("KoreanChannel_ZorvGuestAccount", "KoreanChannel_ZorvGuestPass") {}

ChannelType KoreanChannel::Channel() const { return ChannelOf(_userLoginApproach); }
bool KoreanChannel::IsGuestAccount() const { return _userLoginApproach == KoreanLoginApproach::ZorvGuest; }

// Init waits until Facebook reports itself initialised, so this has to run before it.
void KoreanChannel::PreCall() { OutsideServices::Facebook().Init(); }

Task<InitResult> KoreanChannel::Init() {
  // Written on the worker thread that finishes the check; read here only once it is marked complete.
  struct Outcome {
    std::atomic<bool> complete = false;
    bool success = false;
    std::string failure;
  };
  // Shared with the callback, so it stays valid whichever of the two finishes last.
  const auto outcome = std::make_shared<Outcome>();
  const Ref<KoreanChannel> self = this;
  OutsideServices::Firebase().CheckAndFixDependencies([outcome, self](std::string status) {
    if (status == "Available") {
      outcome->success = true;
      // The check finishes on a worker thread, so logging and subscribing are passed to the main
      // thread.
      MainThreadSynchronizer::Dispatch([self, status] {
        Log::Info("Firebase:{}", status);
        // The channel can be gone by the time the main thread runs this.
        if (!self) return;
        OutsideServices::Firebase().SubscribeMessaging({self, &KoreanChannel::OnTokenReceived},
                                                       {self, &KoreanChannel::OnMessageReceived});
        Log::Info("Firebase: message callback has add!");
        OutsideServices::Firebase().LogLoginEvent();
      });
    } else {
      outcome->failure = fmt::format("Could not resolve all Firebase dependencies: {}", status);
      MainThreadSynchronizer::Dispatch([text = outcome->failure] { Log::Error(text); });
    }
    // Set last: the atomic store makes the plain fields written above visible to the waiting loop
    // once it reads true.
    outcome->complete = true;
  });
  while (!outcome->complete || !OutsideServices::Facebook().IsInitialized()) co_await NextFrame();
  OutsideServices::Facebook().ActivateApp();
  // Waits for OnInitCallback, but its answer is not used. Init's result is that of the Firebase
  // check, and a failed check does not stop the steps here.
  co_await _Init({this, [this] { CurrentActivityObj().Call("initSDK", {std::string(kSceneObject)}); }});
  // The unasked sign-in: its answer completes whichever login request is pending by then.
  DoGoogleLogin();
  co_return InitResult{outcome->success, outcome->failure};
}

Task<Ptr<AccountInfo>> KoreanChannel::Login() {
  const KoreanLoginApproach approach = co_await Handler().StartKoreanLogin();
  _userLoginApproach = approach;
  co_return co_await LoginOneChanel(approach);
}

Task<Ptr<AccountInfo>> KoreanChannel::LoginOneChanel(KoreanLoginApproach approach) {
  // Called only for its check: with no live handler it throws before any of the state below
  // changes.
  Handler();
  // NewAccount copies this into the accounts it makes, so it is set before the sign-in starts.
  PackageName = Edition().PackageName;
  _userLoginApproach = approach;
  SDKManager::SetLastKoreanLoginApproach(approach);
  // Channel() reads _userLoginApproach, so the approach has to be stored first. AppleID, for
  // example, sets ChannelType::AppleSign here.
  PlatformAPISetting::Current().Channel = Channel();
  switch (approach) {
    case KoreanLoginApproach::Google: co_return co_await DoGoogleLogin();
    case KoreanLoginApproach::AppleID: co_return co_await DoAppleIDLogin();
    case KoreanLoginApproach::Facebook: co_return co_await DoFacebookLogin();
    case KoreanLoginApproach::ZorvGuest: co_return co_await DoZorvGuestLogin();
  }
  throw ArgumentError(fmt::format("unknown login approach {}", static_cast<int>(approach)));
}

Task<Ptr<AccountInfo>> KoreanChannel::LoginOneChanelForBind(KoreanLoginApproach approach) {
  // Taken before LoginOneChanel, which overwrites all three values.
  bindRestore_ =
      BindRestore{_userLoginApproach, SDKManager::LastKoreanLoginApproach(), PlatformAPISetting::Current().Channel};
  const Ptr<AccountInfo> account = co_await LoginOneChanel(approach);
  // A failed Google sign-in still yields an account, with "-1" as its token, so testing for null
  // is not enough. For a guest trying Google, that answer puts ZorvGuest and its channel back. On
  // success the snapshot stays until the caller reports the bind's outcome through EndBind.
  if (!account || account->Token == "-1") EndBind(false);
  co_return account;
}

void KoreanChannel::EndBind(bool bound) {
  // Taking the snapshot out makes a second call do nothing. With bound true it is simply dropped
  // and the new approach stays.
  const std::optional<BindRestore> restore = std::exchange(bindRestore_, std::nullopt);
  if (bound || !restore) return;
  _userLoginApproach = restore->approach;
  SDKManager::SetLastKoreanLoginApproach(restore->lastApproach);
  PlatformAPISetting::Current().Channel = restore->channel;
}

Task<Ptr<AccountInfo>> KoreanChannel::DoGoogleLogin() {
  const InitResult answer = co_await _Login({this, [this] { CurrentActivityObj().Call("signIn", {}); }});
  // The text is stored whether or not the sign-in succeeded, so a failure reaches the caller as
  // the token "-1", not as null.
  _googleIdToken = answer.second;
  const Ptr<AccountInfo> account = NewAccount();
  account->Token = *_googleIdToken;
  co_return account;
}

Task<Ptr<AccountInfo>> KoreanChannel::DoGoogleLoginForIOS() {
  // Works on a copy, so the two flags forced below do not alter the stored configuration.
  GoogleSignInConfiguration installed = configuration.value_or(GoogleSignInConfiguration{});
  installed.UseGameSignIn = false;
  installed.RequestIdToken = true;
  struct Answer {
    bool done = false;
    std::optional<std::string> idToken;
    std::string error;
  };
  // Owned by the callback as well, so an answer that comes late still has somewhere to go.
  const auto answer = std::make_shared<Answer>();
  OutsideServices::GoogleSignIn().SignIn(installed,
                                         {this, [answer](std::optional<std::string> idToken, std::string error) {
                                            *answer = {true, std::move(idToken), std::move(error)};
                                          }});
  while (!answer->done) co_await NextFrame();
  if (!answer->error.empty()) {
    Log::Error("Google Login In for IOS failed with expcetion!{}", answer->error);
    co_return nullptr;
  }
  // An answer with neither error nor token also counts as a failure.
  if (!answer->idToken) {
    Log::Error("Google Login failed!");
    co_return nullptr;
  }
  _googleIdToken = answer->idToken;
  const Ptr<AccountInfo> account = NewAccount();
  account->Token = *_googleIdToken;
  co_return account;
}

Task<Ptr<AccountInfo>> KoreanChannel::DoAppleIDLogin() {
  const Ref<SignInWithAppleManager> apple = SignInWithAppleManager::instance();
  apple->Login();
  while (apple->IsCredential) co_await NextFrame();
  const AppleSignInAnswer& answer = apple->callbackArgs;
  if (!answer.Error.empty()) {
    Log::Error(answer.Error);
    co_return nullptr;
  }
  const Ptr<AccountInfo> account = NewAccount();
  account->UserId = answer.UserId;
  // The three parts travel as one token in this order: user "u1", code "c2" and id token "t3" give
  // "u1,c2,t3".
  account->Token = fmt::format("{},{},{}", answer.UserId, answer.AuthorizationCode, answer.IdToken);
  co_return account;
}

Task<Ptr<AccountInfo>> KoreanChannel::DoFacebookLogin() {
  IFacebook& facebook = OutsideServices::Facebook();
  // A session that is still open is reused without showing the login again.
  if (facebook.IsLoggedIn()) co_return FacebookAccountInfo();
  // Cleared before the request, since a callback that runs at once would otherwise have its mark
  // wiped and the loop would not end.
  _facebookLoginComplete = false;
  facebook.LogInWithReadPermissions({"public_profile", "email"}, {this, &KoreanChannel::OnFacebookLogin});
  while (!_facebookLoginComplete) co_await NextFrame();
  // Whether a session now exists decides the result, not the callback's argument, which is only
  // logged. A cancelled login therefore yields null.
  co_return facebook.IsLoggedIn() ? FacebookAccountInfo() : nullptr;
}

void KoreanChannel::OnFacebookLogin(bool responded) {
  _facebookLoginComplete = true;
  // The answer holds the access token, so only that it came is logged.
  Log::Info(responded ? "OnFacebookLogin:" : "OnFacebookLogin:Null Response\n");
}

Ptr<AccountInfo> KoreanChannel::FacebookAccountInfo() const {
  const std::optional<FacebookAccessToken> token = OutsideServices::Facebook().CurrentAccessToken();
  const Ptr<AccountInfo> account = NewAccount();
  // Without a current token the account is still returned, with empty user id and token.
  if (token) {
    account->UserId = token->UserId;
    account->Token = token->TokenString;
  }
  return account;
}

Task<Ptr<AccountInfo>> KoreanChannel::DoZorvGuestLogin() {
  IKoreanLoginHandler& handler = Handler();
  // Copied so that the callbacks can tell, after the login's waits, whether this handler still
  // exists. If it has gone, its tips are skipped but the login continues.
  const Life life = statics->handlerLife;
  co_return co_await guest_.Login(
      {Owner(this), [&handler, life]() -> Task<> { return life.Alive() ? handler.TipBindGuest() : Task<>(); }},
      {Owner(this), [&handler, life](const LoginOutput& reply) {
         if (life.Alive()) handler.ShowZorvLoginTip(reply);
       }});
}

void KoreanChannel::ClearZorvGuestInfo() const { guest_.ClearZorvGuestInfo(); }

Task<bool> KoreanChannel::Logout() {
  // ZorvGuest, 3, is the highest approach; larger numbers are refused before anything is signed
  // out.
  if (static_cast<int>(_userLoginApproach) > 3)
    throw ArgumentError(fmt::format("unknown login approach {}", static_cast<int>(_userLoginApproach)));
  // Only Google and Facebook have a session to close here. The method does not wait for either to
  // confirm, and returns true at once.
  if (_userLoginApproach == KoreanLoginApproach::Google) CurrentActivityObj().Call("signOut", {});
  if (_userLoginApproach == KoreanLoginApproach::Facebook) OutsideServices::Facebook().LogOut();
  co_return true;
}

void KoreanChannel::DoGuestBind() {
  // The action has no default, so binding before it is set throws instead of being silently
  // ignored.
  if (!statics->onDoGuestAccountBind) throw StateError("KoreanChannel: Set OnDoAccountBind before use!");
  statics->onDoGuestAccountBind();
}

void KoreanChannel::DoQuite() {}
void KoreanChannel::OnInitCallback(const std::string& ret) { _OnInit(CommonAnswer(ret)); }
void KoreanChannel::OnLoginCallback(const std::string& ret) { _OnLogin(CommonAnswer(ret)); }

void KoreanChannel::SendFacebookShare(Callback<void(bool)> onResult) const {
  const EditionSettings& edition = Edition();
  OutsideServices::Facebook().ShareLink(
      fmt::format("https://{}/store/apps/details?id={}", edition.StoreHost, edition.PackageName), edition.ProductTitle,
      "", edition.SharePictureUrl, std::move(onResult));
}

// Reaches only accounts made afterwards, because NewAccount copies the value as it is at that
// moment.
void KoreanChannel::OnTokenReceived(const std::string& token) { GoogleFCMToken = token; }

void KoreanChannel::OnMessageReceived(const std::string& from, const std::string& messageId) {
  Log::Error("From: {}", from);
  Log::Error("Message ID: {}", messageId);
}

IKoreanLoginHandler& KoreanChannel::Handler() const {
  if (!statics->handler || !statics->handlerLife.Alive()) throw StateError("Set KoreanLoginHandler before use!");
  return *statics->handler;
}

Ptr<AccountInfo> KoreanChannel::NewAccount() const {
  const Ptr<AccountInfo> account = New<AccountInfo>();
  account->GoogleFCMToken = GoogleFCMToken;
  account->PackageName = PackageName;
  return account;
}

}  // namespace game
