/*
 * Turns a host into its distinct addresses through the system's resolver, which blocks the calling
 * thread. A host that is already a numeric address skips the lookup, and a failed lookup throws
 * IoError.
 */
#include "engine/io/Dns.h"

#include <netdb.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include <fmt/format.h>

#include "engine/core/Error.h"

namespace engine::Dns {

std::vector<IpAddress> Resolve(const std::string& host) {
  if (const auto numeric = IpAddress::TryParse(host)) return {*numeric};

  addrinfo hints{};
  // Without a socket type the resolver may list each address once for every type.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* first = nullptr;
  if (const int error = getaddrinfo(host.c_str(), nullptr, &hints, &first); error != 0) {
    throw IoError(fmt::format("Could not resolve the host \"{}\": {}", host, gai_strerror(error)));
  }
  const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> owner(first, freeaddrinfo);

  std::vector<IpAddress> addresses;
  // One pass for each family puts IPv4 first and keeps the resolver's order within a family: v6 A,
  // v4 B, v4 C become B, C, A.
  for (const int family : {AF_INET, AF_INET6}) {
    for (const addrinfo* entry = first; entry; entry = entry->ai_next) {
      if (entry->ai_family != family) continue;
      IpAddress address{.isV6 = family == AF_INET6};
      if (address.isV6) {
        std::memcpy(address.bytes.data(), &reinterpret_cast<const sockaddr_in6*>(entry->ai_addr)->sin6_addr,
                    sizeof(in6_addr));
      } else {
        std::memcpy(address.bytes.data(), &reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr,
                    sizeof(in_addr));
      }
      if (std::ranges::find(addresses, address) == addresses.end()) addresses.push_back(address);
    }
  }
  return addresses;
}

}  // namespace engine::Dns
