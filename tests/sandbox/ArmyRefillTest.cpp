// Refill tops each group of an army up to what its hero leads, from the idle soldiers of the kind he leads, and tells
// the client the army and the idle soldiers that are left.

#include <gmock/gmock.h>

#include "network/SendMessageExtension.h"
#include "protocol/army/Armies.h"
#include "protocol/heroes/Heroes.h"
#include "sandbox/rules/Heroes.h"
#include "sandbox/rules/Reports.h"
#include "tests/sandbox/SandboxTest.h"

namespace sandbox {
namespace {

using game::SendOperation;

constexpr int kSwordsmen = 1001, kPikemen = 2001, kFirstHero = 10027;

class ArmyRefillTest : public test::SandboxTest {
 protected:
  ArmyRefillTest() {
    Keep({SC_ArmyInfoOne::kMsgId, SC_SoldInfo::kMsgId});
    LogIn();
    Frame();
  }

  Player& Me() { return server->CurrentPlayer(); }
  Ptr<ArmyInfoOne> FirstArmy() { return Me().State<SC_ArmyInfo>().ArmyAll[0]; }
  int Idle(int soldierId) {
    const auto stack =
        Me().State<SC_SoldInfo>().SoldInfo.Find([&](const auto& bean) { return bean->SoldId == soldierId; });
    return stack ? stack->SoldNum : 0;
  }
  // Leaves this many of the kind idle.
  void SetIdle(int soldierId, int count) {
    auto& idle = Me().State<SC_SoldInfo>().SoldInfo;
    std::erase_if(idle, [&](const auto& bean) { return bean->SoldId == soldierId; });
    if (count > 0) idle.push_back(New<SoldBean>(SoldBean{.SoldId = soldierId, .SoldNum = count}));
  }
  int Troop() { return OwnedHero(Me(), kFirstHero)->Troop; }
};

// The first army's hero came home from a battle with 300 of his 500 swordsmen.
TEST_F(ArmyRefillTest, ABattlesLossesAreFilledUpFromTheIdleSoldiersOfTheHerosKind) {
  TakeCasualties(Me(), FirstArmy(), {{.wounded = 150, .lost = 50}});
  Frame(3);
  ASSERT_EQ(FirstArmy()->ArmyInfo[0]->SoldNum, 300);
  const int troop = Troop();
  ASSERT_GT(troop, 300);

  struct Case {
    const char* what;
    int idle;  // swordsmen idle before the refill
    int after;
  };
  for (const auto& [what, idle, after] :
       {Case{"a few short", 100, 400}, Case{"none", 0, 300}, Case{"enough", 1500, 0}}) {
    SCOPED_TRACE(what);
    FirstArmy()->ArmyInfo[0]->SoldNum = 300;
    SetIdle(kSwordsmen, idle);
    const int pikemen = Idle(kPikemen);
    last.clear();
    ASSERT_TRUE(Await(SendOperation(CS_AutoAddSold{.ArmyId = 1})));
    Frame(3);
    const int filled = after ? after : troop;
    const auto& group = *FirstArmy()->ArmyInfo[0];
    EXPECT_EQ(group.SoldId, kSwordsmen);
    EXPECT_EQ(group.SoldNum, filled);
    EXPECT_EQ(Idle(kSwordsmen), idle - (filled - 300));
    EXPECT_EQ(Idle(kPikemen), pikemen) << "no other kind is taken";
    // The client is told what the army holds now and what is left idle.
    ASSERT_TRUE(Last<SC_ArmyInfoOne>());
    EXPECT_EQ(Last<SC_ArmyInfoOne>()->ArmyInfoOne->ArmyInfo[0]->SoldNum, filled);
    ASSERT_TRUE(Last<SC_SoldInfo>());
  }
}

}  // namespace
}  // namespace sandbox
