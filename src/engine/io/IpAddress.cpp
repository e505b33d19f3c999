/*
 * Converts between text and address bytes with inet_pton and inet_ntop; isV6 picks the family both
 * ways.
 */
#include "engine/io/IpAddress.h"

#include <arpa/inet.h>

#include <fmt/format.h>

#include "engine/core/Error.h"

namespace engine {

std::optional<IpAddress> IpAddress::TryParse(std::string_view text) {
  if (text.contains('\0')) return std::nullopt;
  IpAddress address{.isV6 = text.contains(':')};
  if (inet_pton(address.isV6 ? AF_INET6 : AF_INET, std::string(text).c_str(), address.bytes.data()) != 1) {
    return std::nullopt;
  }
  return address;
}

IpAddress IpAddress::Parse(std::string_view text) {
  if (const auto address = TryParse(text)) return *address;
  throw FormatError(fmt::format("\"{}\" is not an IP address", text));
}

IpAddress IpAddress::Loopback() { return {.bytes = {127, 0, 0, 1}}; }

std::string IpAddress::ToString() const {
  std::array<char, INET6_ADDRSTRLEN> text{};
  return inet_ntop(isV6 ? AF_INET6 : AF_INET, bytes.data(), text.data(), text.size());
}

std::string Endpoint::ToString() const {
  // The brackets keep the port's colon apart from those in the address.
  return address.isV6 ? fmt::format("[{}]:{}", address.ToString(), port)
                      : fmt::format("{}:{}", address.ToString(), port);
}

}  // namespace engine
