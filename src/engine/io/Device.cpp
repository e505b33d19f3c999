/*
 * Gathers facts about the machine, its network links and its desktop from system files, uname, SDL
 * and the interface list. What must be remembered sits in one resettable state: the device's
 * description is read on first use and kept, and the setters replace what the queries would
 * answer. The clipboard goes through SDL while its video part is running, and web addresses go to
 * an installed opener.
 */
#include "engine/io/Device.h"

#include <SDL.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include <fmt/format.h>

#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/io/Crypto.h"
#include "engine/io/Files.h"
#include "engine/io/Preferences.h"

namespace engine {

std::string_view ToString(NetworkReachability reachability) {
  switch (reachability) {
    case NetworkReachability::MobileData: return "MobileData";
    case NetworkReachability::LocalNetwork: return "LocalNetwork";
    case NetworkReachability::None: break;
  }
  return "None";
}

namespace Device {
namespace {

// An empty `info` means not read yet, and an empty `pretendedReachability` means that the real
// links are asked.
struct State {
  std::optional<DeviceInfo> info;
  GraphicsInfo graphics;
  std::optional<NetworkReachability> pretendedReachability;
  std::function<void(const std::string&)> urlOpener;
  std::string clipboard;
};

Resettable<State> state;

// The rest of the line after `label` in a file of the system, or empty.
std::string SystemValue(const std::string& path, std::string_view label = {}) {
  std::string text;
  try {
    if (Files::Exists(path)) text = Files::ReadAllText(path);
  } catch (const IoError&) {
    return {};  // some are for the administrator's eyes only
  }
  // An empty label is found at 0, so the first line is returned. A missing file leaves the text
  // empty and gives an empty value.
  const size_t found = text.find(label);
  if (found == std::string::npos) return {};
  // After "model name" the tab, colon and space are skipped, so "model name\t: Foo" gives "Foo".
  // The minimum covers a text that ends right after the label, where the search finds nothing and
  // substr would throw.
  const size_t start = std::min(text.find_first_not_of(" \t:", found + label.size()), text.size());
  return text.substr(start, text.find('\n', start) - start);
}

// Hashes the machine's id behind a fixed text and keeps 32 of the 64 digits. Changing that text or
// the cut would give every device a new identifier.
std::string UniqueIdentifier() {
  std::string machine = SystemValue("/etc/machine-id");
  if (machine.empty()) {
    const std::string kKey = "engine.deviceId";
    // Drawn once and stored, so a machine without an id of its own keeps its identifier as long as
    // its preferences last.
    if (!Preferences::HasKey(kKey)) Preferences::SetString(kKey, Crypto::ToHex(Crypto::RandomBytes(16)));
    machine = Preferences::GetString(kKey);
  }
  // The machine's own id must not leave it.
  return Crypto::Sha256Hex(AsBytes("game client device " + machine)).substr(0, 32);
}

DeviceInfo ReadInfo() {
  utsname system{};
  uname(&system);
  const std::string model = SystemValue("/sys/class/dmi/id/product_name");
  const std::string processor = SystemValue("/proc/cpuinfo", "model name");
  // Without a product name the model falls back to the system and architecture, such as "Linux
  // x86_64".
  return {.model = model.empty() ? fmt::format("{} {}", system.sysname, system.machine) : model,
          .name = system.nodename,
          .operatingSystem = fmt::format("{} {}", system.sysname, system.release),
          .uniqueIdentifier = UniqueIdentifier(),
          .processorType = processor.empty() ? system.machine : processor,
          .processorCount = SDL_GetCPUCount(),
          .systemMemoryMegabytes = SDL_GetSystemRAM()};
}

// "wwan0" and "rmnet0" match, while "wlan0" and "eth0" do not and count as the local network.
bool IsMobileLink(std::string_view name) { return name.starts_with("ww") || name.starts_with("rmnet"); }

bool HasWindowSystem() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

const DeviceInfo& Info() {
  if (!state->info) state->info = ReadInfo();
  return *state->info;
}

void SetInfo(DeviceInfo info) { state->info = std::move(info); }

const GraphicsInfo& Graphics() { return state->graphics; }

void SetGraphics(GraphicsInfo graphics) { state->graphics = std::move(graphics); }

NetworkReachability Reachability() {
  if (state->pretendedReachability) return *state->pretendedReachability;

  ifaddrs* first = nullptr;
  if (getifaddrs(&first) != 0) return NetworkReachability::None;
  const std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> owner(first, freeifaddrs);
  auto best = NetworkReachability::None;
  for (const ifaddrs* link = first; link; link = link->ifa_next) {
    const bool hasAddress =
        link->ifa_addr && (link->ifa_addr->sa_family == AF_INET || link->ifa_addr->sa_family == AF_INET6);
    // An interface may have no address at all, so the pointer is tested before its family.
    // Loopback is left out because it is up even on a machine with no network.
    if (!hasAddress || !(link->ifa_flags & IFF_RUNNING) || (link->ifa_flags & IFF_LOOPBACK)) continue;
    // Relies on the order of the enumerators, None below MobileData below LocalNetwork: with
    // "wwan0" and "wlan0" both up the answer is LocalNetwork.
    best = std::max(best,
                    IsMobileLink(link->ifa_name) ? NetworkReachability::MobileData : NetworkReachability::LocalNetwork);
  }
  return best;
}

void SetReachability(std::optional<NetworkReachability> pretended) { state->pretendedReachability = pretended; }

void OpenUrl(const std::string& url) {
  const auto hasScheme = [&](std::string_view scheme) {
    return strncasecmp(url.c_str(), scheme.data(), scheme.size()) == 0;
  };
  if (!hasScheme("https://") && !hasScheme("http://") && !hasScheme("mailto:")) {
    Log::Warning("Not a web address, so not opened: {}", url);
  } else if (state->urlOpener) {
    state->urlOpener(url);
  } else {
    Log::Info("No browser to open {}", url);
  }
}

void SetUrlOpener(std::function<void(const std::string&)> opener) { state->urlOpener = std::move(opener); }

std::string Clipboard() {
  if (!HasWindowSystem()) return state->clipboard;
  // SDL hands over a string that the caller must release with SDL_free, even when it is empty.
  const std::unique_ptr<char, decltype(&SDL_free)> text(SDL_GetClipboardText(), SDL_free);
  return text ? text.get() : "";
}

void SetClipboard(const std::string& text) {
  // Kept even while there is a window, so Clipboard still has this text once the video part is
  // shut down.
  state->clipboard = text;
  if (HasWindowSystem()) SDL_SetClipboardText(text.c_str());
}

}  // namespace Device
}  // namespace engine
