#include "assets/AssetBundleManager.h"
#include "battle/result/GameEndWindow.h"
#include "battle/result/LoseWindow.h"
#include "battle/result/PlayerLevelBar.h"
#include "battle/view/GameEndItemContainer.h"
#include "engine/anim/JointedFigure.h"
#include "engine/scene/Node.h"
#include "protocol/battle/Results.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/items/ItemShowView.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ProgressBars.h"

namespace game {
namespace {

// The names of the city's buildings.
constexpr TextId kBarracks{16024}, kInfirmary{16004};

/// The end of a battle fought by the second side.
Ptr<FightEnd> Ended(int32_t winner, int32_t addExp, std::initializer_list<std::pair<int, int>> items) {
  auto end = New<FightEnd>();
  end->Win = winner;
  end->NowLevel = 5;
  end->NowExp = PlayerManager::GetLevelExp(5) * 8 / 10;
  end->AddExp = addExp;
  for (const auto& [id, count] : items)
    end->Items.push_back(New<ItemSturct>(ItemSturct{.Itemid = id, .ItemNum = count}));
  return end;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

class ResultWindowsJourney : public test::SignedInOverCityTest {
 protected:
  static constexpr int32_t kMySide = 1;

  /// As the battle's end hands it over: the result as the viewing side sees it.
  Task<> Open(const FightEnd& end) {
    const auto shown = GameEndWindow::ShowResult(GameEndData{.IsWinner = end.Win == kMySide,
                                                             .NowExp = end.NowExp,
                                                             .AddExp = end.AddExp,
                                                             .NowLevel = end.NowLevel,
                                                             .Items = end.Items,
                                                             .Star = end.ChallengeStar},
                                                 false);
    window = Find("GameEndWindow")->Get<GameEndWindow>();
    return shown;
  }

  Ref<GameEndWindow> window;
};

TEST_F(ResultWindowsJourney, AWinRunsTheLevelBarAndTheRewardsAndATapLeaves) {
  const int32_t need = PlayerManager::GetLevelExp(5);
  // From 80 % of level 5 into level 6.
  const auto shown = Open(*Ended(kMySide, need / 2, {{100, 3}, {101, 1}, {110, 12}}));
  Frame();
  EXPECT_TRUE(IsShown("GameEndWindow/winBanner"));
  EXPECT_FALSE(IsShown("GameEndWindow/loseBanner"));
  EXPECT_FALSE(IsShown("GameEndWindow/loser"));
  EXPECT_EQ(window->skeletonWin->State(), "winA");
  EXPECT_EQ(TextOf("GameEndWindow/exp/start/level"), "Lv.5");
  EXPECT_EQ(TextOf("GameEndWindow/exp/start/gain"), fmt::format("+{}", need / 2));
  // The start segment is left behind as the bar passes the end of level 5.
  EXPECT_TRUE(IsShown("GameEndWindow/exp/bars/current"));
  EXPECT_EQ(TextOf("GameEndWindow/exp/bars/next"), "Lv.6");
  Advance(0.5s);
  EXPECT_FALSE(IsShown("GameEndWindow/exp/bars/current"));
  EXPECT_EQ(TextOf("GameEndWindow/exp/bars/next"), "Lv.7");
  const auto output = PlayerManager::CalculatePlayerLevelOutput(5, need * 8 / 10, need / 2);
  RunUntil([&] { return window->ItemContainer->node->ChildCount() > 0; });
  EXPECT_NEAR(window->LevelBar->DynamicExpBar->Percent, output.EndPercent, 0.001f);

  // The rewards come in one by one, and the hint only after them.
  EXPECT_FALSE(IsShown("GameEndWindow/tapTip"));
  Tap("GameEndWindow/mask");
  Advance(2s);
  const auto icons = FindAll("GameEndWindow/items/grid/ItemShowView");
  ASSERT_EQ(icons.size(), 3u);
  EXPECT_EQ(window->skeletonWin->State(), "winB") << "the banner's loop follows its entrance";
  for (const auto& icon : icons) EXPECT_EQ(icon->LocalScale(), Vec3(1));
  EXPECT_EQ(window->ItemModel->LocalPosition(), Vec3(GameEndWindow::NormalMiddle02, 0));
  ASSERT_TRUE(IsShown("GameEndWindow/tapTip"));
  EXPECT_TRUE(shown.IsPending()) << "a tap before the hint does not count";
  Picture("GameEndWindow");
  Tap("GameEndWindow/mask");
  Frame(2);
  EXPECT_FALSE(shown.IsPending());
}

// The start label keeps the level the battle began at; the other names the level being filled toward.
TEST_F(ResultWindowsJourney, TheStartLabelKeepsTheStartLevelAndTheOtherNamesTheLevelFilledToward) {
  const int32_t need1 = PlayerManager::GetLevelExp(1), need5 = PlayerManager::GetLevelExp(5),
                need39 = PlayerManager::GetLevelExp(39);
  struct Case {
    int32_t level;
    int64_t exp, add;
    std::string start, next;
    bool startSegment;
  };
  const Case cases[] = {
      // A new lord's first win, which pays exactly the first level: he stands at level 2 with nothing toward 3.
      {1, 0, need1, "Lv.1", "Lv.3", false},
      {5, need5 * 3 / 10, need5 / 2, "Lv.5", "Lv.6", true},
      {5, need5 * 8 / 10, need5 / 2, "Lv.5", "Lv.7", false},
      // The last level ends full, and there is no level beyond it to fill toward.
      {39, need39 / 2, need39 * 3, "Lv.39", "", false},
  };
  for (const Case& one : cases) {
    SCOPED_TRACE(one.start);
    auto end = Ended(kMySide, static_cast<int32_t>(one.add), {});
    end->NowLevel = one.level;
    end->NowExp = one.exp;
    const auto shown = Open(*end);
    Frame();
    EXPECT_EQ(TextOf("GameEndWindow/exp/start/level"), fmt::format("Lv.{}", one.level));
    EXPECT_EQ(TextOf("GameEndWindow/exp/bars/next"), fmt::format("Lv.{}", one.level + 1));
    ASSERT_TRUE(RunUntil([&] { return IsShown("GameEndWindow/tapTip"); }));
    EXPECT_EQ(TextOf("GameEndWindow/exp/start/level"), one.start);
    EXPECT_EQ(TextOf("GameEndWindow/exp/bars/next"), one.next);
    EXPECT_EQ(IsShown("GameEndWindow/exp/bars/current"), one.startSegment);
    const auto output = PlayerManager::CalculatePlayerLevelOutput(one.level, one.exp, one.add);
    EXPECT_NEAR(window->LevelBar->DynamicExpBar->Percent, output.EndPercent, 0.001f);
    if (one.level == 1) Picture("GameEndWindow_levelUp");
    Tap("GameEndWindow/mask");
    Frame(2);
    EXPECT_FALSE(shown.IsPending());
  }
}

TEST_F(ResultWindowsJourney, RewardsWithoutExperienceMoveUpAndALossWithNothingOffersTwoJumps) {
  {
    const auto shown = Open(*Ended(kMySide, 0, {{100, 2}}));
    Advance(3s);
    EXPECT_FALSE(IsShown("GameEndWindow/exp"));
    EXPECT_EQ(window->ItemModel->LocalPosition(), Vec3(GameEndWindow::NoExpMiddle02, 0));
    EXPECT_EQ(FindAll("GameEndWindow/items/grid/ItemShowView").size(), 1u);
    Tap("GameEndWindow/mask");
    Frame(2);
    EXPECT_FALSE(shown.IsPending());
    EXPECT_FALSE(IsShown("GameEndWindow")) << "leaving closes it";
  }

  const auto shown = Open(*Ended(0, 0, {}));
  Frame();
  EXPECT_TRUE(IsShown("GameEndWindow/loseBanner"));
  EXPECT_TRUE(IsShown("GameEndWindow/loser"));
  EXPECT_FALSE(IsShown("GameEndWindow/normal"));
  Advance(0.9s);
  EXPECT_FALSE(IsShown("GameEndWindow/tapTip"));
  Advance(0.2s);
  EXPECT_TRUE(IsShown("GameEndWindow/tapTip"));
  Picture("GameEndWindow_loser");
  Tap("GameEndWindow/loser/goto1");
  Frame(3);
  EXPECT_TRUE(IsShown("Hero2Window"));
  EXPECT_TRUE(shown.IsPending());
}

TEST_F(ResultWindowsJourney, AResultTakenOverOrLeftWithoutItsFlowStillClosesAtATap) {
  // A second result in the cached window ends the first one's wait; only the second closes it, at its own tap.
  const auto first = Open(*Ended(kMySide, 0, {}));
  ASSERT_TRUE(RunUntil([&] { return IsShown("GameEndWindow/tapTip"); }));
  const auto second = Open(*Ended(0, 120, {}));
  Frame(2);
  EXPECT_FALSE(first.IsPending());
  EXPECT_TRUE(second.IsPending());
  EXPECT_TRUE(IsShown("GameEndWindow/loseBanner")) << "the first result did not close the second";
  ASSERT_TRUE(RunUntil([&] { return IsShown("GameEndWindow/tapTip"); }));
  Tap("GameEndWindow/mask");
  Frame(2);
  EXPECT_FALSE(second.IsPending());
  EXPECT_FALSE(IsShown("GameEndWindow"));

  // Closed by others while it waits, its flow ends; shown with its hint and nothing waiting, a tap still closes it.
  const auto closed = Open(*Ended(kMySide, 0, {}));
  ASSERT_TRUE(RunUntil([&] { return IsShown("GameEndWindow/tapTip"); }));
  UIManager::Instance().FinishAllWindow();
  Frame(2);
  EXPECT_FALSE(closed.IsPending());
  const Ref<GameEndWindow> bare =
      UIManager::Instance().OpenWindowReturnWin("GameEndWindow", kPopUp).As<GameEndWindow>();
  ASSERT_TRUE(bare);
  bare->TapScreenTip->SetActive(true);
  Frame();
  Tap("GameEndWindow/mask");
  Frame(2);
  EXPECT_FALSE(IsShown("GameEndWindow"));
}

TEST_F(ResultWindowsJourney, TheLoseWindowsPromptRepeatsTheHint) {
  // Nothing in the game opens these two: they are opened as a developer would, over the city like any pop-up.
  const auto show = [this](std::string_view name) {
    RunUntil([&] { return !AssetBundleManager::CacheAssetBundleAsync(fmt::format("ui_{}", Lower(name))).IsPending(); });
    const Ref<WindowBase> window = UIManager::Instance().OpenWindowReturnWin(name, kPopUp);
    return window ? window->node : nullptr;
  };
  ASSERT_TRUE(show("LoseWindow")->Get<LoseWindow>());
  Frame(2);
  // Its advice names the buildings as the city names them.
  EXPECT_TRUE(Shows(Concat("Upgrade the ", ToLanguage(kBarracks), " and the ", ToLanguage(kInfirmary), ".")));
  Picture("LoseWindow");
  Tap("LoseWindow/prompt");
  Frame();
  EXPECT_TRUE(Shows("Train troops and upgrade your heroes to grow stronger."));
  Advance(2.5s);
  EXPECT_FALSE(Shows("Train troops and upgrade your heroes to grow stronger."));
  ASSERT_TRUE(show("BattleAnalysisWindow")->Get<BattleAnalysisWindow>());
  Frame(2);
  Picture("BattleAnalysisWindow");
}

}  // namespace
}  // namespace game
