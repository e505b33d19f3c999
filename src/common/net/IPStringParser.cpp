/*
 * Turns endpoint text into an address and a port. Parse counts colons to tell IPv6 from the rest,
 * takes the port from getPort or the default, and asks getIPfromHost only for what is not a
 * numeric address.
 */
#include "common/net/IPStringParser.h"

#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "engine/io/Dns.h"

namespace game::IPStringParser {
namespace {

bool IsPort(int number) { return number >= 0 && number <= UINT16_MAX; }

}  // namespace

Endpoint Parse(std::string_view endpointstring, int defaultport) {
  if (IsWhiteSpace(endpointstring)) throw ArgumentError("Endpoint descriptor may not be empty.");
  if (defaultport != kNoPort && !IsPort(defaultport)) {
    throw ArgumentError(Format("Invalid default port '{0}'", defaultport));
  }

  const auto parts = Split(endpointstring, ':');
  const bool isV6 = parts.size() > 2;
  // In IPv6 a port counts only behind brackets: "[::1]:80" splits into "[", "", "1]" and "80",
  // while "::1" has no port.
  const bool hasPort = isV6 ? parts[0].starts_with('[') && parts[parts.Count() - 2].ends_with(']') : parts.size() == 2;
  const int port = hasPort ? getPort(parts.back()) : defaultport;
  const std::string_view host = hasPort ? endpointstring.substr(0, endpointstring.rfind(':')) : endpointstring;

  // Text with two or more colons is not tried as a host name.
  const auto numeric = isV6 ? IpAddress::Parse(Trim(host, "[]")) : IpAddress::TryParse(host);
  const IpAddress address = numeric ? *numeric : getIPfromHost(host);
  if (port == kNoPort) throw ArgumentError(Concat("No port specified: '", endpointstring, "'"));
  return {address, static_cast<uint16_t>(port)};
}

int getPort(std::string_view p) {
  // Text that is no number becomes -1, which IsPort rejects just like 70000.
  const int port = TryParseInt(p).value_or(kNoPort);
  if (!IsPort(port)) throw FormatError(Concat("Invalid end point port '", p, "'"));
  return port;
}

IpAddress getIPfromHost(std::string_view p) {
  try {
    return Dns::Resolve(std::string(p)).front();
  } catch (const IoError&) {
    throw ArgumentError(Concat("Host not found: ", p));
  }
}

}  // namespace game::IPStringParser
