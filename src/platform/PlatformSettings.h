#pragma once

#include <string>

namespace game {

class AppSettings;

/// Hands the settings asset's values to the platform layer.
namespace PlatformSettings {

/// The current platform set: client id, secret, salt and the four servers; the time-out and the spin mode.
void ApplyPlatform(const AppSettings& settings);
/// The outside services' ids, the regional edition, the limits for minors and the certificate to trust.
void ApplySdkSettings(const AppSettings& settings);
/// For the application root: every platform request but the customer-service centre's shows the waiting view, and
/// platform texts come in the language of the local settings.
void InstallRequestHooks();

/// From then on the four servers and the content server are the web sandbox on this port of this machine; 0 takes
/// the settings' addresses again.
void SetLocalWebServer(int port);
/// The address with its host and port replaced by this machine and that port, when one is set; else unchanged.
std::string OnLocalWebServer(const std::string& url);

}  // namespace PlatformSettings
}  // namespace game
