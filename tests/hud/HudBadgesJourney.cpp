// The red dots of the city's heads-up display, as a lord who comes into the city sees them.

#include "engine/io/Clock.h"
#include "engine/scene/Node.h"
#include "events/prayer/PrayManager.h"
#include "events/quests/QuestsManager.h"
#include "protocol/events/Activities.h"
#include "protocol/player/Quests.h"
#include "reliability/LoggedInJourney.h"
#include "sandbox/GameServer.h"

namespace game {
namespace {

class HudBadgesJourney : public LoggedInJourney {
 protected:
  void SetUp() override { BootIntoTheCity(); }

  static constexpr const char* kDailyDot = "MainCityWindow/daily/badge/dot";
  static constexpr const char* kQuestsDot = "MainCityWindow/quests/badge/dot";
};

// The day's sign-in and the welfare's step are behind the lord, and his free prayer is ready: the daily events' button
// says so from the first frame of the city, as its prayer page does. Once prayed, the dot goes, and it comes back with
// the next free prayer.
TEST_F(HudBadgesJourney, TheDailyEventsButtonShowsTheFreePrayerFromTheFirstFrameAndAgainWhenItReturns) {
  server->RunCommand("badge 2001 0");
  server->RunCommand("badge 2010 0");
  LogOutAndIn();
  EXPECT_TRUE(IsShown(kDailyDot));
  Picture("HudWithTheFreePrayer");

  const auto praying = GameDocument::Instance()->PrayManager->PrayOne(PrayManager::FreePrayType);
  ASSERT_TRUE(RunUntil([&] { return !praying.IsPending(); }, 5s));
  Frame(3);
  EXPECT_FALSE(IsShown(kDailyDot));
  engine::Clock::Advance(4h - 1min);
  Frame(3);
  EXPECT_FALSE(IsShown(kDailyDot));
  engine::Clock::Advance(2min);
  Frame(3);
  EXPECT_TRUE(IsShown(kDailyDot));
}

// A quest done and not yet delivered puts a dot on the quests button; delivering every
// one takes it away.
TEST_F(HudBadgesJourney, TheQuestsButtonShowsWhileAQuestWaitsToBeDelivered) {
  QuestsManager& quests = *GameDocument::Instance()->QuestsManager;
  server->RunCommand("quests");
  Frame(3);
  ASSERT_GT(quests.NewMainCount(), 0);
  EXPECT_TRUE(IsShown(kQuestsDot));
  Picture("HudWithAQuestToDeliver");

  // A delivery may open quests that are done already: each round delivers what is ready then.
  for (int round = 0; round < 20 && quests.NewMainCount() > 0; ++round) {
    List<int32_t> done;
    for (const auto& [id, quest] : quests.dics) {
      if (quest->state == static_cast<int32_t>(QuestsState::Finished)) done.push_back(id);
    }
    List<int32_t> gears;
    for (const auto& [score, gear] : quests.dailys) {
      if (gear->State == 0 && gear->Score <= quests.currentDailyValue()) gears.push_back(score);
    }
    // Each is delivered by its own button, one at a time.
    for (const int32_t id : done) {
      const auto delivered = quests.QuestsAward(id);
      ASSERT_TRUE(RunUntil([&] { return !delivered.IsPending(); }, 5s));
    }
    for (const int32_t score : gears) {
      const auto claimed = quests.QuestDailyAward(score);
      ASSERT_TRUE(RunUntil([&] { return !claimed.IsPending(); }, 5s));
    }
    Frame(3);
    EXPECT_EQ(IsShown(kQuestsDot), quests.NewMainCount() > 0);
  }
  Frame(3);
  ASSERT_EQ(quests.NewMainCount(), 0);
  EXPECT_FALSE(IsShown(kQuestsDot));
}

}  // namespace
}  // namespace game
