#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class NetworkReachability { None, MobileData, LocalNetwork };

std::string_view ToString(NetworkReachability reachability);

struct DeviceInfo {
  std::string model;
  std::string name;
  std::string operatingSystem;
  /// Stable for this device and this game, and of no use for recognising the device elsewhere.
  std::string uniqueIdentifier;
  std::string processorType;
  int processorCount = 0;
  int systemMemoryMegabytes = 0;
};

/// Empty and zero until there is a window.
struct GraphicsInfo {
  std::string vendor;
  std::string name;
  std::string version;
  int memoryMegabytes = 0;  ///< 0 when the driver does not tell
  int shaderLevel = 0;      ///< the shading language's version times ten
  int maxTextureSize = 0;
  bool supportsImageEffects = false;
};

/// The machine that the client runs on, and its desktop. Main thread only. A reset undoes the setters.
namespace Device {

const DeviceInfo& Info();
void SetInfo(DeviceInfo info);

const GraphicsInfo& Graphics();
void SetGraphics(GraphicsInfo graphics);

/// The kind of link that is up, which does not prove that any server answers.
NetworkReachability Reachability();
void SetReachability(std::optional<NetworkReachability> pretended);

/// Shows a web or mail address in the player's browser. Addresses come from servers, so any other kind (a local file,
/// another program's scheme) is refused with a warning.
void OpenUrl(const std::string& url);
/// The window installs the real browser; without an opener, as in tests, the address is only logged.
void SetUrlOpener(std::function<void(const std::string& url)> opener);

/// The desktop's clipboard while there is a window, else one private to this process.
std::string Clipboard();
void SetClipboard(const std::string& text);

}  // namespace Device
}  // namespace engine
