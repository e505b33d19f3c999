/*
 * Drives the rank race page from a signed-in client against the sandbox server: the rows it lists,
 * the player's own place, the countdown and the reward paid when the race ends. The fixture loads
 * the tab registrations and the activity list first; Open then leads from a page code through the
 * tab hub to the page inside its window. Opening sends the panel request, so a test that needs a
 * certain panel gives the server its answer beforehand. Other tests read the config brackets
 * directly, or compare the server's item counts across simulated time.
 */
#include "config/pve/Arena.h"
#include "config/records/RankFightObj.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/io/Clock.h"
#include "engine/text/Text.h"
#include "events/activities/ActivityManager.h"
#include "events/ranks/RankActivityView.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "protocol/events/Activities.h"
#include "sandbox/core/Player.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/framework/RewardView.h"
#include "ui/framework/UIManager.h"
#include "ui/items/ItemShowView.h"
#include "ui/lists/UIGridCount.h"
#include "ui/tabs/CommonTabPageWindow.h"
#include "ui/tabs/TabPageHub.h"

namespace game {
namespace {

// Page codes as TabPageHub takes them. A race's page is registered under its row's NameId, which
// is why the table test below uses the first one there.
constexpr int kPowerRace = 72600, kHeroRace = 19787;

class RankRaceJourney : public test::SignedInOverCityTest {
 protected:
  RankRaceJourney() {
    TabPageHub::Init();
    Await(GameDocument::Instance()->ActivityManager->RequestActivityList());
  }

  // Gives a null Ref when the window did not come up, so tests assert on the result before using
  // it. The frames and the 1.2 s use up race time, which the countdown test has to allow for.
  Ref<RankActivityView> Open(int race) {
    TabPageHub::Open(race);
    Frame(4);
    Advance(1.2s);
    const auto window = UIManager::Instance().FindWindow<OpeningActivityWindow>();
    return window ? window->GetPage<RankActivityView>() : Ref<RankActivityView>();
  }
  // Places count from 1 and ItemUsed from 0, so place 4 is ItemUsed[3]. The place must lie within
  // the rows in use; the tests assert the row count first.
  static Ref<RankActivityViewItem> Place(const RankActivityView& page, int index) {
    return page.Places->ItemUsed[index - 1]->Get<RankActivityViewItem>();
  }
  // Counts active views instead of taking the size of Items, so a view that is switched off is not
  // taken for a reward.
  static int RewardsShown(const RankActivityViewItem& row) {
    return static_cast<int>(
        std::ranges::count_if(row.Items, [](const auto& view) { return view->node->ActiveSelf(); }));
  }
};

TEST_F(RankRaceJourney, ThePowerRaceListsItsPlacesWithTheirRewardsAndThePlayersOwn) {
  const Ref<RankActivityView> page = Open(kPowerRace);
  ASSERT_TRUE(page);
  EXPECT_EQ(server->Received<CS_GetRankFightPanel>().back()->RankType, 1);
  ASSERT_EQ(page->Places->ItemUsed.Count(), 14);  // the stand-in lords, the player below them all
  EXPECT_EQ(page->TittleTxt->Value(), "Lords' Power Race");
  EXPECT_TRUE(page->OpenItems[0]->ActiveSelf());
  EXPECT_FALSE(page->NotOpenItems[0]->ActiveSelf());
  EXPECT_TRUE(Place(*page, 1)->ThreeOderObgs[0]->ActiveSelf());
  EXPECT_FALSE(Place(*page, 1)->IndexTxt->node->ActiveSelf());
  EXPECT_EQ(Place(*page, 4)->IndexTxt->Value(), "4");
  EXPECT_EQ(Place(*page, 1)->NameTxt->Value(), "Aldric");
  EXPECT_EQ(Place(*page, 1)->RankTxt->Value(), "134000");
  EXPECT_FALSE(Place(*page, 1)->HeroGroup->ActiveSelf());
  EXPECT_EQ(RewardsShown(*Place(*page, 2)), 2);  // the bracket up to place 3
  EXPECT_EQ(Place(*page, 2)->Items[0]->GetControler() != nullptr, true);
  EXPECT_EQ(page->MyIndexTxt->Value(), "Not placed (rewards go to the top <color=c5c5c5>50</color>)");
  EXPECT_EQ(Find("mine/go/label")->Get<Text>()->Value(), "Grow stronger");
  EXPECT_EQ(Place(*page, 1)->HeadIcon->node->ActiveInHierarchy(), true);
  Picture("RankActivitView");

  // Not placed: no reward to show.
  Tap("mine/reward");
  Frame(2);
  // Without a place the tap has to end in a tip, not in an empty window. The hero race below
  // covers the other branch, with the player on place 2.
  EXPECT_FALSE(UIManager::Instance().FindWindow<RewardView>());
  EXPECT_TRUE(Shows("You hold no rewarded place yet."));
}

TEST_F(RankRaceJourney, TheHeroRaceShowsItsHeroesAndEmptyPlacesUpToTheTenth) {
  SC_GetRankFightPanel panel{.RankType = 2, .MyIndex = 2, .Time = 3};
  for (int index = 1; index <= 4; ++index) {
    // Places are handed out backwards: index 1 gives place 4 and index 4 gives place 1. The "x"
    // therefore lands on place 1, and the checks by place also show that the page orders its rows
    // by Index.
    panel.Infos.push_back(New<RankFightStruct>(
        RankFightStruct{.Index = 5 - index, .Name = "Ivor", .Arg1 = "12000", .Arg2 = index == 4 ? "x" : "10054"}));
  }
  server->Answer<CS_GetRankFightPanel>(panel);
  const Ref<RankActivityView> page = Open(kHeroRace);
  ASSERT_TRUE(page);
  // Four lords were given, so places 5 to 10 are filled up as empty rows.
  ASSERT_EQ(page->Places->ItemUsed.Count(), 10);
  EXPECT_EQ(Place(*page, 1)->node->Name(), "place1");
  EXPECT_TRUE(Place(*page, 3)->HeroGroup->ActiveSelf());
  EXPECT_FALSE(Place(*page, 3)->RankTxt->node->ActiveSelf());
  EXPECT_EQ(Place(*page, 3)->HeroFightTxt->Value(), "12000");
  EXPECT_NE(Place(*page, 3)->HeroName->Value().find("<color="), std::string::npos);
  EXPECT_TRUE(Place(*page, 7)->EmptyObjs[0]->ActiveSelf());
  EXPECT_FALSE(Place(*page, 7)->NotEmptyObjs[0]->ActiveSelf());
  EXPECT_EQ(RewardsShown(*Place(*page, 7)), 2);  // an empty place still shows what it would win
  EXPECT_EQ(page->MyIndexTxt->Value(), "<color=c5c5c5>2</color>");
  EXPECT_FALSE(Place(*page, 1)->HeroGroup->ActiveSelf());  // "x" is no hero
  EXPECT_EQ(page->BanerImgFrontLeft->GetColor().a, 0.0f);  // the race has no second emblem
  Picture("RankActivitViewHeroes");

  Tap("mine/reward");
  Frame(3);
  EXPECT_TRUE(UIManager::Instance().FindWindow<RewardView>());
  UIManager::Instance().FinishAllWindow();
}

TEST_F(RankRaceJourney, TheCountDownStopsAtZeroAndClosesTheRaceOnce) {
  server->Answer<CS_GetRankFightPanel>(SC_GetRankFightPanel{.RankType = 1, .MyIndex = -1, .Time = 10});
  const Ref<RankActivityView> page = Open(kPowerRace);
  ASSERT_TRUE(page);
  EXPECT_TRUE(page->OpenItems[0]->ActiveSelf());
  // Ten seconds were left at the answer. Open used 1.2 s and a few frames, so less than nine
  // remain.
  EXPECT_EQ(page->TimeTxt->Value(), "8s");
  Advance(12s);
  EXPECT_EQ(page->_timeCountDown.Value(), 0);
  EXPECT_FALSE(page->OpenItems[0]->ActiveSelf());
  EXPECT_TRUE(page->NotOpenItems[0]->ActiveSelf());
  EXPECT_EQ(page->Places->ItemUsed.Count(), 10);  // the last list stays
  Picture("RankActivitViewEnded");

  // No answer: the closed state, and the page still shows.
  server->Withhold<CS_GetRankFightPanel>();
  // Runs the page's loading again with its request unanswered. It must still yield true, or a
  // silent server would keep the page from showing.
  EXPECT_TRUE(Await(page->WaitForShow()));
  EXPECT_TRUE(page->NotOpenItems[0]->ActiveSelf());
}

TEST_F(RankRaceJourney, EveryNamedRaceRowIsAPageAlsoWhenTwoShareTheirName) {
  // Rows 1 and 2 share a NameId but differ in Ranktype, so each needs its own page. Row 3 sets no
  // NameId and must not add a third.
  UseRows<RankFightDefine>("RankFight",
                           {{.Id = 1, .Ranktype = 1, .Rewards = "10#500", .Index = 1, .NameId = kPowerRace},
                            {.Id = 2, .Ranktype = 2, .Rewards = "10#300", .Index = 1, .NameId = kPowerRace},
                            {.Id = 3, .Ranktype = 2, .Rewards = "10#100", .Index = 3}});
  // The fixture registered pages from the earlier rows, so the hub has to read the table again.
  TabPageHub::Init();
  const auto pages = std::ranges::count_if(TabPageHub::Registers(), [](const TabPageHub::Register& entry) {
    return entry.PageCode == kPowerRace && entry.WinName == "OpeningActivityWindow";
  });
  EXPECT_EQ(pages, 2);
}

TEST_F(RankRaceJourney, APlaceTakesTheFirstBracketThatReachesIt) {
  const Maybe<const RankFightObj> power = ToRankFightObjDefine(1);
  ASSERT_TRUE(power);
  EXPECT_EQ(power->GetMaxIndex(), 50);
  const auto first = [&](int place) { return power->GetReward(place).at(0).y; };
  EXPECT_EQ(first(2), 300);  // the bracket up to place 3
  EXPECT_EQ(first(3), 300);
  EXPECT_EQ(power->GetReward(4).Count(), 2);
  EXPECT_EQ(first(11), 50);
  // 51 lies past the last bracket. 0 would fit under the first upper bound, so it has to be turned
  // away on its own.
  EXPECT_TRUE(power->GetReward(51).empty());
  EXPECT_TRUE(power->GetReward(0).empty());
  SC_GetRankFightPanel twelve;
  // Filled from 12 down to 1, so ListedPlaces has to sort. Twelve also shows that ten is a minimum
  // for the list and not a limit.
  for (int index = 12; index >= 1; --index)
    twelve.Infos.push_back(New<RankFightStruct>(RankFightStruct{.Index = index}));
  const auto places = RankActivityView::ListedPlaces(twelve);
  ASSERT_EQ(places.Count(), 12);
  EXPECT_EQ(places[0]->Index, 1);
  EXPECT_EQ(places[11]->Index, 12);
}

TEST_F(RankRaceJourney, AtTheRacesEndThePlayersPlacePaysItsBracketOnce) {
  // A lord of a grown city: every building raised, which lifts the power into the race's places.
  server->RunCommand("buildlv 0 12");
  Frame(3);
  const Ref<RankActivityView> page = Open(kPowerRace);
  ASSERT_TRUE(page);
  // Asks the server apart from the page, because the test needs the raw place and the seconds
  // left.
  const auto panel =
      Await(ServerConnector::SendToGameSvr(CS_GetRankFightPanel{.RankType = 1}).WithAwaiter<SC_GetRankFightPanel>())
          .Result;
  ASSERT_TRUE(panel);
  const int place = panel->MyIndex;
  ASSERT_GE(place, 1) << "power " << server->CurrentPlayer().Data().Power;
  const Maybe<const RankFightObj> race = ToRankFightObjDefine(1);
  ASSERT_TRUE(race);
  std::map<int, int64_t> expected;
  // Sums by item, so a bracket that names one item twice, say 100 and 50, expects 150 of it.
  for (const IntPair& pair : race->GetReward(place)) expected[pair.x] += pair.y;
  ASSERT_FALSE(expected.empty());
  // Turns rewards into final totals: 1000 held and 300 to come make 1300. The holdings must be
  // read before the race ends.
  for (auto& [item, count] : expected) count += server->CurrentPlayer().Count(item);

  // The week runs out while the lord plays on; the race pays the bracket of the place its page showed.
  engine::Clock::Advance(std::chrono::seconds(panel->Time) - 2s);
  Advance(3s);
  for (const auto& [item, count] : expected) EXPECT_EQ(server->CurrentPlayer().Count(item), count) << item;
  // Once: the day after pays nothing more.
  engine::Clock::Advance(24h);
  Advance(2s);
  // The totals already include the one payment, so a second would show as a surplus.
  for (const auto& [item, count] : expected) EXPECT_EQ(server->CurrentPlayer().Count(item), count) << item;
}

}  // namespace
}  // namespace game
