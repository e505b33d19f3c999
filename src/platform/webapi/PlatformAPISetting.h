#pragma once

#include <optional>

#include "common/Prelude.h"

namespace game {

/// The sign-in channel of an account. The value's name, not its number, is what travels.
enum class ChannelType {
  Zorv = 0,
  Qihoo = 1,
  Ali = 2,
  Xiaomi = 3,
  Dangle = 4,
  WeiQq = 5,
  Google = 6,
  Facebook = 7,
  Apple = 8,
  AppleSign = 9
};

/// "Google" for `ChannelType::Google`; throws `ArgumentError` for a value outside the list.
std::string_view ToString(ChannelType channel);
std::optional<ChannelType> ParseChannelType(std::string_view name);

/// One of the platform's servers: its base address without a trailing slash, and the API version it speaks.
struct PlatformServerInfo {
  PlatformServerInfo(std::string url, std::string version);

  std::string Url;
  std::string Version;

  /// `Url`, a blank and `Version`.
  std::string ToString() const;
};

/// Which of the four servers a request goes to.
enum class PlatformServerType { Account, Login, ServiceCenter, Pay };

/// What every platform request reads when it is sent. The settings asset fills the client's id, secret, salt and the
/// four servers (again whenever the platform is switched); the sign-in channel sets `Channel`.
namespace PlatformAPISetting {

inline constexpr int32_t NetworkIssueRetCode = -1;
inline constexpr int32_t SuccessRetCode = 0;

inline constexpr std::string_view AccountSvrVersion = "1.0.1";
inline constexpr std::string_view LoginSvrVersion = "2.0.2";
inline constexpr std::string_view ServiceCenterSvrVersion = "1.0.2";
inline constexpr std::string_view PaySvrVersion = "1.0.0";

struct Values {
  std::string ClientId;
  /// Mixed into the signature, never sent and never logged.
  std::string ClientSecret;
  std::optional<PlatformServerInfo> AccountServerInfo, LoginServerInfo, ServiceCenterServerIp, PayServerInfo;
  ChannelType Channel = ChannelType::Zorv;
  float RequestTimeOutInSec = 10;
  /// A request that ends with a network issue is sent again, every `SpinRetryInterval` seconds, until answered.
  bool SpinRequestMode = false;
  float SpinRetryInterval = 1.0f;
  /// Agreed with the platform's operator: ten lower-case letters.
  std::string Salt;
};

/// The settings in force. They start empty and go back to that at a reset.
Values& Current();

/// Builds the server records from the settings asset's addresses; an empty address leaves that server unset.
void SetServers(const std::string& accountUrl, const std::string& loginUrl, const std::string& serviceCenterUrl,
                const std::string& payUrl);
/// None while that server is not set.
const std::optional<PlatformServerInfo>& ServerOf(PlatformServerType server);

/// The operating system named in every envelope.
std::string Platform();
/// "3G/4G" over mobile data, "wifi" over a local network, else "?".
std::string NetworkType();

}  // namespace PlatformAPISetting
}  // namespace game
