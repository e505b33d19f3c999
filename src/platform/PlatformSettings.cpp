/*
 * Copies settings into the process-wide objects of the platform layer and hands that layer the
 * callbacks through which it reaches the game's windows. ApplyPlatform and ApplySdkSettings each
 * take a loaded AppSettings, while InstallRequestHooks needs none. Server addresses pass through
 * OnLocalWebServer on their way in, so SetLocalWebServer has to run before ApplyPlatform to change
 * them. ApplyPlatform ends by passing the resulting server list to TrustCertificateFor, which
 * reads the certificate file and gives its text to Http.
 */
#include "platform/PlatformSettings.h"

#include "app/AppSettings.h"
#include "config/shop/PaidShop.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/io/Http.h"
#include "engine/scene/Reflect.h"
#include "events/honors/AchievementWindow.h"
#include "platform/analytics/Leaderboard.h"
#include "platform/channels/KoreanChannel.h"
#include "platform/channels/OtherChannels.h"
#include "platform/minors/AntiAddictController.h"
#include "platform/purchases/LocalStore.h"
#include "platform/services/LocalServices.h"
#include "platform/ui/StoreSheetWindow.h"
#include "platform/webapi/PlatformInterface.h"
#include "player/rankings/RankingBoard.h"
#include "shop/paid/RmbShopManager.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/WaitingView.h"
#include "ui/helpers/Dialogs.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

SETTINGS(SdkSettings, FIELDS(AliGameId, AliBridgeClass, MiAppId, MiAppKey, AdjustAppToken, NaverCafeId, NaverClientId,
                             NaverClientSecret));

Ref<SdkSettings> SdkSettings::Load() { return FindAsset<SdkSettings>(ResourceName); }

namespace {

// Zero means that no local server is set. The port is read at the moment an address is rewritten,
// so addresses handed out earlier keep their old host until ApplyPlatform runs again.
int localWebPort = 0;

}  // namespace

void PlatformSettings::SetLocalWebServer(int port) { localWebPort = port; }

std::string PlatformSettings::OnLocalWebServer(const std::string& url) {
  if (localWebPort == 0) return url;
  // With "://" found at index 5, the host starts at 8 and the search for the path begins there,
  // past the scheme's own slashes. An address without a scheme has its host at 0. One without a
  // slash after the host ends with the new port.
  const size_t scheme = url.find("://");
  const size_t host = scheme == std::string::npos ? 0 : scheme + 3;
  const size_t path = url.find('/', host);
  return url.substr(0, host) + "127.0.0.1:" + std::to_string(localWebPort) +
         (path == std::string::npos ? std::string() : url.substr(path));
}

void PlatformSettings::ApplyPlatform(const AppSettings& settings) {
  const AppSettings::PlatformServerInfo& platform = settings.CurrentPlatform;
  PlatformAPISetting::Values& api = PlatformAPISetting::Current();
  api.ClientId = platform.ClientId;
  api.ClientSecret = platform.ClientSecret;
  api.Salt = platform.Salt;
  PlatformAPISetting::SetServers(OnLocalWebServer(platform.AccountServerUrl), OnLocalWebServer(platform.LoginServerUrl),
                                 OnLocalWebServer(platform.CustomerServiceUrl),
                                 OnLocalWebServer(platform.PayServiceUrl));
  api.SpinRequestMode = settings.PlatformAPISpinMode;
  // The addresses are taken from the platform layer after SetServers, not from the settings, so
  // that the certificate goes with the hosts really in use, the local one included. A server
  // without an entry is skipped.
  std::vector<std::string> servers;
  for (const auto& server : {api.AccountServerInfo, api.LoginServerInfo, api.ServiceCenterServerIp, api.PayServerInfo})
    if (server) servers.push_back(server->Url);
  TrustCertificateFor("platform", settings.TrustedCertificateFile, servers);
  // Zero or a negative time-out leaves the platform layer's present value in place.
  if (settings.PlatformAPIRequestTimeout > 0) api.RequestTimeOutInSec = settings.PlatformAPIRequestTimeout;
}

void PlatformSettings::InstallRequestHooks() {
  PlatformInterface::SetOnApiRequesting([](const IPlatformAPI& request, bool requesting) {
    if (request.PlatformServer() == PlatformServerType::ServiceCenter) return;
    // The root is looked up on each request, as the hook may fire while no canvas root exists; the
    // waiting view is then left alone.
    const Ref<UICanvasRoot> root = UICanvasRoot::Instance();
    if (root && root->WaitingView) root->WaitingView->Set(WaitingView::WaitType::PlatformApi, requesting);
  });
  // A function and not a value, so that a language changed later is picked up by the next call.
  PlatformInterface::SetGetLanguageType([] { return static_cast<int>(LanguageManager::CurLanguageType()); });
}

void PlatformSettings::ApplySdkSettings(const AppSettings& settings) {
  const AppSettings::SdkSettings& sdk = settings.Sdk;
  KoreanChannel::Edition() = {sdk.PackageName, sdk.StoreHost, sdk.ShareTitle, sdk.SharePictureUrl};
  AntiAddictController::SetEnabled(settings.AntiAddictEnabled);
  for (const AppSettings::SdkSettings::StandInProduct& product : sdk.StandInStoreProducts) {
    // Prices are added or overwritten by id; ids from an earlier call that are no longer listed
    // stay.
    LocalStore::Instance().prices[product.Id] = product.Price;
  }
  // The stand-in asks on a sheet of its own, naming the product as the shop does.
  LocalStore::Instance().sheet = [](const Purchasing::Product& product, std::function<void(bool)> answer) {
    // A product code without a shop row is still offered, under its store id in place of a
    // translated name.
    const Maybe<const RmbShopDefine> row = RmbShopManager::GetConfigByProductCode(product.storeSpecificId);
    StoreSheetWindow::Ask(row ? ToLanguage(row->NameId) : product.storeSpecificId, product.localizedPriceString,
                          std::move(answer));
  };
  LocalStore::Instance().sheetWaits = [] { return StoreSheetWindow::IsUp(); };
  // With no games service to show its screens, its leaderboards are the game's own ranking board.
  LocalServices& local = OutsideServices::Local();
  local.games.showLeaderboards = [] { RankingBoard::Open({}); };
  local.games.showAchievements = [] {
    UIManager::Instance().OpenWindow<AchievementWindow>(
        [](const Ref<AchievementWindow>& window) { window->ShowData(); }, kFullScreen);
  };
  local.forum.homePage = sdk.StandInForumPage;
}

void PlatformSettings::TrustCertificateFor(std::string_view whose, const std::string& packageFile,
                                           const std::vector<std::string>& serverUrls) {
  std::string pem;
  if (!packageFile.empty()) {
    // Only the package's own files: the player's folder can be written by anyone on the device.
    const std::string path = Folders::Package() + "/" + packageFile;
    if (Files::Exists(path)) {
      pem = Files::ReadAllText(path);
    } else {
      Log::Warning("The certificate to trust, {}, is not there", path);
    }
  }
  // Called even when the text is empty, because this call is what replaces the certificate set
  // earlier under the same name.
  Http::TrustCertificateFor(whose, serverUrls, std::move(pem));
}

}  // namespace game
