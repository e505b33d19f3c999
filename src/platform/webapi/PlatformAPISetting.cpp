/*
 * Holds the one set of platform settings that requests read, with the lookups on it. `SetServers`
 * fills the four server records and `ServerOf` picks one by type; both work on the object behind
 * `Current`, so a change is seen by the next reader. One name table serves the channel conversion
 * in both directions.
 */
#include "platform/webapi/PlatformAPISetting.h"

#include "engine/io/Device.h"

namespace game {
namespace {

// The position is the enum's value, so the order must follow `ChannelType`: 9 gives "AppleSign",
// and "AppleSign", found at position 9, gives 9 back.
constexpr std::array<std::string_view, 10> kChannelNames = {"Zorv",  "Qihoo",  "Ali",      "Xiaomi", "Dangle",
                                                            "WeiQq", "Google", "Facebook", "Apple",  "AppleSign"};

Resettable<PlatformAPISetting::Values> values;

// Strips however many slashes there are, so "host//" becomes "host"; an empty text ends the loop
// before `pop_back` is reached.
std::string WithoutTrailingSlash(std::string url) {
  while (url.ends_with('/')) url.pop_back();
  return url;
}

}  // namespace

std::string_view ToString(ChannelType channel) {
  // A negative value becomes a huge `size_t`, so the one comparison below catches both ends.
  const auto index = static_cast<size_t>(channel);
  if (index >= kChannelNames.size()) throw ArgumentError(fmt::format("unknown channel type {}", index));
  return kChannelNames[index];
}

// The match is exact, case included: "applesign" gives none.
std::optional<ChannelType> ParseChannelType(std::string_view name) {
  const auto found = std::ranges::find(kChannelNames, name);
  if (found == kChannelNames.end()) return std::nullopt;
  return static_cast<ChannelType>(found - kChannelNames.begin());
}

PlatformServerInfo::PlatformServerInfo(std::string url, std::string version)
    : Url(WithoutTrailingSlash(std::move(url))), Version(std::move(version)) {}

std::string PlatformServerInfo::ToString() const { return Url + " " + Version; }

PlatformAPISetting::Values& PlatformAPISetting::Current() { return *values; }

void PlatformAPISetting::SetServers(const std::string& accountUrl, const std::string& loginUrl,
                                    const std::string& serviceCenterUrl, const std::string& payUrl) {
  const auto make = [](const std::string& url, std::string_view version) -> std::optional<PlatformServerInfo> {
    if (url.empty()) return std::nullopt;
    return PlatformServerInfo(url, std::string(version));
  };
  Values& current = Current();
  // All four are assigned on each call, so an empty address also clears a server that was set
  // before.
  current.AccountServerInfo = make(accountUrl, AccountSvrVersion);
  current.LoginServerInfo = make(loginUrl, LoginSvrVersion);
  current.ServiceCenterServerIp = make(serviceCenterUrl, ServiceCenterSvrVersion);
  current.PayServerInfo = make(payUrl, PaySvrVersion);
}

// The reference leads into the live settings, so a later `SetServers` shows through it.
const std::optional<PlatformServerInfo>& PlatformAPISetting::ServerOf(PlatformServerType server) {
  Values& current = Current();
  switch (server) {
    case PlatformServerType::Account: return current.AccountServerInfo;
    case PlatformServerType::Login: return current.LoginServerInfo;
    case PlatformServerType::ServiceCenter: return current.ServiceCenterServerIp;
    case PlatformServerType::Pay: return current.PayServerInfo;
  }
  // Reached only by a number cast to the enum that matches none of its four values.
  throw ArgumentError("unknown platform server");
}

std::string PlatformAPISetting::Platform() { return "Android"; }

std::string PlatformAPISetting::NetworkType() {
  switch (Device::Reachability()) {
    case NetworkReachability::MobileData: return "3G/4G";
    case NetworkReachability::LocalNetwork: return "wifi";
    case NetworkReachability::None: break;
  }
  return "?";
}

}  // namespace game
