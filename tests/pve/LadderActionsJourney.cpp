#include <gmock/gmock.h>

#include "engine/canvas/Canvas.h"
#include "engine/scene/Node.h"
#include "engine/text/Text.h"
#include "items/rewards/ItemByAndUseWindow.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "protocol/app/Session.h"
#include "protocol/pve/Challenge.h"
#include "pve/stages/BreakThroughManager.h"
#include "pve/stages/BreakThroughWindow.h"
#include "pve/stages/ChanlelengeWindow.h"
#include "pve/stages/RankViews.h"
#include "sandbox/GameServer.h"
#include "support/journey/WordsOnScreen.h"
#include "tests/city/CityJourney.h"
#include "tests/pve/LadderSteps.h"
#include "ui/framework/BuyTimesWindow.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/items/ItemShowControler.h"
#include "ui/items/ItemShowView.h"
#include "ui/localisation/LanguageManager.h"

namespace game {
namespace {

constexpr int kSilver = 11, kFood = 13;

// What a passed stage offers beyond the fight: sweeps, bought fights, the tip, the champions and the page's boxes.
class LadderActionsJourney : public LadderSteps<CityJourney> {
 protected:
  LadderActionsJourney() {
    LogIn();
    EnterCity();
  }

  static std::string Page(std::string_view path) { return std::string(kStagePage) + "/" + std::string(path); }

  // Opens the ladder with the first ten stages passed, on their page, and enters one of them.
  Ref<BreakThroughWindow> EnterPassedStage(int stage) {
    server->RunCommand("stage 0 10");
    Frame(2);
    const auto ladder = OpenLadder();
    if (!ladder) return ladder;
    Tap("BreakThroughWindow/mainRoot/body/board/left");
    Frame(2);
    Advance(1s);  // the map scrolls to the page
    Tap(PointPath(stage));
    Frame(3);
    PlayThroughStory();
    return ladder;
  }

  static std::string Words(const Ref<Node>& row, std::string_view path) {
    return row->Find(path)->GetInChildren<engine::Text>()->PlainText();
  }

  // The (item, count) pairs of the page's reward icons, as drawn.
  static std::map<int, int> ShownRewards(const Ref<BreakThroughWindow>& ladder) {
    std::map<int, int> shown;
    for (const auto& child : ladder->RewadMod->node->Parent()->Children()) {
      const Ref<ItemShowView> view = child->Get<ItemShowView>();
      if (!view || !child->ActiveSelf() || !view->GetControler()) continue;
      shown[view->GetControler()->ConfigID] += view->GetControler()->ItemNum();
    }
    return shown;
  }

  void Tips(std::string_view words) {
    EXPECT_TRUE(RunUntil([&] { return Shows(words); }, 2s)) << words;
    Advance(3s);  // the tip fades
  }
};

TEST_F(LadderActionsJourney, AThreeStarStageIsSweptOnceAndThenForEveryFightLeft) {
  server->RunCommand("stagestars 4 2");
  server->RunCommand("stagestars 5 3");
  const auto ladder = EnterPassedStage(4);
  ASSERT_TRUE(ladder);
  // Two stars are not enough.
  ASSERT_TRUE(IsShown(Page("go/sweep")));
  Tap(Page("go/sweep"));
  Frame(2);
  Tips("Win this stage with three stars before sweeping it.");
  EXPECT_FALSE(IsShown("ChanlelengeWindow"));
  Tap(Page("head/close"));
  Frame(2);

  Tap(PointPath(5));
  Frame(3);
  PlayThroughStory();
  EXPECT_EQ(TextOf(Page("body/main/fights/count")), "Fights left today: 5");
  EXPECT_EQ(TextOf(Page("body/main/rewards/label")), "Rewards for a win");
  // The page names what a win pays, counts and all: a sweep below pays exactly that.
  const std::map<int, int> promised = ShownRewards(ladder);
  EXPECT_EQ(promised, (std::map<int, int>{{kSilver, 300}, {kFood, 1500}}));
  Picture("BreakThroughWindowPassedStage");
  Tap(Page("go/sweep"));
  Frame(3);
  const auto sweep = UIManager::Instance().FindWindow<ChanlelengeWindow>();
  ASSERT_TRUE(sweep);
  EXPECT_EQ(TextOf("ChanlelengeWindow/cost/need"), "Each sweep spends 1 Stamina.");
  EXPECT_EQ(TextOf("ChanlelengeWindow/cost/have"), "You hold 100 Stamina.");
  EXPECT_EQ(TextOf("ChanlelengeWindow/all/label"), "Sweep ×5");
  EXPECT_TRUE(IsShown("ChanlelengeWindow/results/empty"));
  EXPECT_EQ(sweep->Index(), 0);
  Picture("ChanlelengeWindow");

  // Three stamina pay for one sweep but not for five; the owned count turns red below one sweep's cost.
  server->RunCommand("set 25 3");
  Frame(3);
  Tap("ChanlelengeWindow/all");
  Frame(2);
  Tips("Not enough Stamina.");
  EXPECT_TRUE(server->Received<CS_QuickChallenge>().empty());
  const int64_t silver = server->CurrentPlayer().Count(kSilver), food = server->CurrentPlayer().Count(kFood);
  Tap("ChanlelengeWindow/once");
  Frame(4);
  ASSERT_EQ(server->Received<CS_QuickChallenge>().size(), 1u);
  EXPECT_EQ(server->CurrentPlayer().Count(kSilver) - silver, promised.at(kSilver));
  EXPECT_EQ(server->CurrentPlayer().Count(kFood) - food, promised.at(kFood));
  EXPECT_EQ(server->Received<CS_QuickChallenge>().back()->Id, 5);
  EXPECT_EQ(server->Received<CS_QuickChallenge>().back()->Time, 0);
  EXPECT_FALSE(IsShown("ChanlelengeWindow/results/empty"));
  EXPECT_EQ(sweep->Index(), 1);
  EXPECT_EQ(TextOf("ChanlelengeWindow/all/label"), "Sweep ×4");
  EXPECT_EQ(TextOf("ChanlelengeWindow/cost/have"), "You hold 2 Stamina.");
  EXPECT_EQ(TextOf(Page("body/main/fights/count")), "Fights left today: 4");

  // Sweeping all: one row for each of the four fights left, in place of the last sweep's row.
  server->RunCommand("set 25 50");
  Frame(3);
  Tap("ChanlelengeWindow/all");
  Frame(4);
  ASSERT_EQ(server->Received<CS_QuickChallenge>().size(), 2u);
  EXPECT_EQ(server->Received<CS_QuickChallenge>().back()->Time, 1);
  int rows = 0;
  for (const auto& child : sweep->ElemMod->node->Parent()->Children()) {
    if (child->Get<ChanlelengeElem>() && child->ActiveSelf()) ++rows;
  }
  EXPECT_EQ(rows, 4);
  EXPECT_EQ(sweep->Index(), 5);
  EXPECT_TRUE(Shows("Spoils of the sweep"));
  EXPECT_EQ(TextOf("ChanlelengeWindow/all/label"), "Sweep ×1");  // never below one
  EXPECT_EQ(TextOf("ChanlelengeWindow/cost/have"), "You hold 46 Stamina.");
  Picture("ChanlelengeWindowSwept");
  Tap("ChanlelengeWindow/all");
  Frame(2);
  Tips("No fights are left on this stage today.");
  EXPECT_EQ(server->Received<CS_QuickChallenge>().size(), 2u);

  // With no fight left the window does not stay open.
  Tap("ChanlelengeWindow/mainRoot/header/close");
  Frame(3);
  Tap(Page("go/sweep"));
  Frame(3);
  Tips("No fights are left on this stage today.");
  EXPECT_FALSE(IsShown("ChanlelengeWindow"));
}

// Two taps 70 ms apart are one press of a player in a hurry: the second lands while the first sweep is answered.
TEST_F(LadderActionsJourney, ADoubleTapOnSweepOnceSweepsOnce) {
  server->RunCommand("stagestars 5 3");
  const auto ladder = EnterPassedStage(5);
  ASSERT_TRUE(ladder);
  Tap(Page("go/sweep"));
  Frame(3);
  ASSERT_TRUE(IsShown("ChanlelengeWindow"));
  constexpr int kStamina = 25;
  sandbox::Player& lord = server->CurrentPlayer();
  const int64_t stamina = lord.Count(kStamina), silver = lord.Count(kSilver);
  QuickTaps("ChanlelengeWindow/once", {70ms});
  Advance(2s);
  ASSERT_EQ(server->Received<CS_QuickChallenge>().size(), 1u);
  EXPECT_EQ(lord.Count(kStamina), stamina - 1);
  EXPECT_EQ(lord.Count(kSilver), silver + 300);
  EXPECT_EQ(TextOf(Page("body/main/fights/count")), "Fights left today: 4");
  EXPECT_EQ(TextOf("ChanlelengeWindow/all/label"), "Sweep ×4");

  // Once its answer has been seen, the button sweeps again; a triple tap is one sweep too.
  QuickTaps("ChanlelengeWindow/once", {40ms, 40ms});
  Advance(2s);
  EXPECT_EQ(server->Received<CS_QuickChallenge>().size(), 2u);
  EXPECT_EQ(lord.Count(kStamina), stamina - 2);
  EXPECT_EQ(TextOf(Page("body/main/fights/count")), "Fights left today: 3");
}

// A day's fights are counted by the day: the ladder left open across midnight, and across a line that drops and comes
// back, shows what it shows opened afresh, and the stage swept the day before offers all its fights again.
TEST_F(LadderActionsJourney, TheMapOpenAcrossMidnightAndADroppedLineReadsAsOpenedAfresh) {
  // Stage 6 is next, so that the map opens on the page of the stage swept.
  server->RunCommand("stage 0 5");
  server->RunCommand("stagestars 5 3");
  Frame(2);
  const auto ladder = OpenLadder();
  ASSERT_TRUE(ladder);
  Tap(PointPath(5));
  Frame(3);
  PlayThroughStory();
  Tap(Page("go/sweep"));
  Frame(3);
  Tap("ChanlelengeWindow/once");
  Advance(2s);
  ASSERT_EQ(server->Received<CS_QuickChallenge>().size(), 1u);
  ASSERT_EQ(TextOf(Page("body/main/fights/count")), "Fights left today: 4");
  Tap("ChanlelengeWindow/mainRoot/header/close");
  Frame(3);
  Tap(Page("head/close"));
  Frame(3);
  ASSERT_TRUE(IsShown("BreakThroughWindow"));
  ASSERT_FALSE(IsShown(kStagePage));
  const auto reopen = [&] { OpenLadder(); };

  PlayOnToMidnight();
  Frame(5);
  EXPECT_EQ(TopAgainstAfresh(reopen), "") << "across midnight";
  Tap(PointPath(5));
  Frame(3);
  PlayThroughStory();
  EXPECT_EQ(TextOf(Page("body/main/fights/count")), "Fights left today: 5");
  Tap(Page("head/close"));
  Frame(3);

  server->SetReachable(false);
  server->DropConnections();
  Advance(3s);
  server->SetReachable(true);
  auto& connection = ServerConnector::GameSvrConnector();
  ASSERT_TRUE(RunUntil([&] { return connection.ServerState() == ServerState::Verified; }, 60s)) << AllTexts();
  Advance(4s);
  ASSERT_TRUE(IsShown("BreakThroughWindow"));
  EXPECT_EQ(TopAgainstAfresh(reopen), "") << "across a dropped line";
  EXPECT_EQ(server->Received<CS_QuickChallenge>().size(), 1u) << "nothing swept again";
  Picture("BreakThroughWindowNextDay");
}

TEST_F(LadderActionsJourney, APageBoxIsClaimedOnceItsStarsAreWon) {
  for (int stage = 1; stage <= 4; ++stage) server->RunCommand("stagestars " + std::to_string(stage) + " 3");
  server->RunCommand("stage 0 10");
  Frame(2);
  const auto ladder = OpenLadder();
  ASSERT_TRUE(ladder);
  Tap("BreakThroughWindow/mainRoot/body/board/left");
  Frame(2);
  Advance(1s);  // the map scrolls to the page
  const auto box = [&](int i) { return ladder->ShownPage()->Boxes().at(i - 1); };
  // Twelve stars: the box of ten opens, the box of twenty shows what it holds and cannot be claimed.
  ASSERT_EQ(box(1)->state, ChallengeBoxState::CanOpen);
  EXPECT_TRUE(IsShown(LadderPage() + "/bar/track/boxes/box1/canOpen"));
  EXPECT_TRUE(IsShown(LadderPage() + "/bar/track/boxes/box2/canNotOpen"));
  EXPECT_FALSE(IsShown(LadderPage() + "/bar/track/boxes/box2/canOpen"));
  Tap(box(2)->node);
  Frame(3);
  ASSERT_TRUE(IsShown("RewardView"));
  EXPECT_FALSE(CanTap("RewardView/claim"));
  Tap("RewardView/mainRoot/header/close");
  Frame(3);

  // A refusal says so and leaves the box to claim again.
  server->Refuse<CS_OpenChallengeBox>();
  Tap(box(1)->node);
  Frame(3);
  Picture("RewardViewStarBox");
  Tap("RewardView/claim");
  Frame(3);
  Tips("The gift could not be claimed. Please try again.");
  EXPECT_EQ(box(1)->state, ChallengeBoxState::CanOpen);
  server->Restore<CS_OpenChallengeBox>();

  const int64_t gold = UIUtils::GetItemNumByConfigId(10);
  Tap(box(1)->node);
  Frame(3);
  Tap("RewardView/claim");
  Frame(4);
  EXPECT_EQ(server->Received<CS_OpenChallengeBox>().back()->BoxId, 1);
  EXPECT_EQ(box(1)->state, ChallengeBoxState::Opened);
  // One look at a time: the claimed one.
  EXPECT_TRUE(IsShown(LadderPage() + "/bar/track/boxes/box1/opened"));
  EXPECT_FALSE(IsShown(LadderPage() + "/bar/track/boxes/box1/canOpen"));
  EXPECT_FALSE(IsShown(LadderPage() + "/bar/track/boxes/box1/canNotOpen"));
  Picture("BreakThroughWindowBoxClaimed");
  ASSERT_TRUE(ladder->boxes.Get(1));
  EXPECT_EQ(ladder->boxes.Get(1)->State, 2);
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(10), gold + 30);
  Advance(3s);

  // Opened, it shows its contents without a claim.
  Tap(box(1)->node);
  Frame(3);
  EXPECT_FALSE(CanTap("RewardView/claim"));
}

TEST_F(LadderActionsJourney, FightsAndTheTipAreBoughtAndTheTaleAndTheFightItemsOpen) {
  server->RunCommand("stagestars 5 3");
  const auto ladder = EnterPassedStage(5);
  ASSERT_TRUE(ladder);
  ASSERT_TRUE(IsShown(Page("head/tip")));
  EXPECT_TRUE(IsShown(Page("head/tip/state/shut")));

  // With every fight left there is nothing to buy.
  Tap(Page("body/main/fights/add"));
  Frame(3);
  ASSERT_TRUE(IsShown("BuyTimesWindow"));
  EXPECT_FALSE(CanTap("BuyTimesWindow/buy"));
  Tap("BuyTimesWindow/cancel");
  Frame(3);
  Tap(Page("go/sweep"));
  Frame(3);
  Tap("ChanlelengeWindow/once");
  Frame(4);
  Tap("ChanlelengeWindow/mainRoot/header/close");
  Frame(3);
  EXPECT_EQ(TextOf(Page("body/main/fights/count")), "Fights left today: 4");

  // A fight bought: the dialog counts it at once, the page when the stage's details come back.
  Tap(Page("body/main/fights/add"));
  Frame(3);
  const auto buy = UIManager::Instance().FindWindow<BuyTimesWindow>();
  ASSERT_TRUE(buy);
  EXPECT_EQ(buy->currentTimes, 4);
  EXPECT_EQ(buy->canBuyTimes, 3);
  EXPECT_TRUE(Shows("Buy attempts"));
  EXPECT_EQ(buy->totalBuyTimes, 3);  // the player's bonus of fights to buy
  Picture("BuyTimesWindowLadder");
  Tap("BuyTimesWindow/buy");
  Frame(4);
  ASSERT_EQ(server->Received<CS_BuyChallengeTime>().size(), 1u);
  EXPECT_EQ(server->Received<CS_BuyChallengeTime>().back()->Level, 5);
  EXPECT_EQ(buy->currentTimes, 5);
  EXPECT_EQ(buy->canBuyTimes, 2);
  EXPECT_EQ(TextOf(Page("body/main/fights/count")), "Fights left today: 5");
  EXPECT_EQ(ladder->Stage(5)->FullData->CanBuyTime, 2);
  Tap("BuyTimesWindow/cancel");
  Frame(3);

  // The tip is bought once, for the first price of its row, and read at once; later it opens without asking.
  Tap(Page("head/tip"));
  Frame(3);
  ASSERT_TRUE(Shows("Buy the tip of this stage for 50 Gold?"));
  Picture("BuyStageTip");
  Tap("MsgWindow/ConfirmBtn");
  Frame(4);
  ASSERT_EQ(server->Received<CS_BuyJinNang>().size(), 1u);
  EXPECT_EQ(server->Received<CS_BuyJinNang>().back()->Id, 5);
  ASSERT_TRUE(IsShown("TipPanelColorWindow"));
  EXPECT_TRUE(Shows("The stage's tip"));
  EXPECT_THAT(AllTexts(), testing::HasSubstr("tall shields"));
  Picture("StageTip");
  Tap("TipPanelColorWindow/mainRoot/header/close");
  Frame(3);
  EXPECT_TRUE(IsShown(Page("head/tip/state/open")));
  Tap(Page("head/tip"));
  Frame(3);
  EXPECT_TRUE(IsShown("TipPanelColorWindow"));
  EXPECT_FALSE(IsShown("MsgWindow"));
  EXPECT_EQ(server->Received<CS_BuyJinNang>().size(), 1u);
  Tap("TipPanelColorWindow/mainRoot/header/close");
  Frame(3);

  // The tale of the stage, and the items that give stamina.
  Tap(Page("head/story"));
  Frame(3);
  EXPECT_TRUE(Shows("The stage's tale"));
  EXPECT_EQ(ToLanguage(TextId{14922}), "The stage's tale");
  EXPECT_THAT(AllTexts(), testing::HasSubstr("The river road was once the kingdom's pride."));
  Tap("TipPanelColorWindow/mainRoot/header/close");
  Frame(3);
  Tap(Page("go/cost"));
  Frame(3);
  const auto items = UIManager::Instance().FindWindow<ItemByAndUseWindow>();
  ASSERT_TRUE(items);
  EXPECT_EQ(items->Items(), List<int32_t>{2006001});
  Picture("ItemByAndUseWindowLadder");
}

TEST_F(LadderActionsJourney, TheNextStageBuysNoFights) {
  const auto ladder = OpenLadder();
  ASSERT_TRUE(ladder);
  Tap(PointPath(1));
  Frame(3);
  PlayThroughStory();
  EXPECT_FALSE(IsShown(Page("go/sweep")));
  EXPECT_FALSE(IsShown(Page("body/ranks")));
  EXPECT_FALSE(IsShown(Page("head/tip")));
  EXPECT_EQ(TextOf(Page("body/main/rewards/label")), "Rewards for the first win");
  Tap(Page("body/main/fights/add"));
  Frame(2);
  Tips("Win this stage before buying more fights.");
  EXPECT_FALSE(IsShown("BuyTimesWindow"));
  EXPECT_TRUE(server->Received<CS_BuyChallengeTime>().empty());
}

TEST_F(LadderActionsJourney, EveryFifthStageShowsItsChampionsAndTheirArmies) {
  const auto ladder = EnterPassedStage(5);
  ASSERT_TRUE(ladder);
  ASSERT_TRUE(IsShown(Page("body/ranks")));
  EXPECT_FALSE(IsShown(Page("body/ranks/none")));
  List<Ref<Node>> entries;
  for (const auto& child : ladder->rankOverViewItemMod->node->Parent()->Children()) {
    if (child->Get<RankOverviewItem>() && child->ActiveSelf()) entries.push_back(child);
  }
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(Words(entries[0], "texts/kind"), "Strongest");
  EXPECT_EQ(Words(entries[0], "texts/name"), "Marshal Godwin");
  EXPECT_EQ(Words(entries[0], "texts/facts/took/time"), "81s");
  EXPECT_EQ(Words(entries[1], "texts/kind"), "Fastest");
  EXPECT_EQ(Words(entries[2], "texts/kind"), "First");
  EXPECT_EQ(ToLanguage(TextId{14955}), "Strongest");
  EXPECT_EQ(ToLanguage(TextId{14956}), "Fastest");
  EXPECT_EQ(Words(entries[2], "texts/facts/took/time"), "65s");  // 65432 ms
  Picture("BreakThroughWindowChampions");
  // The champions' names read at one size, a long one on a second line, and each inside its card.
  for (const Ref<Node>& entry : entries) {
    const Ref<Text> name = entry->Find("texts/name")->Get<Text>();
    EXPECT_EQ(name->CurrentLayout().fontSize, 22) << name->Value();
    const auto words = test::WordsOnScreen(name);
    ASSERT_TRUE(words);
    EXPECT_TRUE(test::Within(*words, CanvasSpace::ScreenRect(entry))) << name->Value();
  }

  Tap(entries[0]->Find("more"));
  Frame(3);
  ASSERT_TRUE(IsShown("BreakThroughWindow/stage/rankArmy"));
  List<Ref<Node>> groups;
  for (const auto& child : ladder->rankAmyInfoItemMod->node->Parent()->Children()) {
    if (child->Get<RankAmyInfoItem>() && child->ActiveSelf()) groups.push_back(child);
  }
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_THAT(Words(groups[0], "texts/hero"), testing::EndsWith(" Lv. 24"));
  EXPECT_NE(Words(groups[0], "texts/troops/kind"), "");
  EXPECT_THAT(Words(groups[1], "texts/hero"), testing::EndsWith(" Lv. 22"));
  Picture("BreakThroughWindowChampionArmy");
  for (const Ref<Node>& group : groups) {
    const Ref<Text> hero = group->Find("texts/hero")->Get<Text>();
    EXPECT_EQ(hero->CurrentLayout().fontSize, 22) << hero->Value();
  }
  Tap("BreakThroughWindow/stage/rankArmy/panel/head/close");
  Frame(2);
  EXPECT_FALSE(IsShown("BreakThroughWindow/stage/rankArmy"));

  // Details without champions say that no one has won yet.
  server->Push(SC_RefreshChallengeInfo{
      .Data = New<ChallengeLevelData>(ChallengeLevelData{
          .Base = New<ChallengeBase>(ChallengeBase{.Id = 5, .State = ChallengeState::Pass}), .FightTime = 5})});
  Frame(3);
  EXPECT_TRUE(IsShown(Page("body/ranks/none")));
  EXPECT_FALSE(entries[0]->ActiveSelf());

  // A stage that is not a fifth has neither champions nor a tip.
  Tap(Page("head/close"));
  Frame(2);
  Tap(PointPath(4));
  Frame(3);
  PlayThroughStory();
  EXPECT_FALSE(IsShown(Page("body/ranks")));
  EXPECT_FALSE(IsShown(Page("head/tip")));
}

}  // namespace
}  // namespace game
