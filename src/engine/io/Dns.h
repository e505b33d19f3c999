#pragma once

#include <string>
#include <vector>

#include "engine/io/IpAddress.h"

namespace engine::Dns {

/// The addresses of a host name or numeric address, IPv4 first. Blocks until the resolver answers, and throws
/// `IoError` when there is none.
std::vector<IpAddress> Resolve(const std::string& host);

}  // namespace engine::Dns
