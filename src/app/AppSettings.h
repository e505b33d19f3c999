#pragma once

#include "common/Prelude.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Component.h"
#include "network/connection/GameNetworkSetting.h"

namespace game {

/// The settings of the build. Loaded once during start-up, after patching. Times are in seconds.
class AppSettings : public Settings, public IGameNetworkSetting {
  REFLECTED;

  /// One set of web servers.
  struct PlatformServerInfo {
    REFLECTED;
    std::string Descript;
    std::string AccountServerUrl, LoginServerUrl, CustomerServiceUrl, CustomerServiceHtmlUrl, PayServiceUrl;
    std::string ClientId, ClientSecret, ZoneName;
    /// Agreed with the platform's operator: ten lower-case letters, sent and signed with every request.
    std::string Salt;
    bool LogPurchase = false;
  };

  /// The regional edition. The outside services' ids are the built-in `SdkSettings`, read before this asset loads.
  struct SdkSettings {
    REFLECTED;
    std::string PackageName, StoreHost, ShareTitle, SharePictureUrl;
    /// What the local stand-in of the store sells: product ids and prices in won. The real stores ignore it.
    struct StandInProduct {
      REFLECTED;
      std::string Id;
      double Price = 0;
    };
    List<StandInProduct> StandInStoreProducts;
    /// The web page that the local stand-in of the forum opens as the forum's home.
    std::string StandInForumPage;
  };

  struct ConnectConfig {
    REFLECTED;
    /// Attempts within one reconnect, and the pause between them.
    int ContinueTryCount = 0;
    float ContinueTryInterval = 0;
    /// At most `MaxStartReconnectCount` reconnects start within this long.
    int EstimateDurationInSec = 0;
    int MaxStartReconnectCount = 0;
  };

  static void Init();
  static bool IsInited();
  /// None before `Init`.
  static Ref<AppSettings> Value();

  /// Throws for an index outside `AllPlatforms`.
  static void SelectPlatform(int index);
  static void SelectInternalPlatform();
  static void SelectKoreanPlatform();
  /// How many character models are kept outside battle, and in it.
  static void CityContainerSetting();
  static void BattleContainerSetting();

  int GetContinueTryCount() const override;
  float GetContinueTryInterval() const override;
  int GetEstimateDurationInSec() const override;
  int GetMaxStartReconnectCount() const override;
  float GetMsgTimeout() const override;
  float GetPingInternal() const override;

  std::string GameId;
  List<PlatformServerInfo> AllPlatforms;
  int CurrentPlatformIndex = 0;
  PlatformServerInfo CurrentPlatform;
  bool PlatformAPISpinMode = false;
  float PlatformAPIRequestTimeout = 0;
  /// A certificate (PEM file) to trust beside the system's for the platform set's four servers alone, relative to the
  /// installed package. Empty for none; a missing file is skipped.
  std::string TrustedCertificateFile;
  /// The limits for minors.
  bool AntiAddictEnabled = false;
  SdkSettings Sdk;
  bool SubmitSDKData = false, UploadUserData = false, ReportUserServer = false;
  int ServerDisableTip = 0;

  ConnectConfig ConnectParameters;
  float MsgTimeOutConfig = 0, PingInternal = 0;
  bool ShowMsgTimeoutTips = false, HideServerInfo = false;
  /// "sentId:replyId=true,...": whether a failed await of that pair resumes its caller.
  std::string MessageAwaitExceptionOverride;
  List<std::string> MessageLogBlocked;
  bool BuildEventMsgIdRelationship = false;

  bool InGameVersionCheck = false;
  float VersionCheckInterval = 0;
  AssetRef<TextAsset> PreloadConfig;
  bool PlayCG = false, EnterGameUseMask = false, QueryEnterBattle = false;
  int DefaultFps = 30;
  std::string RemoteConsole;
  List<std::string> BattleSceneList;

  int UI_CacheCountMin = 0, UI_CacheCountMax = 0;
  int City_Cha_CacheCountMin = 0, City_Cha_CacheCountMax = 0;
  bool City_Cha_BundleAutoGC = false;

  /// A closed test, and what it locks.
  bool KoreanCbt = false;
  List<std::string> CbtLockWindow;
  List<int> CbtLockActivityId, CbtLockMaincityBtnId;
};

/// The build tools' list of define symbols; the running client never reads it.
class QuickBuildGlobalConfig : public Settings {
  REFLECTED;
  struct Define {
    REFLECTED;
    std::string Name, Desc, Group;
  };
  List<Define> DefineList;
};

}  // namespace game
