#include "city/hud/AuxiliaryToolWindow.h"
#include "config/city/Facilities.h"
#include "protocol/city/Automation.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/framework/UIManager.h"

namespace game {
namespace {

class StewardJourney : public test::SandboxClientTest {
 protected:
  StewardJourney() { LogIn(); }
  ~StewardJourney() override { UIManager::Instance().FinishAllWindow(); }
};

TEST_F(StewardJourney, AToolOpensTheWindowWhenItsConditionsHold) {
  struct Case {
    std::string unlock;
    int vip, mCard;
    bool opens;
  };
  for (const auto& [unlock, vip, mCard, opens] : {Case{"1:3", 2, 0, false},
                                                  {"1:3", 3, 0, true},
                                                  {"2:1", 3, 0, false},
                                                  {"2:0", 0, 0, true},
                                                  {"1:3,2:1", 3, 0, false},
                                                  {"1:3,2:1", 3, 1, true},
                                                  {"5:9", 0, 0, true},
                                                  {":4,-1:7", 0, 0, true}}) {
    UseRows<AutoToolDefine>("AutoTool", {{.Type = 4}, {.Type = 1, .Unlock = unlock}});
    EXPECT_EQ(AuxiliaryToolWindow::Check(vip, mCard), opens) << unlock << " vip " << vip << " card " << mCard;
  }
  UseRows<AutoToolDefine>("AutoTool", {{.Type = 4}});
  EXPECT_FALSE(AuxiliaryToolWindow::Check(9, 1));
}

TEST_F(StewardJourney, WithNothingUnlockedItClosesAndSaysSo) {
  UseRows<AutoToolDefine>("AutoTool", {{.Type = 4}, {.Type = 1, .Unlock = "1:3"}});
  UIManager::Instance().OpenWindowReturnWin<AuxiliaryToolWindow>(kFullScreen)->Show();
  Frame(2);
  EXPECT_FALSE(IsShown("AuxiliaryToolWindow"));
  EXPECT_TRUE(Shows("The steward is not yet at your service."));
}

TEST_F(StewardJourney, TheOverviewListsTheToolsAndSwitchesThem) {
  const auto window = UIManager::Instance().OpenWindowReturnWin<AuxiliaryToolWindow>(kFullScreen);
  window->Show();
  Frame(3);
  EXPECT_TRUE(Shows("All tools"));
  EXPECT_TRUE(Shows("Auto build"));
  EXPECT_TRUE(Shows("0/20"));
  Picture("AuxiliaryToolWindow");

  Tap("AuxiliaryToolWindow/mainRoot/body/content/all/row(Clone)/switchOn");
  Frame(2);
  ASSERT_EQ(server->Received<CS_CtrlAutoTool>().size(), 1u);
  EXPECT_EQ(server->Received<CS_CtrlAutoTool>().back()->Open, 1);
  EXPECT_TRUE(Shows("On"));

  // A refusal leaves the switch as it was.
  server->Refuse<CS_CtrlAutoTool>();
  Tap("AuxiliaryToolWindow/mainRoot/body/content/all/row(Clone)/switchOff");
  Frame(2);
  EXPECT_TRUE(Shows("On"));

  // Shown again, it asks again; without an answer it says there is nothing.
  server->Withhold<CS_GetAllAutoToolInfo>();
  window->OnToggleSelected("All tools");
  Advance(40s);
  EXPECT_TRUE(Shows("Nothing to show yet."));
}

}  // namespace
}  // namespace game
