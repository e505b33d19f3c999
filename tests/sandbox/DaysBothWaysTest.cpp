// Every daily count turns by one path, whether the lord is online across midnight or away over it: each way is played
// from a new role, and what the client is told afterwards is compared. A lord online across a midnight has visited on
// the new day; one away over several visits only on the day he comes back; one who closes and opens the client again
// on the same day visits that day once.

#include <gmock/gmock.h>

#include "network/SendMessageExtension.h"
#include "protocol/MsgIdEnum.h"
#include "protocol/army/Armies.h"
#include "protocol/player/Privileges.h"
#include "protocol/pve/Arena.h"
#include "tests/sandbox/SandboxTest.h"

namespace sandbox {
namespace {

using game::SendOperation;

// What the client is told of the day's counts: the VIP window's log-in days, points and free boxes, and the arena's
// challenges left.
struct Told {
  int32_t loginDays = 0, level = 0, point = 0, freeBoxes = 0, nextDayPoint = 0, challenges = 0;
  bool operator==(const Told&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Told& told) {
  return out << "log-in days " << told.loginDays << ", VIP " << told.level << " with " << told.point
             << " points, free boxes " << told.freeBoxes << ", tomorrow " << told.nextDayPoint << ", challenges "
             << told.challenges;
}

enum class Way { Online, Away };
struct Route {
  std::string_view name;
  Way way;
  int midnights;
};

class DaysBothWaysTest : public test::SandboxTest, public testing::WithParamInterface<Route> {
 protected:
  DaysBothWaysTest() {
    Keep({SC_VipInfo::kMsgId});
    LogIn();
    Frame();
  }

  static void PastMidnight() { Clock::Advance(std::chrono::milliseconds(kDay - Now() % kDay + kSecond)); }

  Ptr<SC_OpenPvpPanel> Arena() { return Ask<SC_OpenPvpPanel>(CS_OpenPvpPanel{}); }
  void Attack() {
    const auto panel = Arena();
    ASSERT_TRUE(panel && !panel->Targets.empty());
    const auto army = New<ArmyInfoOne>(ArmyInfoOne{
        .ArmyInfo = {New<GroupInfo>(GroupInfo{.Pos = 2003, .HeroId = 10054, .SoldId = 1001, .SoldNum = 100})}});
    EXPECT_TRUE(Await(SendOperation(CS_PvpStart{.ArmyInfo = army, .Id = panel->Targets[0]->Id})));
  }

  Told WhatIsTold() {
    Frame(3);
    Told told;
    if (const auto vip = Last<SC_VipInfo>(); vip && vip->VipInfo) {
      told = {.loginDays = vip->VipInfo->LoginDays,
              .level = vip->VipInfo->Level,
              .point = vip->VipInfo->Point,
              .freeBoxes = vip->VipInfo->DailyTime,
              .nextDayPoint = vip->VipInfo->NextDayPoint};
    }
    if (const auto arena = Arena()) told.challenges = arena->PvpNum;
    return told;
  }

  void Play(Way way, int midnights) {
    if (way == Way::Online) {
      for (int i = 0; i < midnights; ++i) {
        PastMidnight();
        Frame(3);
      }
      return;
    }
    Await(Connection().Close());
    for (int i = 0; i < midnights; ++i) PastMidnight();
    LogIn();
  }

  void Reopen() {
    Await(Connection().Close());
    Clock::Advance(std::chrono::minutes(1));
    LogIn();
  }
};

TEST_P(DaysBothWaysTest, TellsWhatTheOtherWayTells) {
  const Route& route = GetParam();
  server->RunCommand("grant 25:500");
  server->RunCommand("addsold 1000");
  Attack();
  const Told first = WhatIsTold();
  ASSERT_EQ(first.loginDays, 1) << "the role's first day is counted at its first log-in";
  ASSERT_GT(first.nextDayPoint, 0) << "the VIP window promises points for tomorrow";

  Play(route.way, route.midnights);
  const Told after = WhatIsTold();
  // Visited on each new day while online; on the day of his return alone when away.
  const int visited = route.way == Way::Online ? route.midnights : 1;
  EXPECT_EQ(after.loginDays, first.loginDays + visited) << after;
  Reopen();
  const Told reopened = WhatIsTold();
  EXPECT_EQ(reopened, after) << "the client closed and opened again on the same day";

  // The same visits played the other way come to the same: a lord away over one midnight each day.
  Await(Connection().Close());
  server.reset();
  std::filesystem::remove_all(Folder() / "accounts");
  last.clear();
  StartServer();
  LogIn();
  server->RunCommand("grant 25:500");
  server->RunCommand("addsold 1000");
  Attack();
  for (int day = 0; day < visited; ++day) Play(Way::Away, 1);
  EXPECT_EQ(WhatIsTold(), after) << "each day visited once, away over each midnight";
}

INSTANTIATE_TEST_SUITE_P(Days, DaysBothWaysTest,
                         testing::Values(Route{"OnlineAcrossOne", Way::Online, 1}, Route{"AwayOverOne", Way::Away, 1},
                                         Route{"OnlineAcrossTwo", Way::Online, 2}, Route{"AwayOverTwo", Way::Away, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sandbox
