#include <functional>

#include "city/hud/BtnUnlockController.h"
#include "common/text/Format.h"
#include "config/player/Quests.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/text/Text.h"
#include "events/quests/QuestsManager.h"
#include "events/quests/QuestsWindow.h"
#include "network/ServerConnector.h"
#include "protocol/player/Quests.h"
#include "sandbox/core/Player.h"
#include "support/journey/FreshWindow.h"
#include "support/journey/LineDrop.h"
#include "tests/city/CityJourney.h"
#include "ui/framework/RewardView.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/lists/ListView.h"
#include "ui/lists/UIGridCount.h"
#include "ui/tips/TipsMsg.h"
#include "ui/widgets/ColorUtils.h"
#include "ui/widgets/UISelectGroup.h"

namespace game {
namespace {

constexpr int32_t kRaiseHall = 1001, kTrainTroops = 1002, kDailyVisit = 2001, kDrill = 2002;

class QuestsWindowJourney : public CityJourney {
 protected:
  QuestsWindowJourney() { LogIn(); }

  static QuestsManager& Quests() { return *GameDocument::Instance()->QuestsManager; }

  Ref<QuestsWindow> OpenFromTheHud() {
    EnterCity();
    Tap("MainCityWindow/LeftObg/quests/button/icon");
    Frame(3);
    Picture("QuestsWindowOpened");
    return UIManager::Instance().FindWindow<QuestsWindow>();
  }

  // Opens the daily tab and claims the visit quest, whose score reaches the first box of the bar; returns that box.
  auto ReachTheFirstScoreBox(const Ref<QuestsWindow>& window) {
    Tap("QuestsWindow/tabs/dailyTab");
    Frame(3);
    const auto daily = window->views[1]->Get<QuestsDailyView>();
    Tap(Find(Row("daily", kDailyVisit))->Get<QuestsDailyListItem>()->recieveBtn->node);
    Frame(4);
    return daily->awardGrid->ItemUsed[0]->Get<QuestsDailyItem>();
  }

  // Claims the box's reward with the server holding the claim back unanswered; the claim went out once.
  template <typename Box>
  void ClaimHeldBack(const Box& box) {
    server->Withhold<CS_QuestsDaily>();
    Tap(box->gotBtn->node);
    Frame(3);
    Tap("RewardView/claim");
    Frame(2);
    ASSERT_EQ(server->Received<CS_QuestsDaily>().size(), 1u);
  }

  // The open window against the daily tab opened afresh from the HUD: what differs, empty where nothing does.
  std::string DailyTabDifferencesFromAfresh(const Ref<QuestsWindow>& window) {
    const test::ShownState shown = test::ShownStateOf(window->node);
    UIManager::Instance().BackToWindow<MainCityWindow>();
    Frame(2);
    Tap("MainCityWindow/LeftObg/quests/button/icon");
    Frame(3);
    Tap("QuestsWindow/tabs/dailyTab");
    Frame(3);
    const auto afresh = UIManager::Instance().FindWindow<QuestsWindow>();
    if (!afresh) return "the window did not open afresh";
    return test::Differences(shown, test::ShownStateOf(afresh->node));
  }

  static List<int32_t> Ids(const List<Ptr<QuestsData>>& quests) {
    List<int32_t> ids;
    for (const auto& quest : quests) ids.push_back(quest->questsDefine->Id);
    return ids;
  }
  static std::string Row(std::string_view view, int32_t id) { return Format("QuestsWindow/{0}/item{1}", view, id); }
  static bool ShowsOnly(const UISelectGroup& group, std::string_view child) {
    for (const auto& state : group.GetChildrens()) {
      if (state->node->ActiveSelf() != (state->node->Name() == child)) return false;
    }
    return true;
  }
};

TEST_F(QuestsWindowJourney, TheStoryQuestsAreClaimedFromTheirRows) {
  server->RunCommand("deed building 1001 2");
  const auto window = OpenFromTheHud();
  ASSERT_TRUE(window);
  EXPECT_TRUE(window->views[0]->ActiveSelf());
  EXPECT_FALSE(window->views[1]->ActiveSelf());
  EXPECT_FALSE(window->randomBtnObj->ActiveSelf());  // before the seventh chapter
  EXPECT_TRUE(IsShown("QuestsWindow/tabs/mainTab/badge/dot"));

  const auto hall = Find(Row("main", kRaiseHall))->Get<QuestsMainListItem>();
  ASSERT_TRUE(hall);
  EXPECT_EQ(hall->titleLbl->Value(), "Raise the Town Hall");
  EXPECT_EQ(hall->progresLbl->Value(), "2/2");
  EXPECT_TRUE(ShowsOnly(*hall->btnSelect, "claim"));
  EXPECT_EQ(hall->gridCount->ItemUsed.Count(), 3);  // food, wood and the lord's experience
  // Claimable first, then by the table's order.
  EXPECT_EQ(window->views[0]->Get<QuestsMainView>()->listView->lists.front()->questsDefine->Id, kRaiseHall);
  const auto troops = Find(Row("main", kTrainTroops))->Get<QuestsMainListItem>();
  EXPECT_TRUE(ShowsOnly(*troops->btnSelect, "go") || ShowsOnly(*troops->btnSelect, ""));
  Picture("QuestsWindow");

  // A refused claim says so and keeps the claim offered.
  server->Refuse<CS_QuestsAward>();
  Tap(hall->recieveBtn->node);
  RunUntil([&] { return Shows("The reward could not be claimed."); }, 20s);
  EXPECT_TRUE(Shows("The reward could not be claimed."));
  EXPECT_EQ(Quests().GetQuestsById(kRaiseHall)->state, static_cast<int32_t>(QuestsState::Finished));
  server->Restore<CS_QuestsAward>();
  Advance(3s);

  const int64_t experience = server->CurrentPlayer().Data().Experience;
  Tap(hall->recieveBtn->node);
  Frame(4);
  EXPECT_EQ(server->Received<CS_QuestsAward>().back()->Ids, (List<int32_t>{kRaiseHall}));
  EXPECT_EQ(server->CurrentPlayer().Data().Experience, experience + 60);  // the reward's experience reaches the lord
  EXPECT_EQ(Quests().GetQuestsById(kRaiseHall)->state, static_cast<int32_t>(QuestsState::Delivered));
  EXPECT_FALSE(IsShown(Row("main", kRaiseHall)));  // delivered story quests leave the list
  EXPECT_FALSE(IsShown("QuestsWindow/tabs/mainTab/badge/dot"));
  EXPECT_EQ(Quests().finishQuests, List<int32_t>{kRaiseHall});

  // The rest of the chapter, claimed in the same way, opens the next one.
  for (const char* deed : {"deed train 0 20", "deed science 7 1", "deed building 1016 2", "deed level 0 3"}) {
    server->RunCommand(deed);
  }
  DismissNotices();  // the lord's new level opens features
  const auto list = window->views[0]->Get<QuestsMainView>()->listView;
  for (const int32_t id : {1002, 1003, 1004, 1005}) {
    ASSERT_EQ(list->lists.front()->questsDefine->Id, id);
    // The features the last claim opened are confirmed before the next claim is tapped.
    ASSERT_TRUE(RunUntil([] { return !BtnUnlockController::Instance()->IsWorking; }, 5s)) << id;
    Advance(1s);  // the row that moved up is seen before it is tapped
    Tap(list->list->ContentAt(0)->Get<QuestsMainListItem>()->recieveBtn->node);
    Frame(2);  // the claim goes out before any notice it brings is closed
    DismissNotices();
  }
  // The last quest leaves the chapter open: its own reward is still to claim, from the chapter's window.
  EXPECT_EQ(Quests().chapterId, 1);
  EXPECT_FALSE(IsShown(Row("main", 1101)));
  Tap("QuestsWindow/mainRoot/header/close");
  Frame(2);
  DismissNotices();
  ASSERT_TRUE(RunUntil([&] { return CanTap("MainCityWindow/Bottom/guideQuest"); }, 10s));
  Tap("MainCityWindow/Bottom/guideQuest");
  ASSERT_TRUE(RunUntil([&] { return IsShown("GuideQuestWindow"); }, 10s));
  Advance(1s);
  Picture("TheChapterToClaim");
  if (IsShown("GuideQuestWindow/mask/hand")) Tap("GuideQuestWindow/panel/mainRoot");  // the finger goes
  sandbox::Player& me = server->CurrentPlayer();
  const int64_t gold = me.Count(10), silver = me.Count(11);
  Tap("GuideQuestWindow/panel/mainRoot/body/reward/claim/ready");
  Advance(2s);
  EXPECT_EQ(server->Received<CS_QuestChapterAward>().size(), 1u);
  EXPECT_EQ(me.Count(10), gold + 200);
  EXPECT_EQ(me.Count(11), silver + 10'000);
  EXPECT_EQ(Quests().chapterId, 2);
  // Claimed once: a second claim of the chapter is refused, and pays nothing.
  EXPECT_FALSE(Await(Quests().GetChapterReward(1)));
  EXPECT_EQ(me.Count(10), gold + 200);
  EXPECT_EQ(me.Count(11), silver + 10'000);
}

// A claimed story quest leaves the list and the next one pops in at its place, under the finger: a second tap there
// as soon as the row has come to rest claims nothing, and a tap once it has been seen claims it.
TEST_F(QuestsWindowJourney, ASecondTapWhereAClaimedRowWasClaimsNothingUntilTheNextRowIsSeen) {
  server->RunCommand("deed building 1001 2");
  server->RunCommand("deed train 0 20");
  const auto window = OpenFromTheHud();
  ASSERT_TRUE(window);
  const auto list = window->views[0]->Get<QuestsMainView>()->listView;
  ASSERT_GE(list->lists.Count(), 2);
  ASSERT_EQ(list->lists[0]->questsDefine->Id, kRaiseHall);
  ASSERT_EQ(list->lists[1]->questsDefine->Id, kTrainTroops);
  const auto row = list->list->ContentAt(0)->Get<QuestsMainListItem>();
  const Vec2 spot = CenterOf(row->recieveBtn->node);

  Tap(spot);
  RunUntil([&] { return Quests().GetQuestsById(kRaiseHall)->state == static_cast<int32_t>(QuestsState::Delivered); });
  ASSERT_EQ(list->list->ContentAt(0)->Get<QuestsMainListItem>(), row);  // the same copy, in the same place
  ASSERT_EQ(row->questsData->questsDefine->Id, kTrainTroops);
  RunUntil([&] { return list->list->Root->LocalScale() == Vec3(1) && row->node->ActiveInHierarchy(); });
  ASSERT_EQ(CenterOf(row->recieveBtn->node), spot);
  Tap(spot);
  Frame(4);
  EXPECT_EQ(server->Received<CS_QuestsAward>().Count(), 1);
  EXPECT_EQ(Quests().GetQuestsById(kTrainTroops)->state, static_cast<int32_t>(QuestsState::Finished));

  Advance(1s);
  Tap(spot);
  Frame(4);
  ASSERT_EQ(server->Received<CS_QuestsAward>().Count(), 2);
  EXPECT_EQ(server->Received<CS_QuestsAward>().back()->Ids, (List<int32_t>{kTrainTroops}));
}

// A swipe up either tab's list leaves its rows in view: the list measures its scroll end again once it has its height,
// so one that fits springs back to its top and a longer one stops at its last row.
TEST_F(QuestsWindowJourney, ASwipeUpEitherTabLeavesItsRowsInView) {
  const auto window = OpenFromTheHud();
  ASSERT_TRUE(window);
  const Ref<ListView> story = window->views[0]->Get<QuestsMainView>()->listView->list;
  const Ref<ListView> daily = window->views[1]->Get<QuestsDailyView>()->grid->list;
  for (const auto& [tab, list] : {std::pair{"mainTab", story}, std::pair{"dailyTab", daily}}) {
    SCOPED_TRACE(tab);
    Tap(Format("QuestsWindow/tabs/{0}", tab));
    Frame(3);
    ASSERT_GT(list->DataCount(), 0);
    Flick(list->node, Vec2(0, 700));
    Frame(120);  // the glide and the spring back go by frames
    const float band = list->GetClipRect().height;
    EXPECT_NEAR(list->RootPosY(), std::max(0.f, list->ContentHeight() - band), 1) << band;
    const Rect view = CanvasSpace::ScreenRect(list->node);
    int inView = 0;
    for (int i = 0; i < list->DataCount(); ++i) {
      const Ref<Node> row = list->ContentAt(i);
      if (row && row->ActiveInHierarchy() && CanvasSpace::ScreenRect(row).Intersection(view).height > 1) ++inView;
    }
    EXPECT_GT(inView, 0);
    Picture(Format("QuestsWindowSwipedUp_{0}", tab));
  }
}

TEST_F(QuestsWindowJourney, TheDailyTabClaimsQuestsAndTheScoreRewards) {
  const auto window = OpenFromTheHud();
  ASSERT_TRUE(window);
  Tap("QuestsWindow/tabs/dailyTab");
  Frame(3);
  ASSERT_TRUE(window->views[1]->ActiveSelf());
  const auto daily = window->views[1]->Get<QuestsDailyView>();
  EXPECT_EQ(daily->dailyCurrent->Value(), "0");
  EXPECT_EQ(daily->awardGrid->ItemUsed.Count(), Quests().dailys.Count());
  // The largest score sits at the bar's end, without a line after it.
  const auto last = daily->awardGrid->ItemUsed.back()->Get<QuestsDailyItem>();
  EXPECT_FLOAT_EQ(last->node->AnchoredPosition().x, last->width);
  EXPECT_FALSE(last->line->ActiveSelf());
  EXPECT_FALSE(daily->freshTime->Value().empty());

  const auto visit = Find(Row("daily", kDailyVisit))->Get<QuestsDailyListItem>();
  ASSERT_TRUE(visit);
  EXPECT_TRUE(ShowsOnly(*visit->btnSelect, "claim"));
  EXPECT_TRUE(visit->iconImg->GetSprite());  // the template's icon for a quest without a picture
  Picture("QuestsWindowDaily");

  Tap(visit->recieveBtn->node);
  Frame(4);
  EXPECT_EQ(Quests().currentDailyValue(), 20);
  EXPECT_EQ(daily->dailyCurrent->Value(), "20");
  const auto claimed = Find(Row("daily", kDailyVisit))->Get<QuestsDailyListItem>();
  EXPECT_TRUE(claimed->recievedObj->ActiveSelf());
  EXPECT_FALSE(claimed->btnSelect->node->ActiveSelf());
  // A delivered daily quest stays, last.
  EXPECT_EQ(window->views[1]->Get<QuestsDailyView>()->grid->lists.back()->questsDefine->Id, kDailyVisit);

  // The score of 20 is reached: its box previews the reward and claims it.
  const auto first = daily->awardGrid->ItemUsed[0]->Get<QuestsDailyItem>();
  ASSERT_EQ(first->score, 20);
  Tap(first->gotBtn->node);
  Frame(3);
  ASSERT_TRUE(IsShown("RewardView"));
  EXPECT_TRUE(Shows("Details"));
  Picture("QuestsWindowScoreReward");
  Tap("RewardView/claim");
  Frame(4);
  EXPECT_EQ(server->Received<CS_QuestsDaily>().back()->Score, 20);
  EXPECT_EQ(Quests().dailys.at(20)->State, 1);
  EXPECT_FALSE(first->gotBtn->node->ActiveInHierarchy());

  // A box not yet reached only shows what it holds; a refused claim says so.
  const auto second = daily->awardGrid->ItemUsed[1]->Get<QuestsDailyItem>();
  Tap(second->unCompleteBtn->node);
  Frame(3);
  ASSERT_TRUE(IsShown("RewardView"));
  EXPECT_FALSE(CanTap("RewardView/claim"));
  Tap("RewardView/mainRoot/header/close");
  Frame(2);
  window->score = 40;
  EXPECT_TRUE([&] {
    const Task<> claim = window->Recieve({});
    RunUntil([&] { return !claim.IsPending(); });
    return true;
  }());
  Frame(2);
  EXPECT_TRUE(Shows("The score reward could not be claimed."));
}

// The score box's claim reaches the server, which grants it, and its answer is lost with the line: once the line is
// back, the open window shows the box claimed, as it would opened afresh, and the box pays once.
TEST_F(QuestsWindowJourney, AScoreBoxClaimedAsTheLineDropsIsShownClaimedOnceTheLineIsBack) {
  const auto window = OpenFromTheHud();
  ASSERT_TRUE(window);
  const auto first = ReachTheFirstScoreBox(window);
  ASSERT_EQ(first->score, 20);
  ASSERT_TRUE(first->gotBtn->node->ActiveInHierarchy());
  const std::string before = server->CurrentPlayerSaved();
  const int64_t copper = server->CurrentPlayer().Count(12);

  ASSERT_NO_FATAL_FAILURE(ClaimHeldBack(first));
  // The server takes the claim as the line goes, and its answer goes with the line.
  int64_t granted = 0;
  ASSERT_NO_FATAL_FAILURE(test::DropTheLineAndBringItBack(*this, *server, {.asItDrops = [&] {
    server->Restore<CS_QuestsDaily>();
    ASSERT_TRUE(server->Receive(server->Received<CS_QuestsDaily>().back()));
    granted = server->CurrentPlayer().Count(12) - copper;
    EXPECT_NE(server->CurrentPlayerSaved(), before);
  }}));
  Advance(3s);

  EXPECT_FALSE(IsShown("RewardView")) << AllTexts();
  EXPECT_EQ(Quests().dailys.at(20)->State, 1);
  EXPECT_FALSE(first->gotBtn->node->ActiveInHierarchy()) << "the box is still offered";
  EXPECT_EQ(server->CurrentPlayer().Count(12), copper + granted);
  EXPECT_EQ(DailyTabDifferencesFromAfresh(window), "");
  Picture("QuestsWindowDailyAfterTheLine");
}

// The score box's claim that the server grants as the line goes, its answer lost with the line, and the line down past
// the heartbeat's time-out: the player is told that the line took the answer, never that the claim could not be made
// (which would send him to claim again); once the line is back the box shows claimed and the goods came once.
TEST_F(QuestsWindowJourney, AScoreBoxWhoseAnswerTheLostLineTookSaysSoAndNeverThatTheClaimFailed) {
  const auto window = OpenFromTheHud();
  ASSERT_TRUE(window);
  const auto first = ReachTheFirstScoreBox(window);
  ASSERT_EQ(first->score, 20);
  const int64_t copper = server->CurrentPlayer().Count(12);

  ASSERT_NO_FATAL_FAILURE(ClaimHeldBack(first));
  settings.tries = std::max(settings.tries, 60);
  server->SetReachable(false);
  server->DropConnections();
  bool toldTaken = false, toldFailed = false;
  const auto watch = [&] {
    if (!toldTaken && Shows("The line was lost before the server's answer came.")) {
      toldTaken = true;
      Picture("QuestsWindowLineTookTheClaim");
    }
    toldFailed = toldFailed || Shows("The score reward could not be claimed.");
  };
  auto& connection = ServerConnector::GameSvrConnector();
  ASSERT_TRUE(RunUntil([&] { return connection.ServerState() == ServerState::WaitForReconnect; }, 20s));
  // Only now, with no line to answer on.
  server->Restore<CS_QuestsDaily>();
  ASSERT_TRUE(server->Receive(server->Received<CS_QuestsDaily>().back()));
  const int64_t granted = server->CurrentPlayer().Count(12) - copper;
  ASSERT_GT(granted, 0);
  for (int step = 0; step < 300; ++step) {
    Advance(100ms);
    watch();
  }
  server->SetReachable(true);
  for (int step = 0; step < 600 && connection.ServerState() != ServerState::Verified; ++step) {
    Advance(100ms);
    watch();
  }
  ASSERT_EQ(connection.ServerState(), ServerState::Verified);
  for (int step = 0; step < 40; ++step) {
    Advance(100ms);
    watch();
  }

  EXPECT_TRUE(toldTaken) << AllTexts();
  EXPECT_FALSE(toldFailed) << "a claim the server granted was told as failed";
  EXPECT_EQ(server->Received<CS_QuestsDaily>().size(), 2u) << "the tap's and the server's doing of it; none again";
  EXPECT_EQ(Quests().dailys.at(20)->State, 1);
  EXPECT_FALSE(first->gotBtn->node->ActiveInHierarchy()) << "the box is still offered";
  EXPECT_EQ(server->CurrentPlayer().Count(12), copper + granted) << "paid once";
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(12), server->CurrentPlayer().Count(12));
  EXPECT_EQ(DailyTabDifferencesFromAfresh(window), "");
  EXPECT_FALSE(Await(Quests().QuestDailyAward(20))) << "claimed again";
}

// A claim that the server pays only after its wait gave up: its answer, late, shows what it brought, once, and no
// word that it failed; the goods come once, on the server and in the client.
TEST_F(QuestsWindowJourney, AClaimAnsweredAfterItsWaitGaveUpShowsWhatCameOnceAndPaysOnce) {
  struct Case {
    const char* name;
    const char* request;
    int item;                     // a good the claim brings
    std::function<void()> claim;  // taps up to the claim's last tap, the request withheld
    std::function<void()> withhold, restore;
  };
  const Case cases[] = {
      {"a story quest", "CS_QuestsAward", 13,
       [&] {
         server->RunCommand("deed building 1001 2");
         ASSERT_TRUE(OpenFromTheHud());
         const auto hall = Find(Row("main", kRaiseHall))->Get<QuestsMainListItem>();
         ASSERT_TRUE(hall);
         Tap(hall->recieveBtn->node);
       },
       [&] { server->Withhold<CS_QuestsAward>(); }, [&] { server->Restore<CS_QuestsAward>(); }},
      {"the daily score's chest", "CS_QuestsDaily", 12,
       [&] {
         const auto window = OpenFromTheHud();
         ASSERT_TRUE(window);
         server->Restore<CS_QuestsDaily>();
         const auto first = ReachTheFirstScoreBox(window);
         ASSERT_TRUE(first->gotBtn->node->ActiveInHierarchy());
         Tap(first->gotBtn->node);
         Frame(3);
         server->Withhold<CS_QuestsDaily>();
         Tap("RewardView/claim");
       },
       [] {}, [&] { server->Restore<CS_QuestsDaily>(); }},
  };
  const char* const failed[] = {"The reward could not be claimed.", "The score reward could not be claimed."};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UIManager::Instance().BackToWindow<MainCityWindow>();
    Frame(2);
    const int64_t onServer = server->CurrentPlayer().Count(c.item);
    const int64_t held = UIUtils::GetItemNumByConfigId(c.item);
    c.withhold();
    c.claim();
    const Ref<TipsItemMsg> tips = UICanvasRoot::Instance()->TipsItemMsg;
    ASSERT_TRUE(tips);
    bool saidFailed = false;
    const auto watch = [&](std::chrono::milliseconds span, const std::function<void()>& each) {
      for (auto at = 0ms; at < span; at += 100ms) {
        Advance(100ms);
        for (const char* words : failed) saidFailed = saidFailed || Shows(words);
        each();
      }
    };
    watch(8s, [&] { EXPECT_FALSE(tips->IsRunning()) << "no goods shown before they come"; });
    EXPECT_FALSE(ServerConnector::GameSvrMsgSender().IsWaiting()) << "the wait gave up";
    EXPECT_EQ(server->CurrentPlayer().Count(c.item), onServer);

    // The server does what was asked only now, and answers.
    c.restore();
    ASSERT_TRUE(server->Receive(server->LastReceived(c.request)));
    int shown = 0;
    bool running = false;
    watch(12s, [&] {
      if (tips->IsRunning() && !running) ++shown;
      running = tips->IsRunning();
    });
    EXPECT_EQ(shown, 1) << "the goods that came show once";
    EXPECT_FALSE(saidFailed) << AllTexts();
    const int64_t paid = server->CurrentPlayer().Count(c.item) - onServer;
    EXPECT_GT(paid, 0);
    EXPECT_EQ(UIUtils::GetItemNumByConfigId(c.item) - held, paid);
  }
}

TEST_F(QuestsWindowJourney, ARowReusedForAQuestNotUnderWayShowsNoButtons) {
  const auto window = OpenFromTheHud();
  Tap("QuestsWindow/tabs/dailyTab");
  Frame(3);
  const auto row = Find(Row("daily", kDailyVisit))->Get<QuestsDailyListItem>();
  ASSERT_TRUE(ShowsOnly(*row->btnSelect, "claim"));
  for (const QuestsState state : {QuestsState::Unreceived, QuestsState::Going}) {
    server->Push(SC_QuestsOne{.QuestsId = kDailyVisit, .State = static_cast<int32_t>(state), .Level = 1, .MaxVal = 1});
    Frame(3);
    const auto reused = Find(Row("daily", kDailyVisit))->Get<QuestsDailyListItem>();
    EXPECT_TRUE(ShowsOnly(*reused->btnSelect, "")) << static_cast<int>(state);
  }
  // Progress past the target shows the target, in green.
  server->Push(SC_QuestsOne{.QuestsId = kDrill, .State = 1, .Level = 1, .CurrVal = 15, .MaxVal = 10});
  Frame(3);
  EXPECT_EQ(Find(Row("daily", kDrill))->Get<QuestsDailyListItem>()->progresLbl->Value(),
            Concat(ColorUtils::withColor("10", ColorUtils::GREEN), "/10"));
  EXPECT_TRUE(window);
}

// The story tab emptied by the last claim of a chapter, before the next chapter's quests come, shows them once they
// do: its rows are not left hidden by the pop-in that had nothing to show.
TEST_F(QuestsWindowJourney, AStoryTabThatWasEmptyShowsTheNextChaptersQuests) {
  server->RunCommand("chapter 3");
  server->RunCommand("quests");
  const auto window = OpenFromTheHud();
  ASSERT_TRUE(window);
  for (const auto& quest : Quests().AnalysisQuests(QuestsType::Main)) {
    ASSERT_TRUE(Await(Quests().QuestsAward(quest->questsDefine->Id)));
  }
  Frame(5);
  EXPECT_TRUE(window->views[0]->Get<QuestsMainView>()->listView->lists.empty()) << "nothing left in the tab";
  window->FinishWindow();
  Frame(3);
  server->RunCommand("chapter 4");  // the lord to level 5
  server->RunCommand("quests");
  const auto again = OpenFromTheHud();
  ASSERT_TRUE(again);
  ASSERT_TRUE(IsShown(Row("main", 1301))) << "the next chapter's quest is listed";
  EXPECT_TRUE(CanTap(Find(Row("main", 1301))->Get<QuestsMainListItem>()->recieveBtn->node));
}

TEST_F(QuestsWindowJourney, RandomQuestsAppearAfterTheSeventhChapterAndAreClaimedAndRedrawn) {
  const auto window = OpenFromTheHud();
  server->RunCommand("chapter 8");
  Frame(3);
  window->ShowData();
  Frame(2);
  ASSERT_TRUE(window->randomBtnObj->ActiveSelf());
  Tap("QuestsWindow/tabs/randomTab");
  Frame(3);
  const auto random = window->views[2]->Get<QuestsRandomView>();
  EXPECT_EQ(random->completeTimes->Value(), "0");
  EXPECT_EQ(random->refreshCount->Value(), "3");
  EXPECT_EQ(random->refreshLbl->Value(), "Free refreshes");
  // The rarest first.
  EXPECT_EQ(Ids(random->listView->lists), (List<int32_t>{3003, 3002, 3001}));
  const auto grain = random->listView->list->ContentAt(2)->Get<QuestsMainListItem>();
  EXPECT_TRUE(grain->isRandom);
  EXPECT_EQ(grain->descLbl->Value(), "Train 30 soldiers to guard the grain cart.");

  server->RunCommand("deed train 0 30");
  Frame(3);
  EXPECT_EQ(random->listView->lists.front()->questsDefine->Id, 3001);  // claimable first
  Picture("QuestsWindowRandom");
  EXPECT_TRUE(IsShown("QuestsWindow/tabs/randomTab/badge/dot"));
  Advance(1s);  // the row that moved up is seen before it is tapped
  Tap(random->listView->list->ContentAt(0)->Get<QuestsMainListItem>()->recieveBtn->node);
  DismissNotices();
  EXPECT_EQ(random->completeTimes->Value(), "1");
  EXPECT_EQ(Ids(random->listView->lists), (List<int32_t>{3003, 3002}));

  // A free refresh asks first, then deals the next quests.
  Tap(random->refreshBtn->node);
  Frame(3);
  EXPECT_TRUE(Shows("Draw new random quests? Free refreshes left: 3"));
  Tap("MsgWindow/ConfirmBtn");
  Frame(4);
  EXPECT_EQ(server->Received<CS_QuestsSuijiRef>().Count(), 1);
  EXPECT_EQ(random->refreshCount->Value(), "2");
  EXPECT_EQ(Ids(random->listView->lists), (List<int32_t>{3004, 3003, 3002}));

  // Once the free ones are spent a refresh costs gold, and says so.
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(Await(Quests().QuestRandomRefresh()));
  Frame(2);
  EXPECT_EQ(random->refreshCount->Value(), "20");
  EXPECT_EQ(random->refreshLbl->Value(), "Refresh cost");
}

}  // namespace
}  // namespace game
