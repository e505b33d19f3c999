#pragma once

#include <variant>

#include "common/Prelude.h"

// The outside services that the platform layer talks to: the phone's native part, the sign-in providers, push and
// analytics, the games service, attribution and the forum. None of them can be reached from here; each sits behind one
// of these small interfaces, and `OutsideServices` hands out local stand-ins unless a port installs real ones.
// Answers come on the main thread, between frames, except where a method says otherwise.
namespace game {

using NativeArgument = std::variant<bool, int32_t, int64_t, std::string>;

/// The native part of the app (the activity and the store SDKs' classes). It answers through `SDKManager`'s messages.
class INativeActivity {
 public:
  virtual ~INativeActivity() = default;
  /// A method of the current activity.
  virtual void Call(std::string_view method, const List<NativeArgument>& arguments) = 0;
  /// A static method of a native class.
  virtual void StaticCall(std::string_view className, std::string_view method,
                          const List<NativeArgument>& arguments) = 0;
};

/// Push messages, analytics and the dependency check of the Firebase services.
class IFirebase {
 public:
  virtual ~IFirebase() = default;
  /// Calls back on a worker thread with the status name; "Available" when every dependency is there.
  virtual void CheckAndFixDependencies(std::function<void(std::string status)> done) = 0;
  virtual void SubscribeMessaging(Callback<void(const std::string& token)> onToken,
                                  Callback<void(const std::string& from, const std::string& messageId)> onMessage) = 0;
  virtual void LogLoginEvent() = 0;
};

struct FacebookAccessToken {
  std::string UserId, TokenString;
};

class IFacebook {
 public:
  virtual ~IFacebook() = default;
  virtual void Init() = 0;
  virtual bool IsInitialized() const = 0;
  virtual void ActivateApp() = 0;
  virtual bool IsLoggedIn() const = 0;
  /// None unless logged in.
  virtual std::optional<FacebookAccessToken> CurrentAccessToken() const = 0;
  /// Answers once; `responded` is false when no answer object came.
  virtual void LogInWithReadPermissions(const List<std::string>& permissions,
                                        Callback<void(bool responded)> onAnswer) = 0;
  virtual void LogOut() = 0;
  virtual void ShareLink(const std::string& contentUrl, const std::string& title, const std::string& description,
                         const std::string& pictureUrl, Callback<void(bool shared)> onResult) = 0;
};

/// The answer of Sign in with Apple. `Error` is empty on success.
struct AppleSignInAnswer {
  std::string UserId, Email, DisplayName, IdToken, AuthorizationCode, Error;
  int CredentialState = 0;
};

enum class AppleCredentialState { Revoked, Authorized, NotFound };

class ISignInWithApple {
 public:
  virtual ~ISignInWithApple() = default;
  /// Must answer even where Sign in with Apple does not exist: with an error text.
  virtual void Login(Callback<void(const AppleSignInAnswer&)> onAnswer) = 0;
  virtual void GetCredentialState(const std::string& userId, Callback<void(AppleCredentialState)> onAnswer) = 0;
};

/// The Google Sign-In plug-in of iOS builds.
struct GoogleSignInConfiguration {
  std::string WebClientId;
  bool UseGameSignIn = false, RequestIdToken = true;
};
class IGoogleSignIn {
 public:
  virtual ~IGoogleSignIn() = default;
  /// Answers with the user's id token, with none when no user came back, or with an error text when it failed.
  virtual void SignIn(const GoogleSignInConfiguration& configuration,
                      Callback<void(std::optional<std::string> idToken, std::string error)> onAnswer) = 0;
};

/// Leaderboards and achievements.
class IGamesService {
 public:
  virtual ~IGamesService() = default;
  virtual void Activate(bool requestIdToken, bool debugLog) = 0;
  virtual void Authenticate(Callback<void(bool success)> onAnswer) = 0;
  virtual void ReportScore(int64_t score, const std::string& leaderboardId) = 0;
  virtual void ReportProgress(const std::string& achievementId, double percent) = 0;
  virtual void ShowLeaderboardUI() = 0;
  virtual void ShowAchievementsUI() = 0;
};

/// The attribution service.
class IAttribution {
 public:
  virtual ~IAttribution() = default;
  virtual void Start(const std::string& appToken, bool production, bool allowSuppressLogLevel) = 0;
  /// A revenue event has an amount and a currency.
  virtual void TrackEvent(const std::string& eventToken, std::optional<std::pair<double, std::string>> revenue) = 0;
};

/// The players' forum, shown inside the game.
class IForum {
 public:
  virtual ~IForum() = default;
  virtual void Init(int32_t cafeId, const std::string& clientId, const std::string& clientSecret) = 0;
  virtual void SetChannelCode(const std::string& channelCode) = 0;
  virtual void SetWidgetStartPosition(bool isLeft, int heightPercentage) = 0;
  virtual void ExecuteHome() = 0;
};

class LocalServices;

namespace OutsideServices {

INativeActivity& Native();
IFirebase& Firebase();
IFacebook& Facebook();
ISignInWithApple& Apple();
IGoogleSignIn& GoogleSignIn();
IGamesService& Games();
IAttribution& Attribution();
IForum& Forum();

/// The stand-ins, which tests steer and read. They are in force until a reset.
LocalServices& Local();

}  // namespace OutsideServices
}  // namespace game
