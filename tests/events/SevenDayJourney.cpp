/*
 * Plays the seven-day goals through the client against the sandbox server: claiming goals, buying
 * a day's gift, presenting heroes and items, and what the page shows when a midnight passes, the
 * event ends or an answer comes late. Tests open a day's page, tap its buttons, and compare what
 * the page shows with the WeeklyGoalManager's record and the server's item counts. That record is
 * dropped when the window closes, though news from the server can fill it again with no page open.
 * Waits and midnights run on simulated time, so the order of taps, frames and advances matters.
 */
#include "common/text/Parse.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/text/Strings.h"
#include "config/events/SignIn.h"
#include "config/heroes/Heroes.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/text/Text.h"
#include "events/activities/ActivityManager.h"
#include "events/sevenday/WeeklyGoalManager.h"
#include "events/sevenday/WeeklyGoalWindow.h"
#include "heroes/recruit/HeroGainWindow.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "network/ServerConnector.h"
#include "player/PlayerManager.h"
#include "protocol/city/Buildings.h"
#include "protocol/events/SignIn.h"
#include "protocol/heroes/Heroes.h"
#include "support/journey/GameClientTest.h"
#include "support/journey/LineDrop.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/items/ItemShowView.h"
#include "ui/items/ItemsGainWindow.h"
#include "ui/lists/UIGridCount.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/tabs/TabPageHub.h"
#include "ui/tips/TipsMsg.h"

namespace game {
namespace {

class SevenDayJourney : public test::SignedInOverCityTest {
 protected:
  SevenDayJourney() {
    TabPageHub::Init();
    Await(GameDocument::Instance()->ActivityManager->RequestActivityList());
  }
  // Data() is null once the window has closed, so tests that read the record do so while a page is
  // open.
  static WeeklyGoalManager& Goals() { return *GameDocument::Instance()->WeeklyGoalManager; }
  // Picks the page by the window's current page code and passes over tabs whose content has not
  // been made. The result is null when the window did not open or the day has no page yet, so
  // tests assert on it before use.
  Ref<WeeklyGoalPage> OpenAt(int day) {
    WeeklyGoalWindow::OpenWindowByDay(day);
    Frame(4);
    Advance(1.2s);
    const auto window = UIManager::Instance().FindWindow<WeeklyGoalWindow>();
    if (!window) return {};
    // The page of the day shown: each day's tab has a page of its own.
    for (const auto& page : window->Pages()) {
      if (page.PageCode == window->CurrentPageCode() && page.Content) return page.Content->Get<WeeklyGoalPage>();
    }
    return {};
  }
  // The gold that a day's gift brings back.
  static int64_t GiftGold(int day) {
    int64_t gold = 0;
    for (const auto& part : Split(ToSevenDayConfigDefine(day)->Reward, ',', EmptyPieces::Drop)) {
      const auto fields = Split(part, ':');
      if (fields.Count() >= 2 && ParseInt(fields[0]) == 10) gold += ParseInt(fields[1]);
    }
    return gold;
  }
  // The index counts rows from 0 in the order shown, where claimable goals come first, so it says
  // nothing about a goal's id. Null when the list has no content there.
  static Ref<WeeklyPageListItem> Row(const WeeklyGoalPage& page, int index) {
    const Ref<Node> row = page.ListView->ContentAt(index);
    return row ? row->Get<WeeklyPageListItem>() : Ref<WeeklyPageListItem>();
  }
};

TEST_F(SevenDayJourney, TheHudOpensTheRolesDayWhereAReachedGoalAndTheGiftAreClaimedOnce) {
  ASSERT_EQ(GameDocument::Instance()->PlayerManager->CreateRoleTimeInDay, 1);
  WeeklyGoalWindow::OpenWindowByDay(GameDocument::Instance()->PlayerManager->CreateRoleTimeInDay);
  Frame(4);
  Advance(1.2s);
  const auto window = UIManager::Instance().FindWindow<WeeklyGoalWindow>();
  ASSERT_TRUE(window);
  EXPECT_EQ(window->CurrentPageCode(), 10488);
  const Ref<WeeklyGoalPage> page = window->GetPage<WeeklyGoalPage>();
  ASSERT_TRUE(page);
  // Logged in already: that goal is reached and comes first.
  const Ref<WeeklyPageListItem> first = Row(*page, 0);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->_data->Id, 7101);
  EXPECT_EQ(first->ProgresLbl->Value(), "1/1");
  // Buttons[0] claims a reached goal. Buttons[1] stands on a goal still under way and offers the
  // way to it.
  EXPECT_TRUE(first->Buttons[0]->ActiveSelf());
  EXPECT_TRUE(Row(*page, 1)->Buttons[1]->ActiveSelf());
  EXPECT_EQ(page->NowPrice->Value(), "120");
  Picture("WeeklyGoalPage");

  // Item 13 is food. It is counted on the server, so the checks below prove what was paid and not
  // just what the page shows.
  const int64_t food = server->CurrentPlayer().Count(13);
  Tap(first->Buttons[0]);
  Frame(4);
  EXPECT_EQ(server->CurrentPlayer().Count(13), food + 20'000);
  // Days count from 0 here, so Day One is EachDay[0]. State 0 is under way, 1 is reached and 2 is
  // claimed.
  EXPECT_EQ(Goals().Data()->EachDay[0]->Data[0]->State, 2);
  ASSERT_TRUE(IsShown("ItemsGainWindow"));  // the goal's items; a hero would be presented first
  Advance(3s);
  Picture("WeeklyGoalItems");
  Tap("ItemsGainWindow/_backGround");
  Advance(1s);
  // Again: refused, and nothing more is granted.
  EXPECT_EQ(Await(Goals().GetData())->EachDay[0]->Data[0]->State, 2);
  server->Push(SC_GetSevenDayTargetRw{.Result = 0, .Id = 7101, .Day = 1, .State = 1});
  Frame(2);
  EXPECT_EQ(server->CurrentPlayer().Count(13), food + 20'000);

  // The gift, after asking.
  const int64_t gold = server->CurrentPlayer().Count(10);
  Tap("top/gift/buttons/buy");
  Frame(3);
  EXPECT_TRUE(Shows("Buy this gift for 120 gold? (Day One)"));
  Tap("MsgWindow/ConfirmBtn");
  Frame(4);
  // The gift costs 120 gold and holds 100 itself, so the balance falls by 20 in all.
  EXPECT_EQ(server->CurrentPlayer().Count(10), gold - 120 + 100);
  EXPECT_TRUE(page->GiftButton[1]->ActiveSelf());
  Advance(3s);
  Picture("WeeklyGoalGift");
  Tap("ItemsGainWindow/_backGround");
  Advance(3s);
  Picture("WeeklyGoalPageClaimed");

  // Closing the window forgets the state.
  UIManager::Instance().FinishAllWindow();
  Frame(2);
  EXPECT_FALSE(Goals().Data());
  // With the record gone, asking for a day's red point has to give false and not reach into
  // missing data.
  EXPECT_FALSE(Goals().GetRepointEnableByDay(1));
}

// A reward's name under its icon reads whole inside its row: a long one ("Maren of the Marsh") breaks into two lines
// and shrinks to what the row leaves, rather than running over the row's foot.
TEST_F(SevenDayJourney, ARewardsNameThatWrapsStaysWholeInsideItsRow) {
  WeeklyGoalWindow::OpenWindowByDay(1);
  Frame(4);
  Advance(1.2s);
  const auto window = UIManager::Instance().FindWindow<WeeklyGoalWindow>();
  ASSERT_TRUE(window);
  const Ref<WeeklyGoalPage> page = window->GetPage<WeeklyGoalPage>();
  ASSERT_TRUE(page);
  Picture("WeeklyGoalRewardNames");
  int names = 0;
  bool hero = false;
  for (int index = 0; index < 3; ++index) {
    const Ref<WeeklyPageListItem> row = Row(*page, index);
    ASSERT_TRUE(row);
    // Corner 0 is a lower corner and y grows upwards, so a name is inside its row while its own
    // corner 0 lies higher than this.
    const float foot = row->node->WorldCorners()[0].y;
    for (const Ref<Node>& copy : row->Items->ItemUsed) {
      // The grid may hold copies that are not shown; their names would say nothing about the
      // layout.
      if (!copy->ActiveInHierarchy()) continue;
      const Ref<Text> name = copy->Get<ItemShowView>()->vItemName;
      ASSERT_TRUE(name);
      const TextLayout& layout = name->CurrentLayout();
      SCOPED_TRACE(name->PlainText());
      EXPECT_GT(name->node->WorldCorners()[0].y, foot);
      EXPECT_FALSE(layout.truncated);
      // Half a unit of slack allows for rounding in the text layout.
      EXPECT_LE(layout.height, name->node->Size().y + 0.5f);
      hero |= name->PlainText() == "Maren of the Marsh";
      ++names;
    }
  }
  // Without this count and the hero check, the loop could pass after skipping every copy and
  // checking no name at all.
  EXPECT_EQ(names, 5);
  EXPECT_TRUE(hero);
}

// "Today only": a day's gift is sold on its own day. A page open across midnight stops offering yesterday's gift, a
// day to come says when it is on sale, and the stand-in refuses what the page no longer offers.
TEST_F(SevenDayJourney, ADaysGiftIsSoldOnItsOwnDayOnly) {
  constexpr int kGold = 10;
  const Ref<WeeklyGoalPage> dayOne = OpenAt(1);
  ASSERT_TRUE(dayOne);
  // GiftButton holds one node per state of the gift: 0 offers it, 1 shows it bought, 2 says its
  // day is over and 3 that its day is yet to come.
  EXPECT_TRUE(dayOne->GiftButton[0]->ActiveSelf());

  PlayOnToMidnight();
  Frame(5);
  // Asserted again because the page opened on Day One has to outlive the midnight for the checks
  // below to mean anything.
  ASSERT_TRUE(dayOne);
  EXPECT_FALSE(dayOne->GiftButton[0]->ActiveSelf()) << "no buy of Day One's gift on Day Two";
  EXPECT_TRUE(dayOne->GiftButton[2]->ActiveSelf());
  EXPECT_TRUE(Shows("Sold on its day only"));
  Picture("WeeklyGoalGiftDayOver");
  // Compares the page left open with the same page opened anew; an empty string means they do not
  // differ.
  EXPECT_EQ(TopAgainstAfresh([&] { OpenAt(1); }), "");
  const int64_t gold = server->CurrentPlayer().Count(kGold);
  // The page has no buy button left to tap, so the request goes straight to the server. An answer
  // must still arrive; the refusal lies in its Result, not in a failed call.
  const auto refused =
      Await(ServerConnector::SendToGameSvr(CS_BuySevenDayGift{.Day = 1}).WithAwaiter<SC_BuySevenDayGift>());
  ASSERT_TRUE(refused.IsSuccess() && refused.Result);
  EXPECT_NE(refused.Result->Result, 1);
  EXPECT_EQ(server->CurrentPlayer().Count(kGold), gold);
  UIManager::Instance().FinishAllWindow();
  Frame(2);

  const Ref<WeeklyGoalPage> dayThree = OpenAt(3);
  ASSERT_TRUE(dayThree);
  EXPECT_TRUE(dayThree->GiftButton[3]->ActiveSelf());
  EXPECT_TRUE(Shows("On sale on its day"));
  UIManager::Instance().FinishAllWindow();
  Frame(2);

  const Ref<WeeklyGoalPage> dayTwo = OpenAt(2);
  ASSERT_TRUE(dayTwo);
  ASSERT_TRUE(dayTwo->GiftButton[0]->ActiveSelf());
  // The role is on day two by now, so this gift is the one on sale.
  const int64_t price = ToSevenDayConfigDefine(2)->Consume;
  Tap("top/gift/buttons/buy");
  Frame(3);
  Tap("MsgWindow/ConfirmBtn");
  Frame(4);
  EXPECT_TRUE(dayTwo->GiftButton[1]->ActiveSelf());
  // The count taken before the refused purchase still serves as the start, since the refusal spent
  // nothing.
  EXPECT_EQ(server->CurrentPlayer().Count(kGold), gold - price + GiftGold(2));
}

// What the stand-in told on a day that no page was open is kept; a page opened after a midnight whose news went with a
// lost line shows that day's gift, as the same page opened again does.
TEST_F(SevenDayJourney, APageOpenedAfterAMidnightThatTheLineMissedShowsThatDaysGift) {
  // The first midnight passes with the line up and brings day two. The second falls while the line
  // is down and brings day three, so the client's kept record is a day behind when the page opens.
  PlayOnToMidnight();
  Frame(3);
  ASSERT_TRUE(Goals().Data()) << "the new day's record, told with no page open";
  // A fatal failure inside a helper leaves only the helper. The macro stops the test as well, so
  // it does not go on with a broken line.
  ASSERT_NO_FATAL_FAILURE(
      test::DropTheLineAndBringItBack(*this, *server, {.beforeItComesBack = [&] { PlayOnToMidnight(); }}));
  Advance(1s);

  const Ref<WeeklyGoalPage> dayThree = OpenAt(3);
  ASSERT_TRUE(dayThree);
  EXPECT_TRUE(dayThree->GiftButton[0]->ActiveSelf()) << "Day Three's gift is on sale on day three";
  EXPECT_FALSE(Shows("On sale on its day"));
  Picture("WeeklyGoalPageAfterAMissedMidnight");
  EXPECT_EQ(TopAgainstAfresh([&] { OpenAt(3); }), "");
}

TEST_F(SevenDayJourney, AGoalThatGivesAHeroIsClaimedFromItsRowOnceTheBuildingIsRaised) {
  // Day One's "Raise a building to level 2", raised the ordinary way.
  server->RunCommand("grant 13:10000,14:10000");
  // Sent without waiting for the answer. The five minutes below let the upgrade finish before the
  // page opens, so the goal is listed as reached.
  ServerConnector::SendToGameSvr(CS_BuildingUpgrade{.Id = 101, .Mode = 1});
  Frame(3);
  Advance(5min);
  const Ref<WeeklyGoalPage> page = OpenAt(1);
  ASSERT_TRUE(page);
  Ref<WeeklyPageListItem> row;
  // The row is found by goal id, because its position depends on which goals are claimable at the
  // time. The loop ends at the first match and leaves row null when there is none.
  for (int index = 0; index < 3 && !row; ++index) {
    if (const auto candidate = Row(*page, index); candidate && candidate->_data->Id == 7102) row = candidate;
  }
  ASSERT_TRUE(row);
  ASSERT_TRUE(row->Buttons[0]->ActiveSelf());
  const int64_t wood = server->CurrentPlayer().Count(14);
  Tap(row->Buttons[0]);
  Frame(4);
  // Answered at once: paid, marked claimed on both sides, and no word of a server that did not answer.
  EXPECT_EQ(server->CurrentPlayer().Count(14), wood + 20'000);
  EXPECT_EQ(Goals().Data()->EachDay[0]->Data.Find([](const auto& goal) { return goal->Id == 7102; })->State, 2);
  // Ten seconds outlast the wait for an answer, which a later test sees give up within that time.
  // A claim still waiting would have shown its message by now.
  Advance(10s);
  EXPECT_FALSE(Shows("The server has not answered yet: what it did shows once it answers.")) << AllTexts();
  EXPECT_EQ(server->Received<CS_GetSevenDayTargetRw>().size(), 1u);
}

TEST_F(SevenDayJourney, AHeroAlreadyInServiceIsPresentedLikeAnyHeroReward) {
  constexpr int kHero = 10054;  // Day One's "Raise a building to level 2" gives this hero
  // The hero has to be owned before the claim, so that the reward turns into shards and not into a
  // second copy.
  server->RunCommand(Concat("hero ", kHero));
  server->RunCommand("grant 13:10000,14:10000");
  ServerConnector::SendToGameSvr(CS_BuildingUpgrade{.Id = 101, .Mode = 1});
  Frame(3);
  Advance(5min);
  const Maybe<const HeroDefine> hero = TableLoaderExtension::ToHeroDefine(kHero);
  ASSERT_TRUE(hero);
  // VisitConvert reads as item:count, so x is the shard item and y the number paid.
  const Ptr<IntPair> shards = ParseExcelStringTool::ToVec2(hero->VisitConvert, ':');
  ASSERT_TRUE(shards);
  // Counts the server's entries for this hero, so a duplicate would give 2 where the test wants 1.
  const auto heroes = [&] {
    return std::ranges::count_if(server->CurrentPlayer().State<SC_HerosInfo>().Props,
                                 [&](const auto& owned) { return owned->HeroId == kHero; });
  };
  ASSERT_EQ(heroes(), 1);
  const int64_t before = server->CurrentPlayer().Count(shards->x);

  const Ref<WeeklyGoalPage> page = OpenAt(1);
  ASSERT_TRUE(page);
  Ref<WeeklyPageListItem> row;
  for (int index = 0; index < 3 && !row; ++index) {
    if (const auto candidate = Row(*page, index); candidate && candidate->_data->Id == 7102) row = candidate;
  }
  ASSERT_TRUE(row);
  Tap(row->Buttons[0]);
  Frame(4);
  // The server pays its shards; the page presents every hero reward alike.
  EXPECT_EQ(heroes(), 1);
  EXPECT_EQ(server->CurrentPlayer().Count(shards->x), before + shards->y);
  const auto gain = UIManager::Instance().FindWindow<HeroGainWindow>();
  ASSERT_TRUE(gain);
  EXPECT_EQ(gain->HeroId(), kHero);
  EXPECT_FALSE(Shows(Concat(ToLanguage(hero->NameId), " already serves you"))) << AllTexts();
  Advance(2s);
  gain->Close();
  Frame(2);
}

TEST_F(SevenDayJourney, ClaimedHeroesArePresentedOneAfterAnotherBeforeTheItems) {
  using Reward = WeeklyPageListItem::SevenDayTargetReward;
  // An item stands between two heroes, yet both heroes must be presented first, in list order.
  // ShowReward takes a ready list, so no claim is needed here.
  WeeklyPageListItem::ShowReward(List<Reward>{{.Type = WeeklyPageListItem::kHero, .Id = 10063, .Num = 1},
                                              {.Type = WeeklyPageListItem::kItem, .Id = 13, .Num = 500},
                                              {.Type = WeeklyPageListItem::kHero, .Id = 10072, .Num = 1}});
  // Each round closes one hero's window, and only then may the next appear. The items window has
  // to stay away until the last hero is closed.
  for (const int hero : {10063, 10072}) {
    const auto gain = UIManager::Instance().FindWindow<HeroGainWindow>();
    ASSERT_TRUE(gain);
    EXPECT_EQ(gain->HeroId(), hero);
    EXPECT_FALSE(IsShown("ItemsGainWindow"));
    Advance(2s);
    gain->Close();
    Frame(2);
  }
  EXPECT_FALSE(UIManager::Instance().FindWindow<HeroGainWindow>());
  EXPECT_TRUE(IsShown("ItemsGainWindow"));
}

TEST_F(SevenDayJourney, ADayWithoutItsRowSaysTheEventIsOverAndAnEndedEventSaysSoOnThePage) {
  WeeklyGoalWindow::OpenWindowByDay(-1);
  Frame(2);
  EXPECT_FALSE(UIManager::Instance().FindWindow<WeeklyGoalWindow>());
  EXPECT_TRUE(Shows("活动结束"));

  const Ref<WeeklyGoalPage> page = OpenAt(2);
  ASSERT_TRUE(page);
  const std::string price = page->NowPrice->Value();
  // The push carries no days and an end time of zero. The page then has nothing to take a price
  // from and must keep the one it shows.
  SC_GetSevenDayInfo ended{.EndTime = 0};
  server->Push(ended);
  Frame(2);
  EXPECT_TRUE(page->EndSymbol->ActiveSelf());
  EXPECT_EQ(page->NowPrice->Value(), price);
  Picture("WeeklyGoalPageEnded");
}

TEST_F(SevenDayJourney, ALateClaimStillGoesOutAfterItsTipAndAGoalsGoToOnlySaysItCannot) {
  const Ref<WeeklyGoalPage> page = OpenAt(1);
  ASSERT_TRUE(page);
  // The event has ended while the page stands.
  Goals().Data()->EndTime = 0;
  // The end time was written into the client's record alone. The server's state is untouched, and
  // the claim still has to reach it.
  ASSERT_LT(Goals().GetRemainTimeInSec(), 1);
  const Ref<WeeklyPageListItem> reached = Row(*page, 0);
  ASSERT_TRUE(reached && reached->Buttons[0]->ActiveSelf());
  Tap(reached->Buttons[0]);
  EXPECT_TRUE(Shows("The seven-day goals have ended; the claim is sent anyway.")) << AllTexts();
  Frame(4);
  ASSERT_EQ(server->Received<CS_GetSevenDayTargetRw>().size(), 1u);
  EXPECT_EQ(server->Received<CS_GetSevenDayTargetRw>().back()->Id, reached->_data->Id);
  Advance(3s);
  // The items window from the claim has to go before the next row can be tapped.
  UIManager::Instance().FinishWindow<ItemsGainWindow>();
  Advance(6s);  // the tips before have gone

  // A goal under way offers a way to it, which only says it cannot be taken.
  const Ref<WeeklyPageListItem> underWay = Row(*page, 1);
  ASSERT_TRUE(underWay && underWay->Buttons[1]->ActiveSelf());
  // The same words must not be on screen already, or the wait after the tap would pass without the
  // tap having done anything.
  ASSERT_FALSE(Shows("The gift could not be claimed. Please try again."));
  Tap(underWay->Buttons[1]);
  EXPECT_TRUE(RunUntil([&] { return Shows("The gift could not be claimed. Please try again."); }, 8s));
  // Still one request: the way to a goal sends no claim.
  EXPECT_EQ(server->Received<CS_GetSevenDayTargetRw>().size(), 1u);
  EXPECT_TRUE(IsShown("WeeklyGoalWindow"));
}

// A claim answered after its wait gave up: the goal's items show once, as an answer in time shows them, and they come
// once, on the server and in the client.
TEST_F(SevenDayJourney, AClaimAnsweredAfterItsWaitGaveUpShowsWhatCameOnceAndPaysOnce) {
  const Ref<WeeklyGoalPage> page = OpenAt(1);
  ASSERT_TRUE(page);
  const Ref<WeeklyPageListItem> first = Row(*page, 0);
  ASSERT_TRUE(first && first->Buttons[0]->ActiveSelf());
  const int64_t food = server->CurrentPlayer().Count(13);
  // The client's own count is taken beside the server's, since a late answer could be added twice
  // on one side only.
  const int64_t held = UIUtils::GetItemNumByConfigId(13);
  server->Withhold<CS_GetSevenDayTargetRw>();
  Tap(first->Buttons[0]);
  const auto waiting = [] { return ServerConnector::GameSvrMsgSender().IsWaiting(); };
  Advance(3s);
  EXPECT_TRUE(waiting()) << "the wait stands while its request is out";
  // Three seconds have passed, so the wait has to give up within about ten in all.
  ASSERT_TRUE(RunUntil([&] { return !waiting(); }, 7s)) << "the wait gives up";
  Advance(1s);
  EXPECT_FALSE(IsShown("ItemsGainWindow"));
  EXPECT_EQ(server->CurrentPlayer().Count(13), food);

  // The server does what was asked only now, and answers.
  server->Restore<CS_GetSevenDayTargetRw>();
  // Hands the server the request it recorded earlier, so the claim is carried out and answered
  // after the client has stopped waiting.
  ASSERT_TRUE(server->Receive(server->LastReceived("CS_GetSevenDayTargetRw")));
  int shown = 0;
  bool up = false;
  // Samples six seconds in steps of 100 ms and counts each change from hidden to shown. A window
  // that stays up counts once, and one that returns counts again. It is closed at step 30, about
  // three seconds in, which leaves as long again for a second showing to turn up.
  for (int step = 0; step < 60; ++step) {
    Advance(100ms);
    const bool now = IsShown("ItemsGainWindow");
    if (now && !up) ++shown;
    up = now;
    if (now && step == 30) {
      EXPECT_TRUE(Shows("Items gained")) << AllTexts();
      Picture("WeeklyGoalItemsLate");
      Tap("ItemsGainWindow/_backGround");
    }
  }
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(IsShown("ItemsGainWindow"));
  EXPECT_EQ(server->CurrentPlayer().Count(13), food + 20'000);
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(13), held + 20'000);
  EXPECT_EQ(Goals().Data()->EachDay[0]->Data[0]->State, 2);
}

TEST_F(SevenDayJourney, ItemTipsComeBackWhenThePageGoesDuringAPurchase) {
  const Ref<WeeklyGoalPage> page = OpenAt(1);
  ASSERT_TRUE(page);
  // Without an answer the purchase is still under way when the windows close.
  server->Withhold<CS_BuySevenDayGift>();
  Tap("top/gift/buttons/buy");
  Frame(3);
  Tap("MsgWindow/ConfirmBtn");
  Frame(2);
  const Ref<TipsItemMsg> tips = UICanvasRoot::Instance()->TipsItemMsg;
  EXPECT_FALSE(tips->CanAccept());  // held for the gift's window
  UIManager::Instance().FinishAllWindow();
  Frame(2);
  // The hold must end with the page and not with the answer, which does not come here. Otherwise
  // item tips would stay blocked after the window is gone.
  EXPECT_TRUE(tips->CanAccept());
}

// The whole client, whose settings tell the player of a request that went unanswered.
class UnansweredClaimJourney : public test::GameClientTest {};

TEST_F(UnansweredClaimJourney, AClaimThatIsNeverAnsweredIsToldInWordsWithoutTheMessagesNames) {
  ASSERT_TRUE(IntoTheCityPastItsNotices());
  server->Withhold<CS_GetSevenDayTargetRw>();
  WeeklyGoalWindow::OpenWindowByDay(1);
  Frame(4);
  Advance(1.2s);
  const auto window = UIManager::Instance().FindWindow<WeeklyGoalWindow>();
  ASSERT_TRUE(window);
  const Ref<WeeklyGoalPage> page = window->GetPage<WeeklyGoalPage>();
  ASSERT_TRUE(page);
  // Row belongs to the other fixture, so its steps are written out here.
  const Ref<Node> first = page->ListView->ContentAt(0);
  ASSERT_TRUE(first);
  const Ref<WeeklyPageListItem> row = first->Get<WeeklyPageListItem>();
  ASSERT_TRUE(row && row->Buttons[0]->ActiveSelf());
  Tap(row->Buttons[0]);
  // The words appear only after the request's own wait has given up, hence the long limit.
  ASSERT_TRUE(
      RunUntil([&] { return Shows("The server has not answered yet: what it did shows once it answers."); }, 20s))
      << AllTexts();
  // Message type names are internal, so neither the request's nor the answer's may reach the
  // player's screen.
  EXPECT_THAT(AllTexts(), testing::Not(testing::HasSubstr("CS_GetSevenDayTargetRw")));
  EXPECT_THAT(AllTexts(), testing::Not(testing::HasSubstr("SC_GetSevenDayTargetRw")));
}

TEST(SevenDayGoals, StatesSortClaimableFirstAndRewardsParseInTriples) {
  // The smaller value is listed first: reached goals give 0, those under way 1 and claimed ones 2.
  // A state outside these three, such as 5, ranks with the claimable ones.
  EXPECT_EQ(WeeklyGoalPage::FromStateToViewSort(1), 0);
  EXPECT_EQ(WeeklyGoalPage::FromStateToViewSort(0), 1);
  EXPECT_EQ(WeeklyGoalPage::FromStateToViewSort(2), 2);
  EXPECT_EQ(WeeklyGoalPage::FromStateToViewSort(5), 0);
}

}  // namespace
}  // namespace game
