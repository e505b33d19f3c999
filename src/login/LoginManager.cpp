/*
 * Carries the player from sign-in to the first game scene and back out. GetServerList loads the
 * server list and the account's record, and AnalysisServerList groups the servers and preselects
 * one in _server, which ConnectServer and UploadServerInfo then read. ConnectServer leads to
 * EnterGame directly, or by way of CreateRole and CreateInfoCallBack when the account has no role
 * there. The channel login coroutines open a window and wait for a member that the player's choice
 * sets, so they clear it before opening. A reconnect that fails for good ends in Logout.
 */
#include "login/LoginManager.h"

#include <nlohmann/json.hpp>

#include "app/AppSettings.h"
#include "app/GameController.h"
#include "assets/AC_UI.h"
#include "common/device/ApplicationUtils.h"
#include "common/device/BuildConfig.h"
#include "common/net/IPStringParser.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "common/value/CommonUtils.h"
#include "common/value/RandomUtils.h"
#include "config/app/Notices.h"
#include "config/player/Player.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/io/Device.h"
#include "engine/io/Preferences.h"
#include "engine/io/ProtectedStorage.h"
#include "engine/scene/Time.h"
#include "engine/tasks/Waits.h"
#include "guide/progress/GuideManager.h"
#include "login/LoginTips.h"
#include "login/windows/AccountFormWindow.h"
#include "login/windows/CreateRoleWindow.h"
#include "login/windows/KoreanLoginWindow.h"
#include "login/windows/LoginWindow.h"
#include "login/windows/ServerWindow.h"
#include "login/windows/StoreAccountWindows.h"
#include "network/GameDocument.h"
#include "network/ProtobufLocalDoc.h"
#include "network/SendMessageExtension.h"
#include "network/ServerConnector.h"
#include "platform/channels/SDKManager.h"
#include "platform/minors/AntiAddictController.h"
#include "platform/ui/AntiAddictWindow.h"
#include "platform/webapi/AccountAPIs.h"
#include "platform/webapi/PlatformAPISetting.h"
#include "player/GameSettingManager.h"
#include "player/PlayerManager.h"
#include "protocol/app/Session.h"
#include "protocol/player/Player.h"
#include "protocol/shop/PaidShop.h"
#include "shop/paid/RmbShopManager.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/PlatformEvents.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/SmallAnimations.h"

namespace game {

REGISTER_MANAGER(LoginManager);

namespace {

// Has to stay negative: StartKoreanLogin takes a saved value of 0 or more as a KoreanLoginApproach
// and skips its window.
constexpr int kNoApproach = -1;
constexpr TextId kSignInFailed{15888}, kZorvLoginOk{10558}, kNetworkIssue{10560}, kNeedGameCenter{13161},
    kBindGuest{11185}, kConnectFailed{10548}, kReconnectFailed{10550}, kRecommend{10551}, kNew{13594}, kHot{14375};
constexpr int kBindGuestTip = 22009;

// The full-screen fade of entering the game, made at its first use.
Ref<TweenMask> FadeMask() {
  if (TweenMask::instace) return TweenMask::instace;
  // The result is null without a canvas or the mask asset; EnterGame then goes on without a fade.
  const Ref<UICanvasRoot> canvas = UICanvasRoot::Instance();
  const Ref<Node> mask = canvas ? AC_UI::GetAsset<Node>(AC_UI::Items::TweenMask, canvas->StaticUI) : nullptr;
  return mask ? mask->Get<TweenMask>() : nullptr;
}

// Unreadable text counts as 0. For the recommend bits that means no flag, and for serverState it
// equals SERVER_STATE_REPAIR, so such a server does not pass as a good one.
int ToInt(std::string_view text) { return TryParseInt(Trim(text)).value_or(0); }

std::string ToJson(const LoginManager::PlatformData& data) {
  return nlohmann::json{{"last", data.last},
                        {"servers", std::vector<std::string>(data.servers.begin(), data.servers.end())}}
      .dump();
}

LoginManager::PlatformData FromJson(const std::string& text) {
  // Absent keys fall back to an empty string or list, but empty text is not JSON and would make
  // parse throw, which is why GetServerList handles empty content before calling this.
  const nlohmann::json json = nlohmann::json::parse(text);
  LoginManager::PlatformData data;
  data.last = json.value("last", "");
  for (const std::string& index : json.value("servers", std::vector<std::string>{})) data.servers.push_back(index);
  return data;
}

}  // namespace

LoginManager::LoginManager() {
  ZorvChannel::SetZorvLoginHandler(this, this);
  FirebaseChannel::SetFirebaseLoginHandler(this, this);
  KoreanChannel::SetKoreanLoginHandler(this, this);
  AntiAddictController::SetAntiAddictHandler(New<AntiAddictHandler>());
  ZorvChannel::SetOnDoGuestAccountBind({kNoOwner, [] {
                                          UIManager::Instance().OpenWindow<BindAcountWindow>(
                                              [](const Ref<BindAcountWindow>& window) { window->ShowBind(); },
                                              kFullScreen);
                                        }});
  FirebaseChannel::SetOnDoGuestAccountBind(
      {kNoOwner, [] { UIManager::Instance().OpenWindow<FirebaseBindWindow>(kFullScreen); }});
  KoreanChannel::SetOnDoGuestAccountBind(
      {kNoOwner, [] { UIManager::Instance().OpenWindow<KoreaBindWindow>(kFullScreen); }});
  InitData();
}

void LoginManager::InitData() {
  // Key 1 holds the servers in the account's record, 2 the recommended ones and 3 the whole list.
  // AnalysisServerList clears the map and adds keys as servers arrive, so afterwards a group
  // without servers has no key at all.
  serverDic_ = {{1, {}}, {2, {}}, {3, {}}};
  platformData = {};
}

// ---- Sign-in and the server list

Task<> LoginManager::StartLogin() {
  if (co_await SDKManager::Login()) {
    ShowServerWindowsOnly();
  } else {
    LoginTips::Show(LanguageManager::ToLanguage(kSignInFailed));
  }
}

void LoginManager::ShowServerWindowsOnly() {
  UIManager::Instance().FinishAllWindow();
  UIManager::Instance().OpenWindow<ServerWindow>(OpenFlags{});
}

Task<bool> LoginManager::GetServerList() {
  const Ptr<AccountInfo> account = SDKManager::AccountInfo();
  if (!account) co_return false;
  const Ptr<ServerListOutput> reply = co_await PlatformInterface::Serverlist(
      AppSettings::Value()->GameId, AppSettings::Value()->CurrentPlatform.ZoneName, account->UserId, account->Token,
      Device::Info().name, BuildConfig::LoadCurrentBuildConfig()->PlatformSource);
  if (!PlatformInterface::IsSuccess(*reply)) {
    LoginTips::Show(reply->RetDesc());
    co_return false;
  }
  account->RefreshByAPIOutput(*reply);
  // The documents folder escapes the id, so that no id leads outside it.
  ProtobufLocalDoc::SetDocID(account->UserId);
  // The record has to be in platformData before the list is analysed, since the analysis reads
  // both the last server and the entered servers from it. A failed request keeps the earlier
  // record, while a successful but empty one resets it.
  if (reply->serverlist) {
    const Ptr<GetUserInfoOutput> record =
        co_await PlatformInterface::GetUserInfo(account->UserId, account->Token, PlatformIndex);
    if (PlatformInterface::IsSuccess(*record)) {
      platformData = record->dataContent.empty() ? PlatformData{} : FromJson(record->dataContent);
    }
    AnalysisServerList(reply->serverlist);
  }
  co_return true;
}

void LoginManager::AnalysisServerList(const std::optional<List<ServerInfo>>& servers) {
  // Both are cleared before the check, so a missing list leaves no groups and no chosen server
  // rather than those of an earlier list.
  serverDic_.clear();
  _server.reset();
  if (!servers) return;
  List<ServerInfo> sorted = *servers;
  // As text, larger first: 9 comes before 10, and 10 before 1.
  std::ranges::stable_sort(sorted, std::greater<>{}, &ServerInfo::serverIndex);
  for (const ServerInfo& info : sorted) {
    // One server can land in several groups: a recommend of "3" has bits 1 and 2 set, so it goes
    // into group 2, into group 1 if the account has entered it, and into group 3 in any case.
    if ((ToInt(info.recommend) & RecomendState) != 0) AddToDic(2, info);
    if (platformData.servers.Contains(info.serverIndex)) AddToDic(1, info);
    AddToDic(3, info);
    if (!_server && info.serverIndex == platformData.last) _server = info;
  }
  // Reached when the last server is unknown or no longer listed. The pointer found refers into the
  // local sorted list, so the server is copied into _server before that list goes away.
  if (!_server) {
    if (const Maybe<const ServerInfo> found = FindNewGoodServer(sorted)) _server = *found;
  }
}

void LoginManager::AddToDic(int index, const ServerInfo& data) { serverDic_[index].push_back(data); }

Maybe<const LoginManager::ServerInfo> LoginManager::FindNewGoodServer(const List<ServerInfo>& servers) const {
  List<const ServerInfo*> candidates;
  for (const ServerInfo& info : servers) {
    if (ToInt(info.serverState) == SERVER_STATE_GOOD && (ToInt(info.recommend) & NewestState) != 0) {
      candidates.push_back(&info);
    }
  }
  // Prefers a random server that is both new and in good state, then the first new one, then the
  // first of the list. RandomInt must leave out its upper bound here, as Count() is one past the
  // last index.
  if (!candidates.empty()) return Maybe<const ServerInfo>(candidates[RandomUtils::RandomInt(0, candidates.Count())]);
  for (const ServerInfo& info : servers) {
    if ((ToInt(info.recommend) & NewestState) != 0) return Maybe<const ServerInfo>(&info);
  }
  return servers.empty() ? Maybe<const ServerInfo>() : Maybe<const ServerInfo>(&servers[0]);
}

std::string LoginManager::ChosenServerIndex() {
  const Ref<GameDocument> document = GameDocument::Instance();
  // Each link may be null, for instance before the document exists, and each such case ends in the
  // empty string.
  const Ref<LoginManager> login = document ? document->LoginManager : nullptr;
  const Maybe<const ServerInfo> chosen = login ? login->server() : nullptr;
  return chosen ? chosen->serverIndex : std::string();
}

void LoginManager::set_server(const ServerInfo& info) {
  // Assigned before the event is raised, so listeners that call server() see the new choice.
  // AnalysisServerList sets _server directly and raises nothing.
  _server = info;
  OnServerChange.Raise();
}

Task<> LoginManager::UploadServerInfo() {
  if (!_server) co_return;
  const ServerInfo entered = *_server;
  bool changed = false;
  // With last "3" and servers "3" and "5", entering "5" changes last and goes on to the upload.
  // Entering "5" again finds both up to date and returns before either request is made.
  if (platformData.last != entered.serverIndex) {
    platformData.last = entered.serverIndex;
    changed = true;
  }
  if (!platformData.servers.Contains(entered.serverIndex)) {
    platformData.servers.push_back(entered.serverIndex);
  } else if (!changed) {
    co_return;
  }
  const Ptr<AccountInfo> account = SDKManager::AccountInfo();
  if (!account) co_return;
  if (AppSettings::Value()->UploadUserData) {
    PlatformInterface::UploadUserInfo(account->UserId, account->Token, PlatformIndex, ToJson(platformData));
  }
  if (AppSettings::Value()->ReportUserServer) PlatformInterface::ReportUserServer(account->UserId, entered.serverIndex);
}

std::string LoginManager::GetSpByState(std::string_view state) {
  if (state == "0" || state == "5" || state == "6") return "TY176_GrayPoint05";
  if (state == "1") return "TY176_RedPoint02";
  if (state == "2") return "TY176_OrangePoint03";
  // The state is compared as text, so whatever matches none of the cases above gets the green
  // point, "3" and "4" included.
  return "TY176_GreenPoint04";
}

std::string LoginManager::RecommendString() { return LanguageManager::ToLanguage(kRecommend); }
std::string LoginManager::NewString() { return LanguageManager::ToLanguage(kNew); }
std::string LoginManager::HotString() { return LanguageManager::ToLanguage(kHot); }

// ---- The channels' login handler

Task<ZorvLoginUserInput> LoginManager::StartZorvLogin() {
  // Input left from an earlier sign-in would end the wait below at once, before the player has
  // typed anything.
  _zorvLoginUserInput.reset();
  UIManager::Instance().OpenWindow<LoginWindow>([](const Ref<LoginWindow>& window) { window->ShowLogin(); },
                                                kFullScreen);
  co_await WaitUntil({this, [this] { return _zorvLoginUserInput.has_value(); }});
  const ZorvLoginUserInput input = *_zorvLoginUserInput;
  ProtectedStorage::SetString(std::string(LoginNameKey), input.Account);
  ProtectedStorage::SetString(std::string(LoginPassKey), input.Pass);
  co_return input;
}

void LoginManager::SetZorvLoginUserInput(ZorvLoginUserInput input) { _zorvLoginUserInput = std::move(input); }

void LoginManager::ShowZorvLoginTip(const LoginOutput& output) {
  // Success and network trouble have texts of their own; what remains is a refusal, shown in the
  // words of the reply.
  if (PlatformInterface::IsSuccess(output)) return LoginTips::Show(LanguageManager::ToLanguage(kZorvLoginOk));
  if (PlatformInterface::HasNetworkIssue(output)) return LoginTips::Show(LanguageManager::ToLanguage(kNetworkIssue));
  LoginTips::Show(output.RetDesc());
}

Task<FirebaseLoginApproach> LoginManager::StartFirebaseLogin() {
  HasFirebaseLoginInput = false;
  UIManager::Instance().OpenWindow<FirebaseLoginWindow>(kFullScreen);
  co_await WaitUntil({this, [this] { return HasFirebaseLoginInput; }});
  co_return FirebaseLoginApproach_;
}

void LoginManager::ShowFirebaseLoginTip(std::string_view displayInfo) { LoginTips::Show(displayInfo); }

void LoginManager::TipNeedGameCenter() { LoginTips::Show(LanguageManager::ToLanguage(kNeedGameCenter)); }

Task<> LoginManager::TipBindGuest() {
  // The text comes from the tip table when the row exists, otherwise from the fixed text id, so
  // the player gets a message either way.
  const Maybe<const TipMsgDefine> row = ToTipDefine(kBindGuestTip);
  const std::string text = LanguageManager::ToLanguage(row ? TextId{row->ContentId} : kBindGuest);
  // The flag is shared by the button callback and this coroutine, so it stays valid for whichever
  // of the two lives longer.
  auto confirmed = std::make_shared<bool>(false);
  LoginTips::Confirm(text, {kNoOwner, [confirmed] { *confirmed = true; }});
  co_await WaitUntil({this, [confirmed] { return *confirmed; }});
}

Task<KoreanLoginApproach> LoginManager::StartKoreanLogin() {
  const int saved = GetSavedKoreaLoginApproach();
  Log::Error("savedApproach:{}", saved);
  // A saved approach answers without a window. The flag is set as well, so it matches the state
  // that a choice in the window leaves behind.
  if (saved >= 0) {
    KoreanLoginApproach_ = static_cast<KoreanLoginApproach>(saved);
    HasKoreanLoginInput = true;
    co_return KoreanLoginApproach_;
  }
  HasKoreanLoginInput = false;
  UIManager::Instance().OpenWindow<KoreanLoginWindow>(kFullScreen);
  co_await WaitUntil({this, [this] { return HasKoreanLoginInput; }});
  co_return KoreanLoginApproach_;
}

int LoginManager::GetSavedKoreaLoginApproach() {
  const std::string saved = Preferences::GetString(std::string(ApproachKey));
  if (CommonUtils::IsNullOrAllSpace(saved)) return kNoApproach;
  // Text that is not a number counts as no saved approach: "2" gives 2, while "abc" gives -1 and
  // so brings up the login window.
  return TryParseInt(Trim(saved)).value_or(kNoApproach);
}

// ---- Connecting, entering and leaving

CS_Login LoginManager::CreateLoginMessage(const std::string& serverIndex) const {
  const auto& platform = PlatformAPISetting::Current();
  const Ptr<AccountInfo> account = SDKManager::AccountInfo();
  // Stands in when nobody is signed in, so the account fields below take their defaults instead of
  // a null pointer being read. It has to live as long as the reference that may refer to it.
  const AccountInfo none;
  const AccountInfo& signedIn = account ? *account : none;
  return CS_Login{.LoginType = 2,
                  .MacAddr = Device::Info().uniqueIdentifier,
                  .UserId = signedIn.UserId,
                  .Token = signedIn.Token,
                  .Channel = std::string(ToString(platform.Channel)),
                  .Cid = platform.ClientId,
                  .Platform = "Android",
                  .ServerIndex = serverIndex,
                  .DeviceType = Device::Info().model,
                  .NetworkType = PlatformAPISetting::NetworkType(),
                  .ClientSecret = AppSettings::Value()->CurrentPlatform.ClientSecret,
                  .Language = static_cast<int32_t>(GameSettingManager::GetInstance().Languange()),
                  .SourceId = BuildConfig::LoadCurrentBuildConfig()->PlatformSource,
                  .Fcmtoken = signedIn.GoogleFCMToken,
                  .FcmPackageName = signedIn.PackageName};
}

Task<> LoginManager::ConnectServer() {
  if (!_server) {
    Log::Warning("_server == null, return!");
    co_return;
  }
  // A copy, because this coroutine suspends below and the chosen server may change in the
  // meantime; the address, the login message and the log lines must all speak of the same server.
  const ServerInfo target = *_server;
  // "1.2.3.4:7001", "[::1]:7001" or "host:7001"; a host name is looked up here. An address that cannot be read says
  // why, as a line that cannot be reached does.
  Endpoint endpoint;
  // C++ does not allow co_await inside a catch handler, so the reason is kept here and the dialog
  // is awaited after the handler. An empty string means that the address was read.
  std::string unusable;
  try {
    endpoint = IPStringParser::Parse(target.serverIpPort);
  } catch (const Error& error) {
    unusable = error.what();
  }
  if (!unusable.empty()) {
    Log::Warning("the address of server {} cannot be used: {}", target.serverIndex, unusable);
    co_await LoginTips::ConfirmAwait(FormatText(kConnectFailed, unusable));
    co_return;
  }
  auto& connection = ServerConnector::GameSvrConnector();
  // The connection gets its address, login message and failure callback before it starts. The
  // callback leads to OnReconnectFail and from there to Logout.
  connection.SetConnectInfo(endpoint.address.ToString(), endpoint.port, CreateLoginMessage(target.serverIndex),
                            {this, [this] { OnReconnectFail(); }});
  const auto result = co_await connection.StartConnect();
  if (result.IsSuccess()) {
    // A successful connection still carries the login's own return code. Without a role the player
    // goes to role creation, and CreateInfoCallBack calls EnterGame once that succeeds.
    if (result.Result->RetCode == LoginRetcodeEnum::ScreSuccess) {
      UIUtils::GameEvent("app_login");
      EnterGame();
    } else if (result.Result->RetCode == LoginRetcodeEnum::ScreNoRole) {
      Log::Info("no role on server {}: create one", target.serverIndex);
      UIManager::Instance().OpenWindow<CreateRoleWindow>(kFullScreen);
    }
    co_return;
  }
  co_await LoginTips::ConfirmAwait(FormatText(kConnectFailed, result.Info));
}

Task<> LoginManager::EnterGame() {
  const Ref<TweenMask> mask = AppSettings::Value()->EnterGameUseMask ? FadeMask() : nullptr;
  // Awaited so that the fade-in is done before the windows behind it close. Fading out again is
  // not awaited, so PlayCG starts without waiting for it.
  if (mask) co_await mask->Show(true);
  RmbShopManager::InitIAP();
  UploadServerInfo();
  UIManager::Instance().FinishAllWindow();
  if (mask) mask->Show(false);
  co_await GameController::Instance()->PlayCG();
  // A line lost meanwhile is being won back: between its tries the state is WaitForReconnect, and the sign-in, whose
  // windows are closed, would be left empty. A reconnect that fails for good signs the player out by itself.
  bool verified = co_await ServerConnector::EnsureNetworkState();
  // Asks again on each frame for as long as the line is waiting to reconnect. Any other unverified
  // state ends the loop, and the check below then leaves without entering a scene.
  while (!verified && ServerConnector::GameSvrConnector().ServerState() == ServerState::WaitForReconnect) {
    co_await NextFrame(this);
    verified = co_await ServerConnector::EnsureNetworkState();
  }
  if (!verified) co_return;
  while (!GameDocument::Instance()->GuideManager->InitCompleted()) co_await WaitSeconds(0.1f, this);
  while (!GameDocument::AllManagerInitCompleted()) co_await WaitSeconds(1, this);
  // Sent after the guide and all managers have finished loading, which the two loops above wait
  // for.
  ServerConnector::SendToGameSvr(CS_GetRmbShopInfo{}, true);
  GameController::Instance()->Guide();
  const Ref<GuideManager> guide = GameDocument::Instance()->GuideManager;
  if (guide->ToBattleScence()) co_return;  // the tutorial starts its first battle itself
  const Ref<SceneDirector> director = GameController::Instance()->SceneDirector;
  const auto scene = guide->ToGuideScence() ? AC_Scenes::Items::GuideMap : AC_Scenes::Items::MyCity;
  // Passes this manager as the switch's loading handler. The cast is needed because
  // shared_from_this returns a pointer to a base type.
  co_await director->EnterScene(scene, true,
                                Ptr<LoginManager>(std::static_pointer_cast<LoginManager>(shared_from_this())));
}

// Waits on the same condition as EnterGame. When it still holds from there, the first check ends
// this without a delay.
Task<> LoginManager::StartSceneLoadingHandle(Ptr<ILoadingView>) {
  while (!GameDocument::AllManagerInitCompleted()) co_await WaitSeconds(1, this);
}

Task<> LoginManager::OnReconnectFail() {
  // Awaited first, so that the tip has been dealt with before Logout changes the scene.
  co_await GameController::Instance()->ShowCriticalTips(LanguageManager::ToLanguage(kReconnectFailed));
  co_await Logout();
}

Task<> LoginManager::Logout() {
  // The time scale is global and would carry over into the login scene if a battle or pause had
  // changed it.
  Time::SetScale(1);
  GameDocument::Init();
  co_await ServerConnector::GameSvrConnector().Close();
  const Ref<SceneDirector> director = GameController::Instance()->SceneDirector;
  // Already on the login scene there is nowhere further back to go, so logging out quits the
  // application. From any other scene it returns to Login, without a loading handler.
  if (director->CurrentScene == AC_Scenes::Items::Login) {
    Log::Info("Logout -> Application.Quit()");
    ApplicationUtils::Quit();
    co_return;
  }
  Log::Info("Logout -> EnterScene Login");
  co_await director->EnterScene(AC_Scenes::Items::Login, true, nullptr);
}

// The name and the callback are taken by value because the coroutine uses them across suspensions,
// when a caller's own objects may be gone.
Task<> LoginManager::CreateRole(std::string name, int avator, Callback<void(const Ptr<SC_CreateRole>&)> success) {
  try {
    const Ptr<SC_CreateRole> reply =
        co_await ServerConnector::SendToGameSvr(CS_CreateRole{.Name = name, .Avatar = GetAvator(avator)}, true)
            .WithPromise<SC_CreateRole>();
    if (!reply) co_return;
    // Called for any reply, including one that refuses the role, so the callback has to look at
    // Info itself. The tip for a refusal and the entry after a success come from
    // CreateInfoCallBack.
    if (success) success(reply);
    co_await CreateInfoCallBack(reply->Info);
  } catch (const std::exception& error) {
    Log::Warning("CreateRole failed: {}", error.what());
  }
}

std::string LoginManager::GetAvator(int index) {
  const auto& rows = TableLoader::Config().PlayerShow();
  if (index >= 0 && index < rows.Count()) return rows[index]->AvatarName;
  return "Role01";
}

Task<> LoginManager::CreateInfoCallBack(CreateRetCodeEnum code) {
  static constexpr std::array<int, 6> kTips{0, 10485, 10491, 10540, 10541, 10542};
  if (code != CreateRetCodeEnum::CtrSuccess) {
    // The code is the index into the tips: 3 shows text 10540, and 6 or more shows nothing. A
    // negative code turns into a huge size_t, so the single upper check covers it too.
    const auto index = static_cast<size_t>(code);
    if (index < kTips.size()) LoginTips::Show(LanguageManager::ToLanguage(kTips[index]));
    co_return;
  }
  // Started without waiting for it, since the player data arrives while EnterGame is still
  // running. The wait below checks the document, the manager and the data in turn, as each may be
  // null at first.
  EnterGame();
  co_await WaitUntil({this, [] {
                        const Ref<GameDocument> document = GameDocument::Instance();
                        return document && document->PlayerManager && document->PlayerManager->mPlayerData;
                      }});
  GameDocument::Instance()->PlayerManager->SubmitSDKData();
}

Task<> LoginManager::GetRandomName(int sex, Callback<void(const Ptr<SC_GetRandomName>&)> success) {
  try {
    const Ptr<SC_GetRandomName> reply =
        co_await ServerConnector::SendToGameSvr(CS_GetRandomName{.Sex = sex}, true).WithPromise<SC_GetRandomName>();
    if (reply && success) success(reply);
  } catch (const std::exception& error) {
    Log::Warning("GetRandomName failed: {}", error.what());
  }
}

std::string LoginManager::GetRandomName(int sex, int language) {
  List<Maybe<const NameDefine>> firsts, seconds;
  for (const Maybe<const NameDefine>& row : TableLoader::Config().Name()) {
    // A row without a first part is dropped altogether, even if it has a second one. First parts
    // are pooled for both sexes, while second parts must match the requested sex.
    if (row->Language != language || CommonUtils::IsNullOrAllSpace(row->One)) continue;
    firsts.push_back(row);
    if (row->Sex == sex && !CommonUtils::IsNullOrAllSpace(row->Two)) seconds.push_back(row);
  }
  return GetNameStr(true, firsts) + GetNameStr(false, seconds);
}

std::string LoginManager::GetNameStr(bool first, const List<Maybe<const NameDefine>>& nameDefines) {
  // An empty pool gives an empty part, so a name may consist of one part, or of none when no row
  // fits the language.
  if (nameDefines.empty()) return {};
  // Every row can be drawn, the last one too.
  const Maybe<const NameDefine>& row = nameDefines[RandomUtils::RandomInt(0, nameDefines.Count())];
  return first ? row->One : row->Two;
}

}  // namespace game
