/*
 * Plays the outside services within the process, so sign-in, messaging, scores and the rest can
 * run without them. All the accessors hand out parts of one LocalServices object, whose public
 * fields both set the outcomes and record what was asked. Most requests note the call, then post
 * their answer through Answer, so it comes after the caller has returned; a Silent outcome posts
 * none. Firebase's dependency check differs: it answers from a thread of its own.
 */
#include "platform/services/LocalServices.h"

#include "common/flow/MainThreadSynchronizer.h"
#include "engine/io/Crypto.h"
#include "engine/io/Device.h"
#include "engine/io/Pending.h"
#include "engine/scene/FrameLoop.h"
#include "platform/channels/SDKManager.h"

namespace game {
namespace {

Resettable<LocalServices> local;

/// Runs the answer on the main thread, between frames, unless the receiver has gone.
template <class Work>
void Answer(Work work) {
  // Posted even though the answer is known at once, so that a caller is not called back while
  // still inside its own request.
  FrameLoop::Post(std::move(work));
}

}  // namespace

INativeActivity& OutsideServices::Native() { return local->native; }
IFirebase& OutsideServices::Firebase() { return local->firebase; }
IFacebook& OutsideServices::Facebook() { return local->facebook; }
ISignInWithApple& OutsideServices::Apple() { return local->apple; }
IGoogleSignIn& OutsideServices::GoogleSignIn() { return local->googleSignIn; }
IGamesService& OutsideServices::Games() { return local->games; }
IAttribution& OutsideServices::Attribution() { return local->attribution; }
IForum& OutsideServices::Forum() { return local->forum; }
LocalServices& OutsideServices::Local() { return *local; }

// ---- Native

void LocalServices::Native::Call(std::string_view method, const List<NativeArgument>& /*arguments*/) {
  // Only the name is recorded, the arguments are dropped; a method other than the two below gets
  // no answer.
  calls.push_back(std::string(method));
  if (method == "initSDK" && init != Outcome::Silent) {
    // The answer goes back as a message through SDKManager, since Call returns nothing: "0" for
    // success, "-1" for any other outcome that is not Silent.
    const std::string answer = init == Outcome::Succeed ? "0" : "-1";
    Answer([answer] { SDKManager::SendNativeMessage("onInitCallBack", answer); });
  } else if (method == "signIn" && googleSignIn != Outcome::Silent) {
    // An id token names the account; the platform takes it as the account's identity.
    const std::string answer = googleSignIn == Outcome::Succeed
                                   ? "google-id-" + Crypto::Md5Hex(std::string_view(googleAccount)).substr(0, 16)
                                   : "-1";
    // The token carries the first 16 of the 32 hex digits of the account name's MD5, so the same
    // name signs in with the same token each time.
    Answer([answer] { SDKManager::SendNativeMessage("LoginCallback", answer); });
  }
}

void LocalServices::Native::StaticCall(std::string_view className, std::string_view method,
                                       const List<NativeArgument>& /*arguments*/) {
  // Joined with a dot, so class "A" and method "b" are found as "A.b", in the same list as the
  // bare names from Call.
  calls.push_back(fmt::format("{}.{}", className, method));
}

// ---- Firebase

LocalServices::Firebase::~Firebase() = default;

void LocalServices::Firebase::CheckAndFixDependencies(std::function<void(std::string)> done) {
  // done runs on the worker thread, so a caller that needs the main thread must move there itself.
  // The status is copied, so a later change does not reach a running check. Assigning a new
  // jthread joins the previous one, so a second call waits for the first check to end.
  worker = std::jthread([done = std::move(done), status = status, pending = Pending::Transfer()] { done(status); });
}

void LocalServices::Firebase::SubscribeMessaging(Callback<void(const std::string&)> onToken,
                                                 Callback<void(const std::string&, const std::string&)> onMessaged) {
  // Kept for Push, which may come at any later time; a new subscription replaces it. The token is
  // answered once for each subscription.
  onMessage = std::move(onMessaged);
  Answer([onToken = std::move(onToken), token = token] { onToken(token); });
}

void LocalServices::Firebase::LogLoginEvent() { ++loginEvents; }

void LocalServices::Firebase::Push(const std::string& from, const std::string& messageId) {
  // The callback is copied now, so a message already pushed still goes to the subscriber of that
  // moment.
  Answer([callback = onMessage, from, messageId] { callback(from, messageId); });
}

// ---- Facebook

void LocalServices::Facebook::Init() {
  // Success shows only once the posted step has run, so IsInitialized is still false right after
  // Init. Any other outcome reports nothing and leaves the flag as it was.
  if (init == Outcome::Succeed) Answer([this] { initialized = true; });
}
bool LocalServices::Facebook::IsInitialized() const { return initialized; }
void LocalServices::Facebook::ActivateApp() { activated = true; }
// Holding a token is the whole login state; there is no flag beside it to keep in step.
bool LocalServices::Facebook::IsLoggedIn() const { return token.has_value(); }
std::optional<FacebookAccessToken> LocalServices::Facebook::CurrentAccessToken() const { return token; }

void LocalServices::Facebook::LogInWithReadPermissions(const List<std::string>& asked, Callback<void(bool)> onAnswer) {
  // Recorded before the outcome is looked at, so the permissions asked for show even when no
  // answer comes.
  permissions = asked;
  if (login == Outcome::Silent) return;
  Answer([this, onAnswer = std::move(onAnswer)] {
    // Success is judged when the answer runs, while Silent was judged at the call. The callback
    // gets true either way, so a caller learns whether it is logged in from the token; a login
    // that fails leaves an earlier token in place.
    if (login == Outcome::Succeed) token = account;
    onAnswer(true);
  });
}

// The configured account stays, so the next successful login gives the same token again.
void LocalServices::Facebook::LogOut() { token.reset(); }

void LocalServices::Facebook::ShareLink(const std::string& contentUrl, const std::string& title,
                                        const std::string& /*description*/, const std::string& /*pictureUrl*/,
                                        Callback<void(bool)> onResult) {
  // Only the address and the title are recorded, with a space between them, and the share is then
  // always answered with true.
  shared.push_back(fmt::format("{} {}", contentUrl, title));
  Answer([onResult = std::move(onResult)] { onResult(true); });
}

// ---- Apple

void LocalServices::Apple::Login(Callback<void(const AppleSignInAnswer&)> onAnswer) {
  if (login == Outcome::Silent) return;
  // A failure fills only Error. The answer is copied here, so changing the configured one
  // afterwards does not affect a login under way.
  AppleSignInAnswer given = login == Outcome::Succeed
                                ? answer
                                : AppleSignInAnswer{.Error = "Sign in with Apple is not available on this device"};
  Answer([onAnswer = std::move(onAnswer), given = std::move(given)] { onAnswer(given); });
}

void LocalServices::Apple::GetCredentialState(const std::string& userId,
                                              Callback<void(AppleCredentialState)> onAnswer) {
  // Authorized goes to the user of the configured answer alone, whether or not a login has run or
  // would succeed; any other id is NotFound.
  const auto state = userId == answer.UserId ? AppleCredentialState::Authorized : AppleCredentialState::NotFound;
  Answer([onAnswer = std::move(onAnswer), state] { onAnswer(state); });
}

// ---- Google Sign-In of iOS builds

void LocalServices::GoogleSignIn::SignIn(const GoogleSignInConfiguration& configuration,
                                         Callback<void(std::optional<std::string>, std::string)> onAnswer) {
  // Kept even for a sign-in that stays silent, so the list counts the attempts and not the
  // answers.
  configurations.push_back(configuration);
  if (signIn == Outcome::Silent) return;
  const bool ok = signIn == Outcome::Succeed;
  Answer([onAnswer = std::move(onAnswer), ok] {
    if (ok) {
      // Success gives a token and an empty error text; failure gives no token and a message.
      onAnswer(std::string("google-ios-id-token"), "");
    } else {
      onAnswer(std::nullopt, "Google Sign-In is not available on this system");
    }
  });
}

// ---- Games

void LocalServices::Games::Activate(bool, bool) { ++activations; }

void LocalServices::Games::Authenticate(Callback<void(bool)> onAnswer) {
  // Counts silent attempts too.
  ++authentications;
  if (signIn == Outcome::Silent) return;
  Answer([onAnswer = std::move(onAnswer), ok = signIn == Outcome::Succeed] { onAnswer(ok); });
}

void LocalServices::Games::ReportScore(int64_t score, const std::string& leaderboardId) {
  // A score of 1200 for the board "top" is kept as "score 1200 top".
  reports.push_back(fmt::format("score {} {}", score, leaderboardId));
}

void LocalServices::Games::ReportProgress(const std::string& achievementId, double percent) {
  // The percentage comes before the id: "progress 12.5 first".
  reports.push_back(fmt::format("progress {} {}", percent, achievementId));
}

void LocalServices::Games::ShowLeaderboardUI() {
  reports.push_back("leaderboards");
  // Runs at once, within the call, and is optional: without it the request is only recorded.
  if (showLeaderboards) showLeaderboards();
}
void LocalServices::Games::ShowAchievementsUI() {
  reports.push_back("achievements");
  if (showAchievements) showAchievements();
}

// ---- Attribution and forum

void LocalServices::Attribution::Start(const std::string& token, bool, bool) { appToken = token; }

void LocalServices::Attribution::TrackEvent(const std::string& eventToken,
                                            std::optional<std::pair<double, std::string>> revenue) {
  // With revenue 0.99 and "USD" the token "abc" is kept as "abc 0.99 USD"; without revenue it
  // stands alone.
  events.push_back(revenue ? fmt::format("{} {} {}", eventToken, revenue->first, revenue->second) : eventToken);
}

void LocalServices::Forum::Init(int32_t id, const std::string&, const std::string&) {
  // Only the id is kept; a second Init overwrites it and adds another "init" to the calls.
  cafeId = id;
  calls.push_back("init");
}
void LocalServices::Forum::SetChannelCode(const std::string& code) { channelCode = code; }
void LocalServices::Forum::SetWidgetStartPosition(bool isLeft, int height) {
  // The flag is written as a word: "widget true 120".
  calls.push_back(fmt::format("widget {} {}", isLeft, height));
}
void LocalServices::Forum::ExecuteHome() {
  calls.push_back("home");
  // The call is recorded either way; without a page it ends in a warning, so the device is not
  // asked to open an empty address.
  if (homePage.empty()) {
    Log::Warning("The forum has no web page to open");
  } else {
    engine::Device::OpenUrl(homePage);
  }
}

}  // namespace game
