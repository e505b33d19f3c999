#include "assets/AC_Scenes.h"
#include "assets/AssetBundleManager.h"
#include "city/hud/AuxiliaryToolBuildAndScience.h"
#include "city/hud/AuxiliaryToolResource.h"
#include "city/hud/AuxiliaryToolWindow.h"
#include "city/hud/UnlockBtnWindow.h"
#include "city/scene/CitySceneManager.h"
#include "config/city/Facilities.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/scene/Scene.h"
#include "engine/text/Text.h"
#include "protocol/city/Automation.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/framework/UIManager.h"
#include "ui/widgets/ChoiceToggle.h"
#include "ui/widgets/NumInputSlider.h"
#include "ui/widgets/ToggleList.h"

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

TEST_F(StewardJourney, BuildOrdersArePickedUpToFiveAndSavedAndComeBackFromTheServer) {
  LoadScene(AC_Scenes::Items::MyCity);
  // The city's notice of what opened comes once the buttons' confirmations have; it is put aside first, since the
  // taps below wait out each press's hold and would otherwise meet it halfway.
  Advance(6s);
  if (IsShown("UnlockBtnWindow")) UIManager::Instance().FinishWindow<UnlockBtnWindow>();
  Frame(2);
  const auto window = UIManager::Instance().OpenWindowReturnWin<AuxiliaryToolWindow>(kFullScreen);
  window->Show();
  Frame(2);
  Tap(window->LeftToggles->Items[1]->node);
  Frame(3);
  const auto build =
      FindAll("AuxiliaryToolWindow/mainRoot/body/content/build").front()->Get<AuxiliaryToolBuildAndScience>();
  // The server's first state: its level order, five at a time.
  ASSERT_FALSE(server->Received<CS_GetAutoToolInfo>().empty());
  EXPECT_FALSE(build->IsToggl1On.Value());
  EXPECT_EQ(build->Slider2->Num.Value(), 5);
  EXPECT_EQ(build->Slider1->Num.Value(), 20);
  EXPECT_EQ(build->Item2Slide->MainLable->Value(), "Highest level first");
  ASSERT_GE(build->IdList.size(), 6u);
  Picture("AuxiliaryToolWindowBuild");

  Tap(build->Item1Toggle->node);
  Frame();
  EXPECT_TRUE(build->IsToggl1On.Value());
  // Picked out of order, sent in the list's order; the sixth is refused.
  Tap(build->Item1Slide->node->Child(0));
  for (const int index : {5, 2, 0, 1, 3}) Tap(build->Item1Slide->Items[static_cast<size_t>(index)]->node);
  EXPECT_EQ(build->Chips().size(), 5u);
  Tap(build->Item1Slide->Items[4]->node);
  EXPECT_TRUE(Shows("The steward takes at most 5 picks."));
  EXPECT_EQ(build->Chips().size(), 5u);
  // A chip's button takes its pick off again.
  Tap(build->Chips()[2]->node->Child(1));
  Frame();
  EXPECT_EQ(build->Chips().size(), 4u);
  // A building reads its name, its level and the level mark after it.
  EXPECT_THAT(build->Chips()[0]->ItemText->Value(), testing::MatchesRegex("[A-Z][A-Za-z' ]+ [0-9]+\u00a0Lv\\."));
  Advance(2s);  // the refusal's tip fades first
  Picture("AuxiliaryToolWindowBuildPicks");

  Tap(Concat(build->node->Path(), "/top/confirm"));
  Frame(3);
  ASSERT_EQ(server->Received<CS_BuildAutoConf>().size(), 1u);
  const auto sent = server->Received<CS_BuildAutoConf>().back();
  EXPECT_EQ(sent->Type, CustomSortType::Custom);
  const auto& ids = build->IdList;
  EXPECT_THAT(List<int32_t>(sent->Pos), testing::ElementsAre(ids[1], ids[2], ids[3], ids[5]));
  EXPECT_EQ(sent->AutoTime, 20);
  EXPECT_TRUE(Shows("The setting has been saved."));

  // Shown again, the tab takes the saved picks from the server.
  Tap(window->LeftToggles->Items[0]->node);
  Tap(window->LeftToggles->Items[1]->node);
  Frame(3);
  EXPECT_TRUE(build->IsToggl1On.Value());
  ASSERT_EQ(build->Chips().size(), 4u);
  EXPECT_EQ(build->Chips()[0]->Id, 1);
}

TEST_F(StewardJourney, GatherOrdersAreGivenToIdleArmiesWithTroopsAndComeBack) {
  const auto window = UIManager::Instance().OpenWindowReturnWin<AuxiliaryToolWindow>(kFullScreen);
  window->Show();
  Frame(2);
  Tap(window->LeftToggles->Items[3]->node);
  Frame(3);
  const auto gather = FindAll("AuxiliaryToolWindow/mainRoot/body/content/gather").front()->Get<AuxiliaryToolResource>();
  // As many rows as the server lets armies attack, with the defaults until it has a saved order.
  const auto& rows = gather->Items();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->ResTypeSlide.GetSelected(), 13);
  EXPECT_EQ(rows[0]->ResLevelSlide.GetSelected(), 1);
  EXPECT_EQ(rows[0]->ResNumSlide.GetSelected(), 2);
  EXPECT_EQ(rows[0]->ResTimeSlide.GetSelected(), 2);
  EXPECT_EQ(rows[0]->State->Value(), "Idle");

  // The second army has no troops.
  Tap(rows[1]->SelectedImage->node->Parent());
  EXPECT_TRUE(Shows("That army has no troops."));
  EXPECT_FALSE(rows[1]->IsSelected());
  Tap(rows[0]->SelectedImage->node->Parent());
  EXPECT_TRUE(rows[0]->IsSelected());
  // The first row's list opens over the second row.
  Tap(rows[0]->ResTypeSlide.ResNumSlide->node->Child(0));
  Advance(2s);  // the refusal's tip fades first
  Picture("AuxiliaryToolWindowGather");
  Tap(rows[0]->ResTypeSlide.ResNumSlide->Items[2]->node);
  EXPECT_EQ(rows[0]->ResTypeSlide.GetSelected(), 15);

  Tap("AuxiliaryToolWindow/mainRoot/body/content/gather/top/confirm");
  Frame(3);
  ASSERT_EQ(server->Received<CS_GatherAutoConf>().size(), 1u);
  const auto sent = server->Received<CS_GatherAutoConf>().back();
  ASSERT_EQ(sent->Confs.size(), 1u);
  EXPECT_EQ(sent->Confs[0]->ArmyId, rows[0]->Id);
  EXPECT_EQ(sent->Confs[0]->ResType, 15);
  EXPECT_EQ(sent->Confs[0]->AutoTime, 2);
  EXPECT_TRUE(Shows("The gathering orders are saved."));

  // Shown again: the saved order for the first army, the all-zero one for the second.
  Tap(window->LeftToggles->Items[0]->node);
  Tap(window->LeftToggles->Items[3]->node);
  Frame(3);
  EXPECT_EQ(gather->Items()[0]->ResTypeSlide.GetSelected(), 15);
  EXPECT_EQ(gather->Items()[1]->ResTypeSlide.GetSelected(), 13);
  EXPECT_EQ(gather->Items()[1]->ResLevelSlide.GetSelected(), 1);
  EXPECT_EQ(gather->Items()[1]->ResDistanceSlide.GetSelected(), 0);
}

TEST_F(StewardJourney, ResearchOrdersAreSavedUnderTheirOwnMessageAndComeBack) {
  LoadScene(AC_Scenes::Items::MyCity);
  const auto window = UIManager::Instance().OpenWindowReturnWin<AuxiliaryToolWindow>(kFullScreen);
  window->Show();
  Frame(2);
  Tap(window->LeftToggles->Items[2]->node);
  Frame(3);
  const auto science =
      FindAll("AuxiliaryToolWindow/mainRoot/body/content/science").front()->Get<AuxiliaryToolBuildAndScience>();
  ASSERT_GE(science->IdList.size(), 3u);
  Picture("AuxiliaryToolWindowScience");
  Tap(science->Item1Toggle->node);
  Tap(science->Item1Slide->node->Child(0));
  for (const int index : {2, 0}) Tap(science->Item1Slide->Items[static_cast<size_t>(index)]->node);
  Tap(Concat(science->node->Path(), "/top/confirm"));
  Frame(3);
  // Research has its own message; nothing goes out as a build order.
  EXPECT_TRUE(server->Received<CS_BuildAutoConf>().empty());
  ASSERT_EQ(server->Received<CS_ScienceAutoConf>().size(), 1u);
  const auto sent = server->Received<CS_ScienceAutoConf>().back();
  EXPECT_EQ(sent->Type, CustomSortType::Custom);
  EXPECT_THAT(List<int32_t>(sent->Ids), testing::ElementsAre(science->IdList[0], science->IdList[2]));
  EXPECT_TRUE(Shows("The setting has been saved."));

  Tap(window->LeftToggles->Items[0]->node);
  Tap(window->LeftToggles->Items[2]->node);
  Frame(3);
  EXPECT_TRUE(science->IsToggl1On.Value());
  EXPECT_EQ(science->Chips().size(), 2u);
}

}  // namespace
}  // namespace game
