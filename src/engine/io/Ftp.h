#pragma once

#include <optional>
#include <string>

#include "engine/io/Bytes.h"

namespace engine {

struct FtpRequest {
  struct Credentials {
    std::string user;
    std::string password;
  };

  std::string url;                              ///< "ftp://host/path", unescaped
  std::optional<Credentials> credentials = {};  ///< none logs in as the anonymous user
};

/// Passive, binary and without a proxy, on a connection of its own for each call. Each call blocks until the transfer
/// ends and throws `IoError` when it fails.
namespace Ftp {

Bytes Retrieve(const FtpRequest& request);
void Store(const FtpRequest& request, ByteView content);
/// The server's own listing of the folder.
std::string List(const FtpRequest& request);
void MakeFolder(const FtpRequest& request);

}  // namespace Ftp
}  // namespace engine
