#include <utility>

#include "app/scenes/SceneDirector.h"
#include "battle/logic/GameplayContext.h"
#include "battle/model/GameEntity.h"
#include "battle/view/GameplayController.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/army/Armies.h"
#include "protocol/player/Player.h"
#include "protocol/social/Mail.h"
#include "protocol/social/Reports.h"
#include "protocol/worldmap/View.h"
#include "sandbox/core/Player.h"
#include "social/mail/MailManager.h"
#include "social/mail/MailUtils.h"
#include "social/mail/MailWindow.h"
#include "social/reports/BattleReportWindow.h"
#include "support/journey/GameClientTest.h"
#include "ui/framework/UIManager.h"
#include "ui/lists/UIGridCount.h"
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
  const PlayerData& own = *GameDocument::Instance()->PlayerManager->mPlayerData;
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

}  // namespace
}  // namespace game
