// The guild's help and its fortress's defence as the windows play them: a building asks for help on each of its
// upgrades, and a lord who leaves the guild has his army home from the fortress that he defended.

#include <gtest/gtest.h>

#include "network/SendMessageExtension.h"
#include "protocol/city/Buildings.h"
#include "protocol/city/Queues.h"
#include "protocol/guild/Activities.h"
#include "protocol/guild/Fortress.h"
#include "protocol/guild/Membership.h"
#include "protocol/worldmap/Marches.h"
#include "protocol/worldmap/View.h"
#include "sandbox/rules/Queues.h"
#include "sandbox/rules/WorldMap.h"
#include "tests/sandbox/SandboxTest.h"
#include "tests/support/TwinKeep.h"

namespace sandbox {
namespace {

using game::SendOperation;
using game::ServerConnector;

constexpr int64_t kAdmitsAtOnce = 101;
constexpr int32_t kMainHall = 101;
constexpr int kFortressScene = 18;

class GuildHelpAndDefenceTest : public test::SandboxTest {
 protected:
  GuildHelpAndDefenceTest() {
    LogIn();  // Ann, over the client's socket
    Frame();
  }

  void Pass(std::chrono::milliseconds span) {
    Clock::Advance(span);
    Frame(3);
  }

  // The army's row in the march list.
  static Ptr<Queue> RowOf(Player& lord, int army) {
    return Queues(lord).Queues.Find(
        [&](const Ptr<Queue>& queue) { return queue->Type == QueueType::QtArmy && queue->TypeId == army; });
  }
};

// The hall's upgrade asks the guild for help from its speed-up window; once it has ended, the next upgrade asks again,
// with no look at the guild's help window between.
TEST_F(GuildHelpAndDefenceTest, EachUpgradeOfABuildingAsksTheGuildsHelpAgain) {
  server->RunCommand("buildlv 0 8");
  server->RunCommand("grant 10:100000,13:100000000,14:100000000,15:100000000,16:100000000");
  ASSERT_TRUE(Await(SendOperation(CS_GangApplyJoin{.GangId = kAdmitsAtOnce, .Oper = 1})));
  Player& ann = server->CurrentPlayer();
  const auto hall = [&] {
    return ann.State<SC_TerritoryInfo>().BuildingData.Find([](const auto& each) { return each->Id == kMainHall; });
  };
  for (int upgrade = 1; upgrade <= 2; ++upgrade) {
    SCOPED_TRACE(upgrade);
    const int level = hall()->Level;
    const auto started = Ask<SC_BuildingUpgrade>(CS_BuildingUpgrade{.Id = kMainHall, .Mode = 1});
    ASSERT_TRUE(started && started->RetCode == BuildingUpgradeRetCode::UpSuceess);
    ASSERT_TRUE(hall()->State.Contains(BuildingState::BdstUpgrade));
    EXPECT_TRUE(Await(SendOperation(CS_BuildGangHelp{.Postion = kMainHall}))) << "the guild is asked";
    EXPECT_EQ(hall()->Help, 1);
    EXPECT_FALSE(Await(SendOperation(CS_BuildGangHelp{.Postion = kMainHall}))) << "once an upgrade";
    Pass(std::chrono::hours(72));
    ASSERT_EQ(hall()->Level, level + 1) << "the upgrade has ended";
    server->RunCommand(fmt::format("buildlv 0 {}", level + 1));  // what the next level of the hall asks for
  }
  const auto help = Ask<SC_GangHelpInfo>(CS_GangHelpInfo{});
  ASSERT_TRUE(help);
  EXPECT_TRUE(help->MyInfo.empty()) << "both upgrades have ended, and their requests with them";
}

// Ann, a member of Bob's guild, sends her army to defend its fortress; when she leaves the guild the army turns home
// from it, and is home once the way back is walked, its row gone from the march list.
TEST_F(GuildHelpAndDefenceTest, AnArmyThatDefendsTheFortressComesHomeWhenItsLordLeavesTheGuild) {
  Player& ann = server->CurrentPlayer();
  server->AutoRoleName = "Bob2";
  Player& bob = server->SignInAway("bob");
  ASSERT_TRUE(test::FoundTwinKeep(*server));
  const int x = bob.Data().X + 6, y = bob.Data().Y;
  ASSERT_TRUE(server->Receive(New<CS_GangCastleBuild>(CS_GangCastleBuild{.Posx = x, .Posy = y, .IsBuild = 0})));
  ASSERT_TRUE(Await(SendOperation(CS_GangApplyJoin{.GangId = bob.Data().GangId, .Oper = 1})));
  Frame(3);
  ASSERT_EQ(ann.Data().GangId, bob.Data().GangId);

  const auto fortress = ObjectAt(ann, x, y);
  ASSERT_TRUE(fortress && fortress->SceneType == kFortressScene);
  ServerConnector::SendToGameSvr(CS_GotoBattle{.Posx = x,
                                               .Posy = y,
                                               .SceneType = fortress->SceneTypeSub,
                                               .Id = fortress->Id,
                                               .ArmyId = 1,
                                               .GotoType = static_cast<int>(GotoType::GotoDef)});
  Frame(3);
  Pass(std::chrono::hours(1));
  ASSERT_TRUE(RowOf(ann, 1)) << "the army stands in the fortress";
  ASSERT_EQ(ArmiesStationedAt(ann, x, y).Count(), 1);

  ASSERT_TRUE(Await(SendOperation(CS_GangQuit{})));
  Frame(3);
  EXPECT_EQ(ann.Data().GangId, 0);
  EXPECT_TRUE(ArmiesStationedAt(ann, x, y).empty()) << "the army no longer defends the guild's fortress";
  const auto back = RowOf(ann, 1);
  ASSERT_TRUE(back) << "on its way home";
  EXPECT_GT(back->Time, 0) << "a way home that ends";
  Pass(std::chrono::hours(2));
  EXPECT_FALSE(RowOf(ann, 1)) << "no row left marching";
  EXPECT_TRUE(ArmyAtHome(ann, 1));
}

}  // namespace
}  // namespace sandbox
