#pragma once

#include <map>

#include "app/scenes/SceneDirector.h"
#include "config/Fwd.h"
#include "network/BaseManager.h"
#include "platform/channels/FirebaseChannel.h"
#include "platform/channels/KoreanChannel.h"
#include "platform/channels/OtherChannels.h"
#include "platform/webapi/LoginServerAPIs.h"
#include "protocol/Fwd.h"

namespace game {

/// The log-in: sign-in, the server list and the chosen server, connecting, role creation, entering the game and
/// log-out. It is the loading handler of the first scene switch.
class LoginManager : public BaseManager,
                     public ISceneLoadingHandler,
                     public IZorvLoginHandler,
                     public IFirebaseLoginHandler,
                     public IKoreanLoginHandler {
 public:
  using ServerInfo = ServerList::ServerInfo;

  /// The account's server record, kept on the platform as JSON.
  struct PlatformData {
    std::string last;
    List<std::string> servers;
  };

  static constexpr int PlatformIndex = 1;
  static constexpr int VertifyExistTime = 120;
  static constexpr int NewestState = 1, RecomendState = 2, HotState = 4;
  static constexpr int SERVER_STATE_REPAIR = 0, SERVER_STATE_BUSY = 1, SERVER_STATE_CROWED = 2, SERVER_STATE_GOOD = 3,
                       SERVER_STATE_AUTO = 4;
  static constexpr std::string_view LoginNameKey = "k47_login_name", LoginPassKey = "k47_login_pass",
                                    ApproachKey = "KoreaLoginApproach";

  LoginManager();

  // ---- Sign-in and the server list

  /// Signs in with the platform and opens the server window; nothing awaits it.
  Task<> StartLogin();
  void ShowServerWindowsOnly();
  /// True when the list came; a refusal shows the platform's reason.
  Task<bool> GetServerList();
  void AnalysisServerList(const std::optional<List<ServerInfo>>& servers);
  void AddToDic(int index, const ServerInfo& data);
  Maybe<const ServerInfo> FindNewGoodServer(const List<ServerInfo>& servers) const;
  Task<> UploadServerInfo();
  static std::string GetSpByState(std::string_view state);
  static std::string RecommendString();
  static std::string NewString();
  static std::string HotString();

  /// None until a list was analysed.
  Maybe<const ServerInfo> server() const { return _server ? &*_server : nullptr; }
  /// The chosen server's `serverIndex` in the running game; empty before one is chosen.
  static std::string ChosenServerIndex();
  void set_server(const ServerInfo& info);
  Event<> OnServerChange;

  const std::map<int, List<ServerInfo>>& serverDic() const { return serverDic_; }
  PlatformData platformData;

  // ---- The channels' login handler

  Task<ZorvLoginUserInput> StartZorvLogin() override;
  void SetZorvLoginUserInput(ZorvLoginUserInput input);
  void ShowZorvLoginTip(const LoginOutput& output) override;
  Task<FirebaseLoginApproach> StartFirebaseLogin() override;
  void ShowFirebaseLoginTip(std::string_view displayInfo);
  void TipNeedGameCenter() override;
  Task<> TipBindGuest() override;
  Task<KoreanLoginApproach> StartKoreanLogin() override;
  static int GetSavedKoreaLoginApproach();

  bool HasFirebaseLoginInput = false;
  FirebaseLoginApproach FirebaseLoginApproach_ = FirebaseLoginApproach::Google;
  bool HasKoreanLoginInput = false;
  KoreanLoginApproach KoreanLoginApproach_ = KoreanLoginApproach::Google;
  bool HasAntiAddictInput = false;

  // ---- Connecting, entering and leaving

  CS_Login CreateLoginMessage(const std::string& serverIndex) const;
  Task<> ConnectServer();
  Task<> EnterGame();
  float HandlePercent() const override { return 0.1f; }
  Task<> StartSceneLoadingHandle(Ptr<ILoadingView> loadingView) override;
  Task<> OnReconnectFail();
  Task<> Logout();
  Task<> CreateRole(std::string name, int avator, Callback<void(const Ptr<SC_CreateRole>&)> success);
  static std::string GetAvator(int index);
  Task<> CreateInfoCallBack(CreateRetCodeEnum code);
  Task<> GetRandomName(int sex, Callback<void(const Ptr<SC_GetRandomName>&)> success);
  static std::string GetRandomName(int sex, int language);
  static std::string GetNameStr(bool first, const List<Maybe<const NameDefine>>& nameDefines);

 private:
  void InitData();

  std::optional<ServerInfo> _server;
  std::map<int, List<ServerInfo>> serverDic_;
  std::optional<ZorvLoginUserInput> _zorvLoginUserInput;
};

}  // namespace game
