#include "engine/scene/Node.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "protocol/pve/Challenge.h"
#include "pve/stages/BreakThroughManager.h"
#include "pve/stages/BreakThroughWindow.h"
#include "sandbox/GameServer.h"
#include "tests/city/CityJourney.h"

namespace game {
namespace {

constexpr std::string_view kButton = "MainCityWindow/LeftObg/ladder/button/icon";
constexpr std::string_view kPage = "BreakThroughWindow/mainRoot/body/board/map/page";

class LadderJourney : public CityJourney {
 protected:
  LadderJourney() {
    LogIn();
    EnterCity();
  }

  Ref<BreakThroughWindow> OpenLadder() {
    RunUntil([&] { return IsShown(kButton) && CanTap(kButton); }, 20s);
    Tap(kButton);
    Frame(4);
    return UIManager::Instance().FindWindow<BreakThroughWindow>();
  }

  static std::string PointPath(int i) { return std::string(kPage) + "/points/point" + std::to_string(i); }
  bool Locked(int i) { return IsShown(PointPath(i) + "/lock"); }
  bool Passed(int i) { return IsShown(PointPath(i) + "/passed"); }
  bool Next(int i) { return IsShown(PointPath(i) + "/next"); }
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
  EXPECT_EQ(TextOf("BreakThroughWindow/mainRoot/body/footer/selector/head/label"), "Stages 11–20");
  // Page 2's boxes need 3 and 9 stars; two are on the page.
  const auto box = [&](int i) { return ladder->page->boxViews[i - 1]; };
  EXPECT_EQ(box(1)->state, ChallengeBoxState::CanNotOpen);
  EXPECT_LT(box(1)->node->AnchoredPosition().x, box(2)->node->AnchoredPosition().x);
  EXPECT_FALSE(box(3)->node->ActiveSelf());
  Picture("BreakThroughWindow");

  // A locked stage says so and asks nothing.
  Tap(PointPath(2));
  Frame(2);
  EXPECT_TRUE(Shows("This stage is still locked. Win the stage before it first."));
  EXPECT_TRUE(server->Received<CS_GetChallengeInfo>().empty());

  // Back a page: every stage passed, six stars, the first box of ten stars still shut.
  Tap("BreakThroughWindow/mainRoot/body/board/left");
  Frame(2);
  EXPECT_EQ(ladder->SelectSliderIndex, 0);
  for (int i = 1; i <= 10; ++i) EXPECT_TRUE(Passed(i)) << i;
  EXPECT_EQ(TextOf(std::string(kPage) + "/bar/total/stars"), "6");
  EXPECT_EQ(box(1)->state, ChallengeBoxState::CanNotOpen);
  EXPECT_TRUE(box(3)->node->ActiveSelf());
  EXPECT_FALSE(IsShown("BreakThroughWindow/mainRoot/body/board/left"));

  // The selector lists the highest stages first and jumps to a page.
  Tap("BreakThroughWindow/mainRoot/body/footer/selector/head");
  Frame(2);
  EXPECT_EQ(TextOf("BreakThroughWindow/mainRoot/body/footer/selector/list/entry1/text"), "Stages 11–20");
  EXPECT_FALSE(IsShown("BreakThroughWindow/mainRoot/body/footer/selector/list/entry3"));
  Picture("BreakThroughWindowSelector");
  Tap("BreakThroughWindow/mainRoot/body/footer/selector/list/entry1");
  Frame(2);
  EXPECT_EQ(ladder->SelectSliderIndex, 1);
  EXPECT_FALSE(IsShown("BreakThroughWindow/mainRoot/body/footer/selector/list"));

  // A passed stage is asked for.
  Tap("BreakThroughWindow/mainRoot/body/board/left");
  Frame(2);
  Tap(PointPath(2));
  Frame(3);
  ASSERT_EQ(server->Received<CS_GetChallengeInfo>().size(), 1u);
  EXPECT_EQ(server->Received<CS_GetChallengeInfo>().back()->Id, 2);
  EXPECT_EQ(ladder->SelectedStageId(), 2);
  EXPECT_TRUE(ladder->Stage(2)->FullData);
}

TEST_F(LadderJourney, AHarderDifficultyWaitsForItsOfficeAndAMissingReplyClosesTheLadder) {
  const auto ladder = OpenLadder();
  ASSERT_TRUE(ladder);
  // The player holds no office: the second difficulty names the first office that opens it.
  const std::string slot = "BreakThroughWindow/mainRoot/body/top/dial/slots/slot3";
  EXPECT_EQ(TextOf(slot + "/name"), "Hard");
  EXPECT_TRUE(IsShown("BreakThroughWindow/mainRoot/body/top/dial/slots/slot2/selected"));
  Tap(slot);
  Frame(2);
  EXPECT_TRUE(Shows("This difficulty opens to the office of Marshal."));
  EXPECT_EQ(server->Received<CS_GetAllChallengeInfo>().size(), 1u);
  EXPECT_EQ(GameDocument::Instance()->BreakThroughManager->lastSecectedDiff, 0);
  // A new player's first stage is next, on the only page.
  EXPECT_EQ(ladder->SelectedStageId(), 1);
  EXPECT_EQ(ladder->GetPageNum(), 1);
  EXPECT_FALSE(IsShown("BreakThroughWindow/mainRoot/body/board/right"));

  Tap("BreakThroughWindow/mainRoot/header/close");
  Frame(3);
  Advance(3s);
  server->Withhold<CS_GetAllChallengeInfo>();
  Tap(kButton);
  Frame(3);
  ASSERT_TRUE(UIManager::Instance().FindWindow<BreakThroughWindow>());
  RunUntil([&] { return !UIManager::Instance().FindWindow<BreakThroughWindow>(); }, 60s);
  EXPECT_TRUE(Shows("The ladder could not be reached. Try again in a moment."));
}

}  // namespace
}  // namespace game
