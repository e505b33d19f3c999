#pragma once

#include "common/Prelude.h"
#include "engine/io/IpAddress.h"

namespace game::IPStringParser {

inline constexpr int kNoPort = -1;

// "10.0.0.5:7001", "host:7001", "[::1]:80", or any of them without the port when there is a default.
// Blocks while a host name is looked up. Throws ArgumentError or FormatError.
Endpoint Parse(std::string_view endpointstring, int defaultport = kNoPort);
int getPort(std::string_view p);
IpAddress getIPfromHost(std::string_view p);

}  // namespace game::IPStringParser
