#pragma once

#include <thread>

#include "platform/services/OutsideServices.h"

namespace game {

/// Local stand-ins for the outside services. Each answers as the real one would, posting its answer to the main
/// thread so that it arrives between frames, and records what it was asked. The switches let tests and the sandbox
/// make it fail, refuse or stay silent.
class LocalServices {
 public:
  enum class Outcome { Succeed, Fail, Silent };

  /// The native activity: "initSDK" is answered with "0", "signIn" with a Google id token or "-1".
  struct Native : INativeActivity {
    void Call(std::string_view method, const List<NativeArgument>& arguments) override;
    void StaticCall(std::string_view className, std::string_view method,
                    const List<NativeArgument>& arguments) override;

    Outcome init = Outcome::Succeed, googleSignIn = Outcome::Succeed;
    /// The account that the stand-in's Google sign-in yields, as the id token's subject.
    std::string googleAccount = "player@example.com";
    /// "method" or "Class.method", in order.
    List<std::string> calls;
  };

  struct Firebase : IFirebase {
    ~Firebase() override;
    void CheckAndFixDependencies(std::function<void(std::string status)> done) override;
    void SubscribeMessaging(Callback<void(const std::string&)> onToken,
                            Callback<void(const std::string&, const std::string&)> onMessage) override;
    void LogLoginEvent() override;
    /// Sends a push message to the subscriber.
    void Push(const std::string& from, const std::string& messageId);

    std::string status = "Available";
    std::string token = "fcm-local-registration";
    int loginEvents = 0;
    Callback<void(const std::string&, const std::string&)> onMessage;
    std::jthread worker;
  };

  struct Facebook : IFacebook {
    void Init() override;
    bool IsInitialized() const override;
    void ActivateApp() override;
    bool IsLoggedIn() const override;
    std::optional<FacebookAccessToken> CurrentAccessToken() const override;
    void LogInWithReadPermissions(const List<std::string>& permissions, Callback<void(bool)> onAnswer) override;
    void LogOut() override;
    void ShareLink(const std::string& contentUrl, const std::string& title, const std::string& description,
                   const std::string& pictureUrl, Callback<void(bool)> onResult) override;

    /// `Fail` is a cancelled log-in; `Silent` never initialises.
    Outcome init = Outcome::Succeed, login = Outcome::Succeed;
    bool initialized = false, activated = false;
    std::optional<FacebookAccessToken> token;
    FacebookAccessToken account{"fb-1000001", "fb-access-token-1000001"};
    List<std::string> permissions, shared;
  };

  struct Apple : ISignInWithApple {
    void Login(Callback<void(const AppleSignInAnswer&)> onAnswer) override;
    void GetCredentialState(const std::string& userId, Callback<void(AppleCredentialState)> onAnswer) override;

    /// `Fail` answers with an error text, as a device without the service does.
    Outcome login = Outcome::Succeed;
    AppleSignInAnswer answer{.UserId = "000123.apple.user",
                             .Email = "player@privaterelay.example",
                             .DisplayName = "Player",
                             .IdToken = "apple-id-token",
                             .AuthorizationCode = "apple-code"};
  };

  /// Not on this system: it answers with an error, as the plug-in does where it cannot run.
  struct GoogleSignIn : IGoogleSignIn {
    void SignIn(const GoogleSignInConfiguration& configuration,
                Callback<void(std::optional<std::string>, std::string)> onAnswer) override;

    Outcome signIn = Outcome::Fail;
    List<GoogleSignInConfiguration> configurations;
  };

  struct Games : IGamesService {
    void Activate(bool requestIdToken, bool debugLog) override;
    void Authenticate(Callback<void(bool)> onAnswer) override;
    void ReportScore(int64_t score, const std::string& leaderboardId) override;
    void ReportProgress(const std::string& achievementId, double percent) override;
    void ShowLeaderboardUI() override;
    void ShowAchievementsUI() override;

    Outcome signIn = Outcome::Succeed;
    /// What the player sees in place of the service's own screens; unset, the screens only record that they were
    /// asked for.
    std::function<void()> showLeaderboards, showAchievements;
    int activations = 0, authentications = 0;
    /// "score 5 <id>", "progress 100 <id>", "leaderboards", "achievements".
    List<std::string> reports;
  };

  struct Attribution : IAttribution {
    void Start(const std::string& appToken, bool production, bool allowSuppressLogLevel) override;
    void TrackEvent(const std::string& eventToken, std::optional<std::pair<double, std::string>> revenue) override;

    std::string appToken;
    /// Each token, with " <amount> <currency>" for revenue.
    List<std::string> events;
  };

  struct Forum : IForum {
    void Init(int32_t cafeId, const std::string& clientId, const std::string& clientSecret) override;
    void SetChannelCode(const std::string& channelCode) override;
    void SetWidgetStartPosition(bool isLeft, int heightPercentage) override;
    void ExecuteHome() override;

    int32_t cafeId = 0;
    std::string channelCode;
    /// The forum's web page, which the home opens in the device's browser.
    std::string homePage;
    List<std::string> calls;
  };

  Native native;
  Firebase firebase;
  Facebook facebook;
  Apple apple;
  GoogleSignIn googleSignIn;
  Games games;
  Attribution attribution;
  Forum forum;
};

}  // namespace game
