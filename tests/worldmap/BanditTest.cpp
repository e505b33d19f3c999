/*
 * Drives the bandit task board through the client's manager against the sandbox server: the panel
 * is requested, a server command advances one task, and claims are checked by the player's count
 * of item 10.
 */
#include <gtest/gtest.h>

#include "network/GameDocument.h"
#include "protocol/events/Bandits.h"
#include "sandbox/GameServer.h"
#include "support/journey/SandboxClientTest.h"
#include "worldmap/data/BanditManager.h"

namespace game {
namespace {

class BanditTest : public test::SandboxClientTest {};

TEST_F(BanditTest, TheBoardCountsTasksAndAFinishedOneIsClaimedOnce) {
  LogIn();
  BanditManager& bandits = *GameDocument::Instance()->BanditManager;
  const Ptr<SC_BanditPanel> board = Await(bandits.Send_GetBanditPanel());
  ASSERT_TRUE(board);
  ASSERT_EQ(board->Bos.Count(), 3);
  EXPECT_GT(board->EndTime, 0);
  for (const Ptr<BanditOne>& task : board->Bos) EXPECT_EQ(task->State, 0);

  // Progress reaches the page through the manager's subscription.
  Ptr<SC_BanditPanel> pushed;
  bandits.push_callback = {kNoOwner, [&](const Ptr<SC_BanditPanel>& panel) { pushed = panel; }};
  server->RunCommand("bandit 1 3");
  RunUntil([&] { return static_cast<bool>(pushed); });
  ASSERT_TRUE(pushed);
  EXPECT_EQ(pushed->Bos[0]->State, 1);
  EXPECT_EQ(pushed->Bos[0]->CurrNum, 3);

  // An open task gives nothing; the finished one gives its rewards once and is marked claimed.
  const int64_t goldBefore = server->CurrentPlayer().Count(10);
  // Claims number tasks from 1 while Bos counts from 0, so 2 is the untouched Bos[1] and 1 the
  // finished Bos[0].
  Await(bandits.Send_GetRewardItem(2));
  EXPECT_EQ(server->CurrentPlayer().Count(10), goldBefore);
  // Emptied so that the wait below ends only on a new panel; the earlier one, still at State 1,
  // would satisfy it at once.
  pushed = nullptr;
  Await(bandits.Send_GetRewardItem(1));
  EXPECT_EQ(server->CurrentPlayer().Count(10), goldBefore + 500);
  RunUntil([&] { return static_cast<bool>(pushed); });
  ASSERT_TRUE(pushed);
  EXPECT_EQ(pushed->Bos[0]->State, 2);
  Await(bandits.Send_GetRewardItem(1));
  EXPECT_EQ(server->CurrentPlayer().Count(10), goldBefore + 500);
  // The callback holds a reference to the local pushed, so it must be dropped before the test
  // returns.
  bandits.push_callback = {};
}

}  // namespace
}  // namespace game
