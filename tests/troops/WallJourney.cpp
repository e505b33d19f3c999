#include "city/wall/WallDefWindow.h"
#include "city/wall/WallManager.h"
#include "engine/canvas/Image.h"
#include "engine/text/Text.h"
#include "protocol/army/Armies.h"
#include "protocol/city/Wall.h"
#include "tests/troops/TroopsJourney.h"
#include "ui/framework/UIManager.h"
#include "ui/widgets/ButtonEffect.h"

namespace game {
namespace {

class WallJourney : public TroopsJourney {
 protected:
  static WallManager& Wall() { return *GameDocument::Instance()->WallManager; }
  Ref<WallDefWindow> Open() {
    const auto asking = Wall().Send_RequestData();
    RunUntil([&] { return !asking.IsPending(); });
    Frame(3);
    return UIManager::Instance().FindWindow<WallDefWindow>();
  }
};

TEST_F(WallJourney, AFullWallRefusesRepairsAndADamagedOneIsRepairedAndCountsDown) {
  auto window = Open();
  ASSERT_TRUE(window);
  EXPECT_EQ(window->ui.hpCount->Value(), "1400/1400");
  EXPECT_FALSE(window->ui.fastBtnCountdownObj->ActiveSelf());
  // Half the gauge: 0.5 × 0.88 + 0.06.
  EXPECT_FLOAT_EQ(window->ui.supportSlider->FillAmount(), 0.5f);
  Tap("WallDefWindow/repair");
  EXPECT_TRUE(Shows("The wall is already at full strength."));
  EXPECT_TRUE(server->Received<CS_WallDefenseFix>().empty());
  Picture("WallDefWindow");
  window->OnClose();
  Frame(2);

  server->RunCommand("damage 700");
  window = Open();
  EXPECT_EQ(window->ui.hpCount->Value(), "700/1400");
  Advance(3s);
  Tap("WallDefWindow/repair");
  Tap("MsgWindow/ConfirmBtn");
  Frame(3);
  ASSERT_EQ(server->Received<CS_WallDefenseFix>().size(), 1u);
  EXPECT_EQ(server->Received<CS_WallDefenseFix>().back()->FixType, 1);
  EXPECT_EQ(window->ui.hpCount->Value(), "980/1400");
  EXPECT_TRUE(window->ui.fastBtnCountdownObj->ActiveSelf());
  Picture("WallDefWindowRepairing");

  // A second free repair before the rest is over is refused.
  Advance(3s);
  Tap("WallDefWindow/repair");
  Tap("MsgWindow/ConfirmBtn");
  Frame(3);
  EXPECT_TRUE(Shows("The wall could not be repaired."));
  // Past the end the window asks again and hides the count-down.
  Advance(601s);
  Frame(3);
  EXPECT_GE(server->Received<CS_WallDefenseInfo>().size(), 3u);
}

TEST_F(WallJourney, ASwitchSendsOnlyItsOwnSetting) {
  UIManager::Instance().OpenWindow<WallArmyWindow>([](Ref<WallArmyWindow> w) { w->InitSwitch(0, 1); }, kPopUp);
  Frame(3);
  Tap("WallArmyWindow/autoSoldier/on");
  Frame(3);
  ASSERT_EQ(server->Received<CS_WallArmySet>().size(), 1u);
  EXPECT_EQ(server->Received<CS_WallArmySet>().back()->Info->AutoSold, 1);
  EXPECT_EQ(server->Received<CS_WallArmySet>().back()->Info->BattleSort, -1);
  EXPECT_TRUE(Shows("The setting has been saved."));
  Picture("WallArmyWindow");
}

}  // namespace
}  // namespace game
