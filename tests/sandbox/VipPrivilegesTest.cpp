// The privileges that the VIP window lists for the lord's level are the lord's bonuses, which the stand-in's rules
// then apply: a lord who uses VIP point items gets them, and a scouting ride and a gathering go faster.

#include <gmock/gmock.h>

#include "common/text/ParseExcelStringTool.h"
#include "config/player/Player.h"
#include "config/worldmap/Map.h"
#include "network/SendMessageExtension.h"
#include "protocol/MsgIdEnum.h"
#include "protocol/items/Items.h"
#include "protocol/player/Privileges.h"
#include "protocol/worldmap/Marches.h"
#include "protocol/worldmap/Scouting.h"
#include "sandbox/rules/WorldMap.h"
#include "tests/sandbox/SandboxTest.h"

namespace sandbox {
namespace {

using game::SendOperation;
using game::ServerConnector;

constexpr int kPointsItem = 5001102, kFoodPoint = 1301;

class VipPrivilegesTest : public test::SandboxTest {
 protected:
  VipPrivilegesTest() {
    LogIn();
    Keep({SC_Additives::kMsgId, SC_CheckGatherInfo::kMsgId});
    Frame();
  }

  int32_t BonusOfType(int type, bool rate) {
    const auto bonuses = Last<SC_Additives>();
    const auto bonus = bonuses ? bonuses->All.Find([&](const auto& each) { return each->Type == type; }) : nullptr;
    return !bonus ? 0 : rate ? bonus->ValuePer : bonus->Value;
  }
  // The nearest city of a stand-in lord that the map's menu offers to scout (not under protection), far enough that
  // the ride takes longer than the least a march takes, faster or not.
  Ptr<SC_ViewMoveOne> LordNearby() {
    Player& me = server->CurrentPlayer();
    for (int ring = 15; ring <= 40; ++ring) {
      for (int x = me.Data().X - ring; x <= me.Data().X + ring; ++x) {
        for (int y = me.Data().Y - ring; y <= me.Data().Y + ring; ++y) {
          if (std::max(std::abs(x - me.Data().X), std::abs(y - me.Data().Y)) != ring) continue;
          const auto city = ObjectAt(me, x, y);
          if (city && city->SceneType == kPlayerCityScene && city->Id != me.Data().Id && city->ProState == 0)
            return city;
        }
      }
    }
    return nullptr;
  }
  Ptr<SC_ViewMoveOne> FoodPointNearby() {
    Player& me = server->CurrentPlayer();
    for (int x = me.Data().X - 20; x <= me.Data().X + 20; ++x) {
      for (int y = me.Data().Y - 20; y <= me.Data().Y + 20; ++y) {
        const auto point = ObjectAt(me, x, y);
        if (point && point->SceneType == kResourceScene && point->ModelId == kFoodPoint) return point;
      }
    }
    return nullptr;
  }
};

TEST_F(VipPrivilegesTest, TheLevelsPrivilegesAreTheLordsBonusesAndItsRidesAndGatheringsGoFaster) {
  const auto point = FoodPointNearby(), lord = LordNearby();
  ASSERT_TRUE(point && lord);
  // The scouts' ride to a lord's city, as the scouting offer names it.
  const int32_t ride = Ask<SC_SpyOn>(CS_SpyOn{.SceneType = lord->SceneTypeSub, .Id = lord->Id})->Time;
  const auto held =
      server->CurrentPlayer().State<SC_Additives>().All.Find([](const auto& one) { return one->Type == 115; });
  ASSERT_TRUE(held);
  const int32_t ladderPurchases = held->Value;

  // VIP 5 from the bag's point items: the lord's own request.
  server->RunCommand(fmt::format("grant {}:20", kPointsItem));
  const auto stack = server->CurrentPlayer().Stacks().Find([](const auto& one) { return one->ModelId == kPointsItem; });
  ASSERT_TRUE(Await(SendOperation(CS_UseItem{.Id = stack->Id, .Num = 20})));
  Frame();
  const VipDefine& level = *FindRow(&VipDefine::Level, 5);
  ASSERT_EQ(server->CurrentPlayer().Data().VipLv, 5);
  std::map<int, int32_t> listed;
  for (const auto& pair : *game::ParseExcelStringTool::GetIntVec2(level.Privilege, ',', ':')) listed[pair.x] = pair.y;
  ASSERT_EQ(listed.size(), 6u);
  EXPECT_EQ(BonusOfType(219, true), listed[1]) << "building speed";
  EXPECT_EQ(BonusOfType(220, true), listed[2]) << "research speed";
  EXPECT_EQ(BonusOfType(3, false), listed[3]) << "free building time, in seconds";
  EXPECT_EQ(BonusOfType(225, true), listed[4]) << "march speed";
  for (const int type : {205, 206, 207, 208}) EXPECT_EQ(BonusOfType(type, true), listed[5]) << "gathering " << type;
  EXPECT_EQ(BonusOfType(115, false), ladderPurchases) << "other sources keep theirs";

  const double speed = 1 + listed[4] / 10000.0;
  EXPECT_NEAR(Ask<SC_SpyOn>(CS_SpyOn{.SceneType = lord->SceneTypeSub, .Id = lord->Id})->Time, ride / speed, 1);

  const auto march = Ask<SC_PushArmyOne>(CS_GotoBattle{.Posx = point->X,
                                                       .Posy = point->Y,
                                                       .SceneType = point->SceneTypeSub,
                                                       .Id = point->Id,
                                                       .ArmyId = 1,
                                                       .GotoType = static_cast<int>(GotoType::GotoAtt)});
  ASSERT_TRUE(march);
  Clock::Advance(std::chrono::milliseconds(march->AllTime) + std::chrono::seconds(5));
  Frame(3);
  last.erase(SC_CheckGatherInfo::kMsgId);
  Await(SendOperation(CS_CheckPlayerInfo{.Id = point->Id}));
  Frame();
  ASSERT_TRUE(Last<SC_CheckGatherInfo>());
  const float perMinute = RowById<ResourcesModelDefine>(kFoodPoint).CaijiSpeed * 60;
  EXPECT_EQ(Last<SC_CheckGatherInfo>()->Speed, static_cast<int32_t>(perMinute * (1 + listed[5] / 10000.f)) * 60)
      << "an hour's rate";
}

}  // namespace
}  // namespace sandbox
