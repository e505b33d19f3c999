/*
 * Tells whether real-time work is still going on by joining four sources: the count of live
 * transfers, the sockets, the web requests and the registered peers. Any asks them in turn, and
 * WaitUntilNone repeats that while running the peers' work on its own thread. The transfer count
 * is atomic because other threads change it; the peer list has no lock and must stay on one
 * thread.
 */
#include "engine/io/Pending.h"

#include <atomic>
#include <map>
#include <thread>

#include <fmt/format.h>

#include "engine/io/IoActivity.h"
#include "engine/io/detail/Activity.h"

namespace engine::Pending {
namespace {

std::atomic<int> transfers;
// A count per thread rather than a flag, so that the end of a nested wait leaves the outer one
// marked.
thread_local int waiting = 0;

struct Peers {
  std::map<int, Peer> known;
  int lastId = 0;
};

Peers& PeerList() {
  static Peers peers;
  return peers;
}

int Held() {
  int held = 0;
  for (const auto& [id, peer] : PeerList().known) {
    if (peer.held) held += peer.held();
  }
  return held;
}

const Peer* Owing() {
  for (const auto& [id, peer] : PeerList().known) {
    if (peer.owes && peer.owes()) return &peer;
  }
  return nullptr;
}

void LetPeersWork() {
  // A peer's work may add or remove peers.
  std::vector<std::function<void()>> work;
  for (const auto& [id, peer] : PeerList().known) {
    if (peer.work) work.push_back(peer.work);
  }
  for (const auto& run : work) run();
}

}  // namespace

Transfer::Transfer() { ++transfers; }

Transfer::~Transfer() {
  if (counted_) --transfers;
}

Transfer::Transfer(Transfer&& other) noexcept { other.counted_ = false; }

Transfer& Transfer::operator=(Transfer&& other) noexcept {
  // When both sides are counted, two transfers become one and the total falls, say from 2 to 1. An
  // uncounted target takes over the count, and the total stays.
  if (this != &other && std::exchange(other.counted_, false)) {
    if (counted_) --transfers;
    counted_ = true;
  }
  return *this;
}

PeerHandle::~PeerHandle() {
  if (id_ != 0) PeerList().known.erase(id_);
}

PeerHandle& PeerHandle::operator=(PeerHandle&& other) noexcept {
  if (this != &other) {
    if (id_ != 0) PeerList().known.erase(id_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

PeerHandle AddPeer(Peer peer) {
  Peers& peers = PeerList();
  // Raised before use, so the first id is 1 and 0 stays free to mark an empty handle.
  const int id = ++peers.lastId;
  peers.known.emplace(id, std::move(peer));
  return PeerHandle(id);
}

int Count() { return transfers; }

bool Any() {
  // A handler that ran during the look may have started work where we had looked already.
  const IoActivity::Totals before = IoActivity::GetTotals();
  const bool idle = transfers == 0 && io_detail::SocketsAreIdle() && io_detail::HttpIsIdle(Held()) && !Owing();
  return !idle || IoActivity::GetTotals() != before;
}

std::string Describe() {
  std::string pending;
  const auto add = [&](std::string_view what) { pending += pending.empty() ? what : fmt::format(", {}", what); };
  if (const int count = transfers) add(fmt::format("{} transfer(s) on other threads", count));
  if (!io_detail::SocketsAreIdle()) add("a socket's connect, send or delivery");
  if (!io_detail::HttpIsIdle(Held())) add("a web request");
  if (const Peer* peer = Owing()) add(fmt::format("a reply that {} owes", peer->name));
  return pending;
}

bool WaitUntilNone(std::chrono::milliseconds patience) {
  struct Inside {
    Inside() { ++waiting; }
    ~Inside() { --waiting; }
    Inside(const Inside&) = delete;
    Inside& operator=(const Inside&) = delete;
  } inside;
  const auto limit = std::chrono::steady_clock::now() + patience;
  while (Any()) {
    // Checked only while something is pending, so even a patience of zero succeeds when all is
    // idle.
    if (std::chrono::steady_clock::now() > limit) return false;
    LetPeersWork();
    // The peers' work may have settled everything, which saves the sleep.
    if (!Any()) break;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return true;
}

bool Waiting() { return waiting > 0; }

}  // namespace engine::Pending
