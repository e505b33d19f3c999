/*
 * Receives JSON datagrams on a loopback UDP socket. One with a login text is answered with an MD5
 * digest of that text followed by the shared one; otherwise a log text goes to the print callback.
 * State owns the socket, and each receive that succeeds starts the next.
 */
#include "sandbox/log/LogListener.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/io/Crypto.h"
#include "engine/io/UdpSocket.h"

namespace sandbox {

struct LogListener::State : std::enable_shared_from_this<State> {
  Options options;
  engine::UdpSocket socket;

  State(Options o, std::uint16_t port)
      : options(std::move(o)), socket(engine::Endpoint{engine::IpAddress::Loopback(), port}) {}

  void Listen() {
    // The weak pointer keeps a pending receive from holding State alive. It needs a shared_ptr to
    // exist already, so the constructor of LogListener calls Listen, not that of State.
    socket.Receive({}, [weak = weak_from_this()](engine::SocketStatus status, engine::Datagram datagram) {
      const auto self = weak.lock();
      if (!self || !status.Ok()) return;
      self->Handle(datagram);
      self->Listen();
    });
  }

  void Handle(const engine::Datagram& datagram) {
    const auto message = nlohmann::json::parse(engine::AsText(datagram.data), nullptr, false);
    if (!message.is_object()) return;
    // A missing key or a value that is no string reads as empty, so such a datagram sets off
    // neither branch.
    const auto text = [&](const char* key) {
      const auto found = message.find(key);
      return found != message.end() && found->is_string() ? found->get<std::string>() : std::string();
    };
    const std::string login = text("loginStr"), log = text("log");
    if (!login.empty()) {
      socket.Send(datagram.sender, engine::ToBytes(engine::Crypto::Md5Hex(login + options.sharedText)));
      if (options.print) options.print(text("appName") + " " + text("deviceInfo") + " logged in");
    } else if (!log.empty() && options.print) {
      options.print(log);
    }
  }
};

LogListener::LogListener(Options options) {
  if (options.sharedText.empty()) throw std::invalid_argument("the log listener needs the shared text");
  // Copied first, because the next line moves options away.
  const auto port = static_cast<std::uint16_t>(options.port);
  state_ = std::make_shared<State>(std::move(options), port);
  state_->Listen();
}

LogListener::~LogListener() { state_->socket.Close(); }

int LogListener::Port() const { return state_->socket.LocalPort(); }

std::string ReadSharedText(const std::string& file) {
  std::ifstream in(file);
  std::string text;
  if (!in || !std::getline(in, text) || text.empty()) throw std::runtime_error("no shared text in " + file);
  return text;
}

}  // namespace sandbox
