/*
 * Loads the settings asset and passes it on to the network, platform and character-model code.
 * `Init` comes first: `SelectPlatform` and `CityContainerSetting` use the shared `loaded` without
 * a null test. Later calls switch the server set, or change how character models are cached
 * between city and battle.
 */
#include "app/AppSettings.h"

#include "assets/AC_Characters.h"
#include "assets/AC_CommonRes.h"
#include "common/pool/GameObjectPool.h"
#include "engine/scene/Reflect.h"
#include "platform/PlatformSettings.h"

namespace game {
namespace {

// Positions in the asset's `AllPlatforms`: reordering that list makes these select other servers.
constexpr int kInternalPlatform = 0, kKoreanPlatform = 4;

Ref<AppSettings> loaded;

}  // namespace

RECORD(AppSettings::PlatformServerInfo,
       FIELDS(Descript, AccountServerUrl, LoginServerUrl, CustomerServiceUrl, CustomerServiceHtmlUrl, PayServiceUrl,
              ClientId, ClientSecret, ZoneName, Salt, LogPurchase));
RECORD(AppSettings::SdkSettings::StandInProduct, FIELDS(Id, Price));
RECORD(AppSettings::SdkSettings, FIELDS(PackageName, StoreHost, ShareTitle, SharePictureUrl),
       OPTIONAL(StandInStoreProducts, StandInForumPage));
RECORD(AppSettings::ConnectConfig,
       FIELDS(ContinueTryCount, ContinueTryInterval, EstimateDurationInSec, MaxStartReconnectCount));
// `CurrentPlatform` is not listed, because it is not read from the asset: `SelectPlatform` copies
// it from `AllPlatforms`.
SETTINGS(AppSettings,
         FIELDS(GameId, AllPlatforms, CurrentPlatformIndex, PlatformAPISpinMode, PlatformAPIRequestTimeout,
                SubmitSDKData, UploadUserData, ReportUserServer, ServerDisableTip),
         OPTIONAL(TrustedCertificateFile, AntiAddictEnabled, Sdk),
         FIELDS(ConnectParameters, MsgTimeOutConfig, PingInternal, ShowMsgTimeoutTips, HideServerInfo,
                MessageAwaitExceptionOverride, MessageLogBlocked, BuildEventMsgIdRelationship),
         FIELDS(InGameVersionCheck, VersionCheckInterval, PreloadConfig, PlayCG, EnterGameUseMask, QueryEnterBattle,
                DefaultFps, RemoteConsole, BattleSceneList),
         FIELDS(UI_CacheCountMin, UI_CacheCountMax, City_Cha_CacheCountMin, City_Cha_CacheCountMax,
                City_Cha_BundleAutoGC),
         FIELDS(KoreanCbt, CbtLockWindow, CbtLockActivityId, CbtLockMaincityBtnId));

RECORD(QuickBuildGlobalConfig::Define, FIELDS(Name, Desc, Group));
SETTINGS(QuickBuildGlobalConfig, FIELDS(DefineList));

void AppSettings::Init() {
  loaded = AC_CommonRes::GetAsset<AppSettings>(AC_CommonRes::Items::AppSettings);
  GameNetworkSetting::SetSetting(loaded.Get(), loaded);
  PlatformSettings::ApplySdkSettings(*loaded);
  // A bad index in the asset throws here, before the city setting is applied, while `loaded` is
  // already set and `IsInited` returns true.
  SelectPlatform(loaded->CurrentPlatformIndex);
  CityContainerSetting();
}

bool AppSettings::IsInited() { return static_cast<bool>(loaded); }
Ref<AppSettings> AppSettings::Value() { return loaded; }

// Copies the chosen set, then applies it, so `ApplyPlatform` already sees the new
// `CurrentPlatform`. `CurrentPlatformIndex` keeps the asset's value and does not tell which set
// was chosen later.
void AppSettings::SelectPlatform(int index) {
  // Throws for a bad index, leaving the set in force.
  loaded->CurrentPlatform = loaded->AllPlatforms[index];
  PlatformSettings::ApplyPlatform(*loaded);
}

void AppSettings::SelectInternalPlatform() { SelectPlatform(kInternalPlatform); }
void AppSettings::SelectKoreanPlatform() { SelectPlatform(kKoreanPlatform); }

void AppSettings::CityContainerSetting() {
  AC_Characters::Container().SetAutoGC(loaded->City_Cha_BundleAutoGC);
  AC_Characters::Container().Pool()->StartCacheCountControl(loaded->City_Cha_CacheCountMin,
                                                            loaded->City_Cha_CacheCountMax);
}

// Turns off both the automatic release and the count control that the city uses. Nothing here
// brings them back, so `CityContainerSetting` has to be called again after the battle.
void AppSettings::BattleContainerSetting() {
  AC_Characters::Container().SetAutoGC(false);
  AC_Characters::Container().Pool()->StopCacheCountControl();
}

// These getters serve the network code through `IGameNetworkSetting`, which `Init` hands over. The
// values pass unchanged, so the units are those of the asset.
int AppSettings::GetContinueTryCount() const { return ConnectParameters.ContinueTryCount; }
float AppSettings::GetContinueTryInterval() const { return ConnectParameters.ContinueTryInterval; }
int AppSettings::GetEstimateDurationInSec() const { return ConnectParameters.EstimateDurationInSec; }
int AppSettings::GetMaxStartReconnectCount() const { return ConnectParameters.MaxStartReconnectCount; }
float AppSettings::GetMsgTimeout() const { return MsgTimeOutConfig; }
float AppSettings::GetPingInternal() const { return PingInternal; }

}  // namespace game
