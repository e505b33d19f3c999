#pragma once

#include <chrono>
#include <functional>
#include <string>

/// What the program is waiting on that works in real time: a socket read or write, a web or file transfer, work on
/// another thread, or a reply that a server in this process has yet to send. A test on a virtual clock moves the clock
/// only while nothing is pending, so that its time-outs fire only on silence and never on a slow machine.
namespace engine::Pending {

/// Counts as pending for as long as it lives. Take one for work that `Any` cannot see otherwise, such as a transfer
/// that blocks another thread. Any thread.
class Transfer {
 public:
  Transfer();
  ~Transfer();
  Transfer(Transfer&& other) noexcept;
  Transfer& operator=(Transfer&& other) noexcept;
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

 private:
  bool counted_ = true;
};

/// Something in this process that the client talks to. Each part may be empty.
struct Peer {
  std::function<bool()> owes;     ///< whether it has a reply that it has not yet sent, or bytes not yet delivered
  std::function<int()> held;      ///< how many web requests it leaves unanswered on purpose; they are not pending
  std::function<void()> work;     ///< does what is ready without waiting, while someone waits for it
  std::string name = "a server";  ///< for a report of what is pending
};

/// Known until the returned handle goes. Main thread.
class PeerHandle {
 public:
  PeerHandle() = default;
  explicit PeerHandle(int id) : id_(id) {}
  ~PeerHandle();
  PeerHandle(PeerHandle&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
  PeerHandle& operator=(PeerHandle&& other) noexcept;
  PeerHandle(const PeerHandle&) = delete;
  PeerHandle& operator=(const PeerHandle&) = delete;

 private:
  int id_ = 0;
};
[[nodiscard]] PeerHandle AddPeer(Peer peer);

/// How many `Transfer`s live now.
int Count();
/// Whether anything is pending: a `Transfer`, a socket or web request that the I/O threads are working on, or a peer
/// that owes a reply. Waiting for a peer to speak, or for a request that a peer holds, is not pending. Main thread.
bool Any();
/// What is pending, for a failure's message; empty when nothing is.
std::string Describe();

/// Waits in real time, letting the peers work, until nothing is pending. False when `patience` runs out first.
bool WaitUntilNone(std::chrono::milliseconds patience);
/// Whether this thread is inside `WaitUntilNone`: what runs then is the peers' work and the wait's own, not the
/// program's, which a count of the program's own work leaves out.
bool Waiting();

}  // namespace engine::Pending
