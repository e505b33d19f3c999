#include "engine/scene/Node.h"
#include "engine/text/Text.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroTrainManager.h"
#include "heroes/window/Hero2StarView.h"
#include "heroes/window/Hero2Window.h"
#include "network/GameDocument.h"
#include "tests/city/CityJourney.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/helpers/ItemCounts.h"

namespace game {
namespace {

class Hero2StarJourney : public CityJourney {
 protected:
  Hero2StarJourney() {
    LogIn();
    EnterCity();
  }

  // The first hero's star page, in the details.
  Ref<Hero2StarView> OpenStars() {
    Tap("MainCityWindow/Bottom/heroes");
    Frame(3);
    const auto window = UIManager::Instance().FindWindow<Hero2Window>();
    if (!window) return nullptr;
    Tap("Hero2Window/mainRoot/body/Row/stage/actions/details");
    Frame(2);
    Tap("Hero2Window/mainRoot/body/Row/stage/viewTabs/stars");
    Frame(2);
    return window->Hero2StarView;
  }
};

TEST_F(Hero2StarJourney, AStarChargesItsPriceAndTheResultReleasesInputWhenClosedEarly) {
  server->RunCommand("grant 10:1000");
  server->RunCommand("grant 11:20000");
  Frame(2);
  const auto view = OpenStars();
  ASSERT_TRUE(view);
  ASSERT_TRUE(view->node->ActiveInHierarchy());
  const int heroId = view->ShownHero()->Id();
  const int star = view->ShownHero()->dynamicData()->Star;
  ASSERT_EQ(view->PriceRows().Count(), 2);
  EXPECT_TRUE(view->isEnough);
  EXPECT_FALSE(view->AttrRows().empty());
  Advance(test::Seconds(0.5));
  Frame(2);
  const int gold = UIUtils::GetItemNumByConfigId(10), silver = UIUtils::GetItemNumByConfigId(11);
  Picture("Hero2StarView");
  view->OnStarButtonClick();
  RunUntil([&] { return view->HeroUpStarSuccess->node->ActiveSelf(); });
  const auto hero = GameDocument::Instance()->HeroTrainManager->GetHeroById(heroId);
  EXPECT_EQ(hero->dynamicData()->Star, star + 1);
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(10), gold - 100 * (star + 1));
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(11), silver - 2000 * (star + 1));
  EXPECT_TRUE(view->HeroUpStarSuccess->Masking());
  Picture("HeroUpStarSuccess");
  // Closed before its wait ends, the result still lets input through again.
  view->HeroUpStarSuccess->Close();
  Frame(2);
  EXPECT_FALSE(view->HeroUpStarSuccess->Masking());
  EXPECT_FALSE(UICanvasRoot::Instance()->MaskGo->ActiveSelf());
}

}  // namespace
}  // namespace game
