/*
 * Gives a test a real TCP server on the loopback interface. The server listens from construction,
 * and Accept blocks until a client connects, then hands out a Peer that owns its own descriptor.
 */
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>

#include <memory>
#include <string>

#include "engine/io/FileDescriptor.h"
#include "engine/io/IpAddress.h"

namespace engine {

/// The server's end of a connection. It blocks, and is driven by the test.
class Peer {
 public:
  explicit Peer(int descriptor) : socket_(descriptor) {}

  // Without MSG_NOSIGNAL, writing after the client has closed would raise SIGPIPE and end the test
  // process.
  void Write(std::string_view text) const { send(socket_.Get(), text.data(), text.size(), MSG_NOSIGNAL); }

  /// Less when the client closes first.
  std::string Read(size_t count) const {
    std::string text(count, '\0');
    size_t filled = 0;
    // Starting at 1 only lets the loop begin. A close gives 0 and an error -1; the max keeps -1
    // from wrapping the count.
    for (ssize_t more = 1; filled < count && more > 0; filled += static_cast<size_t>(std::max<ssize_t>(more, 0))) {
      more = recv(socket_.Get(), text.data() + filled, count - filled, 0);
    }
    return text.substr(0, filled);
  }

  // Reads byte by byte, so whatever follows the end mark stays in the socket for the next read.
  std::string ReadThrough(std::string_view end) const {
    std::string text;
    for (std::string next; !text.ends_with(end) && !(next = Read(1)).empty();) text += next;
    return text;
  }

  int Descriptor() const { return socket_.Get(); }

 private:
  FileDescriptor socket_;
};

class LoopbackServer {
 public:
  LoopbackServer() {
    // Port 0 lets the system choose a free one; getsockname reads it back below.
    sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
    socklen_t size = sizeof(address);
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    if (bind(socket_.Get(), generic, size) != 0 || listen(socket_.Get(), 8) != 0) std::abort();
    getsockname(socket_.Get(), generic, &size);
    endpoint = {IpAddress::Loopback(), ntohs(address.sin_port)};
  }

  std::unique_ptr<Peer> Accept() const { return std::make_unique<Peer>(accept(socket_.Get(), nullptr, nullptr)); }
  std::string Url(const std::string& scheme, const std::string& path) const {
    return scheme + "://" + endpoint.ToString() + path;
  }

  Endpoint endpoint;

 private:
  FileDescriptor socket_{socket(AF_INET, SOCK_STREAM, 0)};
};

}  // namespace engine
