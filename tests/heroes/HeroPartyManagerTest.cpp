/*
 * Checks the party model without a window: selecting a hero, telling listeners, storing favour and
 * counting down to the next update.
 */
#include "common/time/DateTimeUtils.h"
#include "config/heroes/Heroes.h"
#include "heroes/RosterTest.h"
#include "heroes/recruit/HeroPartyManager.h"

namespace game {
namespace {

class HeroPartyManagerTest : public test::RosterTest {};

// Counts selection changes only; the other callbacks are empty because the interface requires
// them.
struct Counting : PartyListener {
  int selects = 0;
  void OnSelectChanged() override { ++selects; }
  void OnOneHeroDataChanged(int) override {}
  void OnAllDataChanged() override {}
};

TEST_F(HeroPartyManagerTest, ASelectionAlwaysTellsAndPicksOnlyPartyHeroes) {
  HeroPartyManager party;
  EXPECT_FALSE(party.GetSelectedHero());
  EXPECT_EQ(party.GetHeroFeel(10027), 0);
  Counting listener;
  // The list holds a plain pointer, so the listener must outlive every notification.
  party.Listeners.push_back(&listener);
  party.SetSelectedHeroConfigId(10027);
  party.SetSelectedHeroConfigId(10027);
  EXPECT_EQ(listener.selects, 2) << "the same id tells again";
  ASSERT_TRUE(party.GetSelectedHero());
  EXPECT_EQ(party.GetSelectedHero()->Id, 10027);
  for (const auto& [id, hero] : party.HeroConfigDic()) EXPECT_TRUE(hero->Type >= 1 && hero->Type <= 3) << id;
  party.ChangeHeroFeel(10027, 120);
  EXPECT_EQ(party.GetHeroFeel(10027), 120);
}

TEST(HeroPartyData, CountsDownFromWhenItCame) {
  // Came 100 seconds ago with 600 to run, so 500 remain; the tolerance of 1 allows for the clock
  // ticking between the two reads.
  const HeroPartyData data{.NearlyUpdataTime = DateTimeUtils::NowDateTimestampInSec() - 100, .lastTime = 600};
  EXPECT_NEAR(data.GetTimeCountDown(), 500, 1);
}

}  // namespace
}  // namespace game
