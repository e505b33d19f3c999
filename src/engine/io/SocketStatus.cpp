/*
 * Puts a socket's error number into words: Name picks from a fixed list, and Text takes the
 * system's message and adds the number.
 */
#include "engine/io/SocketStatus.h"

#include <cerrno>
#include <system_error>

#include <fmt/format.h>

namespace engine {

std::string SocketStatus::Name() const {
  switch (code) {
    case 0: return "Success";
    case EACCES: return "AccessDenied";
    case EADDRINUSE: return "AddressAlreadyInUse";
    case EADDRNOTAVAIL: return "AddressNotAvailable";
    case ECONNABORTED: return "ConnectionAborted";
    case ECONNREFUSED: return "ConnectionRefused";
    case ECONNRESET: return "ConnectionReset";
    case EHOSTUNREACH: return "HostUnreachable";
    case EMSGSIZE: return "MessageTooLong";
    case ENETDOWN: return "NetworkDown";
    case ENETUNREACH: return "NetworkUnreachable";
    case ENOTCONN: return "NotConnected";
    case EPIPE: return "Shutdown";
    case ETIMEDOUT: return "TimedOut";
    // Codes outside the list keep their number, so 9999 gives "SocketError9999". EISCONN, EALREADY
    // and ENOBUFS, with which the sockets refuse a call, also end here.
    default: return fmt::format("SocketError{}", code);
  }
}

std::string SocketStatus::Text() const {
  return fmt::format("{} (socket error {})", std::generic_category().message(code), code);
}

}  // namespace engine
