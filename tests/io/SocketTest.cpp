/*
 * Tests TCP and UDP sockets and address parsing against a loopback server in the same process.
 * Handlers append text to a mutex-guarded event list; a test acts, calls Settle to wait until no
 * socket work is left, and compares the list it takes away. Since taking empties the list, a
 * comparison covers only what happened after the previous one. Time-outs are reached by advancing
 * the virtual clock, not by sleeping.
 */
#include <algorithm>
#include <array>
#include <mutex>

#include "engine/core/Error.h"
#include "engine/io/Dns.h"
#include "engine/io/IoActivity.h"
#include "engine/io/TcpSocket.h"
#include "engine/io/UdpSocket.h"
#include "io/LoopbackServer.h"
#include "io/ServicesTest.h"

namespace engine {
namespace {

using Events = std::vector<std::string>;

class Sockets : public ServicesTest {
 protected:
  // Settles as part of connecting, so events noted earlier must have been taken already or the
  // comparison fails.
  std::unique_ptr<Peer> Connect(TcpSocket& socket) {
    socket.Connect(server.endpoint, Record("connect"));
    EXPECT_EQ(Settle(), Events{"connect Success"});
    return server.Accept();
  }

  TcpSocket::Handler Record(std::string what) {
    return [this, what](SocketStatus status) { Note(what + " " + status.Name()); };
  }

  // Receives again from inside its own handler until a count of 0 reports the end. The handler
  // refers to the socket, which must therefore outlive the pending receive. The buffer holds four
  // bytes, so "abcdef" is noted as "abcd" and "ef".
  void ReceiveAll(TcpSocket& socket) {
    socket.Receive(buffer, [&](SocketStatus status, size_t count) {
      // The text is copied out before the next Receive reuses the same buffer.
      Note(count > 0 ? std::string(AsText({buffer.data(), count})) : "end " + status.Name());
      if (count > 0) ReceiveAll(socket);
    });
  }

  // Waits before locking: a handler still running needs the mutex in Note, and holding it here
  // would block the very work being waited for.
  Events Settle() {
    EXPECT_TRUE(IoActivity::WaitUntilIdle());
    const std::scoped_lock lock(mutex);
    return std::exchange(events, {});
  }

  // Handlers run on the sockets' thread, which learns of what the test did through the sockets alone.
  void Note(std::string event) {
    const std::scoped_lock lock(mutex);
    events.push_back(std::move(event));
  }

  LoopbackServer server;
  std::array<uint8_t, 4> buffer{};
  std::mutex mutex;
  Events events;
};

TEST_F(Sockets, IdleMeansThatAllThatArrivedWasHandled) {
  TcpSocket socket;
  auto peer = Connect(socket);
  ReceiveAll(socket);
  // Settling every round catches an idle report that comes too early, between the two parts: the
  // list would then hold "abcd" alone.
  for (int round = 0; round < 200; ++round) {
    peer->Write("abcdef");
    ASSERT_EQ(Settle(), (Events{"abcd", "ef"}));
  }
  peer.reset();
  EXPECT_EQ(Settle(), Events{"end Success"});
  EXPECT_FALSE(socket.IsConnected());
}

TEST_F(Sockets, SendsLargerThanTheSystemsBuffersStayWholeAndInOrder) {
  TcpSocket socket;
  const auto peer = Connect(socket);
  // 16 MiB. Comparing with == inside EXPECT_TRUE keeps a failure from printing all of it.
  const std::string large(16 << 20, 'x');
  socket.Send(ToBytes(large), Record("first"));
  socket.Send(ToBytes("tail"), Record("second"));
  EXPECT_TRUE(peer->Read(large.size() + 4) == large + "tail");
  EXPECT_EQ(Settle(), (Events{"first Success", "second Success"}));

  // Sends queued while earlier ones are still going out, some of them after the first ones are through.
  socket.Send(ToBytes(large), Record("a"));
  socket.Send(ToBytes("b"), Record("b"));
  socket.Send(ToBytes(large), Record("c"));
  // This takes all of a and b but nothing of c, so d, e and f are sent while c may still be going
  // out.
  EXPECT_TRUE(peer->Read(large.size() + 1) == large + "b");
  socket.Send(ToBytes("d"), Record("d"));
  socket.Send(ToBytes("e"), Record("e"));
  socket.Send(ToBytes("f"), Record("f"));
  EXPECT_TRUE(peer->Read(large.size() + 3) == large + "def");
  EXPECT_EQ(Settle(), (Events{"a Success", "b Success", "c Success", "d Success", "e Success", "f Success"}));
}

// A sent buffer comes back for the next send that fits in it, zeroed; a few are kept, and never a large one.
TEST_F(Sockets, SentBuffersAreReusedButFewAndSmall) {
  TcpSocket socket;
  const auto peer = Connect(socket);
  Bytes frame = socket.Buffer(16);
  std::ranges::fill(frame, 'a');
  // Only the address is kept, for comparison after the buffer itself has been moved into the
  // socket.
  const uint8_t* const first = frame.data();
  socket.Send(std::move(frame));
  EXPECT_EQ(peer->Read(16), std::string(16, 'a'));
  ASSERT_TRUE(IoActivity::WaitUntilIdle());
  // 12 bytes fit into the room of the 16 sent before: the same address proves the reuse, and the
  // zeros prove that the old 'a's are gone.
  const Bytes again = socket.Buffer(12);
  EXPECT_EQ(again.data(), first);
  EXPECT_EQ(again, Bytes(12));

  // Kept buffers show by their room: they were made for 100 bytes.
  std::vector<Bytes> sent;
  // All eight are taken before the first is sent, so none can be a reuse of another.
  for (int round = 0; round < 8; ++round) sent.push_back(socket.Buffer(100));
  for (Bytes& buffer : sent) socket.Send(std::move(buffer));
  socket.Send(socket.Buffer(1 << 20));
  EXPECT_EQ(peer->Read(8 * 100 + (1 << 20)).size(), 8 * 100 + (1 << 20));
  ASSERT_TRUE(IoActivity::WaitUntilIdle());
  std::vector<Bytes> taken;
  for (int round = 0; round < 8; ++round) taken.push_back(socket.Buffer(8));
  // Four of the eight sent buffers were kept; the other requests got buffers with different room.
  EXPECT_EQ(std::ranges::count_if(taken, [](const Bytes& buffer) { return buffer.capacity() == 100; }), 4);
  EXPECT_TRUE(std::ranges::none_of(taken, [](const Bytes& buffer) { return buffer.capacity() >= (1 << 20); }));
}

TEST_F(Sockets, FailuresReachTheHandlers) {
  TcpSocket refused;
  refused.Send(ToBytes("early"), Record("send"));
  // The temporary server is gone at the end of this statement, so nobody listens on its port any
  // more.
  const Endpoint nobody = LoopbackServer().endpoint;
  refused.Connect(nobody, Record("connect"));
  EXPECT_EQ(Settle(), (Events{"send NotConnected", "connect ConnectionRefused"}));

  TcpSocket stalled({.sendTimeout = 3s});
  const auto deaf = Connect(stalled);
  // The peer never reads, so the send stalls once the system's buffers are full. The loop then
  // moves the clock by a whole time-out whenever the work is not idle yet, until the send gives
  // up.
  stalled.Send(Bytes(32 << 20), Record("send"));
  // Each bit of headway into the system's buffers starts the time-out anew.
  while (!IoActivity::WaitUntilIdle({}, 1ms)) Clock::Advance(3s);
  EXPECT_EQ(Settle(), Events{"send TimedOut"});
  EXPECT_FALSE(stalled.IsConnected());
}

TEST_F(Sockets, NoHandlerOutlivesItsSocket) {
  // Arrival and close race, hence the many rounds. The buffer is freed right after the socket, so
  // a handler that ran later would write into freed memory.
  for (int round = 0; round < 100; ++round) {
    auto heapBuffer = std::make_unique<Bytes>(64);
    auto socket = std::make_unique<TcpSocket>();
    const auto peer = Connect(*socket);
    socket->Receive(*heapBuffer, [bytes = heapBuffer.get()](SocketStatus, size_t) { bytes->at(0) = 1; });
    peer->Write("racing with the close");
    socket.reset();
    heapBuffer.reset();
  }

  auto socket = std::make_unique<TcpSocket>();
  const auto peer = Connect(*socket);
  // The handler destroys its own socket while it runs. What was sent before still goes out, but
  // the send's handler is not called, and the exception ends up as a logged error. The read asks
  // for 9 bytes and gets 3 because the connection ends.
  socket->Receive(buffer, [&](SocketStatus, size_t) {
    socket->Send(ToBytes("bye"), Record("never"));
    socket.reset();
    throw Error("after closing itself");
  });
  peer->Write("x");
  EXPECT_EQ(peer->Read(9), "bye");
  EXPECT_EQ(Settle(), Events{});
  ExpectError("after closing itself");
}

TEST_F(Sockets, DatagramsTellTheirSenderAndTimeOutOnTheClock) {
  UdpSocket client;
  UdpSocket listener;
  const auto record = [&](SocketStatus status, Datagram datagram) {
    Note(status.Ok() ? fmt::format("{} from {}", AsText(datagram.data), datagram.sender.ToString()) : status.Name());
  };
  listener.Receive(2s, record);
  // One millisecond short of the 2 s limit nothing may happen; the next one reaches it exactly.
  Clock::Advance(1999ms);
  EXPECT_EQ(Settle(), Events{});
  Clock::Advance(1ms);
  EXPECT_EQ(Settle(), Events{"TimedOut"});

  // The time-out ended the first receive, so a new one is needed.
  listener.Receive(2s, record);
  client.Send({IpAddress::Loopback(), listener.LocalPort()}, ToBytes("hello"));
  EXPECT_EQ(Settle(), Events{fmt::format("hello from 127.0.0.1:{}", client.LocalPort())});
  EXPECT_THROW(UdpSocket({{}, listener.LocalPort()}), IoError);
}

TEST(Addresses, ParseAndResolve) {
  for (const char* text : {"10.0.0.255", "::1", "2001:db8::7"}) EXPECT_EQ(IpAddress::Parse(text).ToString(), text);
  for (const char* text : {"", "localhost", "1.2.3", "1.2.3.256", "1.2.3.4:80"})
    EXPECT_FALSE(IpAddress::TryParse(text)) << text;
  EXPECT_EQ(Dns::Resolve("localhost").at(0), IpAddress::Loopback());
  EXPECT_THROW(Dns::Resolve(""), IoError);
}

}  // namespace
}  // namespace engine
