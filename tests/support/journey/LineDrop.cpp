/*
 * Plays a loss of the game server's line in fixed stages, with the caller's steps run in between.
 * Each wait polls the connection's state, and a fatal failure ends the sequence at that stage.
 */
#include "support/journey/LineDrop.h"

#include <gtest/gtest.h>

#include "network/ServerConnector.h"
#include "sandbox/GameServer.h"

namespace test {
namespace {

// Counts fatal parts so that a step is judged by what it adds: a failure recorded before the step
// does not stop the sequence.
int FatalFailures() {
  const testing::TestResult& result = *testing::UnitTest::GetInstance()->current_test_info()->result();
  int count = 0;
  for (int part = 0; part < result.total_part_count(); ++part) count += result.GetTestPartResult(part).fatally_failed();
  return count;
}

}  // namespace

void DropTheLineAndBringItBack(ClientTest& test, sandbox::GameServer& server, const WhileTheLineIsDown& meanwhile) {
  auto& connection = game::ServerConnector::GameSvrConnector();
  const auto reaches = [&](game::ServerState state, Seconds limit) {
    return test.RunUntil([&] { return connection.ServerState() == state; }, limit);
  };
  const auto where = [&] {
    return "the line's state: " + std::to_string(static_cast<int>(connection.ServerState())) + "\n" + test.AllTexts();
  };
  // A step of the journey's goes on to the next unless it failed fatally itself.
  const auto step = [](const std::function<void()>& what) {
    const int before = FatalFailures();
    if (what) what();
    return FatalFailures() == before;
  };

  // Out of reach first, then dropped: in the other order the client could connect again before the
  // outage began.
  server.SetReachable(false);
  server.DropConnections();
  if (!step(meanwhile.asItDrops)) return;
  ASSERT_TRUE(reaches(game::ServerState::WaitForReconnect, 20s)) << where();
  if (!step(meanwhile.beforeItComesBack)) return;
  server.SetReachable(true);
  ASSERT_TRUE(reaches(game::ServerState::Verified, 30s)) << where();
}

}  // namespace test
