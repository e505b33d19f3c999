#include "assets/AC_Scenes.h"
#include "assets/AssetBundleManager.h"
#include "city/buildings/CityBuildBase.h"
#include "city/scene/CityCamera.h"
#include "city/scene/CitySceneManager.h"
#include "city/ui/MyCityUIInterface.h"
#include "city/ui/TipUI.h"
#include "city/watchtower/CityBuildWarningTower.h"
#include "city/watchtower/WarningTowerManager.h"
#include "city/watchtower/WarningTowerWindow.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/text/Text.h"
#include "guild/mass/GangBattleWindow.h"
#include "guild/mass/MassInfoWindow.h"
#include "player/PlayerManager.h"
#include "protocol/army/Armies.h"
#include "protocol/city/Warnings.h"
#include "protocol/social/Chat.h"
#include "protocol/worldmap/Marches.h"
#include "sandbox/GameServer.h"
#include "social/chat/ChatManager.h"
#include "tests/guild/GuildSteps.h"
#include "tests/troops/TroopsJourney.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Formats.h"

namespace game {
namespace {

constexpr int kWatchtower = 110;

class WarningTowerWindowJourney : public TroopsJourney {
 protected:
  static WarningTowerManager& Tower() { return *GameDocument::Instance()->WarningTowerManager; }

  Ref<WarningTowerWindow> OpenFromTheTower() {
    EnterCity();
    // The tower stands in a corner that the HUD covers: the camera goes there first, as a player would pan.
    const Vec3 at = Tower_()->node->Position();
    CitySceneManager::Instance()->mCityCamera->node->Get<CameraTranslation>()->SetTarget(Vec3(at.x, at.y, 0), true);
    Frame(2);
    Tap(Tower_()->node);
    Advance(1s);
    Tap(MyCityUIInterface::Instance()->tipMenu->Btns[2]);
    Frame(3);
    return UIManager::Instance().FindWindow<WarningTowerWindow>();
  }
  static Ref<CityBuildWarningTower> Tower_() {
    return CitySceneManager::Instance()->GetCityBuildBase(kWatchtower).As<CityBuildWarningTower>();
  }
  Ref<WarningTowerListItem> FirstRow() { return Find("WarningTowerWindow/row(Clone)")->Get<WarningTowerListItem>(); }
};

TEST_F(WarningTowerWindowJourney, AnAttackCountsDownShowsItsArmyAndAsksForHelpOnce) {
  auto window = OpenFromTheTower();
  ASSERT_TRUE(window);
  EXPECT_TRUE(window->noWarningObj->ActiveSelf());
  EXPECT_FALSE(Tower_()->fireEffect->ActiveSelf());
  Picture("WarningTowerWindowEmpty");

  server->RunCommand("attack 3");
  Frame(3);
  EXPECT_FALSE(window->noWarningObj->ActiveSelf());
  EXPECT_TRUE(Tower_()->fireEffect->ActiveSelf());
  const auto row = FirstRow();
  ASSERT_TRUE(row);
  EXPECT_EQ(row->transformData.enemy.nameLbl->Value(), "Lord Varn");
  // The march heads for the city where it stands on the world map.
  const auto& own = *GameDocument::Instance()->PlayerManager->mPlayerData;
  ASSERT_GT(own.X, 0);
  EXPECT_EQ(row->transformData.myself.vec2Lbl->Value(), UIUtils::GetPositionWithUnderLine(own.X, own.Y, true));
  EXPECT_EQ(row->transformData.timeLbl->Value(), "00:05:00");
  EXPECT_EQ(row->transformData.timeTrans->AnchoredPosition().y, WarningTowerListItem::TimeHeighUp);
  EXPECT_EQ(row->transformData.targetTrans->AnchoredPosition().x, WarningTowerListItem::TimeWidthCenter);
  Advance(3s);
  EXPECT_EQ(row->transformData.timeLbl->Value(), "00:04:57");
  Picture("WarningTowerWindow");

  // The attacker's army, group by group.
  Tap(row->transformData.enemyInfoBtn->node);
  Frame(3);
  EXPECT_TRUE(window->view->node->ActiveSelf());
  EXPECT_EQ(window->view->gridCount->ItemUsed.Count(), 3);
  EXPECT_TRUE(Shows("Swordsmen"));
  Picture("WarningTowerEnemyInfo");
  Tap(window->view->returnBtn->node);
  Frame(2);
  EXPECT_FALSE(window->view->node->ActiveSelf());

  // Help is asked once; a second tap says so and sends nothing.
  Tap(row->transformData.helpBtn->node);
  Frame(4);
  ASSERT_EQ(server->Received<CS_WarnHelp>().size(), 1u);
  EXPECT_EQ(row->transformData.helpLbl->Value(), WarningTowerManager::AskedForHelpLabel());
  Tap(row->transformData.helpBtn->node);
  Frame(2);
  EXPECT_TRUE(Shows("Help has already been asked for."));
  EXPECT_EQ(server->Received<CS_WarnHelp>().size(), 1u);

  // A march that has arrived is over: its warning is released and the tower is empty again, for good.
  Advance(285s);
  ASSERT_EQ(Tower().dataList().size(), 1u);
  EXPECT_TRUE(row->transformData.timeLbl->node->ActiveSelf());
  Advance(15s);
  Frame(3);
  EXPECT_TRUE(Tower().dataList().empty());
  EXPECT_TRUE(window->noWarningObj->ActiveSelf());
  EXPECT_FALSE(Tower_()->fireEffect->ActiveSelf());
}

class WarningTowerHelpJourney : public GuildSteps<WarningTowerWindowJourney> {};

// The call for help goes to the guild in the voice of the lord under attack: it names his attacker and the place of
// his city that the march heads for.
TEST_F(WarningTowerHelpJourney, TheGuildHearsWhoAttacksTheCityAndWhere) {
  FoundAGuild();
  auto window = OpenFromTheTower();
  ASSERT_TRUE(window);
  server->RunCommand("attack 3");
  Frame(3);
  const auto row = FirstRow();
  ASSERT_TRUE(row);
  Tap(row->transformData.helpBtn->node);
  Frame(6);
  ASSERT_EQ(server->Received<CS_PlayerChat>().size(), 1u);
  const CS_PlayerChat& posted = *server->Received<CS_PlayerChat>().back();
  EXPECT_EQ(posted.Chanel, proto::ChatChanel::GangChanel);
  const auto& own = *GameDocument::Instance()->PlayerManager->mPlayerData;
  const std::string line = ChatManager::GetMsg(posted.Msg);
  EXPECT_NE(line.find("I am under attack by Lord Varn at "), std::string::npos) << line;
  EXPECT_NE(line.find(fmt::format("({},{})</color>. Send help!", own.X, own.Y)), std::string::npos) << line;
  EXPECT_TRUE(Shows("Your guild has been asked for help.")) << AllTexts();

  // The guild's channel shows the line as its mates read it.
  window->FinishWindow();
  Frame(3);
  Tap("MainCityWindow/Bottom/chat");
  RunUntil([&] { return IsShown("ChatWindow"); }, 3s);
  Tap("ChatWindow/tabs/guild");
  Frame(4);
  EXPECT_TRUE(Shows(fmt::format("I am under attack by Lord Varn at ({},{}). Send help!", own.X, own.Y))) << AllTexts();
  Picture("ChatWindowCallForHelp");
}

// The lord's own call stands on his guild's help page beside his mates' calls; its details offer him nothing to send
// and count down to the march's arrival.
TEST_F(WarningTowerHelpJourney, TheLordsOwnCallIsListedOnTheGuildsHelpPageAndItsDetailsCountDownToTheMarch) {
  FoundAGuild();
  auto window = OpenFromTheTower();
  ASSERT_TRUE(window);
  server->RunCommand("attack 1");
  Frame(3);
  ASSERT_TRUE(FirstRow());
  Tap(FirstRow()->transformData.helpBtn->node);
  Frame(6);
  window->FinishWindow();
  Frame(3);

  Tap("MainCityWindow/Right/battle/button/icon");
  ASSERT_TRUE(RunUntil([&] { return IsShown("GangBattleWindow"); }, 5s));
  Frame(3);
  Tap("GangBattleWindow/tabs/help");
  Frame(3);
  const auto list = UIManager::Instance().FindWindow<GangBattleWindow>();
  ASSERT_TRUE(list);
  const Ref<Node> shown = list->listView->list->ContentAt(0);
  const Ref<GangBattleListItem> row = shown ? shown->Get<GangBattleListItem>() : Ref<GangBattleListItem>();
  ASSERT_TRUE(row) << AllTexts();
  EXPECT_TRUE(Shows("Lord Varn"));
  EXPECT_EQ(row->btnLbl->Value(), "View") << "nobody joins his own call";
  const size_t asked = server->Received<CS_WarnHelpInfoMore>().size();
  Tap(row->infoBtn->node);
  ASSERT_TRUE(RunUntil([&] { return IsShown("MassInfoWindow"); }, 5s));
  EXPECT_EQ(server->Received<CS_WarnHelpInfoMore>().size(), asked + 1);
  Frame(3);
  const auto info = UIManager::Instance().FindWindow<MassInfoWindow>();
  ASSERT_TRUE(info);
  EXPECT_FALSE(info->actionObj->ActiveSelf()) << "the lord helped is the lord himself";
  // It stays open, counting down to the march's arrival, and closes when the march lands.
  Advance(60s);
  EXPECT_TRUE(IsShown("MassInfoWindow"));
  Picture("MassInfoWindowOwnCall");
  Advance(5min);
  EXPECT_FALSE(IsShown("MassInfoWindow"));
  EXPECT_TRUE(server->Received<CS_WarnHelpApply>().empty());
}

TEST_F(WarningTowerWindowJourney, AMarchWithHiddenDetailsReadsUnknownAndHasNoButtons) {
  auto window = OpenFromTheTower();
  ASSERT_TRUE(window);
  // The tower hides the marcher; the march's target is the player's own city, which the server always names.
  Tower().SC_WaringInfoListener(New<SC_WarningInfo>(SC_WarningInfo{
      .WarningInfo = New<WarningInfo>(WarningInfo{
          .ToPos = New<WarningPosInfo>(WarningPosInfo{.X = 220, .Y = 352, .Name = "Ann"}), .Id = 8, .Type = 1})}));
  Frame(3);
  const auto row = FirstRow();
  ASSERT_TRUE(row);
  EXPECT_EQ(row->transformData.timeLbl->Value(), "???");
  EXPECT_EQ(row->transformData.enemy.nameLbl->Value(), "???");
  EXPECT_EQ(row->transformData.myself.nameLbl->Value(), "Ann");
  EXPECT_FALSE(row->transformData.helpBtn->node->ActiveSelf());
  EXPECT_FALSE(row->transformData.enemyInfoBtn->node->ActiveSelf());
  EXPECT_EQ(row->transformData.targetTrans->AnchoredPosition().x, WarningTowerListItem::TimeWidthRight);
  Picture("WarningTowerWindowMarch");
  // Nothing known of its army: a tip and no details.
  row->EnemyInfo();
  Frame(2);
  EXPECT_TRUE(Shows("Nothing is known of this army yet."));
  EXPECT_FALSE(window->view->node->ActiveSelf());
  Advance(10s);
  EXPECT_FALSE(row->transformData.arrivedLbl->node->ActiveSelf());
}

// Another account's attack is warned by the path of any lord's march: his name, the city it heads for and his army,
// and called off with the march.
TEST_F(WarningTowerWindowJourney, AnAttackByAnotherAccountIsWarnedAsAnyLordsAndGoesWhenHeCallsItBack) {
  auto window = OpenFromTheTower();
  ASSERT_TRUE(window);
  const auto ann = server->CurrentPlayer().Data();
  server->AutoRoleName = "Bob2";
  server->SignInAway("bob");
  server->RunCommand("addsold 1000");
  ASSERT_TRUE(server->Receive(New<CS_ArmyConf>(CS_ArmyConf{
      .TeamId = 1,
      .ArmyConf = {New<GroupInfo>(GroupInfo{.Pos = 2003, .HeroId = 10027, .SoldId = 1001, .SoldNum = 300})}})));
  ASSERT_TRUE(server->Receive(New<CS_GotoBattle>(CS_GotoBattle{.Posx = ann.X,
                                                               .Posy = ann.Y,
                                                               .SceneType = 10,
                                                               .Id = ann.Id,
                                                               .ArmyId = 1,
                                                               .GotoType = static_cast<int32_t>(GotoType::GotoAtt)})));
  Frame(3);
  EXPECT_FALSE(window->noWarningObj->ActiveSelf());
  EXPECT_TRUE(Tower_()->fireEffect->ActiveSelf());
  const auto row = FirstRow();
  ASSERT_TRUE(row);
  EXPECT_EQ(row->transformData.enemy.nameLbl->Value(), "Bob2");
  EXPECT_EQ(row->transformData.myself.vec2Lbl->Value(), UIUtils::GetPositionWithUnderLine(ann.X, ann.Y, true));
  Picture("WarningTowerWindowAccount");
  Tap(row->transformData.enemyInfoBtn->node);
  Frame(3);
  EXPECT_TRUE(window->view->node->ActiveSelf());
  EXPECT_EQ(window->view->gridCount->ItemUsed.Count(), 1) << "his one group";
  EXPECT_TRUE(Shows("Swordsmen"));
  Picture("WarningTowerAccountArmy");
  Tap(window->view->returnBtn->node);
  Frame(2);

  ASSERT_TRUE(server->Receive(New<CS_ArmyRecall>(CS_ArmyRecall{.ArmyId = 1})));
  Frame(3);
  EXPECT_TRUE(Tower().dataList().empty());
  EXPECT_TRUE(window->noWarningObj->ActiveSelf());
  EXPECT_FALSE(Tower_()->fireEffect->ActiveSelf());
}

}  // namespace
}  // namespace game
