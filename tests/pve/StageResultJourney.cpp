/*
 * Shows a stage battle's result window for made-up results and checks which stars and conditions
 * are marked, and which results add to the "stage_01" log. Show keeps the window's task in
 * `shown`; each case taps the mask and waits for that task, so the next result is shown once the
 * earlier one has been dismissed.
 */
#include "battle/result/GameEndWindow.h"
#include "engine/canvas/Canvas.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "protocol/battle/Results.h"
#include "pve/stages/BreakGameEndWindow.h"
#include "pve/stages/BreakThroughManager.h"
#include "support/journey/SandboxClientTest.h"

namespace game {
namespace {

class StageResultJourney : public test::SignedInOverCityTest {
 protected:
  // A stage's result as the battle's end hands it over, run until the player could tap it away.
  Ref<BreakGameEndWindow> Show(bool won, int32_t star) {
    const List<Ptr<ItemSturct>> items = {New<ItemSturct>(ItemSturct{.Itemid = 100, .ItemNum = 3})};
    shown = GameEndWindow::ShowResult(
        GameEndData{.IsWinner = won, .NowExp = 10, .AddExp = 120, .NowLevel = 5, .Items = items, .Star = star}, true);
    const auto window = Find("BreakGameEndWindow")->Get<BreakGameEndWindow>();
    RunUntil([&] { return IsShown("BreakGameEndWindow/content/tapTip"); }, 30s);
    return window;
  }

  // The task of the latest Show, which a further Show replaces; wait for it to be done first.
  Task<> shown;
};

TEST_F(StageResultJourney, TheStarsWonFillAndTheirConditionsAreMarked) {
  struct Case {
    int32_t star;
    int stars;
  };
  // The pairs fit the star value less 5, held between 0 and 3: 6 gives 1, 5 gives 0, and 12 would
  // give 7 but fills the three there are.
  for (const auto [star, count] : {Case{8, 3}, Case{6, 1}, Case{5, 0}, Case{12, 3}}) {
    const auto window = Show(true, star);
    ASSERT_TRUE(window) << star;
    for (int i = 0; i < 3; ++i) {
      const bool met = i < count;
      // A star counts as filled by its scale, above half size, while its condition's mark is
      // judged by being active.
      EXPECT_EQ(window->stars[i]->LocalScale().x > 0.5f, met) << star << " star " << i;
      EXPECT_EQ(window->conditions[i]->starImg->ActiveSelf(), met) << star << " condition " << i;
      EXPECT_EQ(window->conditions[i]->isOkTxt->PlainText(), met ? "Met" : "Not yet") << star << " condition " << i;
    }
    // The layout is checked with one star won, so that both wordings, "Met" and "Not yet", are on
    // the screen.
    if (star == 6) {
      // Every line whole on the screen, and the hint clear of the conditions and the rest by a fifth of its height: at
      // 16:9 and 4:3 it stood against the conditions' frames.
      const Rect screen{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
      const Rect hint = CanvasSpace::ScreenRect(Find("BreakGameEndWindow/content/tapTip"));
      const float gap = hint.height / 5;
      const Rect room{hint.x - gap, hint.y - gap, hint.width + 2 * gap, hint.height + 2 * gap};
      // A rectangle equals its intersection with the screen just when no part of it lies outside.
      EXPECT_EQ(screen.Intersection(hint), hint);
      for (const std::string_view block :
           {"BreakGameEndWindow/winBanner/plate", "BreakGameEndWindow/stars", "BreakGameEndWindow/normal/exp",
            "BreakGameEndWindow/items/grid/ItemShowView", "BreakGameEndWindow/conditions"}) {
        const Rect at = CanvasSpace::ScreenRect(Find(block));
        EXPECT_EQ(screen.Intersection(at), at) << block;
        EXPECT_FALSE(room.Overlaps(at)) << block << " at " << at.y << ".." << at.Max().y << ", the hint at " << hint.y
                                        << ".." << hint.Max().y;
      }
      // The three conditions read at one size, the theme's small print, however long each one's words.
      for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(window->conditions[i]->conditonTxt->CurrentLayout().fontSize, 18) << "condition " << i;
      }
      Picture("BreakGameEndWindow");
    }
    Tap("BreakGameEndWindow/mask");
    RunUntil([&] { return shown.IsDone(); });
    EXPECT_FALSE(IsShown("BreakGameEndWindow"));
  }
}

TEST_F(StageResultJourney, OnlyAWonFirstStageIsReported) {
  struct Case {
    bool won;
    int32_t stage;
    bool reported;
  };
  auto& stages = *GameDocument::Instance()->BreakThroughManager;
  // Stage 1001 is number 1 of difficulty 1, so the middle case shows that a win with the same
  // number in another difficulty is not reported.
  for (const auto [won, stage, reported] : {Case{true, 1, true}, Case{true, 1001, false}, Case{false, 1, false}}) {
    stages.lastStartChallengeStage = stage;
    // The log keeps growing over the cases, so each one compares with the count from before its
    // own result.
    const int before = Logged("stage_01");
    Show(won, 6);
    Tap("BreakGameEndWindow/mask");
    RunUntil([&] { return shown.IsDone(); });
    EXPECT_EQ(Logged("stage_01") - before, reported ? 1 : 0) << won << " " << stage;
  }
}

}  // namespace
}  // namespace game
