// The I/O thread and both kinds of socket; one file, so that Asio is compiled once.

#include <poll.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/ip/udp.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>

#include "engine/core/Error.h"
#include "engine/io/Clock.h"
#include "engine/io/IoActivity.h"
#include "engine/io/TcpSocket.h"
#include "engine/io/UdpSocket.h"
#include "engine/io/detail/Activity.h"

namespace engine {
namespace {

using io_detail::counters;
using std::chrono::milliseconds;

asio::io_context& IoContext() {
  // Never destroyed, since a socket in some static may outlive any order of destruction. Only the thread ends at exit.
  static auto* const context = new asio::io_context;
  static const std::jthread thread([](const std::stop_token& exiting) {
    const std::stop_callback stop(exiting, [] { context->stop(); });
    const auto keepRunning = asio::make_work_guard(*context);
    context->run();
  });
  return *context;
}

SocketStatus StatusOf(const asio::error_code& error) { return {error.value()}; }

template <typename Protocol>
typename Protocol::endpoint ToAsio(const Endpoint& endpoint) {
  const auto& bytes = endpoint.address.bytes;
  if (endpoint.address.isV6) return {asio::ip::address_v6(bytes), endpoint.port};
  return {asio::ip::address_v4({bytes[0], bytes[1], bytes[2], bytes[3]}), endpoint.port};
}

Endpoint FromAsio(const asio::ip::udp::endpoint& endpoint) {
  Endpoint result{.address = {.isV6 = endpoint.address().is_v6()}, .port = endpoint.port()};
  if (result.address.isV6) {
    result.address.bytes = endpoint.address().to_v6().to_bytes();
  } else {
    std::ranges::copy(endpoint.address().to_v4().to_bytes(), result.address.bytes.begin());
  }
  return result;
}

bool IsReadable(int descriptor) {
  pollfd watch{.fd = descriptor, .events = POLLIN, .revents = 0};
  return poll(&watch, 1, 0) > 0;
}

// A connect that the system has finished, one way or the other.
bool IsWritable(int descriptor) {
  pollfd watch{.fd = descriptor, .events = POLLOUT, .revents = 0};
  return poll(&watch, 1, 0) > 0;
}

// What both sockets share. All state is behind one lock, which is also held while a handler runs: that is how closing
// can promise that no handler follows. Asio only reports readiness and never holds a caller's buffer.
class SocketCore : public std::enable_shared_from_this<SocketCore> {
 public:
  virtual ~SocketCore() = default;

  template <typename Socket, typename... Arguments>
  static std::shared_ptr<Socket> Create(Arguments... arguments) {
    auto socket = std::make_shared<Socket>(arguments...);
    const std::scoped_lock lock(registryMutex_);
    std::erase_if(registry_, [](const auto& entry) { return entry.expired(); });
    registry_.push_back(socket);
    return socket;
  }

  // What the open TCP connection between those ports has sent and received.
  static std::optional<IoActivity::LinkTotals> TotalsOf(std::uint16_t localPort, std::uint16_t remotePort) {
    const auto sockets = Snapshot();
    std::optional<IoActivity::LinkTotals> found;
    for (const auto& entry : sockets.get()) {
      if (const auto socket = entry.lock(); socket && (found = socket->Totals(localPort, remotePort))) break;
    }
    sockets.get().clear();
    return found;
  }

  static bool AllIdle() {
    const auto sockets = Snapshot();
    const bool idle = std::ranges::all_of(sockets.get(), [](const auto& entry) {
      const auto socket = entry.lock();
      return !socket || socket->IsIdle();
    });
    sockets.get().clear();
    return idle;
  }

  void Close() {
    const std::scoped_lock lock(mutex_);
    if (std::exchange(closed_, true)) return;
    ClearDeadline();
    OnClose();
  }

 protected:
  virtual bool HasWork() = 0;
  virtual std::optional<IoActivity::LinkTotals> Totals(std::uint16_t /*localPort*/, std::uint16_t /*remotePort*/) {
    return std::nullopt;
  }
  virtual void OnDeadline() = 0;
  virtual void OnClose() = 0;

  // Makes a completion that runs `step` under the lock, unless the socket is closed by then.
  template <typename Step>
  auto Guarded(Step step) {
    return [self = shared_from_this(), step = std::move(step)](auto... results) mutable {
      const std::scoped_lock lock(self->mutex_);
      if (self->closed_) return;
      Guard("A socket handler", [&] { step(results...); });
    };
  }

  template <typename Handler, typename... Results>
  void Complete(Handler handler, Results... results) {
    ++queuedCompletions_;
    asio::post(IoContext(), Guarded([this, handler = std::move(handler), ... results = std::move(results)]() mutable {
                 --queuedCompletions_;
                 ++counters.completions;
                 if (handler) handler(std::move(results)...);
               }));
  }

  void SetDeadline(milliseconds timeout) {
    if (timeout <= milliseconds::zero()) return;
    deadline_ = Clock::Steady() + timeout;
    WatchDeadline();
  }

  void ClearDeadline() {
    deadline_.reset();
    timer_.cancel();
  }

  std::recursive_mutex mutex_;
  bool closed_ = false;

 private:
  // The deadline is on a clock that tests can make virtual, so the timer only says when to look again.
  void WatchDeadline() {
    constexpr milliseconds kLookInterval{20};
    timer_.expires_after(kLookInterval);
    timer_.async_wait(Guarded([this](asio::error_code cancelled) {
      if (cancelled) return;
      CheckDeadline();
      if (deadline_) WatchDeadline();
    }));
  }

  void CheckDeadline() {
    if (!deadline_ || Clock::Steady() < *deadline_) return;
    ClearDeadline();
    OnDeadline();
  }

  bool IsIdle() {
    const std::scoped_lock lock(mutex_);
    if (closed_) return true;
    CheckDeadline();
    return queuedCompletions_ == 0 && !HasWork();
  }

  static inline std::mutex registryMutex_;
  // The registered sockets, copied so that each is asked outside the registry's lock. Tests and benchmarks ask at every
  // frame: the copy is kept per thread with its room, so asking allocates nothing; the caller clears it.
  static std::reference_wrapper<std::vector<std::weak_ptr<SocketCore>>> Snapshot() {
    thread_local std::vector<std::weak_ptr<SocketCore>> sockets;
    const std::scoped_lock lock(registryMutex_);
    sockets.assign(registry_.begin(), registry_.end());
    return sockets;
  }

  static inline std::vector<std::weak_ptr<SocketCore>> registry_;

  asio::steady_timer timer_{IoContext()};
  std::optional<std::chrono::microseconds> deadline_;
  int queuedCompletions_ = 0;
};

}  // namespace

bool io_detail::SocketsAreIdle() { return SocketCore::AllIdle(); }

std::optional<IoActivity::LinkTotals> IoActivity::TotalsOf(std::uint16_t localPort, std::uint16_t remotePort) {
  return SocketCore::TotalsOf(localPort, remotePort);
}

class TcpSocket::Connection final : public SocketCore {
 public:
  explicit Connection(Options options) : options_(options) { spare_.reserve(kMostSpare); }

  bool IsConnected() const { return connected_; }

  void Connect(const Endpoint& remote, Handler done) {
    const std::scoped_lock lock(mutex_);
    if (closed_) return;
    if (socket_.is_open()) return Complete(std::move(done), SocketStatus{EISCONN});
    connecting_ = true;
    connectStarted_ = std::chrono::steady_clock::now();
    socket_.async_connect(ToAsio<asio::ip::tcp>(remote),
                          Guarded([this, done = std::move(done)](asio::error_code error) {
                            if (!error) socket_.set_option(asio::ip::tcp::no_delay(options_.noDelay), error);
                            if (!error) socket_.non_blocking(true, error);
                            if (!error) {
                              asio::error_code unknown;
                              localPort_ = socket_.local_endpoint(unknown).port();
                              remotePort_ = socket_.remote_endpoint(unknown).port();
                            }
                            connecting_ = false;
                            connected_ = !error;
                            Complete(done, StatusOf(error));
                          }));
  }

  void Send(Bytes data, Handler done) {
    const std::scoped_lock lock(mutex_);
    if (closed_) return;
    if (!connected_) return Complete(std::move(done), SocketStatus{ENOTCONN});
    // The sends written whole make room at the front before the list grows.
    if (firstSend_ > 0 && sends_.size() == sends_.capacity()) {
      sends_.erase(sends_.begin(), sends_.begin() + static_cast<std::ptrdiff_t>(std::exchange(firstSend_, 0)));
    }
    sends_.push_back({.data = std::move(data), .done = std::move(done)});
    if (sends_.size() == firstSend_ + 1) Flush();
  }

  Bytes Buffer(std::size_t size) {
    Bytes buffer;
    {
      const std::scoped_lock lock(mutex_);
      const auto fits = std::ranges::find_if(spare_, [size](const Bytes& spare) { return spare.capacity() >= size; });
      if (fits != spare_.end()) {
        buffer = std::move(*fits);
        *fits = std::move(spare_.back());
        spare_.pop_back();
      }
    }
    buffer.assign(size, 0);
    return buffer;
  }

  void Receive(std::span<std::uint8_t> buffer, ReceiveHandler done) {
    const std::scoped_lock lock(mutex_);
    if (closed_) return;
    const int refusal = !connected_ ? ENOTCONN : onReceived_ ? EALREADY : buffer.empty() ? ENOBUFS : 0;
    if (refusal != 0) return Complete(std::move(done), SocketStatus{refusal}, size_t{0});
    receiveBuffer_ = buffer;
    onReceived_ = std::move(done);
    AwaitInput();
  }

 private:
  // How many sent buffers are kept for reuse, and the largest kept: a rare large send does not hold its memory.
  static constexpr std::size_t kMostSpare = 4;
  static constexpr std::size_t kLargestSpare = 64 << 10;

  struct PendingSend {
    Bytes data;
    size_t sent = 0;
    Handler done;
  };

  void Flush() {
    while (firstSend_ < sends_.size()) {
      PendingSend& send = sends_[firstSend_];
      asio::error_code error;
      const size_t count = socket_.write_some(asio::buffer(send.data) + send.sent, error);
      if (error == asio::error::would_block) {
        SetDeadline(options_.sendTimeout);
        socket_.async_wait(asio::socket_base::wait_write, Guarded([this](asio::error_code) {
                             ClearDeadline();
                             Flush();
                           }));
        return;
      }
      if (error) return FailSends(StatusOf(error));
      counters.tcpBytesSent += count;
      sent_ += count;
      send.sent += count;
      if (send.sent < send.data.size()) continue;
      Complete(std::move(send.done), SocketStatus{});
      Keep(std::move(send.data));
      // The list keeps its room once every send in it is out, so that a steady stream of sends allocates nothing.
      if (++firstSend_ == sends_.size()) ClearSends();
    }
  }

  void ClearSends() {
    sends_.clear();
    firstSend_ = 0;
  }

  void Keep(Bytes sent) {
    if (spare_.size() < kMostSpare && sent.capacity() <= kLargestSpare) spare_.push_back(std::move(sent));
  }

  // After part of a message the stream is of no further use.
  void FailSends(SocketStatus status) {
    connected_ = false;
    std::vector<PendingSend> failed = std::exchange(sends_, {});
    const size_t first = std::exchange(firstSend_, 0);
    for (size_t i = first; i < failed.size(); ++i) Complete(std::move(failed[i].done), status);
  }

  void AwaitInput() {
    socket_.async_wait(
        asio::socket_base::wait_read, Guarded([this](asio::error_code) {
          asio::error_code error;
          const size_t count = socket_.read_some(asio::buffer(receiveBuffer_.data(), receiveBuffer_.size()), error);
          if (error == asio::error::would_block) return AwaitInput();
          if (error) connected_ = false;
          counters.tcpBytesReceived += count;
          received_ += count;
          ++counters.completions;
          std::exchange(onReceived_, {})(error == asio::error::eof ? SocketStatus{} : StatusOf(error), count);
        }));
  }

  // A connect that a peer leaves unanswered is waiting for the peer, once the system has had a moment to send it.
  bool HasWork() override {
    constexpr std::chrono::seconds kFirstMoment{1};
    const bool connecting = connecting_ && (std::chrono::steady_clock::now() - connectStarted_ < kFirstMoment ||
                                            !socket_.is_open() || IsWritable(socket_.native_handle()));
    return connecting || firstSend_ < sends_.size() || (onReceived_ && IsReadable(socket_.native_handle()));
  }

  std::optional<IoActivity::LinkTotals> Totals(std::uint16_t localPort, std::uint16_t remotePort) override {
    const std::scoped_lock lock(mutex_);
    if (closed_ || !connected_ || localPort != localPort_ || remotePort != remotePort_) return std::nullopt;
    return IoActivity::LinkTotals{.sent = sent_, .received = received_};
  }

  void OnDeadline() override { FailSends({ETIMEDOUT}); }

  void OnClose() override {
    connected_ = false;
    asio::error_code ignored;
    socket_.shutdown(asio::socket_base::shutdown_both, ignored);
    socket_.close(ignored);
    ClearSends();
    onReceived_ = {};
  }

  const Options options_;
  asio::ip::tcp::socket socket_{IoContext()};
  bool connecting_ = false;
  std::chrono::steady_clock::time_point connectStarted_;
  std::atomic<bool> connected_ = false;
  std::vector<PendingSend> sends_;  // From `firstSend_` on, the sends not yet written whole.
  size_t firstSend_ = 0;
  std::vector<Bytes> spare_;  // Sent buffers for the next sends, at most `kMostSpare`.
  std::uint16_t localPort_ = 0, remotePort_ = 0;
  std::uint64_t sent_ = 0, received_ = 0;
  std::span<std::uint8_t> receiveBuffer_;
  ReceiveHandler onReceived_;
};

TcpSocket::TcpSocket() : TcpSocket(Options{}) {}

TcpSocket::TcpSocket(Options options) : connection_(SocketCore::Create<Connection>(options)) {}

TcpSocket::~TcpSocket() { Close(); }

void TcpSocket::Connect(Endpoint remote, Handler done) { connection_->Connect(remote, std::move(done)); }

bool TcpSocket::IsConnected() const { return connection_->IsConnected(); }

void TcpSocket::Send(Bytes data, Handler done) { connection_->Send(std::move(data), std::move(done)); }

Bytes TcpSocket::Buffer(std::size_t size) { return connection_->Buffer(size); }

void TcpSocket::Receive(std::span<std::uint8_t> buffer, ReceiveHandler done) {
  connection_->Receive(buffer, std::move(done));
}

// Through a copy, since dropping the handlers may drop the last owner of this socket.
void TcpSocket::Close() { std::shared_ptr(connection_)->Close(); }

class UdpSocket::Port final : public SocketCore {
 public:
  explicit Port(const Endpoint& local) {
    const auto endpoint = ToAsio<asio::ip::udp>(local);
    asio::error_code error;
    socket_.open(endpoint.protocol(), error);
    if (!error) socket_.bind(endpoint, error);
    if (!error) socket_.non_blocking(true, error);
    if (!error) number_ = socket_.local_endpoint(error).port();
    if (error) throw IoError(fmt::format("Could not open the UDP port {}: {}", local.ToString(), error.message()));
  }

  std::uint16_t Number() const { return number_; }

  // A datagram that the system has no room for is lost, as it might be anywhere on its way.
  void Send(const Endpoint& remote, const Bytes& data, Handler done) {
    const std::scoped_lock lock(mutex_);
    if (closed_) return;
    asio::error_code error;
    socket_.send_to(asio::buffer(data), ToAsio<asio::ip::udp>(remote), 0, error);
    Complete(std::move(done), StatusOf(error));
  }

  void Receive(milliseconds timeout, ReceiveHandler done) {
    const std::scoped_lock lock(mutex_);
    if (closed_) return;
    if (onReceived_) return Complete(std::move(done), SocketStatus{EALREADY}, Datagram{});
    onReceived_ = std::move(done);
    SetDeadline(timeout);
    AwaitInput();
  }

 private:
  void AwaitInput() {
    socket_.async_wait(asio::socket_base::wait_read, Guarded([this](asio::error_code cancelled) {
                         if (cancelled || !onReceived_) return;
                         constexpr size_t kLargestDatagram = 65535;
                         Bytes data(kLargestDatagram);
                         asio::ip::udp::endpoint sender;
                         asio::error_code error;
                         data.resize(socket_.receive_from(asio::buffer(data), sender, 0, error));
                         if (error == asio::error::would_block) return AwaitInput();
                         ClearDeadline();
                         Complete(std::exchange(onReceived_, {}), StatusOf(error),
                                  Datagram{FromAsio(sender), std::move(data)});
                       }));
  }

  bool HasWork() override { return onReceived_ && IsReadable(socket_.native_handle()); }

  void OnDeadline() override {
    asio::error_code ignored;
    socket_.cancel(ignored);
    Complete(std::exchange(onReceived_, {}), SocketStatus{ETIMEDOUT}, Datagram{});
  }

  void OnClose() override {
    asio::error_code ignored;
    socket_.close(ignored);
    onReceived_ = {};
  }

  asio::ip::udp::socket socket_{IoContext()};
  std::uint16_t number_ = 0;
  ReceiveHandler onReceived_;
};

UdpSocket::UdpSocket(Endpoint local) : port_(SocketCore::Create<Port>(local)) {}

UdpSocket::~UdpSocket() { Close(); }

std::uint16_t UdpSocket::LocalPort() const { return port_->Number(); }

void UdpSocket::Send(Endpoint remote, Bytes data, Handler done) { port_->Send(remote, data, std::move(done)); }

void UdpSocket::Receive(milliseconds timeout, ReceiveHandler done) { port_->Receive(timeout, std::move(done)); }

void UdpSocket::Close() { std::shared_ptr(port_)->Close(); }

}  // namespace engine
