// What the accounts share outlives every use of it: an account opened while a rule holds a part of a shared record
// leaves the record as it is, and a stop runs its queued commands against the other lords and the shared guild, and
// saves their changes, before it lets go of them.

#include <gtest/gtest.h>

#include "engine/io/Files.h"
#include "network/SendMessageExtension.h"
#include "protocol/guild/Activities.h"
#include "protocol/guild/Membership.h"
#include "sandbox/rules/GuildFund.h"
#include "tests/sandbox/SandboxTest.h"
#include "tests/support/TwinKeep.h"

namespace sandbox {
namespace {

namespace Files = game::Files;

class SharedRecordLifetimeTest : public test::SandboxTest {
 protected:
  SharedRecordLifetimeTest() {
    LogIn();  // Ann, over the client's socket
    Frame();
  }

  // Bob founds "Twin Keep", which admits at once, and Ann, online, joins it; Bob is the current player.
  Player& FoundAndJoin() {
    server->AutoRoleName = "Bob2";
    Player& bob = server->SignInAway("bob");
    EXPECT_TRUE(test::FoundTwinKeep(*server));
    EXPECT_TRUE(Await(game::SendOperation(CS_GangApplyJoin{.GangId = bob.Data().GangId, .Oper = 1})));
    Frame(3);
    return bob;
  }

  static int Named(const SC_GangUnits& units, std::string_view name) {
    return static_cast<int>(std::ranges::count_if(units.Units, [&](const auto& unit) { return unit->Name == name; }));
  }
};

// Bob's file holds a copy of the guild's shared record (a state written whole, with what the accounts share). After a
// restart Ann's first look at the fund shop's log opens Bob's account while it holds the log's part of the live record:
// the live record stays, the log is read from it, and the guild is as it was.
TEST_F(SharedRecordLifetimeTest, AnAccountOpenedWhileARuleHoldsASharedPartLeavesTheRecordAsItIs) {
  FoundAndJoin();
  const std::string bobsState = server->CurrentPlayerSaved();
  ASSERT_NE(bobsState.find("~shared/"), std::string::npos) << "the state holds the guild's shared record";
  server.reset();
  Files::WriteAllText((Folder() / "accounts" / "bob.json").string(), bobsState);
  StartServer();
  ASSERT_TRUE(LogIn().IsSuccess());
  Frame(3);
  Player& ann = server->CurrentPlayer();
  ASSERT_NE(ann.Data().GangId, 0);
  const auto log = Ask<SC_GangBuyFundRecord>(CS_GangBuyFundRecord{});
  ASSERT_TRUE(log) << "the fund shop's log is answered";
  EXPECT_TRUE(log->Info.empty());
  EXPECT_EQ(Named(GuildMembers(ann), "Ann"), 1);
  EXPECT_EQ(Named(GuildMembers(ann), "Bob2"), 1);
  // A second open of the same state, through Bob's own sign-in, leaves it too.
  Player& bob = server->SignInAway("bob");
  EXPECT_EQ(bob.Data().GangId, ann.Data().GangId);
  EXPECT_EQ(Named(GuildMembers(bob), "Ann"), 1);
}

// A command queued for Bob that renames a member of the shared guild runs at the stop, against the guild that Ann
// reads, and is saved: after a restart both see the new name.
TEST_F(SharedRecordLifetimeTest, AStopRunsItsQueuedCommandsAgainstTheSharedGuildAndSavesThem) {
  Player& bob = FoundAndJoin();
  const auto& units = GuildMembers(bob).Units;
  const auto at = std::ranges::find_if(units, [](const auto& unit) { return unit->Name == "Ann"; });
  ASSERT_NE(at, units.end());
  server->RunCommandFor("bob", fmt::format("membername {} Wulfric", at - units.begin()));
  server.reset();
  StartServer();
  ASSERT_TRUE(LogIn().IsSuccess());
  Frame(3);
  EXPECT_EQ(Named(GuildMembers(server->CurrentPlayer()), "Wulfric"), 1) << "Ann reads the guild as the stop left it";
  EXPECT_EQ(Named(GuildMembers(server->SignInAway("bob")), "Wulfric"), 1);
}

}  // namespace
}  // namespace sandbox
