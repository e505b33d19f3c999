#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/io/Preferences.h"
#include "engine/io/ProtectedStorage.h"
#include "platform/PlatformTest.h"
#include "platform/channels/FirebaseChannel.h"
#include "platform/channels/OtherChannels.h"
#include "platform/channels/SDKManager.h"
#include "platform/services/LocalServices.h"
#include "platform/webapi/AccountAPIs.h"
#include "platform/webapi/LoginServerAPIs.h"

namespace game {
namespace {

using FakeLoginHandler = test::FakeLoginHandler;

class SignIn : public test::PlatformTest {
 protected:
  // SignInAsGuest of the base would install its own handler over this one, so the tests here go
  // through LogIn instead.
  SignIn() {
    handler = New<FakeLoginHandler>();
    KoreanChannel::SetKoreanLoginHandler(handler.Get(), handler);
  }

  KoreanChannel& Channel() { return *SDKManager::SDKChannelAs<KoreanChannel>(); }
  LocalServices& Local() { return OutsideServices::Local(); }

  InitResult StartUp() {
    // PreCall comes ahead of Init, as the first step of a start-up.
    SDKManager::PreCall();
    const InitResult result = Await(SDKManager::Init());
    Frame();  // The answer to the unasked sign-in.
    return result;
  }

  // Each ask takes one approach from the front of the list. Once the list is used up the fake
  // answers with the guest approach, so a list of failing providers ends in a guest account.
  Ptr<AccountInfo> LogIn(List<KoreanLoginApproach> approaches) {
    handler->approaches = std::move(approaches);
    EXPECT_TRUE(Await(SDKManager::Login()));
    return SDKManager::AccountInfo();
  }

  // The approach is saved as a number in text: "0" after a Google sign-in, "3" after a guest's,
  // "-1" once it is forgotten.
  std::string SavedApproach() const { return Preferences::GetString("KoreaLoginApproach"); }

  Ptr<FakeLoginHandler> handler;
};

TEST_F(SignIn, AGuestRegistersOnceAndKeepsItsCredentialsInProtectedStorage) {
  const Ptr<AccountInfo> account = LogIn({KoreanLoginApproach::ZorvGuest});
  EXPECT_EQ(handler->bindAdvice, 1);
  EXPECT_EQ(web->Received("touristsRegister").size(), 1u);
  EXPECT_EQ(web->Received("login").size(), 1u);
  EXPECT_TRUE(account->Account.starts_with("GUEST_"));
  EXPECT_EQ(account->UserId, web->UserIdOf(account->Account));
  // The token must be one the sandbox issued for this very user, not merely a filled field.
  EXPECT_TRUE(web->KnowsSession(account->UserId, account->Token));
  EXPECT_TRUE(Channel().IsGuestAccount());
  EXPECT_EQ(PlatformAPISetting::Current().Channel, ChannelType::Zorv);
  EXPECT_EQ(SavedApproach(), "3");
  EXPECT_EQ(ProtectedStorage::GetString("KoreanChannel_ZorvGuestAccount"), account->Account);
  EXPECT_EQ(ProtectedStorage::GetString("KoreanChannel_ZorvGuestPass"), account->PassWord);
  // Protected storage may keep the password on disk, but no file under the persistent folder may
  // show it in plain text.
  for (const std::string& file : Files::ListFiles(Folders::PersistentData(), "*", Files::Depth::AllFolders))
    EXPECT_FALSE(Files::ReadAllText(file).contains(account->PassWord)) << file;

  // A channel made afresh, as in the next run, signs the same guest in without registering.
  const Ptr<KoreanChannel> nextRun = New<KoreanChannel>();
  // The new channel object holds nothing from the first, so the credentials can come only from
  // protected storage; the count of registrations staying at one proves it.
  const Ptr<AccountInfo> again = Await(nextRun->DoZorvGuestLogin());
  EXPECT_EQ(again->UserId, account->UserId);
  EXPECT_EQ(web->Received("touristsRegister").size(), 1u);
  EXPECT_EQ(handler->bindAdvice, 2);
}

TEST_F(SignIn, AnUnknownGuestIsForgottenAndTheNextAttemptRegistersAnew) {
  const Ptr<AccountInfo> first = LogIn({KoreanLoginApproach::ZorvGuest});
  // A login refused with 201 empties both stored values. Without that, the next attempt would send
  // the same unknown account again instead of registering.
  web->Refuse("login", 201, "gone");
  EXPECT_EQ(Await(Channel().DoZorvGuestLogin()), nullptr);
  EXPECT_EQ(ProtectedStorage::GetString("KoreanChannel_ZorvGuestAccount"), "");
  EXPECT_EQ(ProtectedStorage::GetString("KoreanChannel_ZorvGuestPass"), "");
  EXPECT_EQ(handler->tips.back(), 201);

  web->Restore("login");
  // With the storage empty this login registers first, which makes two registrations in all, and
  // the account differs from the first.
  const Ptr<AccountInfo> second = Await(Channel().DoZorvGuestLogin());
  ASSERT_TRUE(second);
  EXPECT_NE(second->Account, first->Account);
  EXPECT_EQ(web->Received("touristsRegister").size(), 2u);

  // A failed registration gives none and no tip.
  ProtectedStorage::SetString("KoreanChannel_ZorvGuestAccount", "");
  web->Refuse("touristsRegister", 99);
  // The count is taken before the attempt because the refused login above has already left a tip.
  const size_t tips = handler->tips.size();
  EXPECT_EQ(Await(Channel().DoZorvGuestLogin()), nullptr);
  EXPECT_EQ(handler->tips.size(), tips);
}

TEST_F(SignIn, StartUpSignsInWithGoogleUnaskedAndTheServerListGivesTheUserId) {
  EXPECT_EQ(StartUp(), InitResult(true, ""));
  // The native sign-in is called during start-up, before any approach was asked of the player.
  EXPECT_THAT(Local().native.calls, testing::ElementsAre("initSDK", "signIn"));
  EXPECT_TRUE(Local().facebook.activated);
  EXPECT_EQ(Local().firebase.loginEvents, 1);
  EXPECT_EQ(Channel().GoogleFCMToken, "fcm-local-registration");
  EXPECT_EQ(Await(SDKManager::Init()), InitResult(true, ""));  // The second answers at once.
  EXPECT_EQ(Local().native.calls.size(), 2u);

  const Ptr<AccountInfo> account = LogIn({KoreanLoginApproach::Google});
  EXPECT_TRUE(account->Token.starts_with("google-id-"));
  // Google's side gives a token only. The user id stays empty until the server list's answer is
  // written into the account by RefreshByAPIOutput below.
  EXPECT_EQ(account->UserId, "");
  EXPECT_EQ(account->GoogleFCMToken, "fcm-local-registration");
  EXPECT_EQ(SavedApproach(), "0");
  const auto list = Await(PlatformInterface::Serverlist("1001", "kr", account->UserId, account->Token, "", 1));
  account->RefreshByAPIOutput(*list);
  EXPECT_NE(account->UserId, "");
  EXPECT_TRUE(web->KnowsSession(account->UserId, account->Token));
  // The session token came in a web answer, and must not reach the log with it.
  EXPECT_EQ(Logged(list->userToken), 0);

  // Logging out a Google account signs the native side out.
  Await(SDKManager::Logout());
  EXPECT_EQ(Local().native.calls.back(), "signOut");
  EXPECT_EQ(SDKManager::AccountInfo(), nullptr);
}

TEST_F(SignIn, AFailedSignInForgetsTheSavedApproachSoThePlayerIsAskedAgain) {
  StartUp();
  Preferences::SetString("KoreaLoginApproach", "0");
  // The failures are set after StartUp, so that the unasked sign-in there still succeeds and only
  // the player's own choices fail.
  Local().native.googleSignIn = LocalServices::Outcome::Fail;
  ExpectError("Sign in with Apple is not available");
  Local().apple.login = LocalServices::Outcome::Fail;
  Local().facebook.login = LocalServices::Outcome::Fail;
  const Ptr<AccountInfo> account = LogIn({KoreanLoginApproach::Google, KoreanLoginApproach::AppleID,
                                          KoreanLoginApproach::Facebook, KoreanLoginApproach::ZorvGuest});
  // Three failures and the guest's success make four asks, all within one SDKManager::Login.
  EXPECT_EQ(handler->asked, 4);
  // Google's "-1" forgets the saved approach as Apple's and Facebook's none do, so a sign-in that keeps failing is
  // not tried again unasked.
  EXPECT_THAT(handler->savedWhenAsked, testing::ElementsAre("0", "-1", "-1", "-1"));
  EXPECT_EQ(SavedApproach(), "3");
  EXPECT_EQ(Channel().GoogleIdToken(), "-1");
  EXPECT_TRUE(account->Account.starts_with("GUEST_"));
  EXPECT_EQ(Logged("SDKManager::Login"), 1);
}

TEST_F(SignIn, AppleAndFacebookGiveTheirAccounts) {
  StartUp();
  handler->approaches = {KoreanLoginApproach::AppleID};
  const Ptr<AccountInfo> apple = Await(Channel().Login());
  EXPECT_EQ(apple->UserId, "000123.apple.user");
  // Apple's token is three parts joined by commas: the user id, the code and the id token.
  EXPECT_EQ(apple->Token, "000123.apple.user,apple-code,apple-id-token");
  EXPECT_EQ(PlatformAPISetting::Current().Channel, ChannelType::AppleSign);

  const Ptr<AccountInfo> facebook = Await(Channel().LoginOneChanel(KoreanLoginApproach::Facebook));
  EXPECT_EQ(facebook->UserId, "fb-1000001");
  EXPECT_EQ(facebook->Token, "fb-access-token-1000001");
  EXPECT_THAT(Local().facebook.permissions, testing::ElementsAre("public_profile", "email"));
  EXPECT_EQ(Logged("fb-access-token-1000001"), 0);
  EXPECT_FALSE(Channel().IsGuestAccount());

  // The iOS builds' Google sign-in asks for an id token, and fails where the plug-in cannot run.
  ExpectError("Google Login In for IOS failed with expcetion!");
  // Until the plug-in is told to succeed the sign-in fails inside, and the caller gets a null
  // account and not an exception.
  EXPECT_EQ(Await(Channel().DoGoogleLoginForIOS()), nullptr);
  Local().googleSignIn.signIn = LocalServices::Outcome::Succeed;
  EXPECT_EQ(Await(Channel().DoGoogleLoginForIOS())->Token, "google-ios-id-token");
  EXPECT_TRUE(Local().googleSignIn.configurations.back().RequestIdToken);

  // The share button shares the edition's store page.
  KoreanChannel::Edition() = {"org.example.sample", "play.google.com", "Realm of Banners", "https://example.org/p.png"};
  bool shared = false;
  // The answer comes through the callback, so a frame is run before the flag is read.
  Channel().SendFacebookShare({kNoOwner, [&](bool done) { shared = done; }});
  Frame();
  EXPECT_TRUE(shared);
  // The shared text is made of the edition's store host, package id and title; the picture's
  // address does not appear in it.
  EXPECT_THAT(
      Local().facebook.shared,
      testing::ElementsAre("https://play.google.com/store/apps/details?id=org.example.sample Realm of Banners"));
  // A missing bind callback is reported by an exception, not passed over in silence.
  EXPECT_THAT([&] { Channel().DoGuestBind(); },
              testing::ThrowsMessage<StateError>("KoreanChannel: Set OnDoAccountBind before use!"));
}

TEST_F(SignIn, ABindThatFailsLeavesTheGuestAGuest) {
  StartUp();
  LogIn({KoreanLoginApproach::ZorvGuest});
  Local().native.googleSignIn = LocalServices::Outcome::Fail;
  const Ptr<AccountInfo> failed = Await(Channel().LoginOneChanelForBind(KoreanLoginApproach::Google));
  // A failed Google bind still returns an account, with "-1" as its token, so a null check alone
  // does not reveal the failure.
  EXPECT_EQ(failed->Token, "-1");
  EXPECT_TRUE(Channel().IsGuestAccount());
  // The channel is back to the guest's without a call to EndBind, since this login failed by
  // itself.
  EXPECT_EQ(PlatformAPISetting::Current().Channel, ChannelType::Zorv);
  EXPECT_EQ(SDKManager::LastKoreanLoginApproach(), KoreanLoginApproach::ZorvGuest);

  // The sign-in works, but the platform refuses the bind.
  const Ptr<AccountInfo> facebook = Await(Channel().LoginOneChanelForBind(KoreanLoginApproach::Facebook));
  // After a login that works, the platform settings already name the new channel, before the bind
  // is decided. EndBind must follow in either case: false restores the guest's channel, true keeps
  // the new one.
  EXPECT_EQ(PlatformAPISetting::Current().Channel, ChannelType::Facebook);
  Channel().EndBind(false);
  EXPECT_TRUE(Channel().IsGuestAccount());
  EXPECT_EQ(PlatformAPISetting::Current().Channel, ChannelType::Zorv);

  // A bind that succeeds keeps the new approach.
  Await(Channel().LoginOneChanelForBind(KoreanLoginApproach::Facebook));
  Channel().EndBind(true);
  EXPECT_FALSE(Channel().IsGuestAccount());
  EXPECT_EQ(SDKManager::LastKoreanLoginApproach(), KoreanLoginApproach::Facebook);
}

TEST_F(SignIn, EachStoreAccountBoundToAGuestSignsThatGuestInAgain) {
  StartUp();
  const Ptr<AccountInfo> guest = LogIn({KoreanLoginApproach::ZorvGuest});
  // Asks the platform which user a provider's account belongs to; the server list's answer names
  // that user.
  const auto userOf = [&](const AccountInfo& account) {
    const auto list = Await(PlatformInterface::Serverlist("1001", "kr", account.UserId, account.Token, "", 1));
    return list->userId;
  };
  for (const auto [approach, name] : {std::pair{KoreanLoginApproach::Google, "Google"},
                                      {KoreanLoginApproach::Facebook, "Facebook"},
                                      {KoreanLoginApproach::AppleID, "Apple"}}) {
    // The steps must run in this order: the provider's login supplies the token, the platform ties
    // it to the guest, and EndBind(true) then settles the channel. All three providers end up on
    // the one guest.
    const Ptr<AccountInfo> store = Await(Channel().LoginOneChanelForBind(approach));
    const auto bound =
        Await(PlatformInterface::TouristsBindAccount(guest->UserId, name, "android", 1, store->UserId, store->Token));
    EXPECT_TRUE(PlatformInterface::IsSuccess(*bound)) << name;
    Channel().EndBind(true);
    // The next sign-in with the provider, as after a restart, lands on the guest's user.
    const Ptr<AccountInfo> again = Await(Channel().LoginOneChanel(approach));
    EXPECT_EQ(userOf(*again), guest->UserId) << name;
  }
  // A store account that another guest holds already is refused.
  const Ptr<TouristsRegisterOutput> other = Await(PlatformInterface::TouristsRegister(1, "phone"));
  const Ptr<AccountInfo> google = Await(Channel().LoginOneChanel(KoreanLoginApproach::Google));
  // The Google account was bound to the first guest in the loop above, so binding it to the second
  // is refused with 809.
  EXPECT_EQ(Await(PlatformInterface::TouristsBindAccount(web->UserIdOf(other->passportId), "Google", "android", 1,
                                                         google->UserId, google->Token))
                ->RetCode(),
            809);
}

TEST_F(SignIn, NativeAnswersCompleteOnlyTheRequestThatWaits) {
  // Set before StartUp, so the unasked sign-in gets no native answer either and the messages sent
  // below are the only ones.
  Local().native.googleSignIn = LocalServices::Outcome::Silent;
  StartUp();
  const Task<Ptr<AccountInfo>> login = Channel().DoGoogleLogin();
  SDKManager::SendNativeMessage("LoginCallback", "abc");
  SDKManager::SendNativeMessage("LoginCallback", "-1");
  // The message completes the login at once, with no frame run between.
  ASSERT_TRUE(login.IsDone());
  EXPECT_EQ(login.Result()->Token, "abc");
  // The second answer is dropped whole: the token kept is the first's.
  EXPECT_EQ(Channel().GoogleIdToken(), "abc");
  // No answer is waiting any more: the next request waits for its own.
  const Task<Ptr<AccountInfo>> next = Channel().DoGoogleLogin();
  Frame(3);
  // If the spare "-1" had been kept, this request would have ended with it.
  EXPECT_TRUE(next.IsPending());
  // A login message's content is kept out of the log, while the message that follows is logged
  // with its content.
  EXPECT_EQ(Logged("abc"), 0);
  SDKManager::SendNativeMessage("onExitCanceled", "x");
  EXPECT_EQ(Logged("SDKCallback:onExitCanceled x"), 1);
}

TEST_F(SignIn, TheFirebaseChannelAnswersSoThatNothingHangs) {
  const Ptr<FirebaseChannel> channel = New<FirebaseChannel>();
  // The answer is a failure, but it does arrive: a task left pending would hold up whoever awaits
  // it.
  EXPECT_EQ(Await(channel->Init()), InitResult(false, ""));
  EXPECT_TRUE(Await(channel->Logout()));
  EXPECT_EQ(Await(channel->DoFacebookLogin()), nullptr);
  EXPECT_EQ(Await(channel->DoGoogleLogin())->Token, "");
  int changes = 0;
  FirebaseChannel::SetOnGameCenterUserChanged({kNoOwner, [&] { ++changes; }});
  // The first user, Ann, is no change; Bob after Ann is one; Bob again is none. That makes one
  // call.
  channel->OnGameCenterInit(true, "Ann", "g1");
  channel->OnGameCenterInit(true, "Bob", "g2");
  channel->OnGameCenterInit(true, "Bob", "g2");
  EXPECT_EQ(changes, 1);
  EXPECT_THAT([&] { channel->DoGuestBind(); }, testing::ThrowsMessage<StateError>("Set OnDoAccountBind before use!"));
}

TEST_F(SignIn, TheStoreChannelsReadTheirAnswers) {
  const Ptr<MiChannel> mi = New<MiChannel>();
  // Login has to start first, so that a request is waiting when the answer arrives.
  const auto miLogin = [&](const std::string& answer) {
    const Task<Ptr<AccountInfo>> login = mi->Login();
    mi->OnLoginCallback(answer);
    return login;
  };
  // The answer is split at the bar, the token first and the user id second.
  const Ptr<AccountInfo> account = miLogin("tok|uid").Result();
  EXPECT_EQ(account->Token, "tok");
  EXPECT_EQ(account->UserId, "uid");
  EXPECT_EQ(miLogin("-2").Result(), nullptr);
  // Three parts are neither "-2" nor a token and user id, so the answer raises a FormatError
  // instead of yielding a half-read account.
  EXPECT_THAT([&] { miLogin("a|b|c").Result(); },
              testing::Throws<FormatError>(
                  testing::Property(&FormatError::what, testing::StartsWith("Mi sdk login return error: "))));

  const Ptr<AligamesChannel> ali = New<AligamesChannel>();
  // Checked before BridgeClass is set below, as each native call of this channel needs that class
  // name.
  EXPECT_THAT([&] { ali->DoQuite(); },
              testing::ThrowsMessage<StateError>("StaticCallJavaClass haven't set yet in Ali"));
  AligamesChannel::AliGameId() = 1234567;
  AligamesChannel::BridgeClass() = "org.example.Bridge";
  const Task<InitResult> init = ali->Init();
  // For this channel "0" means success, at initialisation; the "1" given to the logout below means
  // failure.
  ali->OnInitCallback("0");
  EXPECT_EQ(init.Result(), InitResult(true, ""));
  ali->SubmitSDKData({.ServerId = "1", .PlayerLevel = 3, .PlayerCreateTimestampInMilli = 1'600'000'000'999});
  // The native call is recorded as the bridge class followed by the method's name.
  EXPECT_EQ(OutsideServices::Local().native.calls.back(), "org.example.Bridge.submitRoleData");
  const Task<bool> logout = ali->Logout();
  ali->OnLogoutCallback("1");
  EXPECT_FALSE(logout.Result());
}

}  // namespace
}  // namespace game
