#include "city/hud/BtnUnlockController.h"
#include "city/hud/MainCityWindow.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneGraph.h"
#include "events/activities/ActivityManager.h"
#include "network/GameDocument.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/framework/UIManager.h"
#include "ui/tabs/CommonTabPageWindow.h"
#include "ui/tabs/TabPageHub.h"

namespace game {
namespace {

using DailyEventsJourney = test::SignedInOverCityTest;

// The sample content has none of the daily pages yet: no tab is offered, nothing loads for ever, and the player hears
// why and stays in the city.
TEST_F(DailyEventsJourney, AWindowWithNoPageThatCanShowSaysSoAndCloses) {
  TabPageHub::Init();
  ASSERT_TRUE(Await(GameDocument::Instance()->ActivityManager->RequestActivityList()));
  TabPageHub::Open<DailyActivityWindow>();
  Frame(2);
  EXPECT_FALSE(UIManager::Instance().FindWindow<DailyActivityWindow>());
  EXPECT_TRUE(Shows("There is nothing to take part in here yet. Come back soon."));
}

}  // namespace
}  // namespace game
