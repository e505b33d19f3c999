// The red dots of the city's heads-up display, as a lord who comes into the city sees them.

#include <algorithm>
#include <set>

#include "city/hud/MainCityBtnUnlockManager.h"
#include "city/hud/MainCityWindow.h"
#include "engine/io/Clock.h"
#include "engine/scene/Node.h"
#include "events/prayer/PrayManager.h"
#include "events/quests/QuestsManager.h"
#include "events/sevenday/WeeklyGoalWindow.h"
#include "network/ServerConnector.h"
#include "protocol/events/Activities.h"
#include "protocol/player/Quests.h"
#include "reliability/LoggedInJourney.h"
#include "sandbox/GameServer.h"
#include "sandbox/rules/Badges.h"
#include "support/journey/FreshWindow.h"
#include "ui/framework/UIManager.h"
#include "ui/reddot/RedPointItem.h"

namespace game {
namespace {

class HudBadgesJourney : public LoggedInJourney {
 protected:
  void SetUp() override { BootIntoTheCity(); }

  // Plays frames until the condition holds, for at most the span: false, and no failure, when it does not.
  bool Within(test::Seconds limit, const std::function<bool()>& condition) {
    for (int frame = 0; !condition(); ++frame) {
      if (frame * kFrameSeconds > limit.count()) return false;
      Frame();
    }
    return true;
  }

  static constexpr const char* kDailyDot = "MainCityWindow/daily/badge/dot";
  static constexpr const char* kQuestsDot = "MainCityWindow/quests/badge/dot";
  static constexpr const char* kSevenDayDot = "MainCityWindow/sevenDay/badge/dot";
  static constexpr int kDayOne = 10488, kDayTwo = 72601, kDayThree = 54883;

  // From the HUD's button to the lord's day of the seven, where every goal that waits is claimed by its row's button;
  // the window is closed again. The day's tab is its label's text id. Gives how many were claimed.
  int ClaimTheDaysGoals(int tab) {
    Tap("MainCityWindow/sevenDay/button/icon");
    const auto window = [] { return UIManager::Instance().FindWindow<WeeklyGoalWindow>(); };
    // Each day's tab has a page of its own.
    const auto page = [&] {
      if (!window() || window()->IsLoading() || window()->CurrentPageCode() != tab) return Ref<WeeklyGoalPage>();
      for (const auto& shown : window()->Pages()) {
        if (shown.PageCode == tab && shown.Content) return shown.Content->Get<WeeklyGoalPage>();
      }
      return Ref<WeeklyGoalPage>();
    };
    if (RunUntil([&] { return window() && !window()->IsLoading(); }, 10s) && window()->CurrentPageCode() != tab) {
      Tap("TabPageWindowButton_" + std::to_string(tab));
    }
    if (!RunUntil([&] { return page() && page()->ListView->ContentAt(0); }, 10s)) {
      ADD_FAILURE() << "the seven days' page did not open";
      return 0;
    }
    Frame(4);
    int claimed = 0;
    // The goals that wait come first in the list.
    for (; claimed < 3; ++claimed) {
      const Ref<Node> row = page()->ListView->ContentAt(0);
      const Ref<WeeklyPageListItem> item = row ? row->Get<WeeklyPageListItem>() : Ref<WeeklyPageListItem>();
      if (!item || !item->Buttons[0]->ActiveSelf()) break;
      Tap(item->Buttons[0]);
      Frame(4);
      Advance(3s);
      if (IsShown("ItemsGainWindow")) Tap("ItemsGainWindow/_backGround");
      Advance(1s);
    }
    Tap("TabPageRoot/close");
    Frame(4);
    return claimed;
  }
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

// A reached goal of a day that has come puts a dot on the HUD's "Seven Days" button, which the last claim takes away;
// a day's turn that opens a goal reached the day before brings it back, for a lord in the game across midnight and for
// one who comes back after a night away.
TEST_F(HudBadgesJourney, TheSevenDaysButtonShowsWhileAGoalOfADayThatHasComeWaits) {
  // A new lord's first goal, a log-in, is reached.
  EXPECT_TRUE(IsShown(kSevenDayDot));
  Picture("HudWithASevenDayGoal");
  EXPECT_EQ(ClaimTheDaysGoals(kDayOne), 1);
  EXPECT_FALSE(IsShown(kSevenDayDot));

  // The second day's gathering, done on the first, waits for its day.
  server->RunCommand("deed gather 13 5000");
  Frame(3);
  EXPECT_FALSE(IsShown(kSevenDayDot));
  PlayOnToMidnight();
  Frame(3);
  Picture("HudAtTheSecondDaysTurn");
  DismissNotices();
  EXPECT_TRUE(IsShown(kSevenDayDot)) << "the second day opens with its goal reached";
  EXPECT_GE(ClaimTheDaysGoals(kDayTwo), 1);
  EXPECT_FALSE(IsShown(kSevenDayDot));

  // The third day's level reached on the second, and the lord away over its midnight.
  server->RunCommand("deed level 0 3");
  Frame(3);
  EXPECT_FALSE(IsShown(kSevenDayDot));
  GameDocument::Instance()->LoginManager->Logout();
  ASSERT_TRUE(RunUntil([&] { return Director() && Director()->CurrentScene == AC_Scenes::Items::Login; }, 30s));
  // Away until the next morning.
  constexpr int64_t kDay = 24LL * 3600 * 1000;
  const int64_t now = engine::Clock::UnixMilliseconds();
  engine::Clock::Advance(std::chrono::milliseconds((now / kDay + 1) * kDay - now) + 8h);
  EnterFromTheSignIn();
  Frame(3);
  EXPECT_TRUE(IsShown(kSevenDayDot)) << "the third day came while the lord was away";
  Picture("HudWithASevenDayGoalAfterANightAway");
  EXPECT_GE(ClaimTheDaysGoals(kDayThree), 1);
  EXPECT_FALSE(IsShown(kSevenDayDot));
}

// The official ranks' button stands over the two badges of the ranks that the HUD asks the server for, the salary that
// waits and the rank that may be taken: either lights it, and it goes once neither is on.
// The seven days' button opens the lord's day as the server counts it: after a midnight played online, and after one
// that the server's clock reached ahead of the client's estimate of it (the client learns that clock as it logs in).
TEST_F(HudBadgesJourney, TheSevenDaysButtonOpensTodaysPageAfterAMidnightOnlineAndOneTheServerReachedFirst) {
  const auto tapTheButton = [&] {
    UIManager::Instance().FinishWindow<WeeklyGoalWindow>();
    Frame(3);
    DismissNotices();
    Tap("MainCityWindow/sevenDay/button/icon");
    const auto window = [] { return UIManager::Instance().FindWindow<WeeklyGoalWindow>(); };
    if (!RunUntil([&] { return window() && !window()->IsLoading(); }, 10s)) return 0;
    return window()->CurrentPageCode();
  };
  ASSERT_EQ(tapTheButton(), kDayOne);
  PlayOnToMidnight();
  Frame(5);
  EXPECT_EQ(tapTheButton(), kDayTwo);

  ASSERT_NO_FATAL_FAILURE(TurnTheServersDayAheadOfTheClientsClock(*server));
  EXPECT_EQ(tapTheButton(), kDayThree);
}

TEST_F(HudBadgesJourney, TheOfficialButtonShowsWhileASalaryOrARankWaits) {
  static constexpr const char* kOfficialDot = "MainCityWindow/official/button/badge/dot";
  server->RunCommand("badge 3001 0");
  server->RunCommand("badge 3002 0");
  LogOutAndIn();
  EXPECT_FALSE(IsShown(kOfficialDot));
  for (const int type : {3001, 3002}) {
    server->RunCommand(fmt::format("badge {} 1", type));
    LogOutAndIn();
    EXPECT_TRUE(IsShown(kOfficialDot)) << "badge " << type;
    Picture(fmt::format("HudWithTheOfficialBadge{}", type));
    server->RunCommand(fmt::format("badge {} 0", type));
    LogOutAndIn();
    EXPECT_FALSE(IsShown(kOfficialDot)) << "badge " << type;
  }
}

// A stage of an honour reached lights the honours' button, as it lights its page's tab in the book.
TEST_F(HudBadgesJourney, TheHonoursButtonShowsWhileAStageWaitsToBeClaimed) {
  static constexpr const char* kHonoursDot = "MainCityWindow/honors/button/badge/dot";
  EXPECT_FALSE(IsShown(kHonoursDot));
  server->RunCommand("deed train 0 20");
  LogOutAndIn();
  EXPECT_TRUE(IsShown(kHonoursDot));
  Picture("HudWithAnHonourWaiting");
}

// Every button of the HUD whose window carries badges carries a dot of its own, so that nothing that waits in a window
// waits behind a button that says nothing: each button is tapped as a player would, and the window it opens read.
TEST_F(HudBadgesJourney, EveryButtonWhoseWindowCarriesBadgesCarriesADotOfItsOwn) {
  std::vector<std::string> buttons;
  for (const Ref<MainCityBtnState>& state : Find("MainCityWindow")->GetAllInChildren<MainCityBtnState>()) {
    if (const Ref<Node> icon = state->node->FindDeep("icon"); icon && icon->ActiveInHierarchy()) {
      const std::string path = icon->Path();
      buttons.push_back("MainCityWindow/" + path.substr(path.find("MainCityWindow(Clone)/") + 22));
    }
  }
  int checked = 0;
  for (const std::string& button : buttons) {
    // A button that its unlock row keeps locked opens nothing yet.
    if (!Within(5s, [&] { return IsShown(button) && CanTap(button); })) continue;
    const Ref<Node> column = Find(button)->Parent()->Parent();
    std::set<int32_t> carried;
    for (const Ref<RedPointItem>& dot : column->GetAllInChildren<RedPointItem>()) carried.insert(dot->redType);
    Tap(button);
    const auto opened = [] {
      const Ref<WindowBase> top = test::TopWindowShown();
      return top && !top->node->Get<MainCityWindow>() ? top : Ref<WindowBase>();
    };
    // The world's button leaves the city, and some open no window.
    if (!Within(5s, [&] { return static_cast<bool>(opened()); })) {
      LogOutAndIn();
      continue;
    }
    Frame(5);
    std::set<int32_t> inside;
    if (const Ref<WindowBase> window = opened()) {
      for (const Ref<RedPointItem>& dot : window->node->GetAllInChildren<RedPointItem>()) {
        if (dot->redType != 0) inside.insert(dot->redType);
      }
    }
    if (!inside.empty()) {
      ++checked;
      EXPECT_FALSE(carried.empty()) << button << " opens " << opened()->node->Name() << ", whose badges ("
                                    << fmt::format("{}", fmt::join(inside, " ")) << ") it carries no dot for";
    }
    LogOutAndIn();
  }
  EXPECT_GE(checked, 3);
}

// A dot of the HUD that lights at the server's word alone stands over something that the stand-in reckons, so that it
// comes and goes with what waits to be claimed: none of them is left to read as nothing.
TEST_F(HudBadgesJourney, EveryDotThatFollowsTheServersWordIsOneTheStandInReckons) {
  std::map<int, int> reckoned;
  server->CurrentPlayer().Raise(sandbox::BadgesReckoned{reckoned});
  int told = 0;
  for (const Ref<RedPointItem>& dot : Find("MainCityWindow")->GetAllInChildren<RedPointItem>()) {
    if (dot->redType == 0 || !dot->redObj) continue;
    const int type = dot->redType;
    server->RunCommand(fmt::format("badge {} 0", type));
    Frame(2);
    const bool goes = !dot->redObj->ActiveSelf();
    server->RunCommand(fmt::format("badge {} 1", type));
    Frame(2);
    if (!goes || !dot->redObj->ActiveSelf()) continue;
    ++told;
    EXPECT_TRUE(reckoned.contains(type)) << dot->node->Path() << " shows the server's badge " << type
                                         << ", which the stand-in never reckons";
  }
  EXPECT_GE(told, 2);
}

}  // namespace
}  // namespace game
