/*
 * Drives a TCPSocketSolution over loopback against a peer that runs blocking socket calls, and
 * checks framing, close reasons, flooding, superseded attempts and time limits. A test connects,
 * writes or reads through the peer, then collects the results with TakePackets or TakeCloseReason,
 * which both empty the list they return. Received packets are recorded under a mutex, while close
 * reasons and finished attempts are awaited in WaitFor, which runs posted work. The last tests use
 * transports without a socket, so that only the shared connect logic of the base class acts.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "engine/io/IoActivity.h"
#include "engine/scene/FrameLoop.h"
#include "network/transport/NetworkErrors.h"
#include "network/transport/TCPSocketSolution.h"
#include "support/NetworkTest.h"

namespace game {
namespace {

// The far end of a connection, doing exactly what a test says with blocking calls.
class ScriptedPeer {
 public:
  // The address leaves the port at 0, so the system picks a free one. A negative backlog binds the
  // port without listening on it, and a connect to it is then refused.
  explicit ScriptedPeer(int backlog = 4) : listener_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    Listen(address, backlog);
    port = ntohs(address.sin_port);
  }
  struct OnIpv6 {};
  explicit ScriptedPeer(OnIpv6) : listener_(socket(AF_INET6, SOCK_STREAM, 0)) {
    sockaddr_in6 address{.sin6_family = AF_INET6, .sin6_addr = in6addr_loopback};
    Listen(address, 4);
    port = ntohs(address.sin6_port);
  }
  ~ScriptedPeer() {
    Close();
    close(listener_);
  }

  // The system completes a connect from the listen queue, so the client can be connected before
  // this call picks the socket up. Closing the previous one first lets one peer serve several
  // connections in turn.
  void Accept() {
    Close();
    socket_ = accept(listener_, nullptr, nullptr);
    const int on = 1;
    setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  }

  // Returns once the client has taken the bytes, so that they are never joined with the next write.
  void Write(ByteView bytes) {
    // The total is read before sending, because the client may take the bytes before send returns;
    // read afterwards, it could set a goal that is never reached. An empty write meets its goal at
    // once.
    const uint64_t expected = IoActivity::GetTotals().tcpBytesReceived + bytes.size();
    ASSERT_EQ(send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL), std::ssize(bytes));
    while (IoActivity::GetTotals().tcpBytesReceived < expected) std::this_thread::yield();
  }

  Bytes Read(size_t count) {
    Bytes bytes(count);
    // MSG_WAITALL blocks until the whole count has arrived. If the client closes earlier, the
    // result is short and the check fails.
    EXPECT_EQ(recv(socket_, bytes.data(), count, MSG_WAITALL), std::ssize(bytes));
    return bytes;
  }

  // The descriptor is replaced by -1 as it is closed, so a second call does nothing and cannot
  // close a number that the system has since given to another file.
  void Close() {
    if (socket_ >= 0) close(std::exchange(socket_, -1));
  }

  void Reset() {
    // With a linger time of zero, close drops the connection with a reset instead of the usual
    // orderly end.
    const linger abort{.l_onoff = 1, .l_linger = 0};
    setsockopt(socket_, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    Close();
  }

  int port = 0;

 private:
  template <class Address>
  void Listen(Address& address, int backlog) {
    socklen_t size = sizeof address;
    EXPECT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&address), size), 0);
    // Writes the port that the system chose back into the caller's address, where the constructors
    // read it.
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    if (backlog >= 0) listen(listener_, backlog);
  }

  int listener_;
  int socket_ = -1;
};

class TransportTest : public test::NetworkTest {
 protected:
  TransportTest() {
    // The packet comes without its length prefix, so packet[0] is the first body byte. An
    // exception thrown here ends the connection, with its text as the close reason.
    transport_->OnPacketDataReceived.push_back([this](ByteView packet) {
      if (packet[0] == kPoison) throw FormatError("malformed body");
      const std::scoped_lock lock(mutex_);
      packets_.emplace_back(packet.begin(), packet.end());
    });
    transport_->OnConnectionClosed.Add(transport_, [this](const std::string& reason) { closes_.push_back(reason); });
  }

  // In real time, without frames: no game timer can fire meanwhile.
  static void WaitFor(const std::function<bool()>& condition) {
    for (const auto limit = std::chrono::steady_clock::now() + 30s; !condition(); FrameLoop::RunPosted()) {
      ASSERT_LT(std::chrono::steady_clock::now(), limit);
      std::this_thread::yield();
    }
  }

  // Result rethrows the failure of an attempt; turned into text, success and every kind of failure
  // can be compared as strings.
  static std::string Outcome(const Task<>& attempt) {
    WaitFor([&] { return attempt.IsDone(); });
    try {
      attempt.Result();
    } catch (...) {
      return FailureText(std::current_exception());
    }
    return "connected";
  }

  void Connect() {
    ASSERT_EQ(Outcome(transport_->Connect("127.0.0.1", peer_.port)), "connected");
    peer_.Accept();
  }

  // CreateRawPacket sets offset to the place where the body starts. The length in front counts its
  // own four bytes: {0, 1} becomes {0, 0, 0, 6, 0, 1}.
  Bytes FrameOf(const Bytes& packet) const {
    int offset = 0;
    Bytes frame = transport_->CreateRawPacket(offset, static_cast<int>(packet.size()));
    std::ranges::copy(packet, frame.begin() + offset);
    return frame;
  }

  std::vector<Bytes> TakePackets() {
    // Write only shows that the bytes were taken, not that their packets were delivered, hence the
    // wait before the list is read.
    IoActivity::WaitUntilIdle();
    const std::scoped_lock lock(mutex_);
    return std::exchange(packets_, {});
  }

  std::string TakeCloseReason() {
    WaitFor([&] { return !closes_.empty(); });
    EXPECT_EQ(closes_.size(), 1u);
    EXPECT_FALSE(transport_->IsConnected());
    return std::exchange(closes_, {}).at(0);
  }

  static constexpr uint8_t kPoison = 0xEE;

  ScriptedPeer peer_;
  std::mutex mutex_;
  std::vector<Bytes> packets_;
  std::vector<std::string> closes_;
  // Declared last, so this reference is released first, while the mutex and the lists that the
  // callbacks use still exist.
  Ptr<TCPSocketSolution> transport_ = New<TCPSocketSolution>("gameSvr", false);
};

TEST_F(TransportTest, DeliversFramesWholeHoweverTheyAreSplit) {
  Connect();
  const std::vector<Bytes> packets = {{1, 2, 3, 4, 5}, {0, 9}, {7, 7, 7}};
  // Three frames of 9, 6 and 7 bytes, 22 in all: 4 + 5, 4 + 2 and 4 + 3. The splits fall inside
  // prefixes and bodies as well as between frames.
  const Bytes stream = {0, 0, 0, 9, 1, 2, 3, 4, 5, 0, 0, 0, 6, 0, 9, 0, 0, 0, 7, 7, 7, 7};
  for (size_t split = 0; split < stream.size(); ++split) {
    peer_.Write(ByteView(stream).first(split));
    peer_.Write(ByteView(stream).subspan(split));
    EXPECT_EQ(TakePackets(), packets) << "split at " << split;
  }
  for (const uint8_t& byte : stream) peer_.Write({&byte, 1});
  EXPECT_EQ(TakePackets(), packets);
}

TEST_F(TransportTest, DeliversTheLargestFrameBetweenSmallOnes) {
  Connect();
  // 102,396 bytes and the prefix make 102,400, exactly the limit; one byte more is refused in the
  // next test.
  const std::vector<Bytes> packets = {{0, 1}, Bytes(102'396, 5), {0, 2}};
  Bytes stream;
  for (const Bytes& packet : packets) std::ranges::copy(FrameOf(packet), std::back_inserter(stream));
  peer_.Write(stream);
  EXPECT_TRUE(TakePackets() == packets);
}

TEST_F(TransportTest, ClosesOnABadFrame) {
  // The prefix alone decides the first four cases: 0x00019001 is 102,401, and four bytes of 255
  // read as the signed number -1. A length of 5 is too short, while 6 is accepted. In the last
  // case a second, valid frame follows the poisoned one and must not be delivered.
  const std::pair<Bytes, std::string> cases[] = {
      {{0, 1, 0x90, 1}, "One packet overflow, tag:gameSvr, size: 102401 / 102400"},
      {{0, 0, 0, 0}, "Packet too short, tag:gameSvr, size: 0"},
      {{0, 0, 0, 5, 1}, "Packet too short, tag:gameSvr, size: 5"},
      {{255, 255, 255, 255}, "Packet too short, tag:gameSvr, size: -1"},
      {{0, 0, 0, 6, kPoison, 0, 0, 0, 0, 6, 0, 0}, "malformed body"},
  };
  for (const auto& [bytes, reason] : cases) {
    ExpectError(reason);
    Connect();
    peer_.Write(bytes);
    EXPECT_EQ(TakeCloseReason(), reason);
    EXPECT_TRUE(TakePackets().empty());
  }
}

TEST_F(TransportTest, ReportsThePeersCloseButNotItsOwn) {
  EXPECT_FALSE(transport_->Send(FrameOf({0, 1})));
  Connect();
  peer_.Close();
  EXPECT_EQ(TakeCloseReason(), "Success");

  Connect();
  // The prefix promises five body bytes and only one comes, so half a frame is held when the reset
  // arrives.
  peer_.Write(Bytes{0, 0, 0, 9, 1});
  peer_.Reset();
  EXPECT_EQ(TakeCloseReason(), "ConnectionReset");

  Connect();
  peer_.Write(FrameOf({0, 1}));
  EXPECT_EQ(TakePackets(), (std::vector<Bytes>{{0, 1}})) << "the half frame must be forgotten";
  transport_->DisConnect();
  IoActivity::WaitUntilIdle();
  Frame();
  EXPECT_TRUE(closes_.empty());
}

TEST_F(TransportTest, FinishesPartialWritesAndGivesUpOnAPeerThatNeverReads) {
  constexpr int kFrames = 200;
  auto flood = [&] {
    // 200 frames of 100,004 bytes are about 20 MB, more than the socket takes at once while nobody
    // reads, so the rest must go out later and in order. The fill byte differs in each frame, as i
    // stays below 256.
    for (int i = 0; i < kFrames; ++i) transport_->Send(FrameOf(Bytes(100'000, static_cast<uint8_t>(i))));
  };
  Connect();
  flood();
  for (int i = 0; i < kFrames; ++i) {
    ASSERT_EQ(AsText(peer_.Read(100'004)), AsText(FrameOf(Bytes(100'000, static_cast<uint8_t>(i)))));
  }

  flood();
  // Now the peer reads nothing. The game's clock is moved a second per round until the transport
  // gives up and reports a close.
  WaitFor([&] {
    Clock::Advance(1s);
    return !closes_.empty();
  });
  EXPECT_FALSE(transport_->IsConnected());
}

TEST_F(TransportTest, EachAttemptEndsOnce) {
  const ScriptedPeer refusing(-1);
  EXPECT_THAT(Outcome(transport_->Connect("127.0.0.1", refusing.port)), testing::HasSubstr("refused"));
  // A host name is not a numeric address and fails within the call, so Result can be read without
  // waiting.
  EXPECT_THROW(transport_->Connect("example.test", 80).Result(), FormatError);

  const Task<> superseded = transport_->Connect("127.0.0.1", refusing.port);
  Connect();
  EXPECT_EQ(Outcome(superseded), "OperationOverride: ");

  EXPECT_TRUE(transport_->Connect("127.0.0.1", peer_.port).IsDone());
  EXPECT_EQ(Logged("is ready, reuse it!"), 1);
  // Well past the time limit of a connect, whose timer must not touch a connection that was made.
  Advance(5s);
  EXPECT_TRUE(transport_->IsConnected());
}

TEST_F(TransportTest, TakesANumericIpv6Address) {
  ScriptedPeer peer(ScriptedPeer::OnIpv6{});
  ASSERT_EQ(Outcome(transport_->Connect("::1", peer.port)), "connected");
  peer.Accept();
  EXPECT_EQ(transport_->ToString(), fmt::format("tcp socket ::1:{}", peer.port));
  peer.Write(FrameOf({0, 9, 4}));
  EXPECT_EQ(TakePackets(), (std::vector<Bytes>{{0, 9, 4}}));
  ASSERT_TRUE(transport_->Send(FrameOf({0, 1})));
  EXPECT_EQ(peer.Read(6), (Bytes{0, 0, 0, 6, 0, 1}));
}

// A transport whose connects never complete.
class Unanswered : public BasePersistentSolution {
  Bytes CreateRawPacket(int&, int) const override { return {}; }
  bool Send(Bytes) override { return false; }
  bool IsConnected() const override { return false; }
  std::string ToString() const override { return {}; }
  int ReceivingLink() const override { return 0; }
  bool IsCurrentLink(int) const override { return true; }
  // Does nothing, so an attempt can end only by its timer, a newer Connect or a DisConnect.
  void _Connect(const std::string&, int) override {}
  void _DisConnect() override {}
};

// The second attempt starts at 2 s. At 4 s the first one's time would be up, yet the second is
// only 2 s old and must still be pending. At 5.2 s it is 3.2 s old and has timed out.
TEST_F(TransportTest, AnAttemptTimesOutOnItsOwnTimerOnly) {
  const auto transport = New<Unanswered>();
  const Task<> first = transport->Connect("10.0.0.4", 7000);
  Advance(2s);
  const Task<> second = transport->Connect("10.0.0.5", 7001);
  Advance(2s);
  EXPECT_EQ(Outcome(first), "OperationOverride: ");
  EXPECT_TRUE(second.IsPending());
  Advance(1.2s);
  EXPECT_EQ(Outcome(second), "Timeout: Connect.... ip:10.0.0.5 port:7001 Timeout!");
}

// Connects whenever the attempt that it awaits fails, as a reconnecting caller does.
Task<> ConnectAgainOnFailure(Ptr<BasePersistentSolution> transport) {
  try {
    co_await transport->Connect("10.0.0.4", 7000);
  } catch (const Error&) {
    transport->Connect("10.0.0.4", 7000);
  }
}

// Tells which socket calls were made, in order.
class Recording : public Unanswered {
 public:
  std::vector<std::string> calls;

 private:
  void _Connect(const std::string&, int) override { calls.push_back("connect"); }
  void _DisConnect() override { calls.push_back("close"); }
};

// DisConnect resumes the waiting caller before it returns, and that caller connects again at once.
// Were the socket closed only after the attempt failed, the order would be connect, connect,
// close, and the new attempt would lose its socket.
TEST_F(TransportTest, ADisconnectClosesItsSocketBeforeTheAttemptsCallerConnectsAgain) {
  const auto transport = New<Recording>();
  const Task<> caller = ConnectAgainOnFailure(transport);
  transport->DisConnect();
  EXPECT_TRUE(caller.IsDone());
  // The new attempt keeps its socket: it is not closed by the disconnect that failed the one before.
  EXPECT_EQ(transport->calls, (std::vector<std::string>{"connect", "close", "connect"}));
}

}  // namespace
}  // namespace game
