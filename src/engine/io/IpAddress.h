#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// An IPv4 or IPv6 address; by default 0.0.0.0.
struct IpAddress {
  std::array<std::uint8_t, 16> bytes{};  ///< in network order; IPv4 uses the first four
  bool isV6 = false;

  /// Numeric forms only; host names go through `Dns`. `Parse` throws `FormatError`.
  static std::optional<IpAddress> TryParse(std::string_view text);
  static IpAddress Parse(std::string_view text);
  static IpAddress Loopback();

  std::string ToString() const;
  bool operator==(const IpAddress&) const = default;
};

struct Endpoint {
  IpAddress address;
  std::uint16_t port = 0;

  /// "1.2.3.4:80" or "[::1]:80".
  std::string ToString() const;
  bool operator==(const Endpoint&) const = default;
};

}  // namespace engine
