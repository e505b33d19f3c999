#include "config/player/Quests.h"
#include "engine/canvas/Canvas.h"
#include "engine/scene/Node.h"
#include "events/quests/QuestsManager.h"
#include "guide/overlay/GuideOverlay.h"
#include "guide/quest/GuideQuestWindow.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "protocol/player/Quests.h"
#include "sandbox/core/Player.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/tips/TipsMsg.h"

namespace game {
namespace {

constexpr int kFirstChapter = 1;
// The chapter's guide closes this window, which shows that the jump ran.
constexpr std::string_view kCloseQuestWindow = "4:0";

class GuideQuestJourney : public test::SignedInOverCityTest {
 protected:
  GuideQuestJourney() {
    UseRows<QuestsChapterDefine>(
        "QuestsChapter",
        {{.Id = 1,
          .NextId = 2,
          .NameId = 54201,
          .DescId = 54211,
          .Awards = 5301,
          .QuestsIds = "1001,1002,1003,1004,1005",
          .Guide = std::string(kCloseQuestWindow)},
         {.Id = 2, .NextId = 3, .NameId = 54202, .DescId = 54212, .Awards = 5302, .QuestsIds = "1101,1102,1103"}});
    Frame(2);
  }
  Ref<GuideQuestWindow> Open() {
    const Ref<GuideQuestWindow> window = UIManager::Instance().OpenWindowReturnWin<GuideQuestWindow>(kFullScreen);
    window->ShowData(GameDocument::Instance()->QuestsManager->chapterId);
    Frame(3);
    return window;
  }
  bool FingerShown() const { return IsShown("GuideQuestWindow/mask/hand"); }
};

TEST_F(GuideQuestJourney, TheFingerPointsAtTheFirstQuestToGoForAndTheFirstTouchTakesItAway) {
  const Ref<GuideQuestWindow> window = Open();
  ASSERT_EQ(window->id, kFirstChapter);
  EXPECT_EQ(TextOf("GuideQuestWindow/panel/mainRoot/body/head/chapter"), "Chapter 1");
  EXPECT_EQ(TextOf("GuideQuestWindow/panel/mainRoot/body/reward/count"), "(0/5)");
  EXPECT_TRUE(IsShown("GuideQuestWindow/panel/mainRoot/body/reward/claim/waiting"));
  EXPECT_EQ(window->itemList.Count(), 5);
  EXPECT_EQ(window->GetCurrentGuideObj(), window->GetItemById(1001)->data.goBtn);
  EXPECT_TRUE(FingerShown());
  Picture("GuideQuestWindow");
  Tap("GuideQuestWindow/panel/mainRoot");
  Frame(2);
  EXPECT_FALSE(FingerShown());
}

TEST_F(GuideQuestJourney, AFinishedQuestIsClaimedAndTheChapterIsClaimedBeforeItsGuideRuns) {
  const Ref<GuideQuestWindow> window = Open();
  // Refused: the quests are not done, so the chapter's guide does not run and the window stays.
  Tap("GuideQuestWindow/panel/mainRoot");
  window->RecieveAllReward();
  Frame(4);
  EXPECT_TRUE(Shows("The reward could not be claimed. Please try again."));
  EXPECT_TRUE(IsShown("GuideQuestWindow"));

  server->RunCommand("quests");
  Frame(4);
  DismissNotices();  // what the quests brought opens features on the HUD
  EXPECT_EQ(TextOf("GuideQuestWindow/panel/mainRoot/body/reward/count"), "(5/5)");
  EXPECT_TRUE(IsShown("GuideQuestWindow/panel/mainRoot/body/reward/claim/ready"));
  const Ref<GuideQuestItem> first = window->GetItemById(1001);
  EXPECT_EQ(window->GetCurrentGuideObj(), first->data.recieveBtn);
  Picture("GuideQuestWindowClaims");
  Tap(first->data.recieveBtn);
  Frame(4);
  DismissNotices();  // and so does the quest's reward
  ASSERT_FALSE(server->Received<CS_QuestsAward>().empty());
  EXPECT_EQ(window->GetItemById(1001)->questsData->state, 3);
  EXPECT_EQ(window->GetCurrentGuideObj(), window->GetItemById(1002)->data.recieveBtn);

  Tap("GuideQuestWindow/panel/mainRoot/body/reward/claim/ready");
  Frame(6);
  // The quests still to be claimed were paid with the chapter, and are told although the reply delivered them.
  EXPECT_TRUE(Shows("The chapter's rewards are yours.")) << AllTexts();
  DismissNotices();  // a finished window under a notice goes once the notice does
  ASSERT_EQ(server->Received<CS_QuestChapterAward>().size(), 2u);
  EXPECT_EQ(server->Received<CS_QuestChapterAward>().back()->ChapterId, kFirstChapter);
  EXPECT_FALSE(IsShown("GuideQuestWindow")) << "the chapter's guide ran";
  // The chapter's reward took its quests' rewards with it, and the story moved on.
  const Ref<QuestsManager> quests = GameDocument::Instance()->QuestsManager;
  EXPECT_EQ(quests->GetQuestsById(1005)->state, 3);
  EXPECT_EQ(quests->chapterId, 2);
}

// The chapter's claim paid only after its wait gave up: its late answer tells the rewards once, and never that the
// claim failed; the goods come once, on the server and in the client.
TEST_F(GuideQuestJourney, AChapterClaimAnsweredAfterItsWaitGaveUpTellsItsRewardsOnceAndPaysOnce) {
  ASSERT_TRUE(Open());
  server->RunCommand("quests");
  Frame(4);
  DismissNotices();
  Tap("GuideQuestWindow/panel/mainRoot");
  ASSERT_TRUE(IsShown("GuideQuestWindow/panel/mainRoot/body/reward/claim/ready"));
  sandbox::Player& me = server->CurrentPlayer();
  const int64_t gold = me.Count(10);
  const int64_t held = UIUtils::GetItemNumByConfigId(10);
  server->Withhold<CS_QuestChapterAward>();
  Tap("GuideQuestWindow/panel/mainRoot/body/reward/claim/ready");
  constexpr std::string_view kTold = "The chapter's rewards are yours.";
  bool saidFailed = false;
  int told = 0;
  bool up = false;
  const auto watch = [&](int steps) {
    for (int step = 0; step < steps; ++step) {
      Advance(100ms);
      saidFailed = saidFailed || Shows("The reward could not be claimed. Please try again.");
      const bool now = Shows(kTold);
      if (now && !up) ++told;
      up = now;
    }
  };
  watch(80);
  EXPECT_FALSE(ServerConnector::GameSvrMsgSender().IsWaiting()) << "the wait gave up";
  EXPECT_EQ(told, 0);
  EXPECT_EQ(me.Count(10), gold);

  server->Restore<CS_QuestChapterAward>();
  ASSERT_TRUE(server->Receive(server->LastReceived("CS_QuestChapterAward")));
  watch(20);
  EXPECT_EQ(told, 1) << AllTexts();
  DismissNotices();
  watch(40);
  EXPECT_EQ(told, 1);
  EXPECT_FALSE(saidFailed);
  const int64_t paid = me.Count(10) - gold;
  EXPECT_GT(paid, 0);
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(10) - held, paid);
  EXPECT_EQ(GameDocument::Instance()->QuestsManager->chapterId, 2);
  EXPECT_FALSE(Await(GameDocument::Instance()->QuestsManager->GetChapterReward(kFirstChapter))) << "paid once";
  EXPECT_EQ(me.Count(10), gold + paid);
}

// A claim out when the line went, which stays down past the heartbeat's time-out. One that the server paid, its answer
// lost with the line, whether its wait had given up first or not, is carried on by what the new session reads: the
// quest left claimed, the chapter moved on. What came is shown once and never told as failed; a second claim is refused
// and pays nothing. One that never reached the server is told as the line's, pays nothing, and can be claimed again.
TEST_F(GuideQuestJourney, AClaimOutWhenTheLineWentIsCarriedOnByWhatTheNewSessionReadsOrToldAsTheLines) {
  const Ref<GuideQuestWindow> window = Open();
  server->RunCommand("quests");
  Frame(4);
  DismissNotices();
  Tap("GuideQuestWindow/panel/mainRoot");
  const auto quests = [] { return GameDocument::Instance()->QuestsManager; };
  const auto quest = [&](int id) {
    return std::tuple{std::function<void()>([&, id] { Tap(window->GetItemById(id)->data.recieveBtn); }),
                      std::function<bool()>([&, id] { return quests()->GetQuestsById(id)->state == 3; }),
                      std::function<bool()>([&, id] { return Await(quests()->QuestsAward(id)); })};
  };
  struct Case {
    const char* name;
    std::tuple<std::function<void()>, std::function<bool()>, std::function<bool()>> claimClaimedAgain;
    bool chapter;
    test::Seconds beforeTheDrop;
    bool done;  // by the server, as the line went
  };
  const Case cases[] = {
      {"a quest's, never reaching the server", quest(1003), false, 1s, false},
      {"a quest's, its wait given up before the line went", quest(1001), false, 7s, true},
      {"a quest's, the line gone while it waited", quest(1002), false, 1s, true},
      {"the chapter's",
       {[&] { Tap("GuideQuestWindow/panel/mainRoot/body/reward/claim/ready"); },
        [&] { return quests()->chapterId == 2; }, [&] { return Await(quests()->GetChapterReward(kFirstChapter)); }},
       true,
       7s,
       true},
  };
  constexpr std::string_view kFailed = "The reward could not be claimed. Please try again.";
  constexpr std::string_view kLost = "The line was lost before the server's answer came. What it holds is shown now.";
  const int kGoods[] = {10, 13, 14, 15, 16};
  const auto held = [&] {
    std::vector<int64_t> counts;
    for (const int good : kGoods) counts.push_back(server->CurrentPlayer().Count(good));
    return counts;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto& [claim, claimed, claimAgain] = c.claimClaimedAgain;
    ASSERT_FALSE(claimed());
    const std::vector<int64_t> before = held();
    server->Withhold<CS_QuestsAward>();
    server->Withhold<CS_QuestChapterAward>();
    claim();
    const Ref<TipsItemMsg> goods = UICanvasRoot::Instance()->TipsItemMsg;
    bool failed = false, lost = false, running = false;
    int shown = 0;
    const auto watch = [&] {
      failed = failed || Shows(kFailed);
      if (!lost && Shows(kLost)) Picture("GuideQuestWindowLineLostTip");
      lost = lost || Shows(kLost);
      if (goods->IsRunning() && !running) ++shown;
      running = goods->IsRunning();
    };
    for (test::Seconds played{0}; played < c.beforeTheDrop; played += 100ms) {
      Advance(100ms);
      watch();
    }
    EXPECT_EQ(held(), before) << "nothing done before the drop";
    if (c.chapter) {
      LineDropsWithTheAnswerTo<CS_QuestChapterAward>(c.done, 30s, watch);
    } else {
      LineDropsWithTheAnswerTo<CS_QuestsAward>(c.done, 30s, watch);
    }
    server->Restore<CS_QuestsAward>();
    server->Restore<CS_QuestChapterAward>();
    if (HasFatalFailure()) return;
    for (int i = 0; i < 60; ++i) {
      Advance(100ms);
      watch();
    }
    EXPECT_FALSE(failed) << "told as failed";
    EXPECT_EQ(lost, !c.done) << AllTexts();
    EXPECT_EQ(shown, c.done ? 1 : 0) << "the goods that came show once";
    EXPECT_EQ(held() != before, c.done);
    EXPECT_EQ(claimed(), c.done) << "the window shows what the server holds";
    for (const int good : kGoods) {
      EXPECT_EQ(UIUtils::GetItemNumByConfigId(good), server->CurrentPlayer().Count(good)) << good;
    }

    // As the tip bids: a second claim is refused and pays nothing, unless the first never came.
    const std::vector<int64_t> paid = held();
    EXPECT_EQ(claimAgain(), !c.done);
    Frame(4);
    EXPECT_EQ(held() == paid, c.done);
    DismissNotices();
  }
  EXPECT_FALSE(IsShown("GuideQuestWindow")) << "the chapter's guide ran";
}

// The chapter's rows run past the list's edge; the finger points at none that the player cannot see and tap.
TEST_F(GuideQuestJourney, TheFingerScrollsAQuestBelowTheListsEdgeIntoViewBeforeItPoints) {
  const Ref<GuideQuestWindow> window = Open();
  Tap("GuideQuestWindow/panel/mainRoot");
  server->RunCommand("quests");
  Frame(4);
  DismissNotices();
  for (const int quest : {1001, 1002, 1003}) {
    Advance(1s);  // a row that the finger scrolled up is seen before it is tapped
    Tap(window->GetItemById(quest)->data.recieveBtn);
    Frame(4);
    DismissNotices();
  }
  const Ref<Node> claim = window->GetItemById(1004)->data.recieveBtn;
  ASSERT_EQ(window->GetCurrentGuideObj(), claim);
  ASSERT_TRUE(FingerShown());
  // Reached where it stands, with no scrolling by the player, once the moment that a row which has just come under
  // the last tap waits is over; and the hand is on it.
  Advance(0.5s);
  EXPECT_EQ(WhyNotTappable(claim), "");
  EXPECT_LT(glm::distance(CenterOf("GuideQuestWindow/mask/hand"), CenterOf(claim)), 2.f);
  Advance(3s);  // the claims' tips fade; the finger stays until a touch
  ASSERT_TRUE(FingerShown());
  Picture("GuideQuestWindowLowerQuest");
  Tap(claim);
  Frame(4);
  DismissNotices();
  EXPECT_EQ(window->GetItemById(1004)->questsData->state, 3);
}

// The chapter's page slides up into place after it opens, and its rows with it: the finger follows its button frame by
// frame, never lying beside it, and a tap on the button where it now stands takes.
TEST_F(GuideQuestJourney, TheFingerFollowsItsButtonAsThePageSlidesIntoPlaceAndATapOnTheButtonTakes) {
  const Ref<GuideQuestWindow> window = UIManager::Instance().OpenWindowReturnWin<GuideQuestWindow>(kFullScreen);
  window->ShowData(GameDocument::Instance()->QuestsManager->chapterId);
  const Ref<Node> page = Find("GuideQuestWindow/panel");
  const Vec3 home = page->LocalPosition();
  const Ref<GuideMask> mask = window->mask;
  const auto finger = [&] {
    return CanvasSpace::LocalToScreen(mask->canvas->node, Vec2(mask->handObj->LocalPosition()));
  };
  constexpr int kSlideFrames = 16;
  constexpr float kSlideFrom = -320;
  Ref<Node> go;
  for (int frame = 0; frame < kSlideFrames + 6; ++frame) {
    const float left = std::max(0.f, 1.f - static_cast<float>(frame) / kSlideFrames);
    page->SetLocalPosition(home + Vec3(0, kSlideFrom * left * left, 0));
    Frame(1);
    if (frame < 2) continue;  // the rows take their places, and the finger is drawn
    go = window->GetCurrentGuideObj();
    ASSERT_EQ(go, window->GetItemById(1001)->data.goBtn);
    ASSERT_TRUE(FingerShown()) << "frame " << frame;
    const Rect button = CanvasSpace::ScreenRect(go);
    ASSERT_TRUE(button.Contains(finger()))
        << "frame " << frame << ": the finger at " << finger().x << "," << finger().y << ", the button at " << button.x
        << "," << button.y << " " << button.width << "x" << button.height;
  }
  Picture("GuideQuestWindowAfterItsSlide");
  EXPECT_EQ(WhyNotTappable(go), "");
  Tap(CanvasSpace::ScreenRect(go).Center());
  Frame(2);
  EXPECT_FALSE(FingerShown());
  EXPECT_FALSE(IsShown("GuideQuestWindow")) << "the quest's go ran";
}

// A claim at the list's foot makes the finger scroll the next quest up to where the claim was: a quick second tap there
// goes nowhere, and a tap once the row has been seen goes.
TEST_F(GuideQuestJourney, ASecondTapOnAClaimThatTheNextRowScrolledUnderGoesNowhereUntilTheRowIsSeen) {
  const Ref<GuideQuestWindow> window = Open();
  Tap("GuideQuestWindow/panel/mainRoot");
  for (const std::string_view deed : {"deed building 1001 2", "deed train 0 20", "deed science 0 1"}) {
    server->RunCommand(std::string(deed));
  }
  Frame(4);
  DismissNotices();
  for (const int quest : {1001, 1002}) {
    Advance(1s);
    Tap(window->GetItemById(quest)->data.recieveBtn);
    Frame(4);
    DismissNotices();
  }
  Advance(1s);
  const Vec2 spot = CenterOf(window->GetItemById(1003)->data.recieveBtn);
  Tap(spot);
  Frame(4);
  ASSERT_EQ(window->GetItemById(1003)->questsData->state, 3);
  const Ref<Node> go = window->GetItemById(1004)->data.goBtn;
  ASSERT_EQ(window->GetCurrentGuideObj(), go);
  ASSERT_LT(glm::distance(CenterOf(go), spot), 40.f) << "the next quest's go came up under the finger";
  Tap(spot);
  Frame(2);
  EXPECT_TRUE(IsShown("GuideQuestWindow"));
  Advance(1s);
  Tap(go);
  Frame(2);
  EXPECT_FALSE(IsShown("GuideQuestWindow"));
}

// Opened by its name, with nothing to say which chapter, it shows the chapter under way, and so again over itself.
TEST_F(GuideQuestJourney, OpenedByItsNameItShowsTheChapterUnderWay) {
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening);
    UIManager::Instance().OpenWindowByStrAndParam("GuideQuestWindow", {}, kFullScreen);
    Frame(3);
    const Ref<GuideQuestWindow> window = UIManager::Instance().FindWindow<GuideQuestWindow>();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->id, kFirstChapter);
    EXPECT_EQ(window->itemList.Count(), 5);
    EXPECT_EQ(TextOf("GuideQuestWindow/panel/mainRoot/body/head/chapter"), "Chapter 1");
    EXPECT_EQ(TextOf("GuideQuestWindow/panel/mainRoot/body/reward/count"), "(0/5)");
    EXPECT_TRUE(IsShown("GuideQuestWindow/panel/mainRoot/body/reward/claim/waiting"));
  }
}

TEST_F(GuideQuestJourney, AChapterChangeShowsTheNextChapter) {
  const Ref<GuideQuestWindow> window = Open();
  server->RunCommand("chapter 2");
  Frame(4);
  EXPECT_EQ(window->id, 2);
  EXPECT_EQ(window->itemList.Count(), 3);
  EXPECT_EQ(TextOf("GuideQuestWindow/panel/mainRoot/body/head/chapter"), "Chapter 2");
}

}  // namespace
}  // namespace game
