/*
 * Checks what the game reports to the attribution, ranking and forum services, using local
 * services that record each call. A test triggers game events, then compares the records;
 * attribution tokens are first turned back into event names by SentEvents. The records grow
 * through a test unless it clears them, so later expectations include earlier entries.
 */
#include "engine/io/Preferences.h"
#include "platform/analytics/AdjustManager.h"
#include "platform/analytics/Leaderboard.h"
#include "platform/services/LocalServices.h"
#include "support/journey/ClientTest.h"

namespace game {
namespace {

class Analytics : public test::ClientTest {
 protected:
  LocalServices& Local() { return OutsideServices::Local(); }

  /// The names behind the tokens that reached the attribution service, by the sample configuration.
  List<std::string> SentEvents() {
    List<std::string> names;
    const Ref<AdjustEventData> config = AdjustManager::Instance().Config();
    // An entry is a token, for some events followed by a space and more text. Only the token is
    // replaced: one with "5900 KRW" behind it becomes "Purchase 5900 KRW". A token that matches no
    // iosKey is kept with a question mark in front, so it shows up in a failed comparison.
    for (const std::string& token : Local().attribution.events) {
      const auto entry =
          std::ranges::find(config->EventList, token.substr(0, token.find(' ')), &KoreanAdjustEvent::iosKey);
      names.push_back(entry == config->EventList.end()
                          ? "?" + token
                          : entry->eventKey +
                                token.substr(token.find(' ') == std::string::npos ? token.size() : token.find(' ')));
    }
    return names;
  }
};

TEST_F(Analytics, LevelMilestonesGoOutOncePerPlayerAlsoAfterARestart) {
  EXPECT_EQ(AdjustManager::Instance().Config()->EventList.size(), 40u);
  {
    // Level 23 passes the milestones 5, 10, 15 and 20, and the repeated call adds nothing.
    // Building 101 reports 4 when it reaches level 5 and then 6, while building 102 reports
    // nothing even at level 30.
    GameEventMilestones milestones(42);
    milestones.OnPlayerLevel(23);
    milestones.OnPlayerLevel(23);
    milestones.OnBuildLevelLevel(101, 5);
    milestones.OnBuildLevelLevel(102, 30);
    milestones.OnBuildLevelLevel(101, 6);
  }
  EXPECT_THAT(SentEvents(), testing::ElementsAre("lord_level_05", "lord_level_10", "lord_level_15", "lord_level_20",
                                                 "main_build_04", "main_build_06"));
  // The record is kept under a key that ends in the player's id, which is what separates players
  // on one device.
  EXPECT_TRUE(Preferences::GetString("GameEventData_42").contains(R"("level":20,"isSend":true)"));

  // The next run reads what was sent; another player on the device has a record of their own.
  Local().attribution.events.clear();
  GameEventMilestones nextRun(42), other(7);
  nextRun.OnPlayerLevel(100);
  other.OnPlayerLevel(5);
  // Player 42 already sent the levels up to 20, so level 100 adds 25, 30 and so on to 100, which
  // are 16 events at indexes 0 to 15. Player 7 adds the seventeenth.
  EXPECT_EQ(SentEvents().size(), 17u);
  EXPECT_EQ(SentEvents()[15], "lord_level_100");
  EXPECT_EQ(SentEvents()[16], "lord_level_05");
}

TEST_F(Analytics, RevenueAndNamedEventsUseTheTokensOfTheStoreFlavour) {
  AdjustManager::Start("a1b2c3d4e5f6");
  AdjustManager::SetKoreanPlatform(AdjustManager::PlatformType::GoogleAndIOS);
  AdjustManager::InitPurchaseEvent(
      std::string(AdjustEventData::NameOf(AdjustEventData::KoreanAdjustEventEnum::Purchase)), "KRW");
  AdjustManager::TrackKoreanRevenueEvent(5900);
  AdjustManager::Instance().TrackSimpleEvent(GameEventId::app_login);
  // An unknown name is dropped: the list below holds only the two known events.
  AdjustManager::Instance().TrackSimpleEvent("no_such_event");
  EXPECT_EQ(Local().attribution.appToken, "a1b2c3d4e5f6");
  EXPECT_THAT(SentEvents(), testing::ElementsAre("Purchase 5900 KRW", "app_login"));
  // From here on the tokens come from oneKey, which SentEvents does not look up, so the raw token
  // is compared.
  AdjustManager::SetKoreanPlatform(AdjustManager::PlatformType::OneStore);
  AdjustManager::TrackKoreanSimpleEvent(AdjustEventData::KoreanAdjustEventEnum::lord_level_100);
  EXPECT_EQ(Local().attribution.events.back(),
            AdjustManager::Instance().Config()->GetEventData("lord_level_100")->oneKey);
}

TEST_F(Analytics, ScoresAndAchievementsAreReportedOnlyWhileSignedIn) {
  Leaderboard& board = Leaderboard::Instance();
  EXPECT_EQ(board.Config()->EventList.size(), 19u);
  // A score reached before signing in is dropped, not kept for later: the final list has the
  // Level6 score once, from the call after the sign-in.
  board.UnlockAnLeaderboard(1, 6);
  EXPECT_TRUE(Local().games.reports.empty());

  ExpectError("Init Leaderboard");
  ExpectError("current Logged");
  Local().games.showLeaderboards = nullptr;  // the service alone: no one has signed in to see the game's rankings
  Local().games.signIn = LocalServices::Outcome::Fail;
  // The rankings are opened even though the sign-in fails, after exactly one try.
  const Task<> shown = board.ShowLeaderboard();
  RunUntil([&] { return shown.IsDone(); });
  EXPECT_EQ(Local().games.authentications, 1);
  EXPECT_THAT(Local().games.reports, testing::ElementsAre("leaderboards"));

  Local().games.signIn = LocalServices::Outcome::Succeed;
  const Task<> init = board.InitGooglePlayService();
  RunUntil([&] { return init.IsDone(); });
  ASSERT_TRUE(board.IsLogged());
  const std::string& level6 = board.Config()->GetEventData(LeaderboardEventEnum::Level6)->eventValue;
  const std::string& stages15 = board.Config()->GetEventData(LeaderboardEventEnum::ClearedScenario15)->eventValue;
  // Only the pairs {1, 6} and {2, 15} match an entry and are sent; the other three leave no
  // report.
  for (const auto [type, num] : {std::pair{1, 5}, {1, 6}, {2, 12}, {2, 15}, {3, 6}})
    board.UnlockAnLeaderboard(type, num);
  board.UnlockAnAchievement(LeaderboardEventEnum::FirstRob);
  EXPECT_THAT(
      Local().games.reports,
      testing::ElementsAre("leaderboards", "score 5 " + level6, "score 5 " + stages15,
                           "progress 100 " + board.Config()->GetEventData(LeaderboardEventEnum::FirstRob)->eventValue));
}

TEST_F(Analytics, TheForumOpensItsHomePage) {
  NaverCafeController& forum = NaverCafeController::Instance();
  forum.CafeId = 30111222;
  forum.SetUp();
  forum.OnClickGlinkButton();
  EXPECT_EQ(Local().forum.cafeId, 30111222);
  EXPECT_EQ(Local().forum.channelCode, "ko");
  // Setting up and one tap on the button make exactly these three calls, in this order.
  EXPECT_THAT(Local().forum.calls, testing::ElementsAre("init", "widget false 60", "home"));
}

}  // namespace
}  // namespace game
