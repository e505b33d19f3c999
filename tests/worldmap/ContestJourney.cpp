#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "army/ArmyFormation.h"
#include "army/DrillGroundManager.h"
#include "army/window/DrillGroundWindow.h"
#include "city/hud/BtnUnlockController.h"
#include "config/guild/Guild.h"
#include "config/player/Bonuses.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/anim/JointedFigure.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "events/activities/ActivityCenterWindow.h"
#include "guild/flag/ForceFlag.h"
#include "guild/home/GangWindow.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/player/Player.h"
#include "protocol/worldmap/CityContest.h"
#include "protocol/worldmap/Scouting.h"
#include "protocol/worldmap/SystemArmies.h"
#include "sandbox/GameServer.h"
#include "support/journey/GameClientTest.h"
#include "tests/guild/GuildSteps.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Descriptions.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/helpers/Lookups.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/tabs/CommonTabPageWindow.h"
#include "ui/tabs/TabPageHub.h"
#include "ui/widgets/ButtonEffect.h"
#include "ui/widgets/ColorUtils.h"
#include "ui/widgets/Sliders.h"
#include "ui/widgets/ToggleGroups.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/contest/CityBetViews.h"
#include "worldmap/contest/CityBetWindow.h"
#include "worldmap/contest/CityInfoWindow.h"
#include "worldmap/contest/CityOwnWindow.h"
#include "worldmap/contest/SiegeTask.h"
#include "worldmap/coords/WorldMapIndex.h"
#include "worldmap/coords/WorldMapTool.h"
#include "worldmap/county/CountyManager.h"
#include "worldmap/county/SecondCityWindow.h"
#include "worldmap/county/WorldCountyWindow.h"
#include "worldmap/county/WorldDeploymentWindow.h"
#include "worldmap/data/WorldMapManager.h"
#include "worldmap/menu/WorldMapMenu.h"
#include "worldmap/ui/WorldMapUIWindow.h"
#include "worldmap/views/WorldMapItem.h"
#include "worldmap/views/WorldMapStage.h"

namespace game {
namespace {

constexpr int kGold = 10;

class ContestJourney : public test::GameClientTest {
 protected:
  ~ContestJourney() override {
    WorldMapControl::Instance().UnloadWorldMap();
    WorldMapTool::mapConfine = 0;
  }

  /// Brings the great city to the middle of the view, taps it and then the menu button of that label.
  void OpenCityMenu(int x, int y) {
    WorldMapControl::Instance().GotoTarget(x, y);
    const auto view = [&] {
      return WorldMapStage::Instance()->ViewAt(x + WorldMapTool::mapConfine, y + WorldMapTool::mapConfine);
    };
    RunUntil([&] { return view() && view()->data && view()->data->dynamicData; }, 5s);
    ASSERT_TRUE(view());
    Frame(3);
    // The menu of the city may still be open from before.
    if (!WorldMapControl::Instance().MapMenuUI()->GetMenuState()) {
      Tap(Vec2(WorldMapStage::Instance()->mapCamera->WorldToScreenPoint(view()->node->Position())));
    }
    Frame(3);
    ASSERT_TRUE(WorldMapControl::Instance().MapMenuUI()->GetMenuState());
  }
};

TEST_F(ContestJourney, ANewLordHoldsNoCityAndTheCountSaysSo) {
  ASSERT_TRUE(OntoTheMap());
  Tap("WorldMapUIWindow/tools/occupy/icon");
  RunUntil([&] { return IsShown("CityOwnWindow"); }, 5s);
  ASSERT_TRUE(IsShown("CityOwnWindow"));
  EXPECT_EQ(TextOf("CityOwnWindow/foot/count"), "Cities held: 0/2");
  EXPECT_TRUE(IsShown("CityOwnWindow/main/none"));
  EXPECT_FALSE(Shows("Ravenhold (Stronghold)"));
  Tap("CityOwnWindow/tabs/guild");
  Frame(3);
  EXPECT_TRUE(IsShown("CityOwnWindow/main/none"));
  EXPECT_FALSE(Shows("Westmarch (County seat)"));
  Picture("CityOwnWindowEmpty");
}

TEST_F(ContestJourney, HeldCitiesPayTheirAwardsOneAtATimeOrATabAtOnce) {
  ASSERT_TRUE(OntoTheMap());
  server->RunCommand("hold 6 4");
  Tap("WorldMapUIWindow/tools/occupy/icon");
  RunUntil([&] { return IsShown("CityOwnWindow"); }, 5s);
  ASSERT_TRUE(IsShown("CityOwnWindow"));
  const Ref<CityOwnWindow> window = UIManager::Instance().FindWindow<CityOwnWindow>();
  // The stronghold is the player's own; the county seat is held with the guild. The sample limit is 2.
  EXPECT_EQ(window->personals.Count(), 1);
  EXPECT_EQ(window->gangs.Count(), 1);
  EXPECT_EQ(TextOf("CityOwnWindow/foot/count"), "Cities held: 2/2");
  EXPECT_TRUE(Shows("Ravenhold (Stronghold)"));
  Picture("CityOwnWindow");

  // One city: its award pop-up claims it with oper 2, and the row turns to waiting.
  const int64_t gold = server->CurrentPlayer().Count(kGold);
  Tap("CityOwnWindow/main/list/rows/row(Clone)/buttons/claim");
  RunUntil([&] { return IsShown("RewardView"); }, 5s);
  ASSERT_TRUE(IsShown("RewardView"));
  Advance(1s);
  EXPECT_EQ(TextOf("RewardView/claim"), "Claim");
  Picture("CityOwnReward");
  Tap("RewardView/claim");
  RunUntil([&] { return !server->Received<CS_CityAward>().empty() && window->personals[0]->CanGet == 0; }, 5s);
  EXPECT_EQ(server->Received<CS_CityAward>().back()->Oper, 2);
  EXPECT_EQ(server->Received<CS_CityAward>().back()->CityId, 6);
  EXPECT_EQ(server->CurrentPlayer().Count(kGold), gold) << "the stronghold pays food and wood, not gold";

  // The guild tab claims every ready city of the tab with city 0 and the tab's index.
  Tap("CityOwnWindow/tabs/guild");
  Frame(3);
  Tap("CityOwnWindow/foot/all");
  RunUntil([&] { return server->Received<CS_CityAward>().size() == 2; }, 5s);
  EXPECT_EQ(server->Received<CS_CityAward>().back()->Oper, 1);
  EXPECT_EQ(server->Received<CS_CityAward>().back()->CityId, 0);
  RunUntil([&] { return window->gangs[0]->CanGet == 0; }, 5s);
  EXPECT_EQ(server->CurrentPlayer().Count(kGold), gold + 30);

  // A row's information button shows the city over the list.
  Tap("CityOwnWindow/main/list/rows/row(Clone)/side/info");
  RunUntil([&] { return IsShown("CityInfoWindow"); }, 5s);
  ASSERT_TRUE(IsShown("CityInfoWindow"));
  EXPECT_TRUE(Shows("Westmarch (County seat)"));
  EXPECT_TRUE(Shows("(128,128)"));
  // Westmarch's second property has no divisor: its value is green all the same.
  const Ref<CityInfoWindow> info = UIManager::Instance().FindWindow<CityInfoWindow>();
  ASSERT_TRUE(info && info->data.randomPro && info->data.randomPro->ui.list.Count() >= 2);
  const Ref<CityInfoItem> plain = info->data.randomPro->ui.list[1]->node->Get<CityInfoItem>();
  ASSERT_TRUE(plain && plain->item);
  EXPECT_EQ(plain->item->Value(), ToLanguage(64134) + ColorUtils::withColor("+2000", ColorUtils::GREEN));
  Picture("CityInfoWindow");
}

TEST_F(ContestJourney, ACountysDefendersAreItsSystemArmyAndTheArmiesDispatchedToIt) {
  ASSERT_TRUE(OntoTheMap());
  server->RunCommand("hold 4");
  // The city's information, from the held cities' list or the city's own menu, lists its defenders.
  const auto defenders = [&] {
    RunUntil([&] { return IsShown("CityInfoWindow"); }, 5s);
    const Ref<CityInfoWindow> info = UIManager::Instance().FindWindow<CityInfoWindow>();
    if (!info) {
      ADD_FAILURE() << "no city information";
      return List<Ptr<ArmyFormation>>{};
    }
    Tap(info->node->FindDeep("defence", false));
    RunUntil([&] { return IsShown("DrillGroundWindow"); }, 5s);
    return GameDocument::Instance()->DrillGroundManager->alliesTeams;
  };
  const auto tapWhenFree = [&](const Ref<Node>& node) {
    RunUntil([&] { return CanTap(node); }, 5s);
    Tap(node);
    Frame(3);
  };

  // The system army that the garrison window shows, with its three companies and their power.
  Tap("WorldMapUIWindow/tools/occupy/icon");
  RunUntil([&] { return IsShown("CityOwnWindow"); }, 5s);
  Tap("CityOwnWindow/tabs/guild");
  Frame(3);
  RunUntil([&] { return IsShown("CityOwnWindow/main/list/rows/row(Clone)/side/info"); }, 5s);
  Tap("CityOwnWindow/main/list/rows/row(Clone)/side/info");
  {
    const auto teams = defenders();
    EXPECT_EQ(server->Received<CS_SeeCityDef>().back()->CityID, 4);
    ASSERT_TRUE(IsShown("DrillGroundWindow")) << "the defenders are shown";
    ASSERT_EQ(teams.size(), 1u);
    const auto& groups = teams[0]->GetTeamData()->ArmyInfo;
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0]->SoldNum, 200);
    EXPECT_EQ(groups[0]->Level, 12);
    EXPECT_NE(teams[0]->ServerPower(), "0");
    // Another's army is only looked at: no line tells how to edit it.
    EXPECT_FALSE(Shows("Drag a hero onto the field")) << AllTexts();
    Picture("CityDefenders");
  }
  UIManager::Instance().BackToWindow("WorldMapUIWindow");
  Frame(3);

  // An army dispatched to the garrison stands among them, the lord's own.
  OpenCityMenu(128, 128);
  Tap("SelectMenu(Clone)/slot1/button");
  RunUntil([&] { return IsShown("WorldCountyWindow"); }, 5s);
  const Ref<WorldCountyWindow> window = UIManager::Instance().FindWindow<WorldCountyWindow>();
  ASSERT_TRUE(window);
  Frame(3);
  tapWhenFree(window->ui.listView->ui.list[1]->node);
  tapWhenFree(window->node->FindDeep("compose", false));
  tapWhenFree(window->heroPanel.listView->ui.list[0]->node);
  tapWhenFree(window->node->FindDeep("next", false));
  tapWhenFree(window->node->FindDeep("confirm", false));
  RunUntil([&] { return window->data && !window->data->ArmyDispatch.empty(); }, 5s);
  ASSERT_FALSE(window->data->ArmyDispatch.empty());
  const int32_t sent = window->data->ArmyDispatch[0]->Sold[0]->SoldNum;
  // The powers that the garrison window shows for its two armies.
  const std::string robotPower = std::to_string(window->data->ArmyRobot[0]->Power);
  const std::string sentPower = std::to_string(window->data->ArmyDispatch[0]->Power);
  UIManager::Instance().BackToWindow("WorldMapUIWindow");
  Frame(3);
  OpenCityMenu(128, 128);
  Tap("SelectMenu(Clone)/slot0/button");
  // The information's defence power is the defenders' together.
  RunUntil([&] { return IsShown("CityInfoWindow"); }, 5s);
  const Ref<CityInfoWindow> info = UIManager::Instance().FindWindow<CityInfoWindow>();
  ASSERT_TRUE(info && info->data.fight);
  RunUntil([&] { return info->data.fight->Value() != "0"; }, 3s);
  EXPECT_EQ(info->data.fight->Value(), std::to_string(std::stoll(robotPower) + std::stoll(sentPower)));
  Picture("CityInfoWindowCountyDefence");
  const auto teams = defenders();
  ASSERT_EQ(teams.size(), 2u);
  ASSERT_EQ(teams[1]->GetTeamData()->ArmyInfo.size(), 1u);
  EXPECT_EQ(teams[1]->GetTeamData()->ArmyInfo[0]->SoldNum, sent);
  EXPECT_EQ(teams[0]->ServerPower(), robotPower);
  EXPECT_EQ(teams[1]->ServerPower(), sentPower);
  Picture("CityDefendersDispatched");
}

// A city's holder is named in its information as his guild wrote its name: its tags are letters, not markup.
TEST_F(ContestJourney, ACitysInformationNamesItsHolderAsTheGuildWroteIt) {
  ASSERT_TRUE(OntoTheMap());
  server->RunCommand("hold 4");
  constexpr std::string_view kGuild = "<size=500>Ravens <color=red>of <";
  server->Answer<CS_SeeCity>(SC_SeeCity{.CityId = 4, .HoldName = std::string(kGuild), .X = 128, .Y = 128});
  OpenCityMenu(128, 128);
  Tap("SelectMenu(Clone)/slot0/button");
  RunUntil([&] { return IsShown("CityInfoWindow"); }, 5s);
  const Ref<CityInfoWindow> info = UIManager::Instance().FindWindow<CityInfoWindow>();
  ASSERT_TRUE(info && info->data.gangName);
  EXPECT_TRUE(info->data.gangName->PlainText().contains("<size=500>Ravens")) << info->data.gangName->Value();
  Picture("CityInfoWindowMarkup");
}

class ContestBannerJourney : public GuildSteps<ContestJourney> {};

// A guild's pledge row flies the flag that its hall shows: the same cloth, emblem and shape.
TEST_F(ContestBannerJourney, ThePledgingGuildFliesItsOwnFlagInTheList) {
  ASSERT_TRUE(IntoTheCityPastItsNotices());
  FoundAGuild();
  server->RunCommand("grant 10:5000");
  Tap("MainCityWindow/Bottom/guild/button/icon");
  RunUntil([&] { return IsShown("GangWindow"); }, 5s);
  Frame(3);
  const Ref<GangWindow> hall = UIManager::Instance().FindWindow<GangWindow>();
  ASSERT_TRUE(hall && hall->mainView && hall->mainView->flag && hall->mainView->flag->skeleton);
  const Color cloth = hall->mainView->flag->skeleton->GetColor();
  const Ref<Sprite> pole = hall->mainView->flag->flagpole->GetSprite();
  EXPECT_EQ(cloth, ColorUtils::HexToColor(ToForceFlagDefine(1001)->Name))
      << "the cloth that the guild was founded with";
  hall->CloseWindow();
  Frame(3);

  Tap("MainCityWindow/world/button/icon");
  ASSERT_TRUE(RunUntil([] { return WorldMapStage::Instance() && WorldMapStage::Instance()->ViewCount() > 0; }, 10s));
  Advance(2s);
  OpenCityMenu(384, 128);
  Tap("SelectMenu(Clone)/slot1/button");
  RunUntil([&] { return IsShown("CityBetWindow") && !server->Received<CS_CityVieInfo>().empty(); }, 5s);
  const Ref<CityBetWindow> window = UIManager::Instance().FindWindow<CityBetWindow>();
  ASSERT_TRUE(window);
  RunUntil([&] { return window->cityData != nullptr; }, 5s);
  Tap(window->node->FindDeep("pledge", false));
  RunUntil([&] { return IsShown("CityBetViewWindow"); }, 5s);
  Tap(UIManager::Instance().FindWindow<CityBetViewWindow>()->node->FindDeep("confirm", false));
  RunUntil([&] { return window->cityData && window->cityData->Gangs.size() == 4; }, 5s);
  Frame(3);
  Ref<CityBetGangItem> own;
  for (const Ref<EasyGridItem>& row : window->gangGrid->ui.list) {
    const Ref<CityBetGangItem> gang = row.As<CityBetGangItem>();
    if (gang && gang->node->ActiveSelf() && gang->nameText->Value() == "Oak Shield") own = gang;
  }
  ASSERT_TRUE(own) << AllTexts();
  ASSERT_TRUE(own->flag && own->flag->skeleton);
  Picture("CityBetWindowOwnFlag");
  EXPECT_EQ(own->flag->skeleton->GetColor(), cloth);
  EXPECT_EQ(own->flag->flagpole->GetSprite(), pole);
}

TEST_F(ContestJourney, APledgeForASeatThenSupportJoinAndCallToBattleForTheCapital) {
  ASSERT_TRUE(OntoTheMap());
  server->RunCommand("grant 10:5000");
  // The northern seat is being pledged for.
  OpenCityMenu(384, 128);
  Picture("CityMenu");
  Tap("SelectMenu(Clone)/slot1/button");
  RunUntil([&] { return IsShown("CityBetWindow") && !server->Received<CS_CityVieInfo>().empty(); }, 5s);
  const Ref<CityBetWindow> window = UIManager::Instance().FindWindow<CityBetWindow>();
  ASSERT_TRUE(window);
  RunUntil([&] { return window->cityData != nullptr; }, 5s);
  EXPECT_EQ(window->cityData->CityId, 2);
  EXPECT_TRUE(Shows("Guilds pledging"));
  EXPECT_TRUE(Shows("Iron Wolves"));
  EXPECT_TRUE(Shows("15K") || Shows("15.0K"));
  Picture("CityBetWindow");
  // Read again (the line back, a late reply, a new day) it asks for the same seat's contest as its opening did.
  const size_t asked = server->Received<CS_CityVieInfo>().size();
  UIManager::Instance().ReadAgain();
  Frame(3);
  ASSERT_EQ(server->Received<CS_CityVieInfo>().size(), asked + 1);
  EXPECT_EQ(server->Received<CS_CityVieInfo>().back()->CityId, 2);
  EXPECT_EQ(window->cityData->CityId, 2);
  EXPECT_TRUE(Shows("Iron Wolves"));

  Tap(window->node->FindDeep("pledge", false));
  RunUntil([&] { return IsShown("CityBetViewWindow"); }, 5s);
  const Ref<CityBetViewWindow> pledge = UIManager::Instance().FindWindow<CityBetViewWindow>();
  ASSERT_TRUE(pledge);
  // The amount starts at the smallest first pledge.
  EXPECT_EQ(pledge->count, 500);
  Picture("CityBetViewWindow");
  Tap(pledge->addBtn);
  Frame(2);
  EXPECT_EQ(pledge->count, 501);
  const int64_t gold = server->CurrentPlayer().Count(kGold);
  Tap(pledge->node->FindDeep("confirm", false));
  RunUntil([&] { return !IsShown("CityBetViewWindow"); }, 5s);
  EXPECT_EQ(server->Received<CS_CityVie>().back()->Gold, 501);
  EXPECT_EQ(server->CurrentPlayer().Count(kGold), gold - 501);
  RunUntil([&] { return window->cityData && window->cityData->Gangs.size() == 4; }, 5s);
  EXPECT_EQ(window->cityData->Gangs.size(), 4u) << "the pledge pushes the contest again";

  Tap(window->node->FindDeep("records", false));
  RunUntil([&] { return IsShown("CityBetRecordViewWindow"); }, 5s);
  Frame(3);
  EXPECT_TRUE(Shows("501"));
  Picture("CityBetRecordViewWindow");
  Tap("CityBetRecordViewWindow/close");
  Frame(3);

  // The capital, through the contest's tabs, is being fought for: support a guild, then join with the first army.
  Tap(window->cityMenu->lists[0]->node);
  RunUntil([&] { return window->cityData && window->cityData->CityId == 1; }, 5s);
  Frame(3);
  EXPECT_TRUE(Shows("Guilds in battle"));
  // Every perk and effect of the capital has its line, its last effect too.
  int lines = 0;
  Ref<CityBetInfoItem> last;
  for (const Ref<EasyGridItem>& row : window->effectGrid->ui.list) {
    if (!row || !row->node->ActiveSelf()) continue;
    ++lines;
    last = row.As<CityBetInfoItem>();
  }
  ASSERT_FALSE(window->cityData->Effects.empty());
  EXPECT_GT(lines, 7);
  EXPECT_EQ(lines, UIUtils::GetFixPro(1).Count() + window->cityData->Effects.Count());
  ASSERT_TRUE(last);
  EXPECT_EQ(last->titleText->Value(), ToLanguage(ToAdditiveDefine(window->cityData->Effects.back())->DescId));
  EXPECT_TRUE(window->supportBtn->ActiveInHierarchy());
  EXPECT_FALSE(window->joinBtn->ActiveInHierarchy());
  Tap(window->supportBtn);
  RunUntil([&] { return IsShown("MsgWindow"); }, 3s);
  EXPECT_TRUE(Shows("Support"));
  Tap("MsgWindow/ConfirmBtn");
  RunUntil([&] { return window->cityData && window->cityData->GangId == 7101; }, 5s);
  Frame(3);
  EXPECT_TRUE(window->joinBtn->ActiveInHierarchy());
  EXPECT_TRUE(window->massBtn->ActiveInHierarchy());
  Picture("CityBetWindowBattle");

  Tap(window->joinBtn);
  RunUntil([&] { return IsShown("DrillGroundWindow"); }, 5s);
  const Ref<DrillGroundWindow> picker = UIManager::Instance().FindWindow<DrillGroundWindow>();
  ASSERT_TRUE(picker);
  Frame(3);
  Tap(picker->_confirmName->node->Parent());
  RunUntil([&] { return !server->Received<CS_GotoBattleCity>().empty(); }, 5s);
  ASSERT_FALSE(server->Received<CS_GotoBattleCity>().empty());
  EXPECT_EQ(server->Received<CS_GotoBattleCity>().back()->SceneType, 11001);
  EXPECT_EQ(server->Received<CS_GotoBattleCity>().back()->Id, 1);
  EXPECT_EQ(server->Received<CS_GotoBattleCity>().back()->ArmyId, 1);
  EXPECT_TRUE(RunUntil([&] { return Shows("You have joined the battle for the city."); }, 3s));

  Advance(1s);
  Tap(window->node->FindDeep("scores", false));
  RunUntil([&] { return IsShown("CityBetScoreViewWindow"); }, 5s);
  Frame(3);
  EXPECT_TRUE(Shows("My score: 350"));
  Picture("CityBetScoreViewWindow");
  Tap("CityBetScoreViewWindow/close");
  Frame(3);

  // The call comes back as a question that takes the map to the city.
  Tap(window->massBtn);
  RunUntil([&] { return IsShown("MsgWindow"); }, 5s);
  EXPECT_TRUE(Shows("Imperial Capital (256,256)"));
  Picture("CityCallBattle");
  Tap("MsgWindow/ConfirmBtn");
  RunUntil([&] { return !IsShown("CityBetWindow"); }, 5s);
  Advance(2s);
  EXPECT_EQ(WorldMapStage::Instance()->Manager()->GetCurrentIndex(false), WorldMapIndex(256, 256, false));
}

TEST_F(ContestJourney, TheActivityCentreOpensTheContestAtItsFirstCity) {
  ASSERT_TRUE(PlayIntoTheCity("Ann"));
  DismissUnlockNotices();
  // More notices follow once the first have gone.
  Advance(2s);
  DismissUnlockNotices();
  Tap("MainCityWindow/LeftObg/activities/button/icon");
  RunUntil([&] { return IsShown("ActivityCenterWindow"); }, 5s);
  Advance(1s);
  ASSERT_TRUE(IsShown("ActivityCenterWindow")) << AllTexts();
  const Ref<Node> entry = UIUtils::GetActiveItem(ActivityCenterUIItem::kCityActivity);
  ASSERT_TRUE(entry);
  EXPECT_TRUE(Shows("Imperial Capital  Northern Seat  Southern Seat")) << AllTexts();
  Picture("ActivityCenterContest");
  Tap(entry);
  RunUntil([&] { return IsShown("CityBetWindow"); }, 5s);
  const Ref<CityBetWindow> window = UIManager::Instance().FindWindow<CityBetWindow>();
  ASSERT_TRUE(window);
  RunUntil([&] { return window->cityData != nullptr; }, 5s);
  EXPECT_EQ(window->cityData->CityId, 1);
  EXPECT_EQ(window->citys, (List<int32_t>{1, 2, 3}));
}

TEST_F(ContestJourney, ASiegeTaskPaysOnceForAHeldCityAndSearchesTheMapForMore) {
  ASSERT_TRUE(OntoTheMap());
  server->RunCommand("hold 6");
  TabPageHub::Open<DailyActivityWindow>();
  RunUntil([&] { return IsShown("TabPageWindowButton_45"); }, 5s);
  Tap("TabPageWindowButton_45");
  const auto page = [] { return UIManager::Instance().FindWindow<DailyActivityWindow>()->GetPage<SiegeTask>(); };
  RunUntil(
      [&] { return page() && !server->Received<CS_CityAwardAct>().empty() && CanTap(page()->ui.buttonEffect->node); },
      5s);
  ASSERT_TRUE(page());
  EXPECT_EQ(page()->sceneType, 11004);
  EXPECT_EQ(page()->ui.titleDescribe->Value(), "Take a stronghold");
  EXPECT_EQ(server->Received<CS_CityAwardAct>().back()->CityType, 11004);
  // The period as month, day and time of day, its start and its end.
  EXPECT_TRUE(std::regex_match(page()->ui.time->Value(), std::regex(R"(\d\d/\d\d \d\d:\d\d ~ \d\d/\d\d \d\d:\d\d)")))
      << page()->ui.time->Value();
  Picture("SiegeTask");

  // The player holds a stronghold, so the reward is ready; once claimed the button greys and says so.
  const int64_t gold = server->CurrentPlayer().Count(kGold);
  Tap(page()->ui.buttonEffect->node);
  RunUntil([&] { return Shows("Claimed"); }, 5s);
  EXPECT_EQ(server->CurrentPlayer().Count(kGold), gold + 150);
  EXPECT_FALSE(CanTap(page()->ui.buttonEffect->node));

  Tap(page()->node->FindDeep("goto", false));
  RunUntil([&] { return !server->Received<CS_Seach_City>().empty(); }, 10s);
  ASSERT_FALSE(server->Received<CS_Seach_City>().empty());
  EXPECT_EQ(server->Received<CS_Seach_City>().back()->SceneType, 11004);
}

TEST_F(ContestJourney, ACountysSystemArmyRecruitsAndAPlayerArmyIsDispatchedToItsGarrison) {
  ASSERT_TRUE(OntoTheMap());
  server->RunCommand("grant 13:20000,14:20000");
  server->RunCommand("hold 4");
  OpenCityMenu(128, 128);
  Tap("SelectMenu(Clone)/slot1/button");
  RunUntil([&] { return IsShown("WorldCountyWindow"); }, 5s);
  const Ref<WorldCountyWindow> window = UIManager::Instance().FindWindow<WorldCountyWindow>();
  ASSERT_TRUE(window);
  Frame(3);
  EXPECT_EQ(server->Received<CS_SysArmyDef>().back()->CityId, 4);
  // The system army first, then the three dispatch slots of the sample settings.
  ASSERT_EQ(window->armyDatas.Count(), 4);
  EXPECT_TRUE(window->ui.infoPanel->ActiveSelf());
  EXPECT_EQ(window->infoPanel.wood->Value(), "3000");
  EXPECT_EQ(window->infoPanel.food->Value(), "5000");
  Picture("WorldCountyWindow");

  Tap(window->infoPanel.cdBtnEffect);
  RunUntil([&] { return !server->Received<CS_SysArmyMake>().empty(); }, 5s);
  EXPECT_EQ(server->Received<CS_SysArmyMake>().back()->Oper, 0);
  RunUntil([&] { return window->curArmyData && window->curArmyData->time > 0; }, 5s);
  Frame(3);
  EXPECT_FALSE(CanTap(window->infoPanel.cdBtnEffect)) << "replenishing";
  // The companies fill when the count-down ends; the garrison asked for again shows them full, and a second
  // recruitment is refused here.
  Advance(10min);
  EXPECT_TRUE(CanTap(window->infoPanel.cdBtnEffect)) << "replenished";
  GameDocument::Instance()->CountyManager->OpenCityDef(4);
  RunUntil(
      [&] {
        return window->curArmyData && std::ranges::all_of(window->curArmyData->soldierInfo, [](const auto& group) {
                 return group->SoldNum >= group->SoldNumMax;
               });
      },
      5s);
  Tap(window->node->FindDeep("goldRecruit", false));
  EXPECT_TRUE(RunUntil([&] { return Shows("Every company of this army is at full strength."); }, 3s));
  EXPECT_EQ(server->Received<CS_SysArmyMake>().size(), 1u);

  // A free slot: compose one hero with soldiers and send it.
  Advance(3s);
  Tap(window->ui.listView->ui.list[1]->node);
  Frame(3);
  EXPECT_TRUE(window->ui.btnPanel->ActiveSelf());
  Tap(window->node->FindDeep("compose", false));
  Frame(3);
  ASSERT_TRUE(window->ui.heroPanel->ActiveSelf());
  ASSERT_TRUE(window->heroPanel.listView->ui.list[0]->node->ActiveSelf()) << "the player has an idle hero";
  Tap(window->heroPanel.listView->ui.list[0]->node);
  Frame(2);
  ASSERT_EQ(window->tempArmyInfoList.Count(), 1);
  Picture("WorldCountyHeroes");
  Tap(window->node->FindDeep("next", false));
  Frame(3);
  ASSERT_TRUE(window->ui.soldierPanel->ActiveSelf());
  Picture("WorldCountySoldiers");
  // A hero sent with no soldiers is refused before anything is sent; the choice is kept on the army meanwhile.
  const Ref<Slider> soldiers = window->soldierPanel.sliderPro->slider;
  const float chosen = soldiers->Value();
  ASSERT_GE(chosen, 1);
  soldiers->SetValue(0);
  Tap(window->node->FindDeep("confirm", false));
  Frame(2);
  EXPECT_TRUE(Shows("Give every hero of the company soldiers first.")) << AllTexts();
  EXPECT_TRUE(server->Received<CS_DispatchArmyMake>().empty());
  EXPECT_EQ(window->curArmyData->soldierInfo, window->tempArmyInfoList);
  soldiers->SetValue(chosen);
  Advance(3s);
  Tap(window->node->FindDeep("confirm", false));
  RunUntil([&] { return !server->Received<CS_DispatchArmyMake>().empty(); }, 5s);
  ASSERT_FALSE(server->Received<CS_DispatchArmyMake>().empty());
  const auto dispatch = server->Received<CS_DispatchArmyMake>().back();
  EXPECT_EQ(dispatch->ArmyId, 1);
  ASSERT_EQ(dispatch->ArmyDispatch.size(), 1u);
  EXPECT_GE(dispatch->ArmyDispatch[0]->SoldNum, 1);
  // The garrison comes back with the army in its slot, which stays the one shown.
  RunUntil([&] { return window->data && !window->data->ArmyDispatch.empty(); }, 5s);
  Frame(3);
  EXPECT_EQ(window->curArmyData->armyId, 1);
  EXPECT_EQ(window->curArmyData->dataType, CountyArmyData::DataType::Player);
  EXPECT_TRUE(window->curArmyData->soldierInfo[0] != nullptr);
  // Its power is counted as the lord's other army windows count it: the soldiers at their kind's power and the hero's.
  {
    const auto& sent = *dispatch->ArmyDispatch[0];
    const ArmyFormation army(
        New<ArmyInfoOne>(ArmyInfoOne{.ArmyInfo = {New<GroupInfo>(GroupInfo{
                                         .HeroId = sent.HeroId, .SoldId = sent.SoldId, .SoldNum = sent.SoldNum})}}));
    const Ref<CountyArmyListItem> row = window->ui.listView->ui.list[1]->node->Get<CountyArmyListItem>();
    ASSERT_TRUE(row);
    EXPECT_EQ(row->power->Value(), army.ActualPower());
  }
  Picture("WorldCountyDispatched");

  Tap(window->node->FindDeep("recall", false));
  RunUntil([&] { return window->data && window->data->ArmyDispatch.empty(); }, 5s);
  EXPECT_TRUE(server->Received<CS_DispatchArmyMake>().back()->ArmyDispatch.empty());
}

// "Power up" sends its order and forgets it: a double tap still pays its 100 gold once, for one level.
TEST_F(ContestJourney, ADoubleTapOnPowerUpPaysOnce) {
  ASSERT_TRUE(OntoTheMap());
  // A lord far enough on that the garrison's groups are below the top of their power-ups.
  server->CurrentPlayer().Data().PlayerLevel = 10;
  server->RunCommand("hold 4");
  OpenCityMenu(128, 128);
  Tap("SelectMenu(Clone)/slot1/button");
  RunUntil([&] { return IsShown("WorldCountyWindow"); }, 5s);
  const Ref<WorldCountyWindow> window = UIManager::Instance().FindWindow<WorldCountyWindow>();
  ASSERT_TRUE(window);
  Frame(3);
  ASSERT_TRUE(window->curArmyData && !window->curArmyData->soldierInfo.empty());
  const int32_t level = window->curArmyData->soldierInfo[0]->Level;
  server->RunCommand("set 10 1000");
  Frame(3);
  const int64_t gold = server->CurrentPlayer().Count(10);
  QuickTaps(window->node->FindDeep("powerUp", false), {70ms});
  Advance(2s);
  const auto orders = server->Received<CS_SysArmyMake>();
  EXPECT_EQ(std::ranges::count(orders, 2, [](const auto& order) { return order->Oper; }), 1);
  EXPECT_EQ(gold - server->CurrentPlayer().Count(10), 100);
  ASSERT_TRUE(window->curArmyData && !window->curArmyData->soldierInfo.empty());
  EXPECT_EQ(window->curArmyData->soldierInfo[0]->Level, level + 1);
}

TEST_F(ContestJourney, AStrongholdsGarrisonRecruitsForGoldAndItsSecondCityPaysItsResources) {
  ASSERT_TRUE(OntoTheMap());
  server->RunCommand("grant 10:2000,13:20000,14:20000");
  server->RunCommand("hold 6");
  // Without an answer there is no garrison to show: nothing opens, and the menu can be used again.
  server->Withhold<CS_SysArmyDef>();
  OpenCityMenu(150, 150);
  Tap("SelectMenu(Clone)/slot2/button");
  Advance(20s);
  ASSERT_EQ(server->Received<CS_SysArmyDef>().size(), 1u);
  EXPECT_FALSE(IsShown("WorldDeploymentWindow"));
  server->Restore<CS_SysArmyDef>();
  OpenCityMenu(150, 150);
  Tap("SelectMenu(Clone)/slot2/button");
  RunUntil([&] { return IsShown("WorldDeploymentWindow"); }, 5s);
  const Ref<WorldDeploymentWindow> deployment = UIManager::Instance().FindWindow<WorldDeploymentWindow>();
  ASSERT_TRUE(deployment);
  Frame(3);
  // The cost texts go by position: food first, then wood.
  EXPECT_EQ(deployment->ui.ironValue->Value(), "5000");
  EXPECT_EQ(deployment->ui.foodValue->Value(), "3000");
  EXPECT_EQ(deployment->ui.woodValue->Value(), "0");
  EXPECT_EQ(deployment->ui.cost->Value(), "150");
  Picture("WorldDeploymentWindow");
  // Gold buys the time, not the resources: short of food, even the gold recruit is refused and nothing is sent.
  server->RunCommand("set 13 0");
  Frame(2);
  Tap(deployment->ui.goldBtn->node);
  RunUntil([&] { return IsShown("MsgWindow"); }, 3s);
  EXPECT_TRUE(Shows("You lack the resources this recruitment costs.")) << AllTexts();
  Tap("MsgWindow/ConfirmBtn");
  Frame(2);
  EXPECT_TRUE(server->Received<CS_SysArmyMake>().empty());
  server->RunCommand("grant 13:20000");
  Frame(2);
  const int64_t gold = server->CurrentPlayer().Count(kGold);
  Tap(deployment->ui.goldBtn->node);
  RunUntil([&] { return IsShown("MsgWindow"); }, 3s);
  Tap("MsgWindow/ConfirmBtn");
  RunUntil([&] { return !server->Received<CS_SysArmyMake>().empty(); }, 5s);
  EXPECT_EQ(server->Received<CS_SysArmyMake>().back()->Oper, 1);
  RunUntil([&] { return server->CurrentPlayer().Count(kGold) == gold - 150; }, 5s);
  EXPECT_EQ(server->CurrentPlayer().Count(kGold), gold - 150);
  EXPECT_FALSE(IsShown("WorldCountyWindow")) << "a stronghold has no county garrison";
  Tap("WorldDeploymentWindow/close");
  Frame(3);

  OpenCityMenu(150, 150);
  Tap("SelectMenu(Clone)/slot1/button");
  RunUntil([&] { return IsShown("SecondCityWindow"); }, 5s);
  const Ref<SecondCityWindow> city = UIManager::Instance().FindWindow<SecondCityWindow>();
  ASSERT_TRUE(city);
  RunUntil([&] { return city->mes != nullptr; }, 5s);
  Frame(3);
  EXPECT_EQ(city->CityName->Value(), "Ravenhold");
  ASSERT_EQ(city->camps.Count(), 4);
  EXPECT_FALSE(city->resButtons[0]->resImg->node->Parent()->ActiveSelf()) << "nothing gathered yet";
  Advance(61s);
  Frame(2);
  EXPECT_TRUE(city->resButtons[0]->resImg->node->Parent()->ActiveSelf());
  Picture("SecondCityWindow");
  // Read again (the line back, a late reply, a new day) it asks for the same city as its opening did.
  const size_t asked = server->Received<CS_CitySimulate>().size();
  UIManager::Instance().ReadAgain();
  Frame(3);
  ASSERT_EQ(server->Received<CS_CitySimulate>().size(), asked + 1);
  EXPECT_EQ(server->Received<CS_CitySimulate>().back()->CityId, city->cityId);
  EXPECT_EQ(city->CityName->Value(), "Ravenhold");
  // The store of the time since the city's period began, at 500 copper and 2,000 of each resource an hour, on both
  // sides, and nothing more; the new period begins at the collection.
  sandbox::Player& me = server->CurrentPlayer();
  std::map<int, int64_t> before;
  for (const int item : {12, 13, 14, 15, 16}) before[item] = me.Count(item);
  const int64_t periodBegan = city->mes->StartTime;
  Tap(city->resButtons[1]->resImg->node->Parent());
  RunUntil([&] { return !server->Received<CS_CitySimulateRes>().empty(); }, 5s);
  RunUntil([&] { return IsShown("ItemsGainWindow"); }, 5s);
  const int64_t gathered = city->mes->StartTime - periodBegan;
  EXPECT_GE(gathered, 61'000);
  for (const int item : {12, 13, 14, 15, 16}) {
    EXPECT_EQ(me.Count(item), before[item] + (item == 12 ? 500 : 2000) * gathered / 3'600'000) << item;
    EXPECT_EQ(UIUtils::GetItemNumByConfigId(item), me.Count(item)) << item;
  }
  EXPECT_TRUE(IsShown("ItemsGainWindow"));
  Picture("SecondCityCollected");
  Advance(3s);
  Tap("ItemsGainWindow/_backGround");
  RunUntil([&] { return !IsShown("ItemsGainWindow"); }, 3s);

  // A camp opens the soldier camp window for training there.
  Tap(city->camps[2]->node);
  RunUntil([&] { return IsShown("SoldierCampWindow"); }, 5s);
  EXPECT_TRUE(IsShown("SoldierCampWindow"));
  Picture("SecondCitySoldierCamp");
}

}  // namespace
}  // namespace game
