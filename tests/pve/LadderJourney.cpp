#include <gmock/gmock.h>

#include <set>

#include "app/AppSettings.h"
#include "battle/view/GameplayController.h"
#include "city/hud/UnlockBtnWindow.h"
#include "engine/canvas/Canvas.h"
#include "engine/io/Preferences.h"
#include "engine/scene/Node.h"
#include "engine/text/Text.h"
#include "guide/unlock/UIBtnUnlockUtils.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "player/PlayerManager.h"
#include "protocol/army/Armies.h"
#include "protocol/battle/LiveBattle.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/pve/Challenge.h"
#include "pve/stages/BreakThroughManager.h"
#include "pve/stages/BreakThroughWindow.h"
#include "reliability/LoggedInJourney.h"
#include "sandbox/GameServer.h"
#include "sandbox/core/Player.h"
#include "tests/battle/LevelBarSteps.h"
#include "tests/city/CityJourney.h"
#include "tests/pve/LadderSteps.h"
#include "ui/items/ItemShowView.h"

namespace game {
namespace {

class LadderJourney : public LadderSteps<CityJourney> {
 protected:
  LadderJourney() {
    LogIn();
    EnterCity();
  }
};

class LadderBattleJourney : public LadderSteps<LoggedInJourney> {
 protected:
  void SetUp() override { BootIntoTheCity(); }
};

TEST_F(LadderJourney, PagesRunUpToTheNextStageWithTheirStatesStarsAndBoxes) {
  server->RunCommand("stage 0 10");
  server->RunCommand("stagestars 1 3");
  server->RunCommand("stagestars 2 3");
  server->RunCommand("stagestars 11 2");
  Frame(2);
  const auto ladder = OpenLadder();
  ASSERT_TRUE(ladder);
  EXPECT_EQ(server->Received<CS_GetAllChallengeInfo>().back()->Difficult, 0);
  // Stage 11 is next: two pages, the second shown, with stages 11 to 13 and the rest of its points hidden.
  EXPECT_EQ(ladder->SelectedStageId(), 11);
  EXPECT_EQ(ladder->GetPageNum(), 2);
  EXPECT_EQ(ladder->SelectSliderIndex, 1);
  EXPECT_TRUE(Next(1));
  EXPECT_TRUE(Locked(2));
  EXPECT_TRUE(IsShown(PointPath(3)));
  EXPECT_FALSE(IsShown(PointPath(4)));
  EXPECT_EQ(TextOf(PointPath(1) + "/face/number"), "11");
  EXPECT_TRUE(IsShown(PointPath(1) + "/selected"));
  EXPECT_TRUE(IsShown(PointPath(1) + "/stars/star2"));
  EXPECT_FALSE(IsShown(PointPath(1) + "/stars/star3"));
  EXPECT_TRUE(IsShown("BreakThroughWindow/mainRoot/body/board/left"));
  EXPECT_FALSE(IsShown("BreakThroughWindow/mainRoot/body/board/right"));
  EXPECT_EQ(TextOf("BreakThroughWindow/mainRoot/body/board/footer/selector/head/label"), "Stages 11–20");
  // Page 2's boxes need 3 and 9 stars; two are on the page.
  const auto box = [&](int i) { return ladder->ShownPage()->Boxes().at(i - 1); };
  EXPECT_EQ(box(1)->state, ChallengeBoxState::CanNotOpen);
  EXPECT_LT(box(1)->node->AnchoredPosition().x, box(2)->node->AnchoredPosition().x);
  EXPECT_EQ(ladder->ShownPage()->Boxes().Count(), 2);
  Picture("BreakThroughWindow");

  // A locked stage says so and asks nothing.
  Tap(PointPath(2));
  Frame(2);
  EXPECT_TRUE(Shows("This stage is still locked. Win the stage before it first."));
  EXPECT_TRUE(server->Received<CS_GetChallengeInfo>().empty());

  // Back a page: every stage passed, six stars, the first box of ten stars still shut.
  Tap("BreakThroughWindow/mainRoot/body/board/left");
  Frame(2);
  Advance(1s);  // the map scrolls to the page
  EXPECT_EQ(ladder->SelectSliderIndex, 0);
  for (int i = 1; i <= 10; ++i) EXPECT_TRUE(Passed(i)) << i;
  EXPECT_EQ(TextOf(LadderPage() + "/bar/total/stars"), "6");
  EXPECT_EQ(box(1)->state, ChallengeBoxState::CanNotOpen);
  EXPECT_EQ(ladder->ShownPage()->Boxes().Count(), 3);
  EXPECT_FALSE(IsShown("BreakThroughWindow/mainRoot/body/board/left"));
  // The page's road runs across the map at any width of the screen, its stages all on the map.
  {
    const Rect map = CanvasSpace::ScreenRect(Find(std::string(kLadderMap)));
    float left = map.Max().x, right = map.Min().x;
    for (int i = 1; i <= 10; ++i) {
      const Rect point = CanvasSpace::ScreenRect(Find(PointPath(i)));
      EXPECT_GE(point.Min().x, map.Min().x) << i;
      EXPECT_LE(point.Max().x, map.Max().x) << i;
      left = std::min(left, point.Min().x);
      right = std::max(right, point.Max().x);
    }
    EXPECT_GT(right - left, map.width * 0.6f);
  }

  // The selector lists the highest stages first and jumps to a page.
  Tap("BreakThroughWindow/mainRoot/body/board/footer/selector/head");
  Frame(2);
  EXPECT_EQ(TextOf("BreakThroughWindow/mainRoot/body/board/footer/selector/list/entry1/text"), "Stages 11–20");
  EXPECT_FALSE(IsShown("BreakThroughWindow/mainRoot/body/board/footer/selector/list/entry3"));
  Picture("BreakThroughWindowSelector");
  Tap("BreakThroughWindow/mainRoot/body/board/footer/selector/list/entry1");
  Frame(2);
  Advance(1s);  // the map scrolls to the page
  EXPECT_EQ(ladder->SelectSliderIndex, 1);
  EXPECT_FALSE(IsShown("BreakThroughWindow/mainRoot/body/board/footer/selector/list"));

  // A passed stage is asked for.
  Tap("BreakThroughWindow/mainRoot/body/board/left");
  Frame(2);
  Advance(1s);  // the map scrolls to the page
  Tap(PointPath(2));
  Frame(3);
  PlayThroughStory();
  ASSERT_EQ(server->Received<CS_GetChallengeInfo>().size(), 1u);
  EXPECT_EQ(server->Received<CS_GetChallengeInfo>().back()->Id, 2);
  EXPECT_EQ(ladder->SelectedStageId(), 2);
  EXPECT_TRUE(ladder->Stage(2)->FullData);
}

// The mark of the stage to fight next stays whole on the map on the upper road too, and the open page list stands
// above the star bar, whose boxes it leaves to be tapped. The list closes at its head, at an entry and at a change of
// page.
TEST_F(LadderJourney, TheNextStagesMarkStaysOnTheMapAndTheOpenListStandsAboveTheBar) {
  server->RunCommand("stage 0 11");
  server->RunCommand("stagestars 11 3");
  Frame(2);
  const auto ladder = OpenLadder();
  ASSERT_TRUE(ladder);
  ASSERT_TRUE(Next(2));  // stage 12, on the upper road
  const Rect map = CanvasSpace::ScreenRect(Find(std::string(kLadderMap)));
  const Rect mark = CanvasSpace::ScreenRect(Find(PointPath(2) + "/next"));
  EXPECT_GE(mark.Min().y, map.Min().y);
  EXPECT_LE(mark.Max().y, map.Max().y);
  EXPECT_GE(mark.Min().x, map.Min().x);
  // Beside the face, not over it.
  EXPECT_LE(mark.Center().x, CanvasSpace::ScreenRect(Find(PointPath(2) + "/face")).Min().x);
  Picture("BreakThroughWindowNextOnTheUpperRoad");

  const std::string selector = "BreakThroughWindow/mainRoot/body/board/footer/selector";
  const Ref<Node> box = ladder->ShownPage()->Boxes().at(0)->node;
  ASSERT_TRUE(CanTap(box));
  const auto open = [&] {
    Tap(selector + "/head");
    Frame(2);
    return IsShown(selector + "/list/entry2");
  };
  ASSERT_TRUE(open());
  EXPECT_TRUE(CanTap(box));
  // Above the bar, whose boxes and their counts stay whole.
  const Rect bar = CanvasSpace::ScreenRect(Find(LadderPage() + "/bar"));
  EXPECT_GE(CanvasSpace::ScreenRect(Find(selector + "/list")).Min().y, bar.Max().y);  // the screen counts upwards
  Picture("BreakThroughWindowPageList");
  Tap(selector + "/head");
  Frame(2);
  EXPECT_FALSE(IsShown(selector + "/list"));

  ASSERT_TRUE(open());
  Tap(ladder->SelectorEntries()[0]->node);  // the page shown
  Advance(1s);
  EXPECT_FALSE(IsShown(selector + "/list"));
  EXPECT_EQ(ladder->SelectSliderIndex, 1);

  ASSERT_TRUE(open());
  Tap("BreakThroughWindow/mainRoot/body/board/left");
  Advance(1s);
  EXPECT_EQ(ladder->SelectSliderIndex, 0);
  EXPECT_FALSE(IsShown(selector + "/list"));
  EXPECT_TRUE(server->Received<CS_GetChallengeInfo>().empty());
}

TEST_F(LadderJourney, TheMapIsPagedAndTheSelectorHasAnEntryForEveryPage) {
  server->RunCommand("stage 0 10");
  Frame(2);
  const auto ladder = OpenLadder();
  ASSERT_TRUE(ladder);
  ASSERT_EQ(ladder->GetPageNum(), 2);
  ASSERT_EQ(ladder->SelectSliderIndex, 1);
  const auto pagePosition = [&] { return ladder->HlistView->Controller()->Pos(); };
  const double second = pagePosition();

  // The arrow scrolls the map to the page before, smoothly: half-way there after a moment, then at rest.
  Tap("BreakThroughWindow/mainRoot/body/board/left");
  Frame(3);
  EXPECT_GT(pagePosition(), second);
  EXPECT_LT(pagePosition(), 0);
  Advance(1s);
  EXPECT_EQ(pagePosition(), 0);
  EXPECT_EQ(ladder->SelectSliderIndex, 0);
  EXPECT_TRUE(Passed(1));

  // A swipe to the left turns to the next page, with its stages.
  // It starts between two stages, on the road rather than on a stage.
  const Rect map = CanvasSpace::ScreenRect(Find(std::string(kLadderMap)));
  const Rect two = CanvasSpace::ScreenRect(Find(PointPath(2))), three = CanvasSpace::ScreenRect(Find(PointPath(3)));
  const Vec2 between{(two.Max().x + three.Min().x) / 2, map.y + map.height / 2};
  Drag(between, {-map.width / 3, 0});
  Advance(1s);
  EXPECT_EQ(ladder->SelectSliderIndex, 1);
  EXPECT_EQ(pagePosition(), second);
  EXPECT_TRUE(Next(1));
  EXPECT_EQ(TextOf("BreakThroughWindow/mainRoot/body/board/footer/selector/head/label"), "Stages 11–20");

  // The selector lists one entry a page, the highest stages first, and every one of them can be chosen.
  Tap("BreakThroughWindow/mainRoot/body/board/footer/selector/head");
  Frame(2);
  const auto entries = ladder->SelectorEntries();
  ASSERT_EQ(entries.Count(), 2);
  EXPECT_EQ(entries[0]->PageIndex, 1);
  EXPECT_EQ(entries[1]->PageIndex, 0);
  Tap(entries[1]->node);
  Advance(1s);
  EXPECT_EQ(ladder->SelectSliderIndex, 0);
  EXPECT_EQ(pagePosition(), 0);
}

TEST_F(LadderJourney, AHarderDifficultyWaitsForItsOfficeAndAMissingReplyClosesTheLadder) {
  const auto ladder = OpenLadder();
  ASSERT_TRUE(ladder);
  // The player holds no office: the second difficulty names the first office that opens it.
  const std::string slot = "BreakThroughWindow/mainRoot/body/board/dial/slots/slot3";
  EXPECT_EQ(TextOf(slot + "/name"), "Hard");
  EXPECT_TRUE(IsShown("BreakThroughWindow/mainRoot/body/board/dial/slots/slot2/selected"));
  Tap(slot);
  Frame(2);
  EXPECT_TRUE(Shows("This difficulty opens to the office of Magistrate."));
  EXPECT_EQ(server->Received<CS_GetAllChallengeInfo>().size(), 1u);
  EXPECT_EQ(GameDocument::Instance()->BreakThroughManager->lastSecectedDiff, 0);
  // A button that waits for a stage names its difficulty.
  EXPECT_THAT(UIBtnUnlockUtils::GetBreakThroughDesc(1004), testing::HasSubstr("Hard"));
  // A new player's first stage is next, on the only page.
  EXPECT_EQ(ladder->SelectedStageId(), 1);
  EXPECT_EQ(ladder->GetPageNum(), 1);
  EXPECT_FALSE(IsShown("BreakThroughWindow/mainRoot/body/board/right"));

  Tap("BreakThroughWindow/mainRoot/header/close");
  Frame(3);
  Advance(3s);
  server->Withhold<CS_GetAllChallengeInfo>();
  Tap(kLadderButton);
  Frame(3);
  ASSERT_TRUE(UIManager::Instance().FindWindow<BreakThroughWindow>());
  // Opened from the city, the ladder waits for its stages without the loading view, which is for the way back from a
  // battle.
  EXPECT_FALSE(UIManager::Instance().FindWindow<BreakThroughWindow>()->LoadingObj->ActiveSelf());
  RunUntil([&] { return !UIManager::Instance().FindWindow<BreakThroughWindow>(); }, 60s);
  EXPECT_TRUE(Shows("The ladder could not be reached. Try again in a moment."));
}

// The fight checks the army before it goes: a company without soldiers is named and nothing is sent, and a fight the
// server refuses says so and leaves no return to the ladder behind.
TEST_F(LadderJourney, AFightWithAnEmptyCompanyOrOneTheServerRefusesGoesNowhere) {
  ASSERT_TRUE(OpenLadder());
  Tap(PointPath(1));
  Frame(3);
  PlayThroughStory();
  // No army chosen yet: the fight asks for one.
  Tap(std::string(kStagePage) + "/go/fight");
  Frame(2);
  EXPECT_TRUE(Shows("Choose an army for the ladder first.")) << AllTexts();
  Advance(3s);
  EXPECT_TRUE(server->Received<CS_Challenge>().empty());
  ASSERT_TRUE(ChooseTheStagesArmy("BreakThroughArmyForARefusedFight"));
  auto& stages = *GameDocument::Instance()->BreakThroughManager;
  ASSERT_FALSE(stages.Army()->ArmyInfo.empty());
  const int32_t soldiers = stages.Army()->ArmyInfo[0]->SoldNum;
  ASSERT_GT(soldiers, 0);

  stages.Army()->ArmyInfo[0]->SoldNum = 0;  // the soldiers fell since the army was chosen
  Tap(std::string(kStagePage) + "/go/fight");
  Frame(2);
  EXPECT_TRUE(Shows("Every hero in the army needs soldiers.")) << AllTexts();
  Advance(1s);
  EXPECT_TRUE(server->Received<CS_Challenge>().empty());

  stages.Army()->ArmyInfo[0]->SoldNum = soldiers;
  server->Refuse<CS_Challenge>();
  Advance(3s);
  Tap(std::string(kStagePage) + "/go/fight");
  ASSERT_TRUE(RunUntil([&] { return !server->Received<CS_Challenge>().empty(); }, 5s));
  EXPECT_TRUE(RunUntil([&] { return Shows("The challenge could not be started."); }, 5s)) << AllTexts();
  EXPECT_FALSE(stages.shouldOpen);
  EXPECT_TRUE(IsShown(std::string(kStagePage)));
}

// Opened by name while its feature is still locked, the ladder says so and closes without asking the server.
TEST_F(LadderJourney, OpenedByNameWhileLockedItClosesWithItsTip) {
  AppSettings::Value()->KoreanCbt = true;
  AppSettings::Value()->CbtLockMaincityBtnId = {3};
  UIManager::Instance().OpenWindowByStrAndParam("BreakThroughWindow", {}, kFullScreen);
  Frame(3);
  AppSettings::Value()->KoreanCbt = false;
  AppSettings::Value()->CbtLockMaincityBtnId.clear();
  EXPECT_FALSE(UIManager::Instance().FindWindow<BreakThroughWindow>());
  EXPECT_TRUE(Shows("The ladder opens a little later in your reign.")) << AllTexts();
  EXPECT_TRUE(server->Received<CS_GetAllChallengeInfo>().empty());
}

// A ladder set to test in its template lays itself out with no server: every stage of the difficulty is passed, and
// a tapped stage opens its page with the stand-in details.
TEST_F(LadderJourney, InTestModeTheLadderAsksTheServerNothing) {
  const auto ladder = OpenLadder();
  ASSERT_TRUE(ladder);
  const size_t asked = server->Received<CS_GetAllChallengeInfo>().size();
  ladder->isTest = true;
  ladder->Show(-1);
  Frame(2);
  Advance(1.2s);
  EXPECT_EQ(server->Received<CS_GetAllChallengeInfo>().size(), asked);
  EXPECT_TRUE(Logged("test ask all data"));
  EXPECT_TRUE(Passed(1));
  EXPECT_TRUE(Passed(2));

  ladder->OpenStagePage(ladder->SelectedStageId());
  Advance(0.6s);
  Frame(2);
  EXPECT_TRUE(server->Received<CS_GetChallengeInfo>().empty());
  EXPECT_TRUE(ladder->StagePage->ActiveInHierarchy());
  PlayThroughStory();
  ASSERT_TRUE(ladder->Stage(ladder->SelectedStageId())->FullData);
  EXPECT_EQ(ladder->Stage(ladder->SelectedStageId())->FullData->Up, 8);
}

// "Inspire 20" charges its 20 gold once for a double tap: the second tap comes before the stage's answer is seen.
TEST_F(LadderBattleJourney, ADoubleTapOnInspireChargesOnce) {
  ASSERT_TRUE(OpenLadder());
  Tap(PointPath(1));
  Frame(3);
  PlayThroughStory();
  ASSERT_TRUE(ChooseTheStagesArmy("BreakThroughArmyPickerForInspiration"));
  const std::string inspire = std::string(kStagePage) + "/body/main/inspiration/inspire";
  ASSERT_TRUE(IsShown(inspire));
  constexpr int32_t kGold = 10;
  sandbox::Player& lord = server->CurrentPlayer();
  const int64_t gold = lord.Count(kGold);
  QuickTaps(inspire, {70ms});
  Advance(2s);
  EXPECT_EQ(server->Received<CS_ChallengeInspire>().size(), 1u);
  EXPECT_EQ(lord.Count(kGold), gold - 20);
  EXPECT_EQ(TextOf(std::string(kStagePage) + "/body/main/inspiration/buff"), "Attack +5% in this stage's battles");
}

TEST_F(LadderBattleJourney, AStageIsFoughtAndWonWithItsStarsAndTheLadderMoves) {
  auto ladder = OpenLadder();
  ASSERT_TRUE(ladder);
  Tap(PointPath(1));
  Frame(3);
  // Entering a stage tells its story first.
  ASSERT_TRUE(RunUntil([&] { return IsShown("DialogWindow/band/next"); }, 10s));
  Picture("BreakThroughStageStory");
  EXPECT_THAT(PlayThroughStory(), testing::HasSubstr("Bandits hold the ford"));
  EXPECT_FALSE(IsShown("DialogWindow"));
  EXPECT_TRUE(GameDocument::Instance()->BreakThroughManager->DialogPassed().contains(1));
  ASSERT_TRUE(IsShown(std::string(kStagePage)));
  EXPECT_EQ(TextOf(std::string(kStagePage) + "/head/title"), "Stage 1 The Ford");
  EXPECT_EQ(TextOf(std::string(kStagePage) + "/body/main/fights/count"), "Win this stage to count its fights.");
  EXPECT_EQ(TextOf(std::string(kStagePage) + "/body/main/inspiration/buff"), "None");
  // Under the enemy's heading its formation bonus says what it is, so "None" names no enemy.
  EXPECT_EQ(TextOf(std::string(kStagePage) + "/body/boards/versus/theirs/enemyFormationRow/enemyFormation"), "None");
  EXPECT_TRUE(Shows("Formation:"));
  // A new player has no army: the fight asks for one and sends nothing.
  EXPECT_FALSE(IsShown(std::string(kStagePage) + "/body/main/inspiration/inspire"));
  Tap(std::string(kStagePage) + "/go/fight");
  Frame(2);
  EXPECT_TRUE(Shows("Choose an army for the ladder first."));
  EXPECT_TRUE(server->Received<CS_Challenge>().empty());
  Picture("BreakThroughWindowStage");
  // The rewards sit just under their caption, not halfway down the well (y points up).
  const std::string rewards = std::string(kStagePage) + "/body/main/rewards";
  const Rect caption = CanvasSpace::ScreenRect(Find(rewards + "/label"));
  const auto icons = Find(rewards)->GetAllInChildren<ItemShowView>();
  ASSERT_FALSE(icons.empty());
  EXPECT_LT(caption.y - CanvasSpace::ScreenRect(icons[0]->node).Max().y, caption.height);

  ASSERT_TRUE(ChooseTheStagesArmy("BreakThroughArmyPicker"));
  auto& stages = *GameDocument::Instance()->BreakThroughManager;
  ASSERT_EQ(stages.Army()->ArmyInfo.size(), 1u);
  EXPECT_GT(stages.Army()->ArmyInfo[0]->SoldNum, 0);
  EXPECT_TRUE(IsShown(std::string(kStagePage) + "/body/main/inspiration/inspire"));
  EXPECT_NE(TextOf(std::string(kStagePage) + "/body/main/army/power"), "0");

  // Inspiration: the buff comes back with the stage's details.
  Tap(std::string(kStagePage) + "/body/main/inspiration/inspire");
  Frame(3);
  EXPECT_EQ(server->Received<CS_ChallengeInspire>().back()->Level, 1);
  EXPECT_EQ(TextOf(std::string(kStagePage) + "/body/main/inspiration/buff"), "Attack +5% in this stage's battles");

  // The first win pays the stage's first reward: 20 gold, 500 silver, 3,000 food and 2 rations.
  constexpr int32_t kGold = 10, kSilver = 11, kFood = 13, kRations = 101;
  sandbox::Player& lord = server->CurrentPlayer();
  const auto holding = [&] {
    return List<int64_t>{lord.Count(kGold), lord.Count(kSilver), lord.Count(kFood), lord.Count(kRations)};
  };
  const List<int64_t> before = holding();
  const int32_t levelBefore = lord.Data().PlayerLevel;
  Tap(std::string(kStagePage) + "/go/fight");
  ASSERT_TRUE(RunUntil([&] { return !server->Received<CS_Challenge>().empty(); }, 5s)) << AllTexts();
  const auto sent = server->Received<CS_Challenge>().back();
  EXPECT_TRUE(RunUntil([&] { return Shows("The battle begins!"); }, 5s)) << AllTexts();
  EXPECT_EQ(sent->Id, 1);
  ASSERT_EQ(sent->Army.size(), 1u);
  EXPECT_EQ(sent->Army[0]->HeroId, stages.Army()->ArmyInfo[0]->HeroId);
  ASSERT_TRUE(RunUntil([&] { return IsShown("BreakGameEndWindow/content/tapTip"); }, 240s)) << AllTexts();
  Picture("BreakGameEndWindowOverTheBattle");
  // The bar shows where the lord then stands.
  test::ExpectTheLevelBarWhereTheLordStands(*Find("BreakGameEndWindow")->GetInChildren<PlayerLevelBar>(), levelBefore,
                                            lord);
  // The battle's experience may raise the lord a level, whose own reward is gold and food too.
  const List<int64_t> won = holding();
  EXPECT_GE(won[0], before[0] + 20);
  EXPECT_EQ(won[1], before[1] + 500);
  EXPECT_GE(won[2], before[2] + 3000);
  EXPECT_EQ(won[3], before[3] + 2);
  int listed = 0;
  for (const auto& icon : Find("BreakGameEndWindow")->GetAllInChildren<ItemShowView>()) {
    listed += icon->node->ActiveInHierarchy() ? 1 : 0;
  }
  EXPECT_EQ(listed, 4);
  EXPECT_TRUE(stages.shouldOpen);
  EXPECT_EQ(stages.lastStartChallengeStage, 1);
  EXPECT_EQ(stages.GetChallengeProgress(0), 1);
  Tap("BreakGameEndWindow/mask");
  RunUntil([&] { return InCity(); }, 60s);
  // Back in the city the ladder opens once by itself, on the next stage, with the stars won.
  ASSERT_TRUE(RunUntil([&] { return IsShown("BreakThroughWindow") && !GameplayController::IsInBattle(); }, 60s))
      << AllTexts();
  EXPECT_FALSE(stages.shouldOpen);
  ladder = UIManager::Instance().FindWindow<BreakThroughWindow>();
  ASSERT_TRUE(ladder);
  RunUntil([&] { return ladder->SelectedStageId() == 2; }, 10s);
  EXPECT_EQ(ladder->SelectedStageId(), 2);
  EXPECT_TRUE(Passed(1));
  EXPECT_TRUE(Next(2));
  EXPECT_TRUE(IsShown(PointPath(1) + "/stars/star3"));
  // The army chosen is kept for the next log-in.
  EXPECT_NE(Preferences::GetString(BreakThroughManager::GetBreakThroughSaveKey()), "");

  // Won again, the stage pays its reward, not the first one a second time.
  const List<int64_t> again = holding();
  Tap(PointPath(1));
  Frame(3);
  // The win unlocked buttons, which the city announces over the story; the player taps the notice away.
  Advance(3s);
  while (const auto notice = UIManager::Instance().FindWindow<UnlockBtnWindow>()) {
    const auto entries = notice->grid->GetAllInChildren<UnlockBtnShowItem>();
    ASSERT_FALSE(entries.empty());
    Tap(entries.back()->data.btn);
    Frame(2);
  }
  PlayThroughStory();
  ASSERT_TRUE(IsShown(std::string(kStagePage)));
  Tap(std::string(kStagePage) + "/go/fight");
  ASSERT_TRUE(RunUntil([&] { return IsShown("BreakGameEndWindow/content/tapTip"); }, 240s)) << AllTexts();
  const List<int64_t> wonAgain = holding();
  EXPECT_EQ(wonAgain[1], again[1] + 300);
  EXPECT_GE(wonAgain[2], again[2] + 1500);
  EXPECT_EQ(wonAgain[3], again[3]);
}

// A newcomer who has recruited the hero that the first stage's enemy leads meets another hero there: the stand-in's
// heroes are checked against the player's when the fight starts.
TEST_F(LadderBattleJourney, TheEnemyLeadsNoHeroThePlayerHasRecruited) {
  server->RunCommand("hero 10003");
  Frame(5);
  ASSERT_TRUE(OpenLadder());
  Tap(PointPath(1));
  Frame(3);
  PlayThroughStory();
  ASSERT_TRUE(ChooseTheStagesArmy("BreakThroughArmyPickerRecruited"));
  std::set<int32_t> theirs;
  const int64_t me = GameDocument::Instance()->PlayerManager->mPlayerData->Id;
  const auto watch =
      ServerConnector::MsgDispatcher().On<SC_BattleInitData>(kNoOwner, [&](const Ptr<SC_BattleInitData>& message) {
        if (!message || !message->InitData) return;
        for (const auto& actor : message->InitData->ActorDatas) {
          if (actor->HeroConfigId != 0 && actor->MasterId != me) theirs.insert(actor->HeroConfigId);
        }
      });
  Tap(std::string(kStagePage) + "/go/fight");
  ASSERT_TRUE(RunUntil([&] { return !theirs.empty(); }, 60s)) << AllTexts();
  ServerConnector::MsgDispatcher().Off(watch);
  const auto& owned = server->CurrentPlayer().State<SC_HerosInfo>().Props;
  ASSERT_TRUE(owned.Find([](const auto& one) { return one->HeroId == 10003; }));
  for (const int32_t hero : theirs) {
    EXPECT_FALSE(owned.Find([&](const auto& one) { return one->HeroId == hero; })) << hero << " is the player's";
  }
}

}  // namespace
}  // namespace game
