/*
 * Signs the player in by the approach that the registered handler picks, leaving the guest path to
 * ZorvGuestLogin. Login asks the handler, records the approach, sets the web API's channel from it
 * and then runs the matching sign-in. The handler and the two actions are file-wide and shared
 * between instances; the handler must be set before Login, which throws without it. Game Center
 * reports through OnGameCenterInit, whose flags DoGameCenterLogin reads.
 */
#include "platform/channels/FirebaseChannel.h"

#include "engine/tasks/Waits.h"

namespace game {
namespace {

struct Statics {
  IFirebaseLoginHandler* handler = nullptr;
  // Follows the owner given with the handler; the raw pointer may be used only while this is
  // alive.
  Life handlerLife;
  Action onDoGuestAccountBind, onGameCenterUserChanged;
};
Resettable<Statics> statics;

}  // namespace

void FirebaseChannel::SetFirebaseLoginHandler(IFirebaseLoginHandler* handler, Owner owner) {
  statics->handler = handler;
  statics->handlerLife = owner.Lifetime();
}
void FirebaseChannel::SetOnDoGuestAccountBind(Action action) { statics->onDoGuestAccountBind = std::move(action); }
void FirebaseChannel::SetOnGameCenterUserChanged(Action action) {
  statics->onGameCenterUserChanged = std::move(action);
}

FirebaseChannel::FirebaseChannel() : guest_("FirebaseChannel_ZorvGuestAccount", "FirebaseChannel_ZorvGuestPass") {}

ChannelType FirebaseChannel::Channel() const {
  switch (_userLoginApproach) {
    case FirebaseLoginApproach::Google: return ChannelType::Google;
    case FirebaseLoginApproach::GameCenter: return ChannelType::Apple;
    case FirebaseLoginApproach::Facebook: return ChannelType::Facebook;
    case FirebaseLoginApproach::ZorvGuest: return ChannelType::Zorv;
  }
  throw ArgumentError(fmt::format("unknown firebase login approach {}", static_cast<int>(_userLoginApproach)));
}

bool FirebaseChannel::IsGuestAccount() const { return _userLoginApproach == FirebaseLoginApproach::ZorvGuest; }
void FirebaseChannel::PreCall() {}
Task<InitResult> FirebaseChannel::Init() { co_return InitResult{false, ""}; }

Task<Ptr<AccountInfo>> FirebaseChannel::Login() {
  const FirebaseLoginApproach approach = co_await Handler().StartFirebaseLogin();
  // Must come before Channel(), which maps the stored approach: ZorvGuest, for example, gives
  // ChannelType::Zorv.
  _userLoginApproach = approach;
  PlatformAPISetting::Current().Channel = Channel();
  switch (approach) {
    case FirebaseLoginApproach::Google: co_return co_await DoGoogleLogin();
    case FirebaseLoginApproach::GameCenter: co_return co_await DoGameCenterLogin();
    case FirebaseLoginApproach::Facebook: co_return co_await DoFacebookLogin();
    case FirebaseLoginApproach::ZorvGuest: co_return co_await DoZorvGuestLogin();
  }
  throw ArgumentError(fmt::format("unknown login approach {}", static_cast<int>(approach)));
}

Task<bool> FirebaseChannel::Logout() { co_return true; }

void FirebaseChannel::DoGuestBind() {
  if (!statics->onDoGuestAccountBind) throw StateError("Set OnDoAccountBind before use!");
  statics->onDoGuestAccountBind();
}

void FirebaseChannel::DoQuite() {}
void FirebaseChannel::OnInitCallback(const std::string& ret) { _OnInit(CommonAnswer(ret)); }
void FirebaseChannel::OnLoginCallback(const std::string& ret) { _OnLogin(CommonAnswer(ret)); }

Task<Ptr<AccountInfo>> FirebaseChannel::DoGoogleLogin() {
  const Ptr<AccountInfo> account = New<AccountInfo>();
  // With no token stored the account still comes back, holding an empty token.
  account->Token = _googleIdToken.value_or("");
  co_return account;
}

Task<Ptr<AccountInfo>> FirebaseChannel::DoGameCenterLogin() {
  while (_gameCenterIsAuthenticating) co_await NextFrame();
  if (!_gameCenterInitSuccess) Handler().TipNeedGameCenter();
  co_return nullptr;
}

Task<Ptr<AccountInfo>> FirebaseChannel::DoFacebookLogin() { co_return nullptr; }

Task<Ptr<AccountInfo>> FirebaseChannel::DoZorvGuestLogin() {
  IFirebaseLoginHandler& handler = Handler();
  // The life is copied along with the handler, so both callbacks test the handler they hold even
  // if another is set during the login's waits. Once it has ended the tips are skipped and the
  // login goes on.
  const Life life = statics->handlerLife;
  co_return co_await guest_.Login(
      {Owner(this), [&handler, life]() -> Task<> { return life.Alive() ? handler.TipBindGuest() : Task<>(); }},
      {Owner(this), [&handler, life](const LoginOutput& reply) {
         if (life.Alive()) handler.ShowZorvLoginTip(reply);
       }});
}

void FirebaseChannel::ClearZorvGuestInfo() const { guest_.ClearZorvGuestInfo(); }

void FirebaseChannel::OnGameCenterInit(bool success, const std::string& userName, const std::string& userId,
                                       bool isUnderage) {
  _gameCenterIsAuthenticating = false;
  _gameCenterInitSuccess = success;
  if (!success) {
    Log::Info("OnGameCenterInit::Failed to authenticate");
    return;
  }
  Log::Info("OnGameCenterInit: Username: {}\nUser ID: {}\nIsUnderage: {}", userName, userId, isUnderage);
  // The first user is not a change, since no id is stored yet. After "A", a second "A" does
  // nothing, while "B" runs the action, during which the stored id is still "A". A failed answer
  // returns earlier and keeps the id, so "A", failure, "B" also counts as a change.
  if (!_currentUserId.empty() && _currentUserId != userId) {
    Log::Info("OnGameCenterInit::OnGameCenterUserChanged");
    if (statics->onGameCenterUserChanged) statics->onGameCenterUserChanged();
  }
  _currentUserId = userId;
}

IFirebaseLoginHandler& FirebaseChannel::Handler() const {
  // A handler whose owner has ended counts as unset, so its pointer is not followed.
  if (!statics->handler || !statics->handlerLife.Alive()) throw StateError("Set FirebaseLoginHandler before use!");
  return *statics->handler;
}

}  // namespace game
