#include "engine/scene/Node.h"
#include "engine/text/Text.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroTrainManager.h"
#include "heroes/window/Hero2Window.h"
#include "tests/city/CityJourney.h"
#include "ui/widgets/ModelContainers.h"

namespace game {
namespace {

class Hero2WindowJourney : public CityJourney {
 protected:
  Hero2WindowJourney() {
    LogIn();
    EnterCity();
  }

  Ref<Hero2Window> OpenHeroes() {
    Tap("MainCityWindow/Bottom/heroes");
    Frame(3);
    return UIManager::Instance().FindWindow<Hero2Window>();
  }

  static List<int> Listed(const Hero2Window& window) {
    List<int> ids;
    for (const auto& entry : window.Entries()) ids.push_back(entry->HeroId());
    return ids;
  }
};

TEST_F(Hero2WindowJourney, TheHudOpensTheHeroesOnTheStrongestWithItsFigure) {
  const auto window = OpenHeroes();
  ASSERT_TRUE(window);
  EXPECT_EQ(Listed(*window), (List<int>{10027, 10054, 10072, 10086}));
  EXPECT_EQ(window->SelectedId(), 10027);
  RunUntil([&] { return window->ShownModelHeroId() == 10027; });
  EXPECT_TRUE(window->renderTextureTool->CurrGo());
  EXPECT_EQ(window->HeroNameTxt->Value(), "<color=#e8b64a>Aldric the Bold</color>");
  int rows = 0;
  for (const auto& row : window->inShowItems) rows += row && row->node->ActiveInHierarchy() ? 1 : 0;
  EXPECT_EQ(rows, 4);
  Picture("Hero2Window");
}

}  // namespace
}  // namespace game
