#pragma once

#include <string>

namespace engine {

/// How a socket operation ended.
struct SocketStatus {
  int code = 0;  ///< the operating system's error number

  bool Ok() const { return code == 0; }
  /// One word: "Success", "ConnectionRefused", "ConnectionReset", "TimedOut", ...
  std::string Name() const;
  /// A sentence for the log.
  std::string Text() const;
};

}  // namespace engine
