#include "city/hud/BtnUnlockController.h"
#include "city/hud/MainCityWindow.h"
#include "config/events/Activities.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneGraph.h"
#include "events/activities/ActivityManager.h"
#include "network/GameDocument.h"
#include "protocol/events/Activities.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/framework/UIManager.h"
#include "ui/tabs/CommonTabPageWindow.h"
#include "ui/tabs/TabPageHub.h"

namespace game {
namespace {

using DailyEventsJourney = test::SignedInOverCityTest;

// A window whose one open page has no template: no tab is offered, nothing loads for ever, and the player hears why
// and stays in the city.
TEST_F(DailyEventsJourney, AWindowWithNoPageThatCanShowSaysSoAndCloses) {
  UseRows<ActivityDefine>("Activity",
                          {{.Id = 41, .PanelType = 1, .NameId = 54843, .WindowName = "CommonActivityPageAtlas"}});
  TabPageHub::Init();
  SC_ActivityList schedule;
  const int64_t now = ServerConnector::GameSvrTime().ClientTimeMillisecond();
  schedule.Data.push_back(
      New<ActivityInfo>(ActivityInfo{.ActId = 41, .BigBeginTime = now - 1'000, .BigEndTime = now + 1'000'000}));
  server->Push(schedule);
  Frame(2);
  TabPageHub::Open<DailyActivityWindow>();
  Frame(2);
  EXPECT_FALSE(UIManager::Instance().FindWindow<DailyActivityWindow>());
  EXPECT_TRUE(Shows("There is nothing to take part in here yet. Come back soon."));
}

// With the sample content the window opens at its first open page.
TEST_F(DailyEventsJourney, TheWindowOpensAtItsFirstOpenPage) {
  TabPageHub::Init();
  ASSERT_TRUE(Await(GameDocument::Instance()->ActivityManager->RequestActivityList()));
  TabPageHub::Open<DailyActivityWindow>();
  Frame(4);
  const auto window = UIManager::Instance().FindWindow<DailyActivityWindow>();
  ASSERT_TRUE(window);
  EXPECT_EQ(window->CurrentPageCode(), 41);
}

}  // namespace
}  // namespace game
