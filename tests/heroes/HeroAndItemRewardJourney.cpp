/*
 * Opens the reward window with made-up draws and checks how its cards are revealed, skipped,
 * replaced and paid for. Each test builds a reward list, hands it to the window through one shared
 * helper, then moves time forward in small steps and reads the card states, the active nodes and
 * the texts on screen. The steps matter: a check made before or after its stage of the reveal
 * would see a different state.
 */
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneGraph.h"
#include "engine/text/Text.h"
#include "heroes/recruit/HeroAndItemReward.h"
#include "heroes/recruit/HeroGainWindow.h"
#include "protocol/heroes/Recruiting.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Navigation.h"
#include "ui/widgets/ModelContainers.h"
#include "ui/widgets/TextEffects.h"

namespace game {
namespace {

constexpr int kBread = 100, kAldric = 10027, kMaren = 10054;

class HeroAndItemRewardJourney : public test::SandboxClientTest {
 protected:
  // The scene is made active before the login.
  HeroAndItemRewardJourney() {
    engine::SceneGraph::SetActiveScene(engine::SceneGraph::NewScene("MyCity"));
    LogIn();
  }
  // The windows are finished here because the callback given to them captures this fixture and
  // must not be called once it is gone.
  ~HeroAndItemRewardJourney() override { UIManager::Instance().FinishAllWindow(); }

  // Copies each entry into an object of its own and keeps the order, which is also the order of
  // the reveal; an empty list gives an empty draw.
  static List<Ptr<RollReward>> Rewards(std::initializer_list<RollReward> rewards) {
    List<Ptr<RollReward>> list;
    for (const auto& reward : rewards) list.push_back(New<RollReward>(reward));
    return list;
  }

  // Returns null when the window does not open, so callers assert on the result before using it.
  Ref<HeroAndItemRewardWindow> Open(const List<Ptr<RollReward>>& rewards) {
    const auto window = UIManager::Instance().OpenWindowReturnWin<HeroAndItemRewardWindow>(UIUtils::kMaskKeepTop);
    if (window) window->Show(rewards, {kNoOwner, [this] { ++again; }}, "Wish Once More");
    return window;
  }

  // Gives one number per card in draw order: 0 while it waits, 1 while it grows, 2 once it is
  // done.
  static List<int> States(const HeroAndItemReward& view) {
    List<int> states;
    for (const auto& card : view.Cards()) states.push_back(card->State);
    return states;
  }

  // Counts calls of the "Wish Once More" callback; every test gets a new fixture, so it starts at
  // 0.
  int again = 0;
};

TEST_F(HeroAndItemRewardJourney, CardsComeInOneAfterAnotherEachHeroFlyingInFirst) {
  const auto window = Open(
      Rewards({{.RwId = kBread, .RwNum = 3, .Type = 0}, {.RwId = kAldric, .Type = 1}, {.RwId = kMaren, .Type = 2}}));
  ASSERT_TRUE(window);
  const auto& view = *window->rewardView;
  ASSERT_EQ(view.Cards().size(), 3u);
  EXPECT_TRUE(view.isShowing());
  EXPECT_TRUE(view.SkippBtn->ActiveSelf());
  EXPECT_FALSE(view.TwoBottomButtons->ActiveSelf());

  Frame(2);
  EXPECT_EQ(States(view), (List<int>{1, 0, 0}));  // the item card grows at once
  Advance(600ms);
  EXPECT_EQ(States(view), (List<int>{2, 0, 0}));  // the hero flies in before its card
  EXPECT_TRUE(view.RenderTextureTool->node->Parent()->ActiveSelf());
  EXPECT_TRUE(Shows("Aldric the Bold"));
  Picture("HeroAndItemRewardWindowReveal");

  // Tapping during the reveal only says to wait.
  Tap("HeroAndItemRewardWindow/reward/shade");
  Frame(2);
  EXPECT_TRUE(Shows("Wait until every reward is shown."));

  // Only Aldric's card is checked here, since the last one may be at any stage by now.
  Advance(2s);
  EXPECT_EQ(States(view)[1], 2);
  Advance(3s);
  EXPECT_EQ(States(view), (List<int>{2, 2, 2}));
  EXPECT_FALSE(view.isShowing());
  EXPECT_FALSE(view.RenderTextureTool->node->Parent()->ActiveSelf());
  EXPECT_TRUE(view.TwoBottomButtons->ActiveSelf());
  // The hero drawn as items shows its shards.
  EXPECT_TRUE(Shows("Shards of Maren"));
  Picture("HeroAndItemRewardWindow");

  // Tapped before confirm, which closes the window and takes both buttons with it.
  Tap("HeroAndItemRewardWindow/reward/buttons/again/button");
  EXPECT_EQ(again, 1);
  Tap("HeroAndItemRewardWindow/reward/buttons/confirm/button");
  Frame(2);
  EXPECT_FALSE(UIManager::Instance().FindWindow<HeroAndItemRewardWindow>());
}

TEST_F(HeroAndItemRewardJourney, ASkipShowsEveryCardAtOnceAndANewShowReplacesThem) {
  const auto window = Open(Rewards({{.RwId = kAldric, .Type = 1}, {.RwId = kBread, .RwNum = 1, .Type = 0}}));
  ASSERT_TRUE(window);
  auto& view = *window->rewardView;
  // The hero is first in this draw, so 300ms falls within its flight and the skip interrupts it.
  Advance(300ms);
  EXPECT_TRUE(view.RenderTextureTool->node->Parent()->ActiveSelf());
  Tap("HeroAndItemRewardWindow/reward/skip");
  Frame(2);
  EXPECT_FALSE(view.isShowing());
  EXPECT_FALSE(view.RenderTextureTool->node->Parent()->ActiveSelf());
  EXPECT_TRUE(view.TwoBottomButtons->ActiveSelf());
  // A card cut short must end at full size, not at the scale it had when the skip came.
  for (const auto& card : view.Cards()) EXPECT_NEAR(card->Transform->LocalScale().x, 1.f, 1e-4f);

  // One card, not three: the two from the first draw are gone.
  view.Show(Rewards({{.RwId = kBread, .RwNum = 2, .Type = 0}}));
  EXPECT_EQ(view.Cards().size(), 1u);
  EXPECT_TRUE(view.isShowing());
  Advance(1s);
  EXPECT_FALSE(view.isShowing());

  // An empty draw waits for the skip.
  view.Show({});
  Advance(2s);
  EXPECT_TRUE(view.isShowing());
  view.OnSkip();
  EXPECT_FALSE(view.isShowing());
}

TEST_F(HeroAndItemRewardJourney, TheCostShowsUntilTheWishIsFree) {
  const auto window = Open(Rewards({}));
  ASSERT_TRUE(window);
  // The last argument decides: the largest possible value keeps the cost on screen, while 0 below
  // makes the wish free.
  window->SetOnceCost(kBread, 1, std::numeric_limits<int64_t>::max());
  EXPECT_TRUE(window->onceCostObj->ActiveSelf());
  EXPECT_FALSE(window->freeText->ActiveSelf());
  window->SetOnceCost(kBread, 1, 0);
  EXPECT_FALSE(window->onceCostObj->ActiveSelf());
  EXPECT_TRUE(window->freeText->ActiveSelf());
  // Free now, the count-down runs all the same, hidden until the wish is dear again.
  window->SetFreeCountTime();
  EXPECT_FALSE(window->countTimeText->node->ActiveSelf());
  EXPECT_TRUE(window->countTimeText->node->Get<UITextTime>());
}

// A show whose card cannot be made is told in the log and stops there; the reveal can still be skipped.
TEST_F(HeroAndItemRewardJourney, AShowThatFailsIsLoggedAndStops) {
  const auto window = Open(Rewards({}));
  ASSERT_TRUE(window);
  auto& view = *window->rewardView;
  // With this cleared, Show has nothing to make a card from.
  view.ItemShowMod = nullptr;
  // Announced before Show, because the error is logged during that call.
  ExpectError("the draw's cards cannot be shown");
  EXPECT_NO_THROW(view.Show(Rewards({{.RwId = kBread, .RwNum = 1, .Type = 0}})));
  EXPECT_TRUE(view.isShowing());
  EXPECT_TRUE(view.Cards().empty());
}

}  // namespace
}  // namespace game
