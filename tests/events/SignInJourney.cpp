#include "engine/canvas/Canvas.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/text/Text.h"
#include "events/activities/ActivityManager.h"
#include "events/signin/SignInManager.h"
#include "events/signin/SignInWindow.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "protocol/events/SignIn.h"
#include "support/journey/FreshWindow.h"
#include "support/journey/LineDrop.h"
#include "tests/city/CityJourney.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"
#include "ui/items/ItemShowView.h"
#include "ui/reddot/RedPointManager.h"
#include "ui/reddot/RedPointTypeUtils.h"
#include "ui/tabs/CommonTabPageWindow.h"
#include "ui/tabs/TabPageHub.h"
#include "ui/tips/TipsMsg.h"
#include "ui/widgets/Sliders.h"

namespace game {
namespace {

constexpr int kSignInPage = 91;

class SignInJourney : public CityJourney {
 protected:
  SignInJourney() { LogIn(); }

  static SignInManager& SignIn() { return *GameDocument::Instance()->SignInManager; }
  Ref<SignInWindow> MatchesAFreshOpeningAndSignsDayTwo(const Ref<SignInWindow>& page);
  Ref<SignInWindow> OpenedAndRead() {
    const Ref<SignInWindow> page = OpenThePage();
    if (page) RunUntil([&] { return SignIn().Data() && page->ui.signInList->ItemUsed.Count() == 7; });
    Frame(2);
    return page;
  }
  static int32_t StateOf(int day) { return SignIn().signInDic.Find(day)->Get()->dyData->State; }
  static int32_t BoxStateOf(int day) { return SignIn().signInBoxDic.Find(day)->Get()->dyData->State; }
  int64_t Gold() { return server->CurrentPlayer().Count(10); }

  // The page as a player finds it: the first tab of the daily activities.
  Ref<SignInWindow> OpenThePage() {
    TabPageHub::Init();
    Await(GameDocument::Instance()->ActivityManager->RequestActivityList());
    TabPageHub::Open(kSignInPage);
    Frame(4);
    Advance(1.2s);
    const Ref<DailyActivityWindow> window = UIManager::Instance().FindWindow<DailyActivityWindow>();
    return window ? window->GetPage<SignInWindow>() : nullptr;
  }
};

TEST_F(SignInJourney, TheDaysAndBoxesComeFromTheCycleAndEachRewardIsGrantedOnce) {
  server->RunCommand("signin 3");
  Await(SignIn().Send_GetInfo());
  ASSERT_TRUE(SignIn().Data());
  ASSERT_EQ(SignIn().signInDic.Count(), 7);
  const auto& third = *SignIn().signInDic.Find(3)->Get();
  EXPECT_EQ(third.itemId, 10);
  EXPECT_EQ(third.itemCount, 20);
  EXPECT_EQ(third.vipDay, 3);
  EXPECT_EQ(third.vipLv, 2);
  EXPECT_EQ(third.vipNum, 2);
  EXPECT_EQ(SignIn().signInDic.Find(1)->Get()->vipDay, 0);
  EXPECT_EQ(SignIn().signInBoxDic.Count(), 3);
  EXPECT_EQ(SignIn().signInBoxDic.Find(5)->Get()->itemGroupId, 2);
  EXPECT_EQ((List<int32_t>{StateOf(1), StateOf(2), StateOf(3), StateOf(4)}), (List<int32_t>{3, 3, 1, 0}));
  EXPECT_EQ(SignIn().GetCurrentDay(), 3);

  // Today, once; the push marks the day and counts it.
  Await(SignIn().Send_SignIn());
  Frame(2);
  EXPECT_EQ(StateOf(3), 2);
  EXPECT_EQ(SignIn().Data()->SignTime, 1);
  EXPECT_EQ(SignIn().GetCurrentDay(), 3);  // the information's own list is not changed by pushes
  Await(SignIn().Send_SignIn());
  Frame(2);
  EXPECT_EQ(SignIn().Data()->SignTime, 1);

  // A missed day is made up for gold, at the first make-up's price; a day to come cannot be.
  const int64_t gold = Gold();
  Await(SignIn().Send_Repair(1));
  Await(SignIn().Send_Repair(4));
  Frame(2);
  EXPECT_EQ(StateOf(1), 2);
  EXPECT_EQ(StateOf(4), 0);
  EXPECT_EQ(SignIn().Data()->AddTime, 1);
  EXPECT_EQ(Gold(), gold - 10 + 0);  // day 1 gives food, not gold
  Await(SignIn().Send_Repair(2));
  Frame(2);
  EXPECT_EQ(SignIn().Data()->SignTime, 3);
  EXPECT_EQ(Gold(), gold - 10 - 20);

  // Three days signed open the first box, once.
  EXPECT_EQ(BoxStateOf(3), 1);
  EXPECT_EQ(BoxStateOf(5), 0);
  Await(SignIn().Send_GetReward(3));
  Frame(2);
  EXPECT_EQ(BoxStateOf(3), 2);
  const auto before = server->CurrentPlayer().Count(13);
  Await(SignIn().Send_GetReward(3));
  Await(SignIn().Send_GetReward(5));
  Frame(2);
  EXPECT_EQ(server->CurrentPlayer().Count(13), before);
  EXPECT_EQ(BoxStateOf(5), 0);
}

TEST_F(SignInJourney, TheCurrentDayIsTheOneToSignElseTheFirstToMakeUpElseTheLastSigned) {
  const auto info = [](List<int32_t> states) {
    auto message = New<SC_GetLoginRwInfo>();
    message->Id = 1;
    for (int day = 1; day <= static_cast<int>(states.size()); ++day) {
      message->Rw.push_back(New<EachDayRwData>(EachDayRwData{.Day = day, .State = states[day - 1]}));
    }
    return message;
  };
  EXPECT_EQ(SignIn().GetCurrentDay(), 0);  // nothing asked yet
  // A push before the first information is ignored.
  SignIn().Push_Refresh(New<SC_RefreshRw>(SC_RefreshRw{.SignTime = 4}));
  EXPECT_FALSE(SignIn().Data());
  struct Case {
    List<int32_t> states;
    int day;
  };
  for (const auto& [states, day] : {Case{{2, 2, 4, 3, 1, 0, 0}, 5}, Case{{2, 2, 4, 3, 2, 0, 0}, 4},
                                    Case{{2, 2, 4, 4, 2, 0, 0}, 5}, Case{{0, 0, 0, 0, 0, 0, 0}, 0}}) {
    SignIn().Build(info(states));
    EXPECT_EQ(SignIn().GetCurrentDay(), day);
  }
  // A push for a day the cycle does not hold changes the rest.
  SignIn().Push_Refresh(
      New<SC_RefreshRw>(SC_RefreshRw{.Rw = New<EachDayRwData>(EachDayRwData{.Day = 9, .State = 1}),
                                     .Trw = New<TotalDayRwInfo>(TotalDayRwInfo{.NeedDay = 5, .State = 1}),
                                     .AddTime = 2,
                                     .SignTime = 4}));
  EXPECT_EQ(SignIn().Data()->SignTime, 4);
  EXPECT_EQ(SignIn().signInBoxDic.Find(5)->Get()->dyData->State, 1);
  EXPECT_EQ(SignIn().Data()->Trw.Count(), 1);
}

TEST_F(SignInJourney, ThePageSignsInTodayAndMakesUpAMissedDayAfterAsking) {
  server->RunCommand("signin 3");
  const Ref<SignInWindow> page = OpenThePage();
  ASSERT_TRUE(page);
  RunUntil([&] { return SignIn().Data() && page->ui.signInList->ItemUsed.Count() == 7; });
  Frame(2);
  ASSERT_EQ(page->ui.signInList->ItemUsed.Count(), 7);
  const auto day = [&](int number) { return page->ui.signInList->ItemUsed[number - 1]->Get<SignInListItem>(); };
  EXPECT_EQ(day(3)->ui.day->Value(), "Day 3");
  EXPECT_EQ(day(3)->ui.buttonText->Value(), "Sign in");
  EXPECT_TRUE(day(3)->ui.effect->ActiveSelf());
  EXPECT_TRUE(day(3)->ui.vipObj->ActiveSelf());
  EXPECT_EQ(day(3)->ui.vipInfo->Value(), "2");
  EXPECT_EQ(day(3)->ui.vipRate->Value(), "Double");
  EXPECT_FALSE(day(2)->ui.vipObj->ActiveSelf());
  EXPECT_EQ(day(1)->ui.buttonText->Value(), "Make up");
  EXPECT_FALSE(day(4)->ui.effect->ActiveSelf());
  EXPECT_EQ(page->GetCurrentDayItem(), day(3)->node);
  EXPECT_EQ(page->ui.awardBoxs->ItemUsed.Count(), 3);
  EXPECT_EQ(page->ui.signInCount->Value(), "0");
  EXPECT_EQ(page->ui.data->Value().size(), 10u);  // yyyy/MM/dd
  Picture("SignInWindow");

  Tap(day(3)->ui.buttonObj);
  Frame(4);
  EXPECT_TRUE(day(3)->ui.signInState->ActiveSelf());
  EXPECT_FALSE(day(3)->ui.buttonObj->ActiveSelf());
  EXPECT_EQ(page->ui.signInCount->Value(), "1");

  Tap(day(1)->ui.buttonObj);
  Frame(3);
  EXPECT_TRUE(Shows("Make up this day for 10 gold?"));
  Tap("MsgWindow/ConfirmBtn");
  Frame(4);
  EXPECT_TRUE(day(1)->ui.signInState->ActiveSelf());
  EXPECT_EQ(SignIn().Data()->AddTime, 1);
  Advance(3s);  // the rewards' tips fade
  Picture("SignInWindowSigned");
  EXPECT_TRUE(page->AllowExit());

  // A box's preview is titled in the player's language.
  Tap(page->ui.awardBoxs->ItemUsed[0]);
  Frame(3);
  ASSERT_TRUE(IsShown("RewardView"));
  EXPECT_EQ(TextOf("RewardView/title"), "Rewards");
  EXPECT_EQ(TextOf("RewardView/claim"), "Claim");
  Picture("SignInBoxRewards");
}

// A day's reward opens its details. Read again once the line is back, the page binds its days anew, so the row that
// held the seventh day may hold another; the details opened stay those of the reward tapped.
TEST_F(SignInJourney, ARewardsDetailsOpenAsThePageIsReadAgainStayThoseOfTheRewardTapped) {
  const Ref<SignInWindow> page = OpenThePage();
  ASSERT_TRUE(page);
  RunUntil([&] { return SignIn().Data() && page->ui.signInList->ItemUsed.Count() == 7; });
  Frame(2);
  const Ref<SignInListItem> seventh = page->ui.signInList->ItemUsed[6]->Get<SignInListItem>();
  ASSERT_EQ(seventh->ui.day->Value(), "Day 7");
  Tap(seventh->ui.item->node->FindDeep("vItemActionButton"));
  Frame(3);
  ASSERT_TRUE(IsShown("ItemDetailWindow"));
  const std::string named = TextOf("ItemDetailWindow/mainRoot/body/item/vItemName");
  ASSERT_FALSE(named.empty());

  ASSERT_NO_FATAL_FAILURE(test::DropTheLineAndBringItBack(*this, *server));
  Advance(3s);
  EXPECT_EQ(TextOf("ItemDetailWindow/mainRoot/body/item/vItemName"), named);
}

// The page holds back the item tips only while it is shown: closed with its window, they come again.
TEST_F(SignInJourney, ItemTipsComeBackWhenThePageCloses) {
  ASSERT_TRUE(OpenThePage());
  const Ref<TipsItemMsg> tips = UICanvasRoot::Instance()->TipsItemMsg;
  ASSERT_TRUE(tips);
  RunUntil([&] { return !tips->CanAccept(); });
  UIManager::Instance().FinishAllWindow();
  Frame(3);
  EXPECT_TRUE(tips->CanAccept());
}

// The bar moves by boxes, so each box stands where the bar is full once its days are signed.
TEST_F(SignInJourney, TheBarReachesEachBoxAsItsDaysAreSigned) {
  server->RunCommand("signin 3");
  const Ref<SignInWindow> page = OpenThePage();
  ASSERT_TRUE(page);
  RunUntil([&] { return SignIn().Data() && page->ui.awardBoxs->ItemUsed.Count() == 3; });
  Frame(2);
  const auto fillEnd = [&] { return CanvasSpace::ScreenRect(page->ui.slider->slider->fill).Max().x; };
  const auto boxAt = [&](int index) { return CenterOf(page->ui.awardBoxs->ItemUsed[index]).x; };
  const auto day = [&](int number) { return page->ui.signInList->ItemUsed[number - 1]->Get<SignInListItem>(); };
  const auto makeUp = [&](int number) {
    Tap(day(number)->ui.buttonObj);
    Frame(3);
    Tap("MsgWindow/ConfirmBtn");
    Frame(4);
  };
  const float start = fillEnd();
  // Evenly along the bar, the last at its end.
  EXPECT_NEAR(boxAt(1) - boxAt(0), boxAt(2) - boxAt(1), 1);
  EXPECT_NEAR(boxAt(0) - start, boxAt(1) - boxAt(0), 1);

  // One day signed: half way to the first box; three: at it.
  Tap(day(3)->ui.buttonObj);
  Frame(4);
  EXPECT_NEAR(fillEnd(), (start + boxAt(0)) / 2, 2);
  makeUp(1);
  makeUp(2);
  ASSERT_EQ(SignIn().Data()->SignTime, 3);
  EXPECT_NEAR(fillEnd(), boxAt(0), 2);
  EXPECT_EQ(BoxStateOf(3), 1);
  // The bar only shows the days signed: a finger dragged along it leaves it where it stands.
  const float reached = fillEnd();
  Drag(page->ui.slider->slider->node, {CanvasSpace::ScreenRect(page->ui.slider->node).Size().x / 2, 0});
  Frame(2);
  EXPECT_NEAR(fillEnd(), reached, 0.5f);
  Advance(3s);
  Picture("SignInWindowFirstBox");
}

// The knob rides the end of the fill at every count of days signed, from none to the whole cycle: half way to the
// first box for one and two days (the bar moves by boxes, and the first box needs three), then on each box it reaches.
TEST_F(SignInJourney, TheKnobStandsWhereTheFillEndsOnTheMarkOfTheDaysSignedFromNoneToTheLastDay) {
  server->RunCommand("signin 7");
  const Ref<SignInWindow> page = OpenedAndRead();
  ASSERT_TRUE(page);
  ASSERT_EQ(page->ui.awardBoxs->ItemUsed.Count(), 3);
  const Ref<Slider> bar = page->ui.slider->slider;
  const auto fillEnd = [&] { return CanvasSpace::ScreenRect(bar->fill).Max().x; };
  const auto knob = [&] { return CenterOf(bar->handle).x; };
  const auto boxAt = [&](int index) { return CenterOf(page->ui.awardBoxs->ItemUsed[index]).x; };
  const auto day = [&](int number) { return page->ui.signInList->ItemUsed[number - 1]->Get<SignInListItem>(); };
  const float start = CanvasSpace::ScreenRect(bar->fill).Min().x;
  const float scale = CanvasSpace::ScreenRect(bar->handle).Size().x / 44;  // the theme's knob is 44 wide
  const auto expectAt = [&](int signedDays, float mark) {
    ASSERT_EQ(page->ui.signInCount->Value(), std::to_string(signedDays));
    EXPECT_NEAR(fillEnd(), mark, 2) << signedDays << " days signed";
    // The knob's track is inset 3 units more than the fill's at each end, so that the knob stays inside the frame.
    EXPECT_NEAR(knob(), mark, 0.5f + 3 * scale) << signedDays << " days signed";
  };
  const auto makeUp = [&](int number) {
    Tap(day(number)->ui.buttonObj);
    Frame(3);
    Tap("MsgWindow/ConfirmBtn");
    Frame(4);
  };

  expectAt(0, start);
  Tap(day(7)->ui.buttonObj);
  Frame(4);
  expectAt(1, (start + boxAt(0)) / 2);
  makeUp(1);
  expectAt(2, (start + boxAt(0)) / 2);
  makeUp(2);
  expectAt(3, boxAt(0));
  makeUp(3);
  expectAt(4, (boxAt(0) + boxAt(1)) / 2);
  makeUp(4);
  expectAt(5, boxAt(1));
  makeUp(5);
  expectAt(6, (boxAt(1) + boxAt(2)) / 2);
  makeUp(6);
  expectAt(7, boxAt(2));
  EXPECT_NEAR(fillEnd(), CanvasSpace::ScreenRect(bar->fill->Parent()).Max().x, 2) << "the whole cycle fills the bar";
  Advance(3s);
  Picture("SignInWindowWholeCycle");
}

// The page open across midnight offers the new day as it would opened afresh, and signing that day moves the bar on
// and brings its reward.
TEST_F(SignInJourney, ThePageOpenAcrossMidnightOffersTheNewDayAndItsBarMovesOn) {
  Ref<SignInWindow> page = OpenThePage();
  ASSERT_TRUE(page);
  RunUntil([&] { return SignIn().Data() && page->ui.signInList->ItemUsed.Count() == 7; });
  Frame(2);
  const auto fillEnd = [&] { return CanvasSpace::ScreenRect(page->ui.slider->slider->fill).Max().x; };
  const auto day = [&](int number) { return page->ui.signInList->ItemUsed[number - 1]->Get<SignInListItem>(); };
  ASSERT_EQ(day(1)->ui.buttonText->Value(), "Sign in");
  Tap(day(1)->ui.buttonObj);
  Frame(4);
  ASSERT_EQ(page->ui.signInCount->Value(), "1");
  const float first = fillEnd();
  const std::string date = page->ui.data->Value();
  EXPECT_FALSE(day(2)->ui.effect->ActiveSelf());

  PlayOnToMidnight();
  Frame(5);
  EXPECT_NE(page->ui.data->Value(), date);
  EXPECT_TRUE(day(2)->ui.effect->ActiveSelf());
  EXPECT_EQ(day(2)->ui.buttonText->Value(), "Sign in");
  EXPECT_EQ(page->GetCurrentDayItem(), day(2)->node);
  page = MatchesAFreshOpeningAndSignsDayTwo(page);
  ASSERT_TRUE(page);
  // The bar goes by boxes: two days signed still stand half way to the first box, which the third day reaches.
  EXPECT_NEAR(fillEnd(), first, 0.5f);
  PlayOnToMidnight();
  Frame(5);
  ASSERT_EQ(day(3)->ui.buttonText->Value(), "Sign in");
  Tap(day(3)->ui.buttonObj);
  Frame(4);
  EXPECT_EQ(page->ui.signInCount->Value(), "3");
  EXPECT_NEAR(fillEnd(), CenterOf(page->ui.awardBoxs->ItemUsed[0]).x, 2);
  EXPECT_GT(fillEnd(), first + 1);
  Advance(3s);
  Picture("SignInWindowNextDay");
}

// The open page as a fresh opening on the new day shows it; then day 2 signed on the fresh one, its reward paid once.
// The fresh page, or none.
Ref<SignInWindow> SignInJourney::MatchesAFreshOpeningAndSignsDayTwo(const Ref<SignInWindow>& page) {
  const test::ShownState shown = test::ShownStateOf(page->node);
  const int signedBefore = SignIn().Data()->SignTime;
  UIManager::Instance().FinishWindow<DailyActivityWindow>();
  Frame(3);
  TabPageHub::Open(kSignInPage);
  Frame(4);
  Advance(1.2s);
  const Ref<SignInWindow> afresh = UIManager::Instance().FindWindow<DailyActivityWindow>()->GetPage<SignInWindow>();
  if (!afresh) return afresh;
  EXPECT_EQ(test::Differences(shown, test::ShownStateOf(afresh->node)), "");
  const auto reward = SignIn().signInDic.Find(2)->Get();
  const int64_t held = server->CurrentPlayer().Count(reward->itemId);
  Tap(afresh->ui.signInList->ItemUsed[1]->Get<SignInListItem>()->ui.buttonObj);
  Frame(4);
  EXPECT_EQ(afresh->ui.signInCount->Value(), std::to_string(signedBefore + 1));
  Advance(3s);
  EXPECT_EQ(server->CurrentPlayer().Count(reward->itemId), held + reward->itemCount);
  return afresh;
}

// The server's day turns while the client's estimate of its clock still stands on the day before (it learns the
// server's time only as it logs in): the sign-in badge's push brings the new day to the open page, as a fresh opening
// shows it, and the new day is signed from it.
TEST_F(SignInJourney, ThePageOpenAsTheServersDayTurnsAheadOfTheClientsClockOffersTheNewDay) {
  Ref<SignInWindow> page = OpenThePage();
  ASSERT_TRUE(page);
  RunUntil([&] { return SignIn().Data() && page->ui.signInList->ItemUsed.Count() == 7; });
  Frame(2);
  const auto day = [&](int number) { return page->ui.signInList->ItemUsed[number - 1]->Get<SignInListItem>(); };
  Tap(day(1)->ui.buttonObj);
  Frame(4);
  ASSERT_EQ(page->ui.signInCount->Value(), "1");
  auto& badges = *GameDocument::Instance()->RedPointManager;
  ASSERT_FALSE(badges.GetBoolByType(RedPointTypeUtils::EVERY_SGIN));
  ASSERT_FALSE(day(2)->ui.effect->ActiveSelf());

  ASSERT_NO_FATAL_FAILURE(TurnTheServersDayAheadOfTheClientsClock(*server));
  EXPECT_TRUE(badges.GetBoolByType(RedPointTypeUtils::EVERY_SGIN)) << "the new day's badge came";
  EXPECT_TRUE(day(2)->ui.effect->ActiveSelf());
  EXPECT_EQ(day(2)->ui.buttonText->Value(), "Sign in");
  EXPECT_EQ(StateOf(2), 1);
  EXPECT_EQ(page->GetCurrentDayItem(), day(2)->node);
  page = MatchesAFreshOpeningAndSignsDayTwo(page);
  ASSERT_TRUE(page);
  EXPECT_FALSE(badges.GetBoolByType(RedPointTypeUtils::EVERY_SGIN));
}

// Yesterday left unsigned, the badge is lit already and stays lit over the server's midnight, so no badge push tells
// of the new day: the server's word of its new day does, and the open page reads it again, ahead of the client's clock.
TEST_F(SignInJourney, ThePageOpenWithYesterdayUnsignedTakesTheServersNewDayAheadOfTheClientsClock) {
  Ref<SignInWindow> page = OpenedAndRead();
  ASSERT_TRUE(page);
  const auto day = [&](int number) { return page->ui.signInList->ItemUsed[number - 1]->Get<SignInListItem>(); };
  ASSERT_EQ(day(1)->ui.buttonText->Value(), "Sign in");
  auto& badges = *GameDocument::Instance()->RedPointManager;
  ASSERT_TRUE(badges.GetBoolByType(RedPointTypeUtils::EVERY_SGIN));
  const int64_t gold = Gold();

  ASSERT_NO_FATAL_FAILURE(TurnTheServersDayAheadOfTheClientsClock(*server));
  EXPECT_EQ(StateOf(1), 3);
  EXPECT_EQ(StateOf(2), 1);
  EXPECT_EQ(day(1)->ui.buttonText->Value(), "Make up");
  EXPECT_EQ(day(2)->ui.buttonText->Value(), "Sign in");
  EXPECT_TRUE(day(2)->ui.effect->ActiveSelf());
  EXPECT_EQ(page->GetCurrentDayItem(), day(2)->node);
  EXPECT_TRUE(badges.GetBoolByType(RedPointTypeUtils::EVERY_SGIN));
  page = MatchesAFreshOpeningAndSignsDayTwo(page);
  ASSERT_TRUE(page);
  EXPECT_EQ(Gold(), gold) << "signing the day is free; only a make-up costs";
  EXPECT_EQ(server->Received<CS_LoginRwSignIn>().size(), 1u);
  EXPECT_FALSE(badges.GetBoolByType(RedPointTypeUtils::EVERY_SGIN));
  // Yesterday is still there to make up on the page that signed today.
  EXPECT_EQ(page->ui.signInList->ItemUsed[0]->Get<SignInListItem>()->ui.buttonText->Value(), "Make up");
}

TEST(SignInBoxes, TheBarCountsTwoStepsPerBoxReachedAndOneBetweenBoxes) {
  SignInManager::Boxes boxes;
  for (const int day : {3, 5, 7}) {
    auto box = New<SignInBoxItemData>();
    box->day = day;
    boxes.Set(day, box);
  }
  EXPECT_EQ(SignInWindow::BoxProgress(boxes, 4), 3);
  EXPECT_EQ(SignInWindow::BoxProgress(boxes, 3), 2);
  EXPECT_EQ(SignInWindow::BoxProgress(boxes, 0), 0);
  EXPECT_EQ(SignInWindow::BoxProgress(boxes, 7), 6);
  // Each box stands where the progress is once it is reached.
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(SignInWindow::BoxPlace(i, 3), static_cast<float>(2 * (i + 1)) / 6) << i;
}

}  // namespace
}  // namespace game
