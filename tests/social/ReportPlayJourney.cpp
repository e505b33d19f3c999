#include <utility>

#include "app/scenes/SceneDirector.h"
#include "army/ArmyFormation.h"
#include "army/DrillGroundManager.h"
#include "battle/logic/GameplayContext.h"
#include "battle/model/GameEntity.h"
#include "battle/view/GameplayController.h"
#include "city/hospital/HospitalManager.h"
#include "city/hospital/window/HospitalWindow.h"
#include "city/troops/Soldier.h"
#include "city/troops/SoldierManager.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/text/InputField.h"
#include "engine/text/Text.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroTrainManager.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "player/PlayerManager.h"
#include "protocol/army/Armies.h"
#include "protocol/battle/LiveBattle.h"
#include "protocol/city/Hospital.h"
#include "protocol/player/Player.h"
#include "protocol/social/Mail.h"
#include "protocol/social/Reports.h"
#include "protocol/worldmap/Marches.h"
#include "protocol/worldmap/View.h"
#include "sandbox/core/Goods.h"
#include "sandbox/core/Player.h"
#include "sandbox/rules/WorldMap.h"
#include "social/mail/MailManager.h"
#include "social/mail/MailUtils.h"
#include "social/mail/MailWindow.h"
#include "social/reports/BattleMailGroupItem.h"
#include "social/reports/BattleReportWindow.h"
#include "support/journey/GameClientTest.h"
#include "ui/framework/UIManager.h"
#include "ui/lists/UIGridCount.h"
#include "ui/widgets/NumInputSlider.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/coords/WorldMapIndex.h"
#include "worldmap/coords/WorldMapTool.h"
#include "worldmap/data/WorldMapManager.h"
#include "worldmap/tiles/MapItemData.h"
#include "worldmap/views/WorldMapStage.h"

namespace game {
namespace {

constexpr int kCamp = 12;

// The whole client: a report's replay loads the battle scene, and its places open the map.
class ReportPlayJourney : public test::GameClientTest {
 protected:
  ~ReportPlayJourney() override {
    WorldMapControl::Instance().UnloadWorldMap();
    WorldMapTool::mapConfine = 0;
  }

  void IntoTheMailbox() {
    ASSERT_TRUE(PlayIntoTheCity("Ann"));
    DismissUnlockNotices();
    server->RunCommand("samplereports");
    Tap("MainCityWindow/LeftObg/mail/button/icon");
    Frame(3);
  }

  /// The hero and the soldiers of each formation of the battle that plays, side by side.
  static List<std::pair<int, int>> Formations() {
    List<std::pair<int, int>> found;
    for (const Ref<GameEntity>& group : GameplayContext::AllGroupEntity) {
      if (!group || !group->hasGroupData() || !group->groupData().OwnActors) continue;
      for (const auto& actor : *group->groupData().OwnActors) {
        if (actor) found.push_back({actor->HeroConfigId, actor->SoldierConfigId});
      }
    }
    return found;
  }

  static bool OnTheMap() {
    const Ref<SceneDirector> director = SceneDirector::Current();
    return director && director->IsInWorldMapScene() && !director->IsLoading;
  }

  /// Opens the battle report of that title, which tells that many engagements, and replays the first.
  void ReplayFirstEngagement(std::string_view title, int engagements) {
    Open(static_cast<int32_t>(ClientMailType::FIGHT), title);
    const auto window = UIManager::Instance().FindWindow<MailWindow>();
    ASSERT_TRUE(window && window->mailWins.contains("BattleReportWindow"));
    const auto report = window->mailWins.at("BattleReportWindow").As<BattleReportWindow>();
    ASSERT_EQ(report->data.groupGrid->ItemUsed.Count(), engagements);
    Tap(report->data.groupGrid->ItemUsed[0]->Find("head/replay"));
    ASSERT_TRUE(RunUntil([] { return GameplayController::IsUpdating() && GameplayContext::IsInit; }, 30s))
        << AllTexts();
    EXPECT_EQ(GameplayContext::Mode(), BattleMode::Record);
  }

  /// The raiders' camp nearest the own city, on the map that is shown.
  static std::optional<WorldMapIndex> NearestCamp() {
    const PlayerData& own = *GameDocument::Instance()->PlayerManager->mPlayerData;
    const WorldMapManager& map = *WorldMapStage::Instance()->Manager();
    for (int x = own.X - 12; x <= own.X + 12; ++x) {
      for (int y = own.Y - 12; y <= own.Y + 12; ++y) {
        const Ptr<MapItemData> tile = map.Data(x + WorldMapTool::mapConfine, y + WorldMapTool::mapConfine);
        if (tile && tile->dynamicData && tile->dynamicData->SceneType == kCamp) return WorldMapIndex(x, y, false);
      }
    }
    return std::nullopt;
  }

  /// The first army sent at the camp as the map's attack sends it, once the level below the camp's is beaten so that
  /// the map offers it; the report that the fight ends in, or none.
  Ptr<MailInfo> Attack(const WorldMapIndex& camp) {
    if (const auto band = sandbox::ObjectAt(server->CurrentPlayer(), camp.x, camp.y)) {
      server->RunCommand(fmt::format("beaten {} {}", band->SceneTypeSub, band->Level - 1));
    }
    ServerConnector::SendToGameSvr(CS_GotoBattle{.Posx = camp.x,
                                                 .Posy = camp.y,
                                                 .SceneType = kCamp,
                                                 .ArmyId = 1,
                                                 .GotoType = static_cast<int>(GotoType::GotoAtt)});
    MailManager& mails = *GameDocument::Instance()->MailManager;
    const auto reports = [&] { return mails.GetMailByType(static_cast<int32_t>(ClientMailType::FIGHT)); };
    if (!RunUntil([&] { return !reports().empty(); }, 300s)) return nullptr;
    return reports().back();
  }

  void Open(int32_t tab, std::string_view title) {
    Tap(fmt::format("MailWindow/tabs/tab{}", tab));
    Frame(2);
    const auto window = UIManager::Instance().FindWindow<MailWindow>();
    ASSERT_TRUE(window);
    for (const auto& row : window->loopList->items) {
      if (row && row->node->ActiveInHierarchy() && row->title->Value() == title) {
        Tap(row->openBtn->node);
        Frame(3);
        return;
      }
    }
    FAIL() << "no mail titled " << title;
  }
};

TEST_F(ReportPlayJourney, AnEngagementReplaysItsBattle) {
  IntoTheMailbox();
  ReplayFirstEngagement("Victory over the Red Hand", 2);
  // Its exit asks in words that hold for a replay as for a live battle, and leaves without a word to the server.
  ASSERT_TRUE(RunUntil([this] { return CanTap("GameplayHud/exit"); }, 10s)) << WhyNotTappable("GameplayHud/exit");
  Tap("GameplayHud/exit");
  ASSERT_TRUE(RunUntil([this] { return Shows("Leave this battle? You will see no more of it."); }, 10s));
  Picture("LeaveReplayQuestion");
  Tap("MsgWindow/ConfirmBtn");
  ASSERT_TRUE(RunUntil([] { return !GameplayController::IsInBattle(); }, 60s)) << AllTexts();
  EXPECT_TRUE(server->Received<CS_LeaveFight>().empty());
}

TEST_F(ReportPlayJourney, AScoutsPlaceOpensTheMapThere) {
  IntoTheMailbox();
  Open(static_cast<int32_t>(ClientMailType::REPORT), "Your city was scouted");
  Tap("MailWindow/page/box/reading/views/BeSearchedWindow/body/content/places/theirs");
  ASSERT_TRUE(RunUntil([] { return WorldMapStage::Instance() && WorldMapStage::Instance()->Manager(); }, 20s));
  Frame(3);
  EXPECT_EQ(WorldMapStage::Instance()->Manager()->GetCurrentIndex(false), WorldMapIndex(140, 96, false));
}

// A band of raiders beaten on the map ends in a battle report with the camp's place and an engagement to replay.
TEST_F(ReportPlayJourney, RaidersBeatenOnTheMapEndInTheirReport) {
  ASSERT_TRUE(OntoTheMap());
  // A copy: the record is replaced whenever the server sends it whole.
  const PlayerData own = *GameDocument::Instance()->PlayerManager->mPlayerData;
  const std::optional<WorldMapIndex> camp = NearestCamp();
  ASSERT_TRUE(camp);
  MailManager& mails = *GameDocument::Instance()->MailManager;
  const size_t before = mails.GetMailByType(static_cast<int32_t>(ClientMailType::FIGHT)).size();
  EXPECT_EQ(before, 0u) << "a new lord has fought no battle, and his mailbox tells of none";
  server->RunCommand(fmt::format("march {} {}", camp->x, camp->y));
  // The army reaches the camp, and the battle is watched as it is fought.
  ASSERT_TRUE(RunUntil([] { return GameplayController::IsUpdating() && GameplayContext::IsInit; }, 300s));
  EXPECT_EQ(GameplayContext::Mode(), BattleMode::Live);
  const List<std::pair<int, int>> fought = Formations();
  ASSERT_FALSE(fought.empty());
  Frame(10);
  Picture("RaidersFought");
  ASSERT_TRUE(
      RunUntil([&] { return mails.GetMailByType(static_cast<int32_t>(ClientMailType::FIGHT)).size() > before; }, 300s));
  ASSERT_EQ(mails.GetMailByType(static_cast<int32_t>(ClientMailType::FIGHT)).size(), 1u);
  const Ptr<MailInfo> report = mails.GetMailByType(static_cast<int32_t>(ClientMailType::FIGHT)).back();
  const Ptr<SpecialMail> special = MailUtils::ParseSpecial(*report);
  ASSERT_TRUE(special && special->FightMailInfo);
  const FightMailInfo& fight = *special->FightMailInfo;
  EXPECT_EQ(fight.Posx, camp->x);
  EXPECT_EQ(fight.Posy, camp->y);
  ASSERT_EQ(fight.ArmyFightInfo.Count(), 1);
  EXPECT_FALSE(fight.ArmyFightInfo[0]->FightLog.empty());
  // It tells this battle: the player's city and power, who won, as the title says, and the army's own soldiers.
  ASSERT_EQ(fight.Infos.Count(), 2);
  EXPECT_EQ(fight.Infos[0]->Name, own.Name);
  EXPECT_EQ(fight.Infos[0]->Head, own.Avatar);  // the portrait the lord chose, as on the city's panel
  EXPECT_EQ(std::pair(fight.Infos[0]->X, fight.Infos[0]->Y), std::pair(own.X, own.Y));
  EXPECT_EQ(fight.Infos[0]->Power, own.Power);
  EXPECT_EQ(std::pair(fight.Infos[1]->X, fight.Infos[1]->Y), std::pair(camp->x, camp->y));
  EXPECT_NE(fight.Infos[0]->Win, fight.Infos[1]->Win);
  const std::string& foe = fight.Infos[1]->Name;
  EXPECT_EQ(report->Title, fight.Infos[0]->Win ? foe + " routed" : "Beaten back by " + foe);
  int soldiers = 0;
  for (const auto& square : fight.ArmyFightInfo[0]->SquareInfoOne) soldiers += square->AllSold;
  EXPECT_GT(soldiers, 0);
  EXPECT_EQ(fight.AllSold, soldiers);
  EXPECT_FALSE(fight.ArmyFightInfo[0]->SquareInfoTwo.empty());
  // A band that is routed is gone from the map, every one of its soldiers with it; one that holds loses those that the
  // battle took. The army's soldiers that the battle took are its wounded, and the others remain.
  if (fight.Infos[0]->Win) {
    EXPECT_EQ(fight.OtherDieSold, fight.OtherAllSold);
  } else {
    EXPECT_LT(fight.OtherDieSold, fight.OtherAllSold);
  }
  EXPECT_GT(fight.HurtSold, 0);
  EXPECT_EQ(fight.SoldNum + fight.HurtSold, fight.AllSold);

  // Once the battle is over, the report's replay plays that battle again, formation for formation.
  ASSERT_TRUE(RunUntil([&] { return IsShown("GameEndWindow/tapTip"); }, 180s)) << AllTexts();
  Tap("GameEndWindow/mask");
  ASSERT_TRUE(RunUntil([] { return !GameplayController::IsInBattle() && OnTheMap(); }, 60s)) << AllTexts();
  Frame(3);
  UIManager::Instance().OpenWindowByStrAndParam("MailWindow", {}, kFullScreen);
  ASSERT_TRUE(RunUntil([&] { return IsShown("MailWindow"); }, 5s));
  Frame(3);
  ReplayFirstEngagement(report->Title, 1);
  EXPECT_EQ(Formations(), fought);
  Frame(10);
  Picture("RaidersReplayed");
}

// A large army that loses a handful of soldiers reads a wounded share that is small and not nought.
TEST_F(ReportPlayJourney, AFewWoundedOfALargeArmyReadAShareAboveNought) {
  ASSERT_TRUE(OntoTheMap());
  const std::optional<WorldMapIndex> camp = NearestCamp();
  ASSERT_TRUE(camp);
  // The first army, grown to a hundred thousand.
  for (const auto& team : server->CurrentPlayer().State<SC_ArmyInfo>().ArmyAll) {
    if (team->TeamId != 1) continue;
    for (const auto& group : team->ArmyInfo) group->SoldNum *= 200;
  }
  MailManager& mails = *GameDocument::Instance()->MailManager;
  const auto reports = [&] { return mails.GetMailByType(static_cast<int32_t>(ClientMailType::FIGHT)); };
  server->RunCommand(fmt::format("march {} {}", camp->x, camp->y));
  ASSERT_TRUE(RunUntil([&] { return !reports().empty(); }, 600s));
  const Ptr<MailInfo> report = reports().back();
  const Ptr<SpecialMail> special = MailUtils::ParseSpecial(*report);
  ASSERT_TRUE(special && special->FightMailInfo);
  const FightMailInfo& fight = *special->FightMailInfo;
  ASSERT_GT(fight.HurtSold, 0);
  ASSERT_LT(fight.HurtSold * 100, fight.AllSold) << "less than one in a hundred";
  if (IsShown("GameEndWindow/tapTip")) Tap("GameEndWindow/mask");
  ASSERT_TRUE(RunUntil(
      [&] {
        if (CanTap("GameEndWindow/mask")) Tap("GameEndWindow/mask");
        return !GameplayController::IsInBattle() && OnTheMap();
      },
      240s))
      << AllTexts();
  // The battle's experience may have made the lord a level older.
  const char* levelUp = "PlayerLevelUpWindow/mainRoot/body/footer/ok";
  if (RunUntil([&] { return CanTap(levelUp); }, 3s)) Tap(levelUp);
  UIManager::Instance().OpenWindowByStrAndParam("MailWindow", {}, kFullScreen);
  ASSERT_TRUE(RunUntil([&] { return IsShown("MailWindow"); }, 5s));
  Frame(3);
  Open(static_cast<int32_t>(ClientMailType::FIGHT), report->Title);
  const std::string figures = "MailWindow/page/box/reading/views/BattleReportWindow/body/content/figures/own";
  EXPECT_EQ(TextOf(figures + "/wounded/num"), std::to_string(fight.HurtSold));
  EXPECT_EQ(TextOf(figures + "/woundedShare/num"), "1%");
  Picture("BattleReportSmallShare");
}

// An attack on the map costs what its report says: each row of the player's squares adds up to the summary, the
// wounded leave the army for the hospital and the army comes home with the soldiers the report leaves it, the hero
// gains the experience its row reads, and the hospital then heals the wounded back into the idle soldiers.
TEST_F(ReportPlayJourney, AnAttackWoundsWhatItsReportSaysAndTheHospitalHealsThem) {
  ASSERT_TRUE(OntoTheMap());
  const std::optional<WorldMapIndex> camp = NearestCamp();
  ASSERT_TRUE(camp);
  GameDocument& document = *GameDocument::Instance();
  const auto team = [&] {
    for (const auto& formation : document.DrillGroundManager->regularTeams) {
      if (formation->GetTeamId() == 1) return formation->GetTeamData();
    }
    return Ptr<ArmyInfoOne>();
  };
  const auto count = [](const List<Ptr<Soldier>>& soldiers, int kind) {
    int found = 0;
    for (const auto& soldier : soldiers) found += soldier->soldierId == kind ? soldier->num : 0;
    return found;
  };
  constexpr int kSwordsmen = 1001, kCaptain = 10027;
  ASSERT_TRUE(team() && team()->ArmyInfo.Count() == 1);
  const int fielded = team()->ArmyInfo[0]->SoldNum;
  const int idle = count(document.SoldierManager->GetIdleSoldier(), kSwordsmen);
  EXPECT_EQ(count(document.SoldierManager->GetInjuredSoldier(), kSwordsmen), 0);
  const Ptr<Hero> captain = document.HeroTrainManager->GetHeroById(kCaptain);
  ASSERT_TRUE(captain);
  const auto experience = [&] {
    const auto& props = captain->dynamicData()->Props;
    const auto held = props.Find([](const auto& prop) { return prop->Key == static_cast<int>(propKey::CurrExp); });
    return std::pair(captain->dynamicData()->Level, held ? held->Value : 0.f);
  };
  EXPECT_EQ(experience(), std::pair(1, 0.f));

  const Ptr<MailInfo> report = Attack(*camp);
  ASSERT_TRUE(report);
  const Ptr<SpecialMail> special = MailUtils::ParseSpecial(*report);
  ASSERT_TRUE(special && special->FightMailInfo);
  const FightMailInfo& fight = *special->FightMailInfo;
  ASSERT_EQ(fight.ArmyFightInfo.Count(), 1);
  const auto& rows = fight.ArmyFightInfo[0]->SquareInfoOne;
  ASSERT_EQ(rows.Count(), 1);
  const SquareFightInfo& row = *rows[0];
  EXPECT_EQ(row.HeroConfigId, kCaptain);
  EXPECT_EQ(std::tuple(row.AllSold, row.HurtSold, row.DieSold, row.SoldNum),
            std::tuple(fight.AllSold, fight.HurtSold, fight.DieSold, fight.SoldNum));
  EXPECT_EQ(row.AllSold, fielded);
  ASSERT_GT(fight.HurtSold, 0);
  EXPECT_EQ(fight.DieSold, 0) << "the hospital has room for them all";
  EXPECT_EQ(fight.SoldNum, fielded - fight.HurtSold);
  // The captain's first level asks 188: the fight's 120 leave him at level 1, his row saying what he gained.
  EXPECT_EQ(row.AddExp, 120);
  EXPECT_EQ(row.HeroLv, 1);

  // The result taken, the army comes home with what the report leaves it, and the wounded wait in the hospital.
  ASSERT_TRUE(RunUntil(
      [&] {
        if (CanTap("GameEndWindow/mask")) Tap("GameEndWindow/mask");
        return !GameplayController::IsInBattle() && OnTheMap();
      },
      300s))
      << AllTexts();
  const char* levelUp = "PlayerLevelUpWindow/mainRoot/body/footer/ok";
  if (RunUntil([&] { return CanTap(levelUp); }, 3s)) Tap(levelUp);
  ASSERT_TRUE(RunUntil([&] { return sandbox::Marches(server->CurrentPlayer()).Armys.empty(); }, 300s));
  Frame(3);
  ASSERT_TRUE(team() && team()->ArmyInfo.Count() == 1);
  EXPECT_EQ(team()->ArmyInfo[0]->SoldNum, fight.SoldNum);
  EXPECT_EQ(count(document.SoldierManager->GetIdleSoldier(), kSwordsmen), idle);
  EXPECT_EQ(count(document.SoldierManager->GetInjuredSoldier(), kSwordsmen), fight.HurtSold);
  EXPECT_EQ(experience(), std::pair(1, 120.f));

  // The report reads the same on its page: the summary and the captain's row.
  UIManager::Instance().OpenWindowByStrAndParam("MailWindow", {}, kFullScreen);
  ASSERT_TRUE(RunUntil([&] { return IsShown("MailWindow"); }, 5s));
  Frame(3);
  Open(static_cast<int32_t>(ClientMailType::FIGHT), report->Title);
  const std::string page = "MailWindow/page/box/reading/views/BattleReportWindow/body/content/";
  EXPECT_EQ(TextOf(page + "figures/own/wounded/num"), std::to_string(fight.HurtSold));
  const auto reportWindow =
      UIManager::Instance().FindWindow<MailWindow>()->mailWins.at("BattleReportWindow").As<BattleReportWindow>();
  const Ref<BattleMailTeamItem> square = reportWindow->data.groupGrid->ItemUsed[0]->GetInChildren<BattleMailTeamItem>();
  ASSERT_TRUE(square);
  EXPECT_EQ(square->hurtSoldier->Value(), std::to_string(fight.HurtSold));
  EXPECT_EQ(square->lastSoldier->Value(), std::to_string(fight.SoldNum));
  EXPECT_EQ(square->exp->Value(), "+120");
  Picture("BattleReportWounded");
  Tap("MailWindow/close");
  Frame(3);

  // The hospital lists them and heals them back.
  HospitalManager::openHospitalWindow();
  ASSERT_TRUE(RunUntil([&] { return IsShown("HospitalWindow"); }, 5s));
  Frame(3);
  const auto hospital = UIManager::Instance().FindWindow<HospitalWindow>();
  ASSERT_TRUE(hospital && hospital->leftList.Count() == 1);
  EXPECT_EQ(hospital->leftList[0]->id, kSwordsmen);
  EXPECT_EQ(hospital->leftList[0]->max, fight.HurtSold);
  EXPECT_EQ(hospital->SoldierNumTxt->Value(), fmt::format("{}/2000", fight.HurtSold));
  ASSERT_TRUE(hospital->isResEnough);
  Picture("HospitalAfterTheAttack");
  // Twenty of them, chosen on the row, heal over their time.
  const int64_t food = server->CurrentPlayer().Count(sandbox::kFood);
  const int healed = std::min(20, fight.HurtSold);
  Type(hospital->soldierParent->Children()[0]->Get<HospitalInjuredListViewItem>()->NumInputSlider->NumInput->node,
       std::to_string(healed));
  Tap("HospitalWindow/choosing/heal");
  ASSERT_TRUE(RunUntil([&] { return !server->Received<CS_Treatment>().empty(); }, 5s));
  EXPECT_EQ(server->Received<CS_Treatment>().back()->TreatmentData[0]->Num, healed);
  EXPECT_EQ(server->CurrentPlayer().Count(sandbox::kFood), food - 25 * healed);
  EXPECT_EQ(count(document.SoldierManager->GetInjuredSoldier(), kSwordsmen), fight.HurtSold - healed);
  ASSERT_TRUE(
      RunUntil([&] { return count(document.SoldierManager->GetIdleSoldier(), kSwordsmen) == idle + healed; }, 300s));
  Frame(3);
  Picture("HospitalHealedAfterTheAttack");
}

// A hospital with room for ten takes ten of the wounded; the report counts the rest as lost, its row as its summary,
// and the army comes home without them all.
TEST_F(ReportPlayJourney, WoundedBeyondTheHospitalsRoomAreLost) {
  ASSERT_TRUE(OntoTheMap());
  const std::optional<WorldMapIndex> camp = NearestCamp();
  ASSERT_TRUE(camp);
  server->RunCommand("wound 2001 1490");
  server->RunCommand("wound 3001 500");
  const Ptr<MailInfo> report = Attack(*camp);
  ASSERT_TRUE(report);
  const Ptr<SpecialMail> special = MailUtils::ParseSpecial(*report);
  ASSERT_TRUE(special && special->FightMailInfo);
  const FightMailInfo& fight = *special->FightMailInfo;
  ASSERT_GT(fight.HurtSold + fight.DieSold, 10);
  EXPECT_EQ(fight.HurtSold, 10);
  EXPECT_EQ(fight.SoldNum, fight.AllSold - fight.HurtSold - fight.DieSold);
  const SquareFightInfo& row = *fight.ArmyFightInfo[0]->SquareInfoOne[0];
  EXPECT_EQ(std::tuple(row.HurtSold, row.DieSold, row.SoldNum),
            std::tuple(fight.HurtSold, fight.DieSold, fight.SoldNum));
  const auto& injured = server->CurrentPlayer().State<SC_SoldInfo>().SoldInjured;
  const auto swordsmen = injured.Find([](const auto& bean) { return bean->SoldId == 1001; });
  ASSERT_TRUE(swordsmen);
  EXPECT_EQ(swordsmen->SoldNum, 10);
  const auto& army = server->CurrentPlayer().State<SC_ArmyInfo>().ArmyAll;
  const auto first = army.Find([](const auto& team) { return team->TeamId == 1; });
  ASSERT_TRUE(first);
  EXPECT_EQ(first->ArmyInfo[0]->SoldNum, fight.SoldNum);
}

}  // namespace
}  // namespace game
