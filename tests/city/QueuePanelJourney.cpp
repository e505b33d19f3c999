#include "army/TeamManager.h"
#include "assets/AC_Scenes.h"
#include "assets/AssetBundleManager.h"
#include "city/hud/MainCityWindow.h"
#include "city/queues/FuncQueueManager.h"
#include "city/queues/QueueContent.h"
#include "city/queues/QueueOptionItem.h"
#include "city/scene/CitySceneManager.h"
#include "city/troops/SoldierCamp.h"
#include "city/troops/SoldierCampManager.h"
#include "city/windows/BuildLevelUpWindow.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/scene/Scene.h"
#include "network/ServerConnector.h"
#include "player/PlayerManager.h"
#include "player/vip/PlayerVipWindow.h"
#include "protocol/city/Queues.h"
#include "protocol/city/Training.h"
#include "protocol/player/Player.h"
#include "protocol/player/Privileges.h"
#include "protocol/worldmap/Escort.h"
#include "protocol/worldmap/Teams.h"
#include "tests/city/CityJourney.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Formats.h"
#include "worldmap/escort/EscortManager.h"

namespace game {
namespace {

constexpr std::string_view kPanel = "MainCityWindow/queuePanel";

Ptr<QueueInfo> Slot(int32_t id, int32_t state = 0) { return New<QueueInfo>(QueueInfo{.Id = id, .State = state}); }

class QueuePanelJourney : public CityJourney {
 protected:
  ~QueuePanelJourney() override { UIManager::Instance().FinishAllWindow(); }

  Ref<QueueContent> OpenHud() {
    const auto hud = UIManager::Instance().OpenWindowReturnWin<MainCityWindow>({.hideTop = true});
    hud->InitButtonState(true);
    Frame(2);
    return Find(kPanel)->Get<QueueContent>();
  }

  static std::string Path(std::string_view rest) { return Concat(kPanel, "/", rest); }
  Ref<QueueOptionItem> Row(int32_t slot) {
    return Find(Path(Concat("rows/", std::to_string(slot))))->Get<QueueOptionItem>();
  }
  List<std::string> RowNames(const Ref<QueueContent>& panel) {
    List<std::string> names;
    for (const auto& row : panel->queueOptionItemsList) names.push_back(row->node->Name());
    return names;
  }
  static FuncQueueManager& Queues() { return *GameDocument::Instance()->FuncQueueManager; }
};

TEST_F(QueuePanelJourney, TheTabsFollowTheQueuesAndTheBusyRowCountsDown) {
  LogIn();
  EnterCity();
  const auto panel = OpenHud();
  // Nothing is busy: collapsed on the building tab, with every kind counted.
  EXPECT_TRUE(panel->isOut);
  EXPECT_FALSE(IsShown(Path("rows")));
  EXPECT_EQ(TextOf(Path("tabs/build/count")), "0/3");
  EXPECT_EQ(TextOf(Path("tabs/research/count")), "0/1");
  EXPECT_EQ(TextOf(Path("tabs/army/count")), "0/2");
  EXPECT_EQ(TextOf(Path("tabs/train/count")), "0/1");

  Tap(Path("tabs/build"));
  EXPECT_FALSE(panel->isOut);
  EXPECT_TRUE(IsShown(Path("tabs/build/marker")));
  EXPECT_TRUE(IsShown(Path("builder")));
  // Usable before locked, the timed slot last.
  EXPECT_EQ(RowNames(panel), (List<std::string>{"1", "2", "3"}));
  EXPECT_EQ(TextOf(Path("rows/1/idleTxt")), "Builders are free");
  EXPECT_EQ(TextOf(Path("rows/2/lockTxt")), "Opens at VIP 3");
  // The bought-builder slot is not held: it offers the hire, which a new lord has never made.
  EXPECT_TRUE(IsShown(Path("rows/3/tempShowObj")));
  EXPECT_EQ(TextOf(Path("rows/3/activityBtn")), "Hire");
  EXPECT_FALSE(IsShown(Path("rows/3/commonShowObj")));

  // An upgrade fills slot 1 with the next full SC_Queues.
  server->RunCommand("set 13 10000000");
  Await(Buildings().Request_UpdagerBuilding(kMainHall));
  Frame(2);
  EXPECT_EQ(TextOf(Path("tabs/build/count")), "1/3");
  EXPECT_TRUE(IsShown(Path("rows/1/go_work")));
  EXPECT_EQ(TextOf(Path("rows/1/workTxt")), "Upgrading");
  EXPECT_EQ(TextOf(Path("rows/1/btn_speedUp")), "Speed up");
  EXPECT_FALSE(IsShown(Path("rows/1/btn_zhaohui")));
  Advance(10s);
  EXPECT_EQ(TextOf(Path("rows/1/timeTxt")), "00:00:49");
  EXPECT_NEAR(Row(1)->mSlider->Value(), 11.f / 60, 0.02f);
  DismissNotices();
  Picture("QueuePanelBuilding");

  // A free-finish allowance relabels the button once the time left falls below it.
  server->RunCommand("buff 3 60 0");
  Frame(2);
  EXPECT_EQ(TextOf(Path("rows/1/btn_speedUp")), "Free");
  EXPECT_TRUE(Row(1)->IsEqualId(1, 1001));  // by the building's type
  EXPECT_TRUE(Row(1)->IsEqualId(1, kMainHall));
  EXPECT_TRUE(Row(1)->IsEqualId(1, 0));
  EXPECT_FALSE(Row(1)->IsEqualId(2, 0));
  EXPECT_EQ(panel->GetQueueItem(1, 1001), Row(1));
  EXPECT_FALSE(panel->GetQueueItem(1, 107));
  EXPECT_EQ(UIUtils::GetQueueItemBtn(1, kMainHall), Row(1)->btn_speedUp);
  EXPECT_FALSE(UIUtils::GetQueueItemBtn(2, 0));

  DismissNotices();
  // Another tab; the open button collapses and expands again.
  Tap(Path("tabs/army"));
  EXPECT_EQ(RowNames(panel), (List<std::string>{"21", "22"}));
  EXPECT_FALSE(IsShown(Path("builder")));
  EXPECT_FALSE(IsShown(Path("rows/21/idleJumpBtn")));  // armies set out from the map
  Tap(Path("tabs/open"));
  EXPECT_TRUE(panel->isOut);
  EXPECT_FALSE(IsShown(Path("tabs/army/marker")));
  Tap(Path("tabs/open"));
  EXPECT_FALSE(panel->isOut);
  EXPECT_TRUE(IsShown(Path("tabs/army/marker")));
  panel->HideQueueContent();
  EXPECT_TRUE(panel->isOut);

  // The job's end empties the slot again.
  Advance(55s);
  Tap(Path("tabs/build"));
  EXPECT_TRUE(IsShown(Path("rows/1/go_idle")));
  EXPECT_EQ(TextOf(Path("tabs/build/count")), "0/3");
}

TEST_F(QueuePanelJourney, HiringTheExtraBuilderAgainAsksOnceTheTutorialIsOverAndOpensTheSlot) {
  LogIn();
  EnterCity();
  OpenHud();
  Tap(Path("tabs/build"));
  const auto asked = server->Received<CS_BuyTimeQueue>().size();
  Tap(Path("rows/3/activityBtn"));
  Frame(2);
  // The question names the price that the hire takes.
  ASSERT_TRUE(Shows("Hire the extra builder for two days for 200 gold?"));
  Tap("MsgWindow/CancelBtn");
  Frame(3);
  EXPECT_EQ(server->Received<CS_BuyTimeQueue>().size(), asked);  // no sends nothing

  Tap(Path("rows/3/activityBtn"));
  Frame(2);
  Picture("QueuePanelHireAgain");
  const int64_t gold = server->CurrentPlayer().Count(10);
  Tap("MsgWindow/ConfirmBtn");
  Frame(3);
  EXPECT_EQ(server->Received<CS_BuyTimeQueue>().back()->QueueId, 3);
  EXPECT_EQ(server->CurrentPlayer().Count(10), gold - 200);
  // Bought: the slot is usable, and its validity counts down beside the mark.
  EXPECT_TRUE(IsShown(Path("rows/3/commonShowObj")));
  EXPECT_TRUE(IsShown(Path("rows/3/go_idle")));
  EXPECT_FALSE(TextOf(Path("rows/3/activityTime")).empty());
  // The validity stands clear of the row's picture and of its title.
  Frame(2);
  Picture("QueuePanelTimedRow");
  const Rect timer = CanvasSpace::ScreenRect(Find(Path("rows/3/activityTime")));
  EXPECT_FALSE(timer.Overlaps(CanvasSpace::ScreenRect(Find(Path("rows/3/funcImg")))));
  EXPECT_FALSE(timer.Overlaps(CanvasSpace::ScreenRect(Find(Path("rows/3/idleTxt")))));
  EXPECT_EQ(Queues().GetQueuesByType(QueueType::QtUpgrade)[2]->staticData->State, 0);
}

TEST_F(QueuePanelJourney, EmptyAndLockedRowsLeadToTheUpgradeTheVipWindowAndTheBarracks) {
  LogIn();
  EnterCity();
  OpenHud();
  Tap(Path("tabs/build"));
  Tap(Path("rows/1/idleJumpBtn"));
  Frame(3);
  EXPECT_TRUE(IsShown("BuildLevelUpWindow"));
  UIManager::Instance().FinishWindow<BuildLevelUpWindow>();
  Frame(2);
  // The second builder waits for VIP 3: its help opens the VIP window.
  Tap(Path("rows/2/go_lockBtn"));
  Frame(3);
  EXPECT_TRUE(IsShown("PlayerVipWindow"));
  UIManager::Instance().FinishWindow<PlayerVipWindow>();
  Frame(2);
  // The VIP record's level counts, though the player record that came before it still says VIP 0.
  server->Push(SC_VipInfo{.VipInfo = New<VipInfo>(VipInfo{.Level = 3})});
  Frame(2);
  Tap(Path("rows/2/go_lockBtn"));
  Frame(3);
  EXPECT_FALSE(IsShown("PlayerVipWindow"));

  Tap(Path("tabs/train"));
  EXPECT_TRUE(IsShown(Path("rows/31/idleJumpBtn")));
  Tap(Path("rows/31/idleJumpBtn"));
  Frame(3);
  EXPECT_TRUE(IsShown("SoldierCampWindow"));
}

TEST_F(QueuePanelJourney, ATrainingFillsTheTrainingSlotWhoseSpeedUpOpensTheWindowAndItsEndFreesIt) {
  LogIn();
  EnterCity();
  OpenHud();
  server->RunCommand("grant 13:10000,14:10000,15:10000,16:10000");
  DismissNotices();
  Tap(Path("tabs/train"));
  EXPECT_EQ(TextOf(Path("rows/31/idleTxt")), "Barracks are free");
  const auto reply = Await(ServerConnector::SendToGameSvr(CS_Training{.Position = 103, .Id = 1001, .Produce = 5})
                               .WithAwaiter<SC_Training>());
  ASSERT_TRUE(reply.IsSuccess());
  GameDocument::Instance()->SoldierCampManager->UpdateTrainData(reply.Result->TrainData);
  Frame(2);
  EXPECT_EQ(TextOf(Path("tabs/train/count")), "1/1");
  EXPECT_FALSE(IsShown(Path("rows/31/go_idle")));
  EXPECT_EQ(TextOf(Path("rows/31/workTxt")), "Training");
  Advance(10s);
  EXPECT_EQ(TextOf(Path("rows/31/timeTxt")),
            UIUtils::ToTimespanFormatStrInShort(
                GameDocument::Instance()->SoldierCampManager->GetSoldierCamp(103)->TrainingTime(), false));
  DismissNotices();
  Tap(Path("rows/31/btn_speedUp"));
  Frame(3);
  EXPECT_TRUE(IsShown("SpeedUpWindow"));
  BackToCity();

  Advance(60s);
  DismissNotices();
  EXPECT_EQ(TextOf(Path("tabs/train/count")), "0/1");
  EXPECT_TRUE(IsShown(Path("rows/31/go_idle")));
}

TEST_F(QueuePanelJourney, AnArmyOutOnTheMapHoldsAnArmySlotUntilItIsHome) {
  LogIn();
  EnterCity();
  ASSERT_TRUE(OpenHud());
  EXPECT_EQ(TextOf(Path("tabs/army/count")), "0/2");
  ASSERT_TRUE(MarchOnTheNearestRaiders(1));
  Frame(3);
  EXPECT_EQ(TextOf(Path("tabs/army/count")), "1/2");
  EXPECT_FALSE(Queues().ArmyIsIdle(1));
  Tap(Path("tabs/army"));
  EXPECT_TRUE(IsShown(Path("rows/21/go_work")));
  DismissNotices();
  Picture("QueuePanelMarching");
  // Out, the fight, and home: the slot is free again.
  ASSERT_TRUE(RunUntil([&] { return Queues().ArmyIsIdle(1); }, 300s));
  Frame(2);
  EXPECT_EQ(TextOf(Path("tabs/army/count")), "0/2");
}

// Guarding the lord's cart or standing in a team against the world boss takes the army away with no march on the map:
// its slot reads busy with the job's state until the army is home.
TEST_F(QueuePanelJourney, AnArmyAwayGuardingTheCartOrInATeamReadsAway) {
  LogIn();
  EnterCity();
  ASSERT_TRUE(OpenHud());
  Tap(Path("tabs/army"));
  EXPECT_EQ(TextOf(Path("tabs/army/count")), "0/2");

  Await(GameDocument::Instance()->EscortManager->Send_StartEscort(
      CS_StartPersonEscort{.Index = 0, .CityId = 1001, .ArmyId = 1}));
  Frame(3);
  EXPECT_EQ(TextOf(Path("tabs/army/count")), "1/2");
  EXPECT_FALSE(Queues().ArmyIsIdle(1));
  EXPECT_TRUE(IsShown(Path("rows/21/go_work")));
  EXPECT_EQ(TextOf(Path("rows/21/workTxt")), "Escorting");
  DismissNotices();
  Picture("QueuePanelEscorting");
  // The cart reaches its town and the guard comes home.
  engine::Clock::Advance(2h);
  Frame(3);
  EXPECT_TRUE(Queues().ArmyIsIdle(1));
  EXPECT_EQ(TextOf(Path("tabs/army/count")), "0/2");

  TeamManager& teams = *GameDocument::Instance()->TeamManager;
  const auto open = Await(teams.GetTeamList(0));
  ASSERT_TRUE(open && !open->Info.empty());
  const TeamListInfo& team = *open->Info[0];
  ASSERT_TRUE(Await(teams.JoinTeam(1, team.PlayerId, team.ArmyId, team.TeamId)));
  Frame(3);
  EXPECT_EQ(TextOf(Path("tabs/army/count")), "1/2");
  EXPECT_EQ(TextOf(Path("rows/21/workTxt")), "In a team");
  DismissNotices();
  Picture("QueuePanelInATeam");
  ASSERT_TRUE(Await(teams.QuitTeam(team.TeamId, 1)));
  Frame(3);
  EXPECT_EQ(TextOf(Path("tabs/army/count")), "0/2");
  EXPECT_TRUE(Queues().ArmyIsIdle(1));
}

TEST_F(QueuePanelJourney, PartialUpdatesAndBadSlotsShowWhatTheyCanAndOpenNothingWrong) {
  LogIn();
  // Before the panel exists: a busy slot the table lacks comes first and opens nothing; the army slot opens its tab.
  Queues().OnQueues(New<SC_Queues>(SC_Queues{
      .Type = 0,
      .Queues = {New<Queue>(Queue{
                     .State = QueueState::QsMarch, .TypeId = 7, .Time = 0, .Type = QueueType::QtArmy, .TotalTime = 0}),
                 New<Queue>(Queue{.State = static_cast<QueueState>(99), .TypeId = 8, .Type = QueueType::QtArmy})},
      .Info = {Slot(0), Slot(1), Slot(21), Slot(22), Slot(31)}}));
  Queues().functionQueueList.front()->data =
      New<Queue>(Queue{.State = QueueState::QsUpgrade, .TypeId = 101, .Type = QueueType::QtUpgrade});
  EnterCity();
  const auto panel = OpenHud();
  EXPECT_FALSE(panel->isOut);
  EXPECT_EQ(panel->currTabIndex, 2);
  EXPECT_TRUE(IsShown(Path("tabs/army/marker")));
  // A march of no length counts as done; a state the table lacks says nothing and offers nothing.
  EXPECT_FLOAT_EQ(Row(21)->mSlider->Value(), 1.f);
  EXPECT_EQ(TextOf(Path("rows/21/workTxt")), "Marching");
  EXPECT_EQ(TextOf(Path("rows/22/workTxt")), "");
  EXPECT_FALSE(Row(22)->btn_zhaohui->ActiveSelf());
  EXPECT_FALSE(Row(22)->btn_find->ActiveSelf());
  EXPECT_FALSE(Row(22)->btn_speedUp->ActiveSelf());
  EXPECT_EQ(TextOf(Path("tabs/army/count")), "2/2");

  // A partial update names slot 21 alone: it empties and the other rows stay.
  server->Push(SC_Queues{.Type = 1, .Info = {Slot(21)}});
  Frame(2);
  EXPECT_TRUE(IsShown(Path("rows/21/go_idle")));
  EXPECT_TRUE(IsShown(Path("rows/22/go_work")));
  EXPECT_EQ(TextOf(Path("tabs/army/count")), "1/2");
}

}  // namespace
}  // namespace game
