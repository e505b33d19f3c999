#include <gtest/gtest.h>

#include "city/scene/CitySceneManager.h"
#include "heroes/window/Hero2Window.h"
#include "items/equipment/Hero2EquipView.h"
#include "items/equipment/HeroEquipWindow.h"
#include "sandbox/GameServer.h"
#include "support/journey/GameClientTest.h"
#include "tests/items/EquipJourneyBase.h"
#include "ui/framework/UIManager.h"
#include "worldmap/views/WorldMapStage.h"

namespace game {
namespace {

constexpr std::string_view kPage = "Hero2Window/mainRoot/body/Row/stage/views/slide/equipment/";

class EquipFigureJourney : public test::GameClientTest {
 protected:
  // The first hero's equipment page, opened from the HUD as a player does.
  Ref<Hero2Window> OpenEquipmentPage() {
    Tap("MainCityWindow/Bottom/heroes");
    Frame(3);
    Tap("Hero2Window/mainRoot/body/Row/stage/actions/details");
    Frame(2);
    Tap("Hero2Window/mainRoot/body/Row/stage/viewTabs/equipment");
    Advance(2s);
    return UIManager::Instance().FindWindow<Hero2Window>();
  }

  void CloseHeroes() {
    Tap("Hero2Window/mainRoot/header/close");
    Frame(2);
    Tap("Hero2Window/mainRoot/header/close");
    Frame(3);
  }
};

// The heroes' window is kept for reuse when it closes, and the city is left for the map and come back to: the figure
// beside the equipment page stands there each time the page opens again, on the map and back in the city, and so does
// the figure of the window of all heroes' equipment.
TEST_F(EquipFigureJourney, TheFigureBesideTheEquipmentPageComesBackAfterTheMap) {
  ASSERT_TRUE(IntoTheCityPastItsNotices());
  server->RunCommand("grant 3101001:1");
  Frame(3);
  Ref<Hero2Window> window = OpenEquipmentPage();
  ASSERT_TRUE(window);
  Tap(window->Hero2EquipView->EquipUiitems.at(0)->node->Find("frame/tap"));
  Frame(3);
  Tap("ItemSelelctWindow/equip");
  Advance(2s);
  EXPECT_EQ(WhyNoFigure(*window->renderTextureTool), "");
  CloseHeroes();

  Tap("MainCityWindow/world/button/icon");
  ASSERT_TRUE(RunUntil([] { return WorldMapStage::Instance() && !CitySceneManager::Instance(); }, 10s));
  Advance(3s);
  window = OpenEquipmentPage();
  ASSERT_TRUE(window);
  EXPECT_EQ(WhyNoFigure(*window->renderTextureTool), "") << "on the map";
  Picture("Hero2EquipViewOnTheMap");
  CloseHeroes();

  ASSERT_TRUE(RunUntil([&] { return CanTap("WorldMapUIWindow/backCity/icon"); }, 10s));
  Tap("WorldMapUIWindow/backCity/icon");  // the camera is at home: the map is left at once
  ASSERT_TRUE(RunUntil([&] { return CitySceneManager::Instance() && CanTap("MainCityWindow/Bottom/heroes"); }, 10s));
  window = OpenEquipmentPage();
  ASSERT_TRUE(window);
  EXPECT_EQ(WhyNoFigure(*window->renderTextureTool), "") << "back in the city";
  Tap(std::string(kPage) + "actions/allHeroes");
  Advance(2s);
  const auto all = UIManager::Instance().FindWindow<HeroEquipWindow>();
  ASSERT_TRUE(all);
  EXPECT_EQ(WhyNoFigure(*all->renderTextureTool), "") << "all heroes' equipment";
  Picture("HeroEquipWindowBackInTheCity");
}

}  // namespace
}  // namespace game
