/*
 * Checks the challenge ladder from arithmetic to screen: how a position code becomes a board cell,
 * which way the difficulty dial turns, and what the windows show and request once tapped. The
 * first two tests call plain functions with tables of cases. The others sign in to the sandbox
 * server, change the player's progress with server commands before the ladder opens, then tap
 * nodes by path and compare the window's state with the messages the server received. Requests and
 * animations take time, so the steps advance frames or the clock before they read a result.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common/text/Utf8.h"
#include "config/guide/Guide.h"
#include "engine/canvas/Image.h"
#include "engine/render/Material.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneGraph.h"
#include "engine/text/Text.h"
#include "guide/controller/GuideController.h"
#include "guide/events/GlobalEventDispatcher.h"
#include "guide/overlay/GuideOverlay.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroTrainManager.h"
#include "heroes/skills/Hero2SkillView.h"
#include "items/equipment/EquipAttrNameAndNum.h"
#include "network/GameDocument.h"
#include "protocol/army/Armies.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/pve/Challenge.h"
#include "pve/stages/ArmyFormationUI.h"
#include "pve/stages/BreakThroughManager.h"
#include "pve/stages/BreakThroughWindow.h"
#include "pve/stages/ChallengeHeroDetail.h"
#include "reliability/LoggedInJourney.h"
#include "sandbox/GameServer.h"
#include "support/journey/SandboxClientTest.h"
#include "tests/city/CityJourney.h"
#include "tests/pve/LadderSteps.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"

namespace game {
namespace {

constexpr std::string_view kDial = "BreakThroughWindow/mainRoot/body/board/dial";
// Lies below the same panel that kStagePage names, so a change to that part of the window's tree
// has to be made in both paths.
constexpr std::string_view kBoards = "BreakThroughWindow/stage/panel/body/boards";

// Adds the paths of the dial to the ladder's steps. Base stays a parameter because the two
// journeys below reach the city through different fixtures.
template <class Base>
class BoardSteps : public LadderSteps<Base> {
 protected:
  // The qualified name is needed: the base class depends on a template parameter, so a bare
  // PointPath would not be looked up there.
  static std::string Point(int i) { return LadderSteps<Base>::PointPath(i); }
  // Slots count from 1 to 4, while difficulties count from 0. With two difficulties open,
  // difficulty 0 sits in slot 2 and difficulty 1 in slot 3.
  static std::string Slot(int i) { return std::string(kDial) + "/slots/slot" + std::to_string(i); }
  // Reads the hue from the material the image really draws with. The child may be a path of
  // several levels, as in "selecBg/selecBg (1)". The node, its image and its material must all
  // exist, since none is tested for null.
  float Hue(const std::string& slot, std::string_view child) {
    return this->Find(slot + "/" + std::string(child))->template Get<engine::Image>()->GetMaterial()->GetFloat("_Hue");
  }
};

class StageDialJourney : public BoardSteps<CityJourney> {
 protected:
  // The city has to be entered here, because each test starts by tapping the ladder's button in
  // the city's window.
  StageDialJourney() {
    LogIn();
    EnterCity();
  }
};

class StageBoardsJourney : public BoardSteps<LoggedInJourney> {
 protected:
  void SetUp() override { BootIntoTheCity(); }
};

// A code is column * 1000 + row, and a group covers that cell and the next one in both directions.
// On ten rows and six columns the last valid start is row 8, column 4, which is 4008. Code 9 would
// need a row 10 and 5000 a column 6, so both give no cell, as does a negative code.
TEST(StageBoards, PositionCodesStandOnTheBoardOnlyWhenTheirWholeBlockDoes) {
  struct Case {
    int32_t pos;
    std::optional<std::pair<int, int>> cell;  // row, column
  };
  const Case cases[] = {{0, {{0, 0}}},     {2002, {{2, 2}}},     {4008, {{8, 4}}},     {8, {{8, 0}}},
                        {9, std::nullopt}, {5000, std::nullopt}, {4009, std::nullopt}, {-1, std::nullopt}};
  for (const Case& c : cases) {
    const auto at = FormationCell::FromPos(c.pos);
    // Stops the test on a mismatch, so the dereference of c.cell below is reached only when both
    // sides hold a value.
    ASSERT_EQ(at.has_value(), c.cell.has_value()) << c.pos;
    if (at) EXPECT_EQ(std::pair(at->row, at->column), *c.cell) << c.pos;
  }
}

// The dial has to rest at initR - slot, give or take whole turns, and the aim is the equivalent
// angle nearest to start. From 350 towards 10 that is 370, a turn of 20 rather than -340. From
// -720 towards -90 it is -810, so an angle already several turns round is not unwound.
TEST(StageBoards, TheDialTurnsTheShortWayRound) {
  struct Case {
    float start, initR, slot, aim;
  };
  const Case cases[] = {{350, 10, 0, 370}, {10, 350, 0, -10}, {0, 0, -45, 45}, {45, 0, 0, 0}, {-720, 0, 90, -810}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(BreackDifficultUI::TurnTarget(c.start, c.initR, c.slot), c.aim) << c.start << " " << c.slot;
  }
}

TEST_F(StageDialJourney, TheDialTurnsToAHarderDifficultyAndLoadsItsStages) {
  server->RunCommand("rank 3");  // the magistrate opens the second difficulty
  Advance(1s);
  const auto ladder = OpenLadder();
  ASSERT_TRUE(ladder);
  const auto dial = ladder->difficultUI;
  // Two difficulties sit in the middle of four slots, each with its own hue.
  EXPECT_FALSE(IsShown(Slot(1)));
  EXPECT_FALSE(IsShown(Slot(4)));
  EXPECT_EQ(TextOf(Slot(3) + "/name"), "Hard");
  EXPECT_FLOAT_EQ(Hue(Slot(2), "selecBg"), 0);
  EXPECT_FLOAT_EQ(Hue(Slot(3), "selecBg"), 0.55f);
  EXPECT_FLOAT_EQ(Hue(Slot(3), "selecBg/selecBg (1)"), 0.55f);
  EXPECT_NEAR(dial->bg->LocalEuler().z, 0, 0.01);
  // Each difficulty's plate turns with the dial.
  const auto tilt = [&](int slot) {
    const Ref<engine::Node> name = Find(Slot(slot) + "/name");
    const Vec3 from = name->ToWorld({0, 0, 0}), to = name->ToWorld({10, 0, 0});
    return glm::degrees(std::atan2(to.y - from.y, to.x - from.x));
  };
  EXPECT_NEAR(tilt(2), 0, 0.5);
  // Slot 3 leans -30 degrees while the dial is at 0, so bringing it level takes a turn of 0 -
  // (-30) = 30. Slot 2 then leans 30.
  EXPECT_NEAR(tilt(3), -30, 0.5);

  Tap(Slot(3));
  Frame();
  EXPECT_TRUE(dial->IsTurning());
  // A tap while the dial turns is not taken.
  dial->Show(0);
  Advance(1s);
  EXPECT_FALSE(dial->IsTurning());
  // The chosen slot rests pointing right.
  EXPECT_NEAR(dial->bg->LocalEuler().z, 30, 0.01);
  EXPECT_NEAR(tilt(2), 30, 0.5);
  EXPECT_NEAR(tilt(3), 0, 0.5);
  // The difficulty turned up above the chosen one stays on the board.
  EXPECT_TRUE(CanvasSpace::ScreenRect(ladder->node->FindDeep("board"))
                  .Contains(CanvasSpace::ScreenRect(Find(Slot(2) + "/name")).Max()));
  // Still difficulty 1, which shows that the Show(0) made during the turn was dropped and not kept
  // for later.
  EXPECT_EQ(GameDocument::Instance()->BreakThroughManager->lastSecectedDiff, 1);
  // One request came from opening the ladder and one from choosing the harder difficulty.
  ASSERT_EQ(server->Received<CS_GetAllChallengeInfo>().size(), 2u);
  EXPECT_EQ(server->Received<CS_GetAllChallengeInfo>().back()->Difficult, 1);
  EXPECT_TRUE(IsShown(Slot(3) + "/selected"));
  EXPECT_FALSE(IsShown(Slot(2) + "/selected"));
  // Stage ids run on separately per difficulty: 1001 is the first stage here, though its point on
  // the map is numbered 1.
  EXPECT_EQ(ladder->SelectedStageId(), 1001);
  EXPECT_EQ(TextOf(Point(1) + "/face/number"), "1");
  EXPECT_TRUE(IsShown(Point(1) + "/face/hero"));
  Picture("BreakThroughWindowHard");

  // The chosen difficulty again turns nothing and loads nothing.
  Tap(Slot(3));
  Advance(1s);
  EXPECT_EQ(server->Received<CS_GetAllChallengeInfo>().size(), 2u);
}

// Opened by name on a stage of another difficulty, the ladder loads that difficulty and turns its dial there.
TEST_F(StageDialJourney, OpenedOnAStageOfAnotherDifficultyTheDialTurnsToIt) {
  server->RunCommand("rank 3");
  Advance(1s);
  const auto ladder = OpenLadder();
  ASSERT_TRUE(ladder);
  Tap("BreakThroughWindow/mainRoot/header/close");
  Frame(2);
  // The first window must be gone, so that what is read below comes from the window opened by
  // name.
  ASSERT_FALSE(UIManager::Instance().FindWindow<BreakThroughWindow>());
  UIManager::Instance().OpenWindowByStrAndParam("BreakThroughWindow", {"1001"}, kFullScreen);
  Frame(4);
  Advance(1s);
  const auto again = UIManager::Instance().FindWindow<BreakThroughWindow>();
  ASSERT_TRUE(again);
  ASSERT_TRUE(again->difficultUI);
  EXPECT_FALSE(again->difficultUI->IsTurning());
  // Opening the ladder the first time also sent a request, so the last one is what tells which
  // difficulty the stage id led to.
  EXPECT_EQ(server->Received<CS_GetAllChallengeInfo>().back()->Difficult, 1);
  EXPECT_EQ(again->SelectedStageId(), 1001);
  EXPECT_NEAR(again->difficultUI->bg->LocalEuler().z, 30, 0.01);
  EXPECT_TRUE(IsShown(Slot(3) + "/selected"));
  EXPECT_FALSE(IsShown(Slot(2) + "/selected"));
}

TEST_F(StageBoardsJourney, TheStagePageSetsBothArmiesOnTheirBoardsAndAMarkerOpensTheHero) {
  const auto ladder = OpenLadder();
  ASSERT_TRUE(ladder);
  Tap(Point(1));
  Frame(3);
  PlayThroughStory();
  const auto enemy = ladder->enamyArmy;
  const auto mine = ladder->myArmy;
  ASSERT_TRUE(IsShown(std::string(kBoards)));
  EXPECT_TRUE(mine->Markers().empty());

  // Stage 1's enemy: one reed spearman in the block of rows 4 and 5, columns 2 and 3, at the middle of its range.
  ASSERT_EQ(enemy->Markers().Count(), 1);
  const auto marker = enemy->Markers()[0];
  // The mean of two diagonal cells is the centre of the two-by-two block, whichever way the board
  // faces.
  const Vec2 expected = (enemy->CellCenter(5, 2) + enemy->CellCenter(4, 3)) * 0.5f;
  EXPECT_NEAR(marker->node->LocalPosition().x, expected.x, 0.01);
  EXPECT_NEAR(marker->node->LocalPosition().y, expected.y, 0.01);
  EXPECT_EQ(marker->Group()->HeroId, 10003);
  EXPECT_EQ(marker->soldierNum->Value(), "200");
  EXPECT_TRUE(marker->backGroundImageRed->ActiveSelf());
  EXPECT_FALSE(marker->backGroundImageBlue->ActiveSelf());
  EXPECT_TRUE(marker->HeroType[1]->node->ActiveSelf());
  EXPECT_FALSE(marker->HeroType[2]->node->ActiveSelf());
  // Counts characters, not bytes, as one character may take several bytes in UTF-8.
  EXPECT_EQ(Utf8::Length(marker->HeroShortName->Value()), 1);
  EXPECT_NE(TextOf(std::string(kBoards) + "/versus/theirs/enemyPower/value"), "0");
  // The enemy faces left: its first cell lies at the bottom right.
  EXPECT_GT(enemy->CellCenter(0, 0).x, enemy->CellCenter(0, 5).x);
  EXPECT_LT(enemy->CellCenter(0, 0).y, enemy->CellCenter(9, 0).y);
  // The player's board is the enemy's turned by half a circle: columns run left to right and rows
  // downwards.
  EXPECT_LT(mine->CellCenter(0, 0).x, mine->CellCenter(0, 5).x);
  EXPECT_GT(mine->CellCenter(0, 0).y, mine->CellCenter(9, 0).y);

  // The marker opens the enemy hero's details: its ability's attributes scaled by its type, and its troops.
  Tap(marker->node);
  Frame(3);
  const auto detail = UIManager::Instance().FindWindow<ChallengeHeroDetail>();
  ASSERT_TRUE(detail);
  // Must hold before the loop below, which reads the four rows by index and so also fixes their
  // order.
  ASSERT_EQ(detail->props.Count(), 4);
  const std::pair<std::string, std::string> rows[] = {
      {"Strategy Attack", "40"}, {"Attack", "120"}, {"Defence", "88"}, {"Strategy Defence", "40"}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(detail->props[k]->Name->Value(), rows[k].first) << k;
    EXPECT_EQ(detail->props[k]->Num->Value(), rows[k].second) << k;
  }
  EXPECT_EQ(detail->lv->Value(), "Lv.1");
  EXPECT_EQ(detail->soldierNumText->Value(), "200");
  EXPECT_TRUE(detail->soldierNumText->node->ActiveInHierarchy());
  EXPECT_TRUE(detail->skill->node->ActiveSelf());
  Picture("ChallengeHeroDetail");
  Tap("ChallengeHeroDetail/mainRoot/header/close");
  Frame(3);
  EXPECT_FALSE(UIManager::Instance().FindWindow<ChallengeHeroDetail>());

  // The army picked stands on the player's board.
  Tap(std::string(kStagePage) + "/body/main/army/change");
  Frame(3);
  const auto picker = UIManager::Instance().FindWindow<DrillGroundWindow>();
  ASSERT_TRUE(picker);
  PickArmy(picker, "StageBoardsPicker", 2);
  ASSERT_EQ(mine->Markers().Count(), 1);
  const auto own = mine->Markers()[0];
  EXPECT_TRUE(own->backGroundImageBlue->ActiveSelf());
  EXPECT_EQ(own->Group()->Pos, GameDocument::Instance()->BreakThroughManager->Army()->ArmyInfo[0]->Pos);
  Picture("BreakThroughWindowBoards");

  // An own hero's details come from the server's record of it.
  Tap(own->node);
  Frame(3);
  const auto ownDetail = UIManager::Instance().FindWindow<ChallengeHeroDetail>();
  ASSERT_TRUE(ownDetail);
  const auto record = GameDocument::Instance()->HeroTrainManager->GetHeroById(own->Group()->HeroId)->dynamicData();
  EXPECT_EQ(ownDetail->lv->Value(), "Lv." + std::to_string(record->Level));
  EXPECT_EQ(ownDetail->props.Count(), 4);
  EXPECT_EQ(ownDetail->soldierNumText->Value(), std::to_string(own->Group()->SoldNum));
  Tap("ChallengeHeroDetail/mainRoot/header/close");
  Frame(3);

  // A group off the board gets no marker, and a kind the marker has no image for gets no icon.
  const auto odd = New<ArmyInfoOne>();
  for (const int32_t pos : {5000, 9, -1, 4008}) {
    odd->ArmyInfo.push_back(New<GroupInfo>(GroupInfo{.Pos = pos, .HeroId = 10072, .SoldId = 1001, .SoldNum = 5}));
  }
  // Leaves kinds 0 and 1 in the model and, on the next line, in the markers already made, so Show
  // meets a kind without an image whether it copies the model or uses an old marker again.
  enemy->HeroMod->HeroType.resize(2);
  for (const auto& made : enemy->Markers()) made->HeroType.resize(2);
  const auto firstCell = enemy->Cell(0, 0);
  EXPECT_NO_THROW(enemy->Show(odd, nullptr));
  EXPECT_EQ(enemy->Cell(0, 0), firstCell);  // the cells stay; only the markers change
  // One log line each for 5000, 9 and -1; 4008 is the last block that fits and gets the single
  // marker.
  EXPECT_EQ(Logged("stands off the board"), 3);
  ASSERT_EQ(enemy->Markers().Count(), 1);
  EXPECT_EQ(enemy->Markers()[0]->Group()->Pos, 4008);
  for (const auto& kind : enemy->Markers()[0]->HeroType) EXPECT_FALSE(kind->node->ActiveSelf());
}

// Each stage of a difficulty fields an army of its own, stronger than the one before, as its board shows it.
TEST_F(StageBoardsJourney, EachStageIsStrongerThanTheOneBefore) {
  // Leaves stage 4 as the next to fight, so stages 1 to 4 can all be entered in the loop.
  server->RunCommand("stage 0 3");
  const auto ladder = OpenLadder();
  ASSERT_TRUE(ladder);
  const std::string power = std::string(kBoards) + "/versus/theirs/enemyPower/value";
  List<int64_t> powers;
  List<int> soldiers;
  for (int stage = 1; stage <= 4; ++stage) {
    Tap(Point(stage));
    Frame(3);
    PlayThroughStory();
    ASSERT_TRUE(RunUntil([&] { return IsShown(power); }, 5s)) << stage;
    std::string digits = TextOf(power);
    // Keeps the digits alone, so separators in the shown number do not matter: "1,234" would
    // become 1234. The check that follows is needed because std::stoll throws on an empty string.
    std::erase_if(digits, [](char c) { return c < '0' || c > '9'; });
    ASSERT_FALSE(digits.empty()) << TextOf(power);
    powers.push_back(std::stoll(digits));
    int count = 0;
    for (const auto& marker : ladder->enamyArmy->Markers()) count += std::stoi(marker->soldierNum->Value());
    soldiers.push_back(count);
    if (stage == 2) Picture("BreakThroughStage2");
    // Goes back to the map, where the next stage's point can be tapped.
    Tap(std::string(kStagePage) + "/head/close");
    Frame(3);
  }
  // Starts at 1 because each entry is compared with the one before it. Index k belongs to stage k
  // + 1.
  for (int k = 1; k < powers.Count(); ++k) {
    EXPECT_GT(powers[k], powers[k - 1]) << "stage " << k + 1;
    EXPECT_GT(soldiers[k], soldiers[k - 1]) << "stage " << k + 1;
  }
}

// The tutorial's pointer at the ladder's current stage.
class StageGuideJourney : public test::SandboxClientTest {
 protected:
  StageGuideJourney() {
    GuideController::Reset();
    GlobalEventDispatcher::Init(false);
    city_ = engine::SceneGraph::NewScene("MyCity");
    engine::SceneGraph::SetActiveScene(city_);
  }
  // The guide controller and the window manager outlive a test, so both are cleared here to keep a
  // running guide or an open window out of the next one.
  ~StageGuideJourney() override {
    GuideController::Reset();
    UIManager::Instance().FinishAllWindow();
  }

  engine::Ref<engine::Scene> city_;
};

TEST_F(StageGuideJourney, TheTutorialPointsAtTheSelectedStageAndItsPressOpensIt) {
  constexpr int32_t kQuickChain = 5, kNever = 99999;
  GuideGroupDefine group{.Id = 50101, .Type = kQuickChain};
  group.Step = {501011};
  // The guide has to survive until the press, so the test relies on neither the invalid nor the
  // stop condition being met.
  group.AndInvalid = {kNever};
  group.AndStop = {kNever};
  UseRows("GuideGroup", {group});
  // The group finds its step by id, so 501011 must be the same in both tables.
  UseRows("GuideStep",
          {GuideStepDefine{
              .Id = 501011, .Desc = "the stage", .Type = 34, .Event = 1, .Mask = 2, .ShapeType = 2, .Radius = 80}});
  LogIn();
  server->RunCommand("stage 0 3");
  Advance(1s);
  // Before the ladder opens there is nothing to point at.
  EXPECT_FALSE(UIUtils::GetBreakThrougItem());
  const auto ladder = UIManager::Instance().OpenWindowReturnWin<BreakThroughWindow>(kFullScreen);
  ASSERT_TRUE(ladder);
  // Passes no real stage id, and the ladder settles on stage 4, the first one not yet passed after
  // the server command.
  ladder->Show(-1);
  RunUntil([&] { return ladder->SelectedStageId() == 4; });
  Advance(1s);
  // The selected stage is the one to fight next.
  const auto target = UIUtils::GetBreakThrougItem();
  ASSERT_TRUE(target);
  EXPECT_EQ(target->Get<BreakThroughPoint>()->Id(), 4);

  GuideController::Instance()->StartGuideByType(kQuickChain);
  RunUntil([] { return UICanvasRoot::Instance()->GuideView->mask->node->ActiveSelf(); });
  EXPECT_TRUE(UICanvasRoot::Instance()->GuideView->mask->handObj->ActiveSelf());
  Picture("BreakThroughWindowGuide");
  // Taps the middle of the stage's point while the guide's mask is up, so the press has to reach
  // the point through the guide.
  Tap(CenterOf(target));
  RunUntil([&] { return !server->Received<CS_GetChallengeInfo>().empty(); });
  // The request for stage 4 is the proof that the press opened the stage and did not merely close
  // the guide.
  EXPECT_EQ(server->Received<CS_GetChallengeInfo>().back()->Id, 4);
  RunUntil([] { return !UICanvasRoot::Instance()->GuideView->mask->node->ActiveSelf(); });
}

}  // namespace
}  // namespace game
