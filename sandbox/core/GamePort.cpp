/*
 * Serves the sandbox's clients over loopback TCP without a thread, since its sockets do not block
 * and all their traffic runs inside Poll. Bytes that arrive go through a connection's input
 * buffer, which calls back with packets for the onPacket handler. Bytes to send gather in that
 * connection's output until a Poll writes them. A connection ends in two steps: a failure or
 * CloseAll marks it as closing, and Poll then reports it to onClosed and erases it. The byte
 * counts kept on the way let HasUndelivered compare both ends of a connection.
 */
#include "sandbox/core/GamePort.h"

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <map>

#include <poll.h>

#include "engine/io/IoActivity.h"

#include "common/net/NetBufferExtension.h"
#include "network/connection/ProtobufMessageExtension.h"
#include "network/transport/TCPSocketBuffer.h"
#include "protocol/wire/MessageWriter.h"

namespace sandbox {

using asio::ip::tcp;
using game::TCPSocketBuffer;

Bytes MakeFrame(MessageView message) {
  const MessageType& type = message.Type();
  const MessageWriter body(message);
  const int length = TCPSocketBuffer::kMinFrameSize + body.Size();
  if (type.id < 0) throw ArgumentError(fmt::format("{} has no message id.", type.name));
  // The length counts the whole frame, its header included, and one of exactly MaxBufferSize still
  // fits.
  if (length > TCPSocketBuffer::MaxBufferSize) {
    throw ArgumentError(fmt::format("{} needs {} bytes, more than a frame holds.", type.name, length));
  }
  Bytes frame(length);
  int offset = 0;
  game::NetBufferExtension::WriteInt32(frame, offset, length);
  game::ProtobufMessageExtension::WriteMessage(std::span(frame).subspan(offset), type.id, body);
  return frame;
}

// The packet callbacks keep a pointer to this object, so it must stay at one address; GamePort
// holds it by unique_ptr.
struct GamePort::Sockets {
  struct Connection {
    tcp::socket socket;
    TCPSocketBuffer input;
    Bytes output;
    uint16_t clientPort = 0;
    uint64_t received = 0;
    uint64_t sent = 0;
    bool closing = false;
  };

  void Bind(uint16_t wanted) {
    acceptor.open(tcp::v4());
    // Lets SetListening bind the same number again while accepted connections still use it.
    acceptor.set_option(tcp::acceptor::reuse_address(true));
    acceptor.bind({asio::ip::address_v4::loopback(), wanted});
    acceptor.non_blocking(true);
    // Read back because a wanted 0 leaves the choice of port to the system.
    number = acceptor.local_endpoint().port();
  }

  // Takes at most one connection a call. Any error counts as nothing to accept, which also covers
  // an acceptor that is bound but not listening.
  bool Accept() {
    asio::error_code error;
    tcp::socket socket = acceptor.accept(error);
    if (error) return false;
    socket.non_blocking(true, error);
    socket.set_option(tcp::no_delay(true), error);
    const int id = ++lastId;
    // Finds the connection by id, because the Connection is moved into the map after this is made.
    // Packets left in a read after a handler called CloseAll are dropped.
    auto onPacket = [this, id](ByteView packet) {
      if (!connections.at(id).closing) handlers.onPacket(id, packet);
    };
    // Asked before the socket is moved away below. If the client has already gone, the port is 0.
    const uint16_t clientPort = socket.remote_endpoint(error).port();
    connections.emplace(
        id, Connection{
                .socket = std::move(socket), .input = TCPSocketBuffer("sandbox", onPacket), .clientPort = clientPort});
    return true;
  }

  bool Read(Connection& connection) {
    if (connection.closing) return false;
    asio::error_code error;
    const std::span<uint8_t> space = connection.input.FreeSpace();
    const size_t count = connection.socket.read_some(asio::buffer(space.data(), space.size()), error);
    if (error == asio::error::would_block) return false;
    received += count;
    connection.received += count;
    // The end of the stream arrives as an error too, so a client that hangs up is closed here.
    if (error || !Guard("A frame to the sandbox", [&] { connection.input.OnReceived(count); }))
      connection.closing = true;
    return true;
  }

  // Does not look at `closing`, so what was queued before a close still gets its write.
  bool Write(Connection& connection) {
    if (connection.output.empty()) return false;
    asio::error_code error;
    const size_t count = connection.socket.write_some(asio::buffer(connection.output), error);
    if (error == asio::error::would_block) return false;
    if (error) connection.closing = true;
    sent += count;
    connection.sent += count;
    // A write may take only part: of 10 bytes queued with 6 taken, 4 stay for the next Poll.
    connection.output.erase(connection.output.begin(), connection.output.begin() + static_cast<ptrdiff_t>(count));
    return true;
  }

  Handlers handlers;
  // Declared before the acceptor and the connections, so that it is destroyed after the sockets
  // that use it.
  asio::io_context context;
  tcp::acceptor acceptor{context};
  uint16_t number = 0;
  bool listening = false;
  std::map<int, Connection> connections;
  int lastId = 0;
  // Totals of the port, which keep the bytes of connections since erased.
  uint64_t received = 0;
  uint64_t sent = 0;
};

GamePort::GamePort(uint16_t number, Handlers handlers) : sockets_(std::make_unique<Sockets>()) {
  sockets_->handlers = std::move(handlers);
  try {
    sockets_->Bind(number);
    SetListening(true);
  } catch (const asio::system_error& error) {
    throw IoError(fmt::format("Could not open the game port {}: {}", number, error.what()));
  }
}

GamePort::~GamePort() = default;

uint16_t GamePort::Number() const { return sockets_->number; }

void GamePort::SetListening(bool listening) {
  sockets_->listening = listening;
  if (listening) return sockets_->acceptor.listen();
  // A socket cannot stop listening, so it is replaced by one that is only bound, to the number in
  // use and not to a wanted 0. Accepted connections stay.
  sockets_->acceptor.close();
  sockets_->Bind(Number());
}

bool GamePort::Poll() {
  bool busy = sockets_->Accept();
  auto& connections = sockets_->connections;
  for (auto next = connections.begin(); next != connections.end();) {
    // Steps on before the entry may be erased, which would invalidate its iterator.
    const auto entry = next++;
    busy |= sockets_->Read(entry->second);
    // Writing after reading lets a reply that onPacket queued for this connection leave in the
    // same Poll.
    busy |= sockets_->Write(entry->second);
    if (!entry->second.closing) continue;
    // The entry is still in the map during this call, but IsOpen already says false.
    sockets_->handlers.onClosed(entry->first);
    connections.erase(entry);
    busy = true;
  }
  return busy;
}

void GamePort::Send(int connection, ByteView bytes) {
  // Throws std::out_of_range for an id that was erased.
  Bytes& output = sockets_->connections.at(connection).output;
  output.insert(output.end(), bytes.begin(), bytes.end());
}

void GamePort::CloseAll() {
  for (auto& [id, connection] : sockets_->connections) connection.closing = true;
}

int GamePort::ConnectionCount() const { return static_cast<int>(sockets_->connections.size()); }

bool GamePort::IsOpen(int connection) const {
  const auto found = sockets_->connections.find(connection);
  return found != sockets_->connections.end() && !found->second.closing;
}

namespace {

// Whether a read would not wait: something has come, or the other side has gone.
bool IsReadable(int descriptor, short also = 0) {
  // The system reports POLLHUP and POLLERR without being asked, so `also` only matters for the
  // test of the result.
  pollfd watch{.fd = descriptor, .events = POLLIN, .revents = 0};
  return poll(&watch, 1, 0) > 0 && (watch.revents & (POLLIN | also)) != 0;
}

}  // namespace

bool GamePort::HasUndelivered() const {
  auto& sockets = *sockets_;
  if (sockets.listening && IsReadable(sockets.acceptor.native_handle())) return true;
  for (auto& [id, connection] : sockets.connections) {
    if (connection.closing || !connection.output.empty() ||
        IsReadable(connection.socket.native_handle(), POLLHUP | POLLERR))
      return true;
    // Bytes on loopback may take a moment to surface on the other side of a busy machine. A client of another
    // process, or one that has closed, is not waited for.
    const auto client = IoActivity::TotalsOf(connection.clientPort, sockets.number);
    // Each side's sent is held against the other's received: a client that sent 120 bytes of which
    // 80 were read here has 40 on their way.
    if (client && (client->sent != connection.received || client->received != connection.sent)) return true;
  }
  return false;
}

uint64_t GamePort::BytesReceived() const { return sockets_->received; }

uint64_t GamePort::BytesSent() const { return sockets_->sent; }

}  // namespace sandbox
