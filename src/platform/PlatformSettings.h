#pragma once

#include "common/Prelude.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

class AppSettings;

/// The outside services' ids of the build, a built-in settings asset: the application root sets the services up
/// before the other settings are loaded.
class SdkSettings : public Settings {
  REFLECTED;
  static constexpr std::string_view ResourceName = "SdkSettings";

  /// The store channels' ids: seven digits; nineteen and thirteen decimal digits.
  int AliGameId = 0;
  std::string AliBridgeClass, MiAppId, MiAppKey;
  /// Twelve lower-case letters and digits.
  std::string AdjustAppToken;
  /// The forum's numeric id, its client id (20 letters, digits and underscores) and secret (10 letters).
  int NaverCafeId = 0;
  std::string NaverClientId, NaverClientSecret;

  /// None when the build has no such asset.
  static Ref<SdkSettings> Load();
};

/// Hands the settings asset's values to the platform layer.
namespace PlatformSettings {

/// The current platform set: client id, secret, salt and the four servers; the time-out and the spin mode.
void ApplyPlatform(const AppSettings& settings);
/// The regional edition, the stand-in store's prices and the limits for minors.
void ApplySdkSettings(const AppSettings& settings);
/// For the application root: every platform request but the customer-service centre's shows the waiting view, and
/// platform texts come in the language of the local settings.
void InstallRequestHooks();

/// Trusts the certificate in the package's file (a path relative to the installed package) for these servers alone,
/// in place of what `whose` trusted before; an empty name or a missing file trusts nothing extra.
void TrustCertificateFor(std::string_view whose, const std::string& packageFile,
                         const std::vector<std::string>& serverUrls);

/// From then on the four servers and the content server are the web sandbox on this port of this machine; 0 takes
/// the settings' addresses again.
void SetLocalWebServer(int port);
/// The address with its host and port replaced by this machine and that port, when one is set; else unchanged.
std::string OnLocalWebServer(const std::string& url);

}  // namespace PlatformSettings
}  // namespace game
