/*
 * Opens the hero-gain window in a sandboxed client and checks what it shows, when it may be closed
 * and when its finish callback runs. A test opens the window through UIUtils, then moves time on
 * with Frame and Advance, because the presentation, the figure's loading and the automatic closing
 * all take time. The tests read the result from the window object itself or from the text on
 * screen. UIManager is shared between tests, so the fixture closes its windows at the end.
 */
#include "config/heroes/Heroes.h"
#include "engine/canvas/Image.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneGraph.h"
#include "engine/text/Text.h"
#include "heroes/recruit/HeroGainWindow.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/framework/UIManager.h"
#include "ui/widgets/ModelContainers.h"

namespace game {
namespace {

// Heroes of the sample: two of grade 5 and one of grade 4.
constexpr int kAldric = 10027, kMaren = 10054, kCedric = 10072;

class HeroGainJourney : public test::SandboxClientTest {
 protected:
  HeroGainJourney() {
    engine::SceneGraph::SetActiveScene(engine::SceneGraph::NewScene("MyCity"));
    LogIn();
  }
  ~HeroGainJourney() override { UIManager::Instance().FinishAllWindow(); }

  // Looks the window up afresh on each call, so a null result serves as the check that it has
  // closed.
  static Ref<HeroGainWindow> Shown() { return UIManager::Instance().FindWindow<HeroGainWindow>(); }

  // The path is relative to the particle root. Nothing is checked on the way, so the node and its
  // particle system must both exist.
  static engine::Color BurstColour(const HeroGainWindow& window, std::string_view path) {
    return window.HeroParticleSystemTran->Find(path)->Get<engine::ParticleSystem>()->startColor;
  }
};

TEST_F(HeroGainJourney, TheHeroGrowsInAndATapClosesItOnlyOnceItIsIn) {
  int finished = 0;
  // The last argument turns automatic closing off here, so only the tap can end the window and
  // raise the count.
  const auto window = UIUtils::OpenHeroGainWindow(kAldric, {kNoOwner, [&finished] { ++finished; }}, false);
  ASSERT_TRUE(window);
  EXPECT_TRUE(Shows("Aldric the Bold"));
  Frame(4);  // the presentation starts a couple of frames after opening, while the figure loads
  EXPECT_TRUE(window->IsAnimating());

  // The figure is still growing: the tap is refused and nothing runs.
  Tap("HeroGainWindow/shade");
  EXPECT_TRUE(Shown());
  EXPECT_EQ(finished, 0);

  Advance(1s);
  ASSERT_TRUE(window->renderTextureTool->CurrGo());
  EXPECT_FALSE(window->IsAnimating());
  EXPECT_NEAR(window->rawImg->node->LocalScale().x, 1.f, 1e-3f);
  EXPECT_NEAR(window->rawImg->GetColor().a, 1.f, 1e-3f);
  Picture("HeroGainWindow");
  // Ten seconds is twice the five after which an automatically closing window is gone.
  Advance(10s);  // without automatic closing it waits for the player
  ASSERT_TRUE(Shown());
  Tap("HeroGainWindow/shade");
  Frame(2);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(finished, 1);
}

TEST_F(HeroGainJourney, AutomaticClosingEndsItFiveSecondsAfterItOpened) {
  int finished = 0;
  UIUtils::OpenHeroGainWindow(kMaren, {kNoOwner, [&finished] { ++finished; }}, true);
  // The two steps bracket the five-second limit: still open at 4.5 s, gone by 5.5 s.
  Advance(4500ms);
  EXPECT_TRUE(Shown());
  Advance(1s);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(finished, 1);
}

TEST_F(HeroGainJourney, TheBurstTakesTheColoursOfTheHerosGrade) {
  const auto first = UIUtils::OpenHeroGainWindow(kAldric, {}, false);
  Advance(1s);
  // The colours are copied out before Close, so the later comparisons don't need the first window.
  const engine::Color aldric = BurstColour(*first, "huawen/glow");
  const engine::Color aldricSpark = BurstColour(*first, "huawen/lizi");
  first->Close();
  Frame(2);

  const auto second = UIUtils::OpenHeroGainWindow(kMaren, {}, false);  // the same grade
  Advance(1s);
  // A different hero with equal colours shows that the grade decides them, not the hero.
  EXPECT_EQ(BurstColour(*second, "huawen/glow"), aldric);
  EXPECT_EQ(BurstColour(*second, "huawen/lizi"), aldricSpark);
  second->Close();
  Frame(2);

  const auto third = UIUtils::OpenHeroGainWindow(kCedric, {}, false);  // a lower grade
  Advance(1s);
  EXPECT_NE(BurstColour(*third, "huawen/glow"), aldric);
  EXPECT_TRUE(Shows("Sir Cedric Vane"));
}

TEST_F(HeroGainJourney, AHeroWithoutAFigureIsNamedAndItsEffectsStillPlay) {
  ExpectError("hero model of id:10027 is null");
  AllowError("NoSuchFigure");
  // The row keeps a valid name but points to a figure that can't be loaded, so the name and
  // effects are tested apart from the model.
  UseRows<HeroDefine>("Hero", {{.Id = kAldric, .NameId = 14601, .Grade = 5, .Model = "NoSuchFigure"}});
  int finished = 0;
  const auto window = UIUtils::OpenHeroGainWindow(kAldric, {kNoOwner, [&finished] { ++finished; }}, false);
  Advance(1s);
  EXPECT_FALSE(window->renderTextureTool->CurrGo());
  EXPECT_TRUE(Shows("Aldric the Bold"));
  EXPECT_TRUE(window->HeroParticleSystemTran->Find("huawen")->Get<engine::ParticleSystem>()->IsPlaying());
  window->Close();
  // No frame passes after Close, so the callback has to run within that call.
  EXPECT_EQ(finished, 1);
}

}  // namespace
}  // namespace game
