#include "battle/logic/GameplayContext.h"
#include "battle/view/GameplayController.h"
#include "city/hud/BtnUnlockController.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/text/Text.h"
#include "protocol/social/Mail.h"
#include "social/mail/MailManager.h"
#include "social/mail/MailWindow.h"
#include "social/reports/BattleReportWindow.h"
#include "support/journey/GameClientTest.h"
#include "ui/framework/UIManager.h"
#include "ui/lists/UIGridCount.h"
#include "worldmap/coords/WorldMapIndex.h"
#include "worldmap/data/WorldMapManager.h"
#include "worldmap/views/WorldMapStage.h"

namespace game {
namespace {

// The whole client: a report's replay loads the battle scene, and its places open the map.
class ReportPlayJourney : public test::GameClientTest {
 protected:
  void IntoTheMailbox() {
    ASSERT_TRUE(PlayIntoTheCity("Ann"));
    RunUntil([&] { return IsShown("UnlockBtnWindow") || !BtnUnlockController::Instance()->IsWorking; }, 10s);
    for (int i = 0; i < 10 && IsShown("UnlockBtnWindow"); ++i) {
      Tap("UnlockBtnWindow/close");
      Frame(3);
    }
    Tap("MainCityWindow/LeftObg/mail/button/icon");
    Frame(3);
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
  Open(static_cast<int32_t>(ClientMailType::FIGHT), "Victory over the Red Hand");
  const auto window = UIManager::Instance().FindWindow<MailWindow>();
  ASSERT_TRUE(window && window->mailWins.contains("BattleReportWindow"));
  const auto report = window->mailWins.at("BattleReportWindow").As<BattleReportWindow>();
  ASSERT_EQ(report->data.groupGrid->ItemUsed.Count(), 2);
  Tap(report->data.groupGrid->ItemUsed[0]->Find("head/replay"));
  ASSERT_TRUE(RunUntil([] { return GameplayController::IsUpdating() && GameplayContext::IsInit; }, 30s)) << AllTexts();
  EXPECT_EQ(GameplayContext::Mode(), BattleMode::Record);
}

TEST_F(ReportPlayJourney, AScoutsPlaceOpensTheMapThere) {
  IntoTheMailbox();
  Open(static_cast<int32_t>(ClientMailType::REPORT), "Your city was scouted");
  Tap("MailWindow/page/box/reading/views/BeSearchedWindow/body/content/places/theirs");
  ASSERT_TRUE(RunUntil([] { return WorldMapStage::Instance() && WorldMapStage::Instance()->Manager(); }, 20s));
  Frame(3);
  EXPECT_EQ(WorldMapStage::Instance()->Manager()->GetCurrentIndex(false), WorldMapIndex(140, 96, false));
}

}  // namespace
}  // namespace game
