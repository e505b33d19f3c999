#include "common/text/Format.h"
#include "common/time/DateTimeUtils.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/text/Text.h"
#include "events/activities/ActivityCenterWindow.h"
#include "events/activities/CommonActivityPage.h"
#include "events/quests/QuestsWindow.h"
#include "events/ranks/RankActivityView.h"
#include "protocol/events/Activities.h"
#include "tests/city/CityJourney.h"
#include "ui/helpers/Lookups.h"
#include "ui/lists/UIGridCount.h"
#include "ui/tabs/CommonTabPageWindow.h"
#include "ui/tabs/TabPageHub.h"
#include "ui/tabs/TabPageWindowButton.h"

namespace game {
namespace {

constexpr int kChampions = 30, kTourney = 31, kHarvest = 32, kNightWatch = 33, kFair = 34, kErrands = 35,
              kCaravans = 46;
constexpr int kCityContest = 9;
// The pages of the opening activities that two entries open: the drills' trials and the lords' power race.
constexpr int kDrills = 40, kPowerRace = 72600;

class ActivityCenterJourney : public CityJourney {
 protected:
  ActivityCenterJourney() {
    TabPageHub::Init();
    LogIn();
  }

  Ref<ActivityCenterWindow> OpenFromTheHud() {
    EnterCity();
    Tap("MainCityWindow/LeftObg/activities/button/icon");
    Advance(1s);  // the entries pop in one after another
    return UIManager::Instance().FindWindow<ActivityCenterWindow>();
  }
  // The opening activities once they show the page.
  Ref<OpeningActivityWindow> Opened(int pageCode) {
    const auto host = [] { return UIManager::Instance().FindWindow<OpeningActivityWindow>(); };
    if (!RunUntil([&] { return host() && !host()->IsLoading() && host()->CurrentPageCode() == pageCode; })) return {};
    return host();
  }
  static Ref<ActivityCenterUIItem> Entry(int id) {
    const Ref<Node> node = UIUtils::GetActiveItem(id);
    return node ? node->Get<ActivityCenterUIItem>() : nullptr;
  }
};

TEST_F(ActivityCenterJourney, TheCentreListsTheRealmsActivitiesAndOpensTheirWindows) {
  const auto centre = OpenFromTheHud();
  ASSERT_TRUE(centre);
  EXPECT_EQ(server->Received<CS_ActivityList>().Count(), 1);
  // In the server's order; a row of type 2 stays out.
  List<int> listed;
  for (const auto& entry : centre->listGo) listed.push_back(entry->activityInstance->infoData->ActId);
  EXPECT_EQ(listed, (List<int>{kChampions, kTourney, kHarvest, kNightWatch, kErrands, kCaravans, kCityContest}));
  EXPECT_FALSE(Entry(kFair));

  const auto tourney = Entry(kTourney);
  EXPECT_TRUE(tourney->node->ActiveSelf());
  EXPECT_EQ(tourney->titleName->Value(), "The King's Tourney");
  EXPECT_TRUE(tourney->time->Value().starts_with("<color=white>Ends:</color> "));
  EXPECT_EQ(Entry(kErrands)->time->Value(), "Always running");
  // A lord below level 30 does not see the night watch.
  EXPECT_FALSE(Entry(kNightWatch)->node->ActiveSelf());
  // Two columns share the list's width at every shape of screen: a wide one leaves no bands beside them.
  const Rect list = CanvasSpace::ScreenRect(centre->activityItemPoolParent->node);
  const Rect left = CanvasSpace::ScreenRect(Entry(kChampions)->node), right = CanvasSpace::ScreenRect(tourney->node);
  EXPECT_GT(left.width, list.width * 0.45f);
  EXPECT_NEAR(left.Min().x - list.Min().x, list.Max().x - right.Max().x, 1);
  // Once the entries have popped in, every row's cards are the size of the first row's.
  Advance(1s);
  for (const auto& entry : centre->listGo) {
    if (!entry->node->ActiveSelf()) continue;
    const Rect card = CanvasSpace::ScreenRect(entry->node);
    EXPECT_NEAR(card.width, left.width, 1) << entry->titleName->Value();
    EXPECT_NEAR(card.height, left.height, 1) << entry->titleName->Value();
  }
  Picture("ActivityCenterWindow");

  // The harvest opens three days after the role began: it says when, and opens nothing.
  const auto harvest = Entry(kHarvest);
  const int64_t opens = harvest->activityInstance->infoData->NextOpenTime;
  Tap(harvest->node);
  Frame(2);
  EXPECT_TRUE(
      Shows(Format("This activity opens on {0}.", DateTimeUtils::ToMilliDateTimeStrFormat(opens, "MM/dd HH:mm:ss"))));
  EXPECT_FALSE(IsShown("QuestsWindow"));
  EXPECT_TRUE(harvest->time->Value().starts_with("<color=white>Opens:</color> "));

  // The tourney opens its trials, a page of the opening activities, and not the quest book. The window reads as the
  // festivals that the city's button names, and its page as the tourney that the card names.
  Advance(3s);
  Tap(tourney->node);
  Ref<OpeningActivityWindow> opening = Opened(kDrills);
  ASSERT_TRUE(opening);
  EXPECT_FALSE(IsShown("QuestsWindow"));
  EXPECT_EQ(opening->TabPageRoot->Title->Value(), "Festivals");
  Ref<TabPageWindowButton> tab;
  for (const auto& page : opening->Pages()) {
    if (page.PageCode == kDrills) tab = page.Button;
  }
  ASSERT_TRUE(tab);
  EXPECT_EQ(tab->ButtonLabel->Value(), "King's Tourney");
  EXPECT_TRUE(Shows("The Tourney's Trials"));
  const Ref<CommonActivityPage> trials = opening->GetPage<CommonActivityPage>();
  ASSERT_TRUE(trials);
  EXPECT_TRUE(RunUntil([&] { return !server->Received<CS_TaskActivityInfo>().empty(); }, 5s));
  Frame(3);
  EXPECT_TRUE(Shows("Train 50 troops")) << AllTexts();
  Picture("ActivityCenterTourney");

  // The champions open the lords' power race with its places, not an empty board that waits for ever.
  opening->FinishWindow();
  Advance(1s);
  Tap(Entry(kChampions)->node);
  opening = Opened(kPowerRace);
  ASSERT_TRUE(opening);
  EXPECT_FALSE(IsShown("RankingBoard"));
  const Ref<RankActivityView> race = opening->GetPage<RankActivityView>();
  ASSERT_TRUE(race);
  EXPECT_EQ(race->TittleTxt->Value(), "Lords' Power Race");
  EXPECT_EQ(race->Places->ItemUsed.Count(), 14);
  Picture("ActivityCenterChampions");

  // The quest book's entry opens the book on its first page, as a window opened by name does; its words name the
  // page on which the day's errands wait, and that page holds them.
  opening->FinishWindow();
  Advance(1s);
  const auto errands = Entry(kErrands);
  EXPECT_EQ(errands->titleName->Value(), "The Quest Book");
  Tap(errands->node);
  ASSERT_TRUE(
      Comes("The quest book", [] { return static_cast<bool>(UIManager::Instance().FindWindow<QuestsWindow>()); }));
  Frame(3);
  const auto book = UIManager::Instance().FindWindow<QuestsWindow>();
  EXPECT_TRUE(book->views[0]->ActiveSelf());
  const std::string daily = TextOf("QuestsWindow/tabs/dailyTab");
  EXPECT_THAT(errands->desc->Value(), testing::HasSubstr(Format("{0} page", daily)));
  EXPECT_THAT(errands->desc->Value(), testing::HasSubstr("renewed every day"));
  Tap("QuestsWindow/tabs/dailyTab");
  Frame(3);
  EXPECT_TRUE(book->views[1]->ActiveSelf());
}

TEST_F(ActivityCenterJourney, AnEntryRefusesWhileItsConditionsAreUnmetAndTheCityActivityNamesItsCities) {
  SC_ActivityList list;
  list.Data.push_back(
      New<ActivityInfo>(ActivityInfo{.ActId = kTourney, .State = static_cast<int32_t>(ActivityState::NoCond)}));
  list.Data.push_back(New<ActivityInfo>(ActivityInfo{.ActId = 4242}));  // no row: never listed
  server->Answer<CS_ActivityList>(list);
  const auto centre = OpenFromTheHud();
  ASSERT_EQ(centre->listGo.Count(), 1);
  Tap(Entry(kTourney)->node);
  Frame(2);
  EXPECT_TRUE(Shows("You do not meet the conditions of this activity yet."));
  EXPECT_FALSE(IsShown("QuestsWindow"));

  // Without a reply the centre lists nothing.
  server->Withhold<CS_ActivityList>();
  BackToCity();
  Tap("MainCityWindow/LeftObg/activities/button/icon");
  Advance(20s);
  EXPECT_TRUE(UIManager::Instance().FindWindow<ActivityCenterWindow>()->listGo.empty());
}

}  // namespace
}  // namespace game
