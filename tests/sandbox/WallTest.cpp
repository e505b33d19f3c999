// The wall's hit points as the wall window reads them: whole at every level until struck, and a level raised keeps
// the damage that was dealt, which is all that a repair mends and charges for.

#include "network/SendMessageExtension.h"
#include "protocol/city/Buildings.h"
#include "protocol/city/Wall.h"
#include "tests/sandbox/SandboxTest.h"

namespace sandbox {
namespace {

using game::SendOperation;

constexpr int kWallLand = 108, kQuickRepair = 2, kGold = 10;
// The wall's most hit points at levels 1, 2 and 3.
constexpr int kFull[] = {0, 1400, 1800, 2200};

class WallTest : public test::SandboxTest {
 protected:
  WallTest() {
    LogIn();
    server->RunCommand("grant 10:10000,13:10000,14:10000,15:10000,16:10000");
    Frame();
  }

  int Hp() {
    const auto info = Ask<SC_WallDefenseInfo>(CS_WallDefenseInfo{});
    return info && info->Data ? info->Data->Hp : -1;
  }
  // The wall raised a level at once, for its resources and gold, as the upgrade window sends it.
  bool RaiseWall() {
    const auto reply = Ask<SC_BuildingUpgrade>(CS_BuildingUpgrade{.Id = kWallLand, .Mode = 2});
    return reply && reply->RetCode == BuildingUpgradeRetCode::UpSuceess;
  }
  // A quick repair: whether it was taken, and the gold it took.
  std::pair<bool, int64_t> QuickRepair() {
    const int64_t gold = server->CurrentPlayer().Count(kGold);
    const auto reply = Ask<SC_WallDefenseFix>(CS_WallDefenseFix{.FixType = kQuickRepair});
    return {reply && reply->Result == 1, gold - server->CurrentPlayer().Count(kGold)};
  }
};

TEST_F(WallTest, AWallNeverStruckIsWholeAtEveryLevelAndARaisedOneKeepsOnlyTheDamageDealt) {
  EXPECT_EQ(Hp(), kFull[1]);
  ASSERT_TRUE(RaiseWall());
  EXPECT_EQ(Hp(), kFull[2]) << "raised, unstruck";
  EXPECT_EQ(QuickRepair(), std::pair(false, int64_t{0})) << "nothing to mend";

  server->RunCommand("damage 500");
  EXPECT_EQ(Hp(), kFull[2] - 500);
  // The hall first, which the wall's next level asks for.
  ASSERT_TRUE(Ask<SC_BuildingUpgrade>(CS_BuildingUpgrade{.Id = 101, .Mode = 2}));
  ASSERT_TRUE(RaiseWall());
  EXPECT_EQ(Hp(), kFull[3] - 500) << "the damage stays, the new durability comes";
  EXPECT_EQ(QuickRepair(), std::pair(true, int64_t{100}));
  EXPECT_EQ(Hp(), kFull[3]);
  EXPECT_EQ(QuickRepair(), std::pair(false, int64_t{0}));
}

}  // namespace
}  // namespace sandbox
