#include "engine/io/Pending.h"

#include <thread>

#include "support/NetworkTest.h"

namespace test {
namespace {

namespace Clock = engine::Clock;
using engine::Pending::Transfer;
using RealClock = std::chrono::steady_clock;

class PendingTest : public NetworkTest {};

// However long the other side takes in real time, the game's clock moves on only by the frame.
TEST_F(PendingTest, AFrameWaitsForATransferAndForAPeerThatOwesAReply) {
  const int64_t start = Clock::UnixMilliseconds();
  const auto began = RealClock::now();
  std::jthread([pending = Transfer()] { std::this_thread::sleep_for(std::chrono::milliseconds(300)); }).detach();
  Frame();
  EXPECT_GE(RealClock::now() - began, std::chrono::milliseconds(300));
  EXPECT_EQ(engine::Pending::Count(), 0);

  int rounds = 0;
  const auto peer = engine::Pending::AddPeer({.owes = [&] { return rounds < 5; }, .work = [&] { ++rounds; }});
  Frame();
  EXPECT_EQ(rounds, 5);
  EXPECT_EQ(Clock::UnixMilliseconds() - start, 66);  // two frames of 1/30 s, each rounded down
}

}  // namespace
}  // namespace test
