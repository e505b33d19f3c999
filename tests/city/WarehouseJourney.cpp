#include "assets/AC_Scenes.h"
#include "assets/AssetBundleManager.h"
#include "city/buildings/CityBuildBase.h"
#include "city/scene/CitySceneManager.h"
#include "city/windows/CitySkinWindow.h"
#include "city/windows/WarehouseWindow.h"
#include "engine/scene/Scene.h"
#include "engine/text/Text.h"
#include "player/PlayerManager.h"
#include "protocol/player/Player.h"
#include "sandbox/core/Player.h"
#include "tests/city/CityJourney.h"
#include "ui/framework/UIManager.h"
#include "ui/widgets/ColorUtils.h"

namespace game {
namespace {

constexpr int32_t kWarehouseLand = 107;

class WarehouseJourney : public CityJourney {
 protected:
  ~WarehouseJourney() override { UIManager::Instance().FinishAllWindow(); }
};

TEST_F(WarehouseJourney, TheWarehouseShowsWhatIsHeldProtectedAndMadeAndFollowsOnlyTheHeldAmounts) {
  LogIn();
  EnterCity();
  // The warehouse's own function, third on its ring.
  TapBuilding(CitySceneManager::Instance()->GetCityBuildBase(kWarehouseLand));
  Advance(1s);
  Tap("tipMenu/slot2");
  Frame(3);
  ASSERT_TRUE(IsShown("WarehouseWindow"));
  const auto window = Find("WarehouseWindow")->Get<WarehouseWindow>();
  ASSERT_EQ(window->wareHouseResItems.Count(), 5);
  ASSERT_EQ(window->wareHouseResInfoItems.Count(), 5);

  // Food first: held, protected, and its fields' output less the troops' upkeep, as the server's record says.
  const auto& record = server->CurrentPlayer().Resource(13);
  const auto food = window->wareHouseResItems[0];
  EXPECT_EQ(food->iconName->Value(), "Food");
  EXPECT_EQ(food->protectRes->Value(), std::to_string(record.Capacity));
  const auto foodInfo = window->wareHouseResInfoItems[0];
  EXPECT_EQ(foodInfo->currRes->Value(), Concat(record.BaseProduce, "/h"));
  EXPECT_EQ(foodInfo->protectRes->Value(), Concat(record.Consume, "/h"));
  EXPECT_EQ(foodInfo->produceHour->Value(), food->produceHour->Value());
  EXPECT_EQ(window->wareHouseResItems[4]->iconName->Value(), "Copper");
  // Nothing made, or a loss, shows in red.
  for (const auto& row : window->wareHouseResItems) {
    const bool made = std::stoi(row->produceHour->Value()) >= 1;
    EXPECT_EQ(row->produceHour->GetColor(), made ? ColorUtils::WHITE : ColorUtils::RED) << row->produceHour->Value();
  }
  Picture("WarehouseWindow");

  // The held amount follows the server; a production bonus shows only when the window opens again.
  AllowStale("WarehouseWindow");
  const std::string madeBefore = food->produceHour->Value();
  server->RunCommand("set 13 4321");
  server->RunCommand("buff 201 0 5000");
  Frame(3);
  EXPECT_EQ(food->currRes->Value(), "4321");
  EXPECT_EQ(food->produceHour->Value(), madeBefore);
}

// The looks window is a shell that a patch fills; opened by name it shows its frame and closes.
TEST_F(WarehouseJourney, TheCityLooksShellOpensByNameAndCloses) {
  UIManager::Instance().OpenWindowByStrAndParam("CitySkinWindow", {}, kPopUp);
  Frame(3);
  ASSERT_TRUE(IsShown("CitySkinWindow"));
  EXPECT_TRUE(Shows("City Looks"));
  Picture("CitySkinWindow");
  Find("CitySkinWindow")->Get<CitySkinWindow>()->OnClick_Close();
  Frame(3);
  EXPECT_FALSE(IsShown("CitySkinWindow"));
}

TEST_F(WarehouseJourney, CopperHoldsItsAmountWhetherTheCoinsOrTheResourcesArePushed) {
  LogIn();
  server->RunCommand("set 12 100053");
  Frame(2);
  const auto& players = *GameDocument::Instance()->PlayerManager;
  EXPECT_EQ(players.ResourceNum(ItemResType::Copper), 100053);
  // A change of food pushes the resources alone, copper's production entry among them.
  server->RunCommand("set 13 777");
  Frame(2);
  EXPECT_EQ(players.ResourceNum(ItemResType::Copper), 100053);
  server->RunCommand("set 12 99");
  Frame(2);
  EXPECT_EQ(players.ResourceNum(ItemResType::Copper), 99);
}

}  // namespace
}  // namespace game
