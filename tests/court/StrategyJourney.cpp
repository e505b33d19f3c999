#include "court/palace/StrategyWindow.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Node.h"
#include "engine/text/Text.h"
#include "protocol/court/Offices.h"
#include "sandbox/core/Player.h"
#include "support/journey/MapJourney.h"
#include "ui/framework/UIManager.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/menu/WorldMapMenu.h"

namespace game {
namespace {

class StrategyJourney : public test::MapJourney {
 protected:
  // The tactics button of another lord's city.
  Ref<StrategyWindow> OpenStrategiesOnALord() {
    const auto menu = WorldMapControl::Instance().MapMenuUI();
    if (!menu) return {};
    // A tap on the city whose menu is open closes it.
    for (int i = 0; i < 2 && !menu->GetMenuState(); ++i) {
      TapTile(Nearest(10));
      Advance(1s);
    }
    for (const auto& item : menu->menuItems) {
      if (item->node->ActiveSelf() && item->name->Value() == "Tactics") {
        Tap(item->button->node);
        break;
      }
    }
    Advance(1s);
    return UIManager::Instance().FindWindow<StrategyWindow>();
  }
};

TEST_F(StrategyJourney, TheKingUsesAStrategyOnALordAndBuysAnotherUse) {
  ASSERT_TRUE(OntoTheMap());
  EXPECT_FALSE(OpenStrategiesOnALord()) << "a lord without office may use none";
  EXPECT_TRUE(Shows("You may use strategies only on lords of a lower office."));

  server->RunCommand("king");
  Advance(1s);
  const auto strategies = OpenStrategiesOnALord();
  ASSERT_TRUE(strategies);
  ASSERT_EQ(strategies->Entries().Count(), 4);
  EXPECT_EQ(strategies->selectedId, 1) << "the first by its sort";
  EXPECT_TRUE(strategies->useBtn->ActiveSelf()) << "the king may use them all";
  EXPECT_EQ(strategies->useTimeTxt->Value(), "2");
  EXPECT_EQ(strategies->Entries()[0]->useTimeTxt->Value(), "On this lord: 0/3");
  Picture("StrategyWindow");

  server->RunCommand("grant 10:1000");
  Tap("StrategyWindow/mainRoot/body/body/detail/buy");
  Advance(1s);
  ASSERT_TRUE(IsShown("MsgWindow"));
  Tap("MsgWindow/ConfirmBtn");
  Advance(1s);
  EXPECT_EQ(server->Received<CS_BuyCelueTime>().back()->Id, 1);
  EXPECT_EQ(strategies->useTimeTxt->Value(), "3") << "a fresh panel keeps the choice";
  EXPECT_EQ(strategies->selectedId, 1);

  // The table sells this strategy twice; past that the buy is refused before anything is asked or sent.
  Tap("StrategyWindow/mainRoot/body/body/detail/buy");
  Advance(1s);
  ASSERT_TRUE(IsShown("MsgWindow"));
  Tap("MsgWindow/ConfirmBtn");
  Advance(1s);
  ASSERT_EQ(server->Received<CS_BuyCelueTime>().size(), 2u);
  Tap("StrategyWindow/mainRoot/body/body/detail/buy");
  Frame(2);
  EXPECT_TRUE(Shows("No more uses of this strategy can be bought today.")) << AllTexts();
  EXPECT_FALSE(IsShown("MsgWindow"));
  Advance(1s);
  EXPECT_EQ(server->Received<CS_BuyCelueTime>().size(), 2u);

  Tap("StrategyWindow/mainRoot/body/body/detail/use");
  Advance(1s);
  EXPECT_EQ(server->Received<CS_Celue>().back()->Id, 1);
  EXPECT_FALSE(IsShown("StrategyWindow"));
  ASSERT_TRUE(IsShown("ShowGiveWindow")) << "the reward confirmed";
  EXPECT_TRUE(Shows("with 500.")) << AllTexts();
  Picture("ShowGiveWindow-strategy");
}

}  // namespace
}  // namespace game
