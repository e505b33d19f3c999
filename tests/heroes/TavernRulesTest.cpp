#include "heroes/RosterTest.h"
#include "network/SendMessageExtension.h"
#include "protocol/heroes/Recruiting.h"

namespace game {
namespace {

constexpr int kCommon = 1, kGolden = 2, kWrit = 150;

class TavernRulesTest : public test::RosterTest {
 protected:
  TavernRulesTest() {
    LogIn();
    // The tavern shows its cards once the muster is taken.
    server->CurrentPlayer().Data().TiggerVisitState = 2;
  }

  Ptr<SC_RollCardInfo> Info() {
    return Await(ServerConnector::SendToGameSvr(CS_RollCardInfo{}).WithAwaiter<SC_RollCardInfo>(true)).Result;
  }
  Ptr<SC_RollCard> Draw(int type, int ten) {
    return Await(ServerConnector::SendToGameSvr(CS_RollCard{.Type = type, .Ten = ten}).WithAwaiter<SC_RollCard>(true))
        .Result;
  }
};

TEST_F(TavernRulesTest, FreeDrawsComeOneAtATimeAndThenTheCardIsPaid) {
  const auto info = Info();
  ASSERT_TRUE(info);
  EXPECT_EQ(info->Result, 2);
  ASSERT_EQ(info->Info.size(), 2u);
  EXPECT_EQ(info->Info[0]->Type, kCommon);
  EXPECT_EQ(info->Info[0]->FreeTime, 3);
  EXPECT_EQ(info->Info[0]->NextFreeTime, 0);

  server->RunCommand("set 11 0");
  const auto free = Draw(kCommon, 0);
  ASSERT_TRUE(free);
  EXPECT_EQ(free->Result, 2);
  EXPECT_EQ(free->Reward.size(), 1u);
  EXPECT_EQ(free->Info->FreeTime, 2);
  EXPECT_EQ(free->Info->NextFreeTime, 600);

  // The next free draw is not due: with neither writ nor silver the draw fails.
  EXPECT_EQ(Draw(kCommon, 0)->Result, 0);
  server->RunCommand(fmt::format("grant {}:1", kWrit));
  EXPECT_EQ(Draw(kCommon, 0)->Result, 2);
  EXPECT_EQ(Draw(kCommon, 0)->Result, 0);

  // Ten minutes on the next free draw is due again, and the count-down is measured from now.
  Advance(300s);
  EXPECT_EQ(Info()->Info[0]->NextFreeTime, 300);
  Advance(300s);
  EXPECT_EQ(Draw(kCommon, 0)->Info->FreeTime, 1);
}

TEST_F(TavernRulesTest, EachCardsFreeDrawsComeBackTheNextDayAsItsRowSays) {
  server->RunCommand("set 11 0");
  server->RunCommand("set 10 0");
  const auto spendFree = [&](int type, int free) {
    for (int i = 0; i < free; ++i) {
      const auto draw = Draw(type, 0);
      ASSERT_EQ(draw->Result, 2) << type << " draw " << i;
      EXPECT_EQ(draw->Info->FreeTime, free - 1 - i);
      engine::Clock::Advance(600s);
    }
    EXPECT_EQ(Draw(type, 0)->Result, 0) << "a free draw beyond the row's " << free;
  };
  spendFree(kCommon, 3);
  spendFree(kGolden, 1);
  const auto spent = Info();
  EXPECT_EQ(spent->Info[0]->FreeTime, 0);
  EXPECT_EQ(spent->Info[1]->FreeTime, 0);

  // Past midnight the common card has its three again, due at once; the golden card its one, due when its day-long
  // cool-down from the last free draw ends.
  const int64_t goldenDrawnAt = sandbox::Now() - 600'000;
  engine::Clock::Advance(std::chrono::milliseconds(sandbox::kDay - sandbox::Now() % sandbox::kDay + 1000));
  Frame();
  const auto next = Info();
  EXPECT_EQ(next->Info[0]->FreeTime, 3);
  EXPECT_EQ(next->Info[0]->NextFreeTime, 0);
  EXPECT_EQ(next->Info[1]->FreeTime, 1);
  EXPECT_EQ(next->Info[1]->NextFreeTime, (goldenDrawnAt + sandbox::kDay - sandbox::Now() + 999) / 1000);
  spendFree(kCommon, 3);
  engine::Clock::Advance(std::chrono::seconds(next->Info[1]->NextFreeTime));
  EXPECT_EQ(Draw(kGolden, 0)->Result, 2);
}

TEST_F(TavernRulesTest, TenDrawsBringTenAndTheGoldenCardFallsBackOnGold) {
  server->RunCommand(fmt::format("grant {}:10", kWrit));
  const auto ten = Draw(kCommon, 1);
  ASSERT_EQ(ten->Result, 2);
  EXPECT_EQ(ten->Reward.size(), 10u);
  for (const auto& reward : ten->Reward) EXPECT_TRUE(reward->Type >= 0 && reward->Type <= 2) << reward->Type;
  EXPECT_EQ(Draw(kCommon, 1)->Result, 0);

  server->RunCommand("set 10 2700");
  const auto golden = Draw(kGolden, 1);
  ASSERT_EQ(golden->Result, 2);
  EXPECT_EQ(golden->Reward.size(), 10u);
  // A golden hero is one of the rare ones; a hero joins once, and comes as shards after that.
  const List<int> rare{10027, 10054, 10072, 10086};
  List<int> joined;
  for (const auto& reward : golden->Reward) {
    if (reward->Type == 0) continue;
    EXPECT_TRUE(rare.Contains(reward->RwId)) << reward->RwId;
    if (reward->Type == 1) {
      EXPECT_FALSE(joined.Contains(reward->RwId)) << reward->RwId;
      joined.push_back(reward->RwId);
    }
  }
  EXPECT_EQ(Draw(kGolden, 1)->Result, 0);

  // No window lists a card of type 99: it is refused before anything is drawn or paid.
  const auto none = Draw(99, 0);
  EXPECT_NE(none->Result, 2);
  EXPECT_TRUE(none->Reward.empty());
}

// Each card's row weighs its two reward lists, one of goods and one of heroes: over many draws the goods come in the
// share that the goods' list weighs.
TEST_F(TavernRulesTest, EachDrawPicksOneOfTheCardsListsByTheListsWeights) {
  constexpr int kTens = 150;
  struct Case {
    int card, recruitItem, goodsPercent;
  };
  for (const Case& each : {Case{kCommon, kWrit, 60}, Case{kGolden, 151, 30}}) {
    server->RunCommand(fmt::format("grant {}:{}", each.recruitItem, 10 * kTens));
    int goods = 0, all = 0;
    for (int i = 0; i < kTens; ++i) {
      const auto ten = Draw(each.card, 1);
      ASSERT_TRUE(ten && ten->Result == 2) << each.card << " draw " << i;
      for (const auto& reward : ten->Reward) goods += reward->Type == 0;
      all += ten->Reward.Count();
    }
    ASSERT_EQ(all, 10 * kTens);
    // Four and a half standard deviations either way of the weighed share; an even pick lies far outside.
    EXPECT_NEAR(goods * 100.0 / all, each.goodsPercent, 5.5) << each.card;
  }
}

}  // namespace
}  // namespace game
