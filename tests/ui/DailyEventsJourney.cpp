#include "city/hud/BtnUnlockController.h"
#include "city/hud/MainCityWindow.h"
#include "config/events/Activities.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneGraph.h"
#include "events/activities/ActivityManager.h"
#include "network/GameDocument.h"
#include "sandbox/core/Tables.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/framework/UIManager.h"
#include "ui/tabs/CommonTabPageWindow.h"
#include "ui/tabs/TabPageHub.h"

namespace game {
namespace {

using DailyEventsJourney = test::SignedInOverCityTest;

constexpr int kBanditHunt = 40;

// While the bandit hunt, the one daily page of the sample content, is not running, no page can show: no tab is
// offered, nothing loads for ever, and the player hears why and stays in the city.
TEST_F(DailyEventsJourney, AWindowWithNoPageThatCanShowSaysSoAndCloses) {
  std::erase_if(sandbox::Rows<ActivityDefine>(), [](const Ptr<ActivityDefine>& row) { return row->Id == kBanditHunt; });
  TabPageHub::Init();
  ASSERT_TRUE(Await(GameDocument::Instance()->ActivityManager->RequestActivityList()));
  TabPageHub::Open<DailyActivityWindow>();
  Frame(2);
  EXPECT_FALSE(UIManager::Instance().FindWindow<DailyActivityWindow>());
  EXPECT_TRUE(Shows("There is nothing to take part in here yet. Come back soon."));
}

}  // namespace
}  // namespace game
