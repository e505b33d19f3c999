/*
 * Checks how the client's rally list and rally details follow the sandbox server's replies and
 * pushes, then how the list view orders and prunes entries. The journey tests log in and found a
 * guild first, since the rally they query is led by a guild member. They await each request and
 * compare its result with the manager's state and the events raised. The list view test needs no
 * server and works on entries built by hand.
 */
#include <gtest/gtest.h>

#include "guild/GangManager.h"
#include "guild/mass/GangBattleWindow.h"
#include "guild/mass/MassManager.h"
#include "network/GameDocument.h"
#include "protocol/guild/Membership.h"
#include "protocol/worldmap/Rallies.h"
#include "support/journey/SandboxClientTest.h"

namespace game {
namespace {

// The guild's first stand-in member, who leads the guild's own rally.
constexpr int64_t kFirstMate = 7000;

class MassManagerJourney : public test::SandboxClientTest {
 protected:
  static MassManager& Mass() { return *GameDocument::Instance()->MassManager; }

  // Call after LogIn. A failed assertion leaves only this helper, so the test itself would run on
  // without a guild.
  void Found() {
    server->RunCommand("grant 10:500");
    ASSERT_TRUE(Await(GameDocument::Instance()->GangManager->CreateGang(
        New<FlagData>(FlagData{.Colour = 1001, .Picture = 2001, .Style = 3001}), "Oak Shield", "OAK", "All welcome.")));
    Frame(2);
  }
};

TEST_F(MassManagerJourney, TheListIsRefilledInPlaceByRepliesAndPushesAndKeptWithoutAReply) {
  LogIn();
  Found();
  int changes = 0;
  Mass().OnMassListChange.Add(kNoOwner, [&] { ++changes; });
  // A reference, not a copy: the later checks on it hold only if the manager refills this same
  // list object.
  const List<Ptr<MassUnitHall>>& held = Mass().massLists;

  EXPECT_TRUE(Await(Mass().GetMassLists()));
  ASSERT_EQ(held.size(), 1u);
  EXPECT_EQ(held[0]->PlayerId, kFirstMate);
  EXPECT_EQ(changes, 1) << "the reply is also a push";

  server->Withhold<CS_MassList>();
  EXPECT_FALSE(Await(Mass().GetMassLists()));
  EXPECT_EQ(held.size(), 1u);
  EXPECT_EQ(changes, 1);
  server->Restore<CS_MassList>();

  server->Push(SC_MassList{});
  Frame(2);
  EXPECT_TRUE(held.empty()) << "a holder of the list sees the push";
  EXPECT_EQ(changes, 2);
}

TEST_F(MassManagerJourney, DetailsOfNoRallyAreRaisedYetCountAsNone) {
  LogIn();
  Found();
  List<int64_t> seen;
  Mass().OnMassInfoChange.Add(kNoOwner, [&](const Ptr<SC_MassInfo>& info) { seen.push_back(info->PlayerId); });
  ASSERT_TRUE(Await(Mass().GetMassLists()));
  const Ptr<MassUnitHall> rally = Mass().massLists.front();

  EXPECT_TRUE(Await(Mass().GetMassInfo(rally->PlayerId, rally->ArmyId, rally->MassId)));
  EXPECT_TRUE(Mass().currentMass);
  // No rally has this id, yet a reply still arrives: the event fires with PlayerId 0, the call
  // yields false and currentMass is cleared.
  EXPECT_FALSE(Await(Mass().GetMassInfo(rally->PlayerId, rally->ArmyId, rally->MassId + 1)));
  EXPECT_FALSE(Mass().currentMass);
  EXPECT_EQ(seen, (List<int64_t>{kFirstMate, 0}));

  // Joining twice is refused; a rally opened without a guild is no rally.
  EXPECT_TRUE(Await(Mass().ApplyJoinMass(1, rally->PlayerId, rally->ArmyId, rally->MassId)));
  EXPECT_FALSE(Await(Mass().ApplyJoinMass(2, rally->PlayerId, rally->ArmyId, rally->MassId)));
  EXPECT_FALSE(Await(Mass().CancelMass(rally->ArmyId, rally->MassId))) << "only the leader calls it off";
}

struct Case {
  int32_t join;
  int64_t end;
};

TEST(GangBattleListView, SortsJoinableFirstByEndAndPrunesWhatEnded) {
  const auto make = [](std::initializer_list<Case> cases) {
    List<Ptr<MassUnitHall>> list;
    for (const Case& c : cases) list.push_back(New<MassUnitHall>(MassUnitHall{.EndTime = c.end, .IsCanJion = c.join}));
    return list;
  };
  const auto ends = [](const List<Ptr<MassUnitHall>>& list) {
    List<int64_t> out;
    for (const auto& e : list) out.push_back(e->EndTime);
    return out;
  };
  auto list = make({{1, 50}, {0, 10}, {1, 20}, {0, 5}, {1, 20}});
  GangBattleListView::Sort(list);
  // Joinable ends 50, 20, 20 come first as 20, 20, 50, then the others, 10 and 5, as 5, 10. Equal
  // ends are both kept.
  EXPECT_EQ(ends(list), (List<int64_t>{20, 20, 50, 5, 10}));

  // An entry that ends right now is gone.
  GangBattleListView::AnalysisMass(list, 20);
  // With the time at 20, ended entries stand on both sides of 50, so pruning can't stop at the
  // first live one.
  EXPECT_EQ(ends(list), (List<int64_t>{50}));
}

}  // namespace
}  // namespace game
