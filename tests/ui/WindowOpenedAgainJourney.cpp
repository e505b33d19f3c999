#include <functional>

#include "shop/paid/RmbShopWindow.h"
#include "support/journey/FreshWindow.h"
#include "support/journey/GameClientTest.h"
#include "ui/framework/MsgWindow.h"
#include "ui/framework/UIManager.h"

namespace game {
namespace {

using WindowOpenedAgainJourney = test::GameClientTest;

// Opened again where it stands open, the shop shows what a fresh opening shows, not the tab the player chose before:
// brought up from under another window by its type, as a page's recharge link does, or by its name, as a link does,
// and opened by its name on top. On top, opened by its type, it is its opener's to fill again, as a question box is.
TEST_F(WindowOpenedAgainJourney, AWindowOpenedAgainWhereItStandsShowsWhatAFreshOpeningShowsByEveryPath) {
  ASSERT_TRUE(IntoTheCityPastItsNotices());
  const auto byType = [] { UIManager::Instance().OpenWindow<RmbShopWindow>(kFullScreen); };
  const auto byName = [] { UIManager::Instance().OpenWindowByStrAndParam("RmbShopWindow", {}, kFullScreen); };
  byType();
  Advance(2s);
  const Ref<RmbShopWindow> shop = UIManager::Instance().FindWindow<RmbShopWindow>();
  ASSERT_TRUE(shop);
  const test::ShownState afresh = test::ShownStateOf(shop->node);
  struct Path {
    const char* name;
    std::function<void()> open;
    bool fromBelow = false;
  };
  for (const Path& path : {Path{"by its name", byName}, Path{"by its type from under another window", byType, true},
                           Path{"by its name from under another window", byName, true}}) {
    SCOPED_TRACE(path.name);
    Tap("RmbShopWindow/tabs/packs");
    Advance(1s);
    ASSERT_NE(test::Differences(test::ShownStateOf(shop->node), afresh), "");
    if (path.fromBelow) {
      UIManager::Instance().OpenWindow<MessageBoxWindow>(kPopUp);
      Advance(1s);
      ASSERT_NE(test::TopWindowShown(), shop);
    }
    path.open();
    Advance(2s);
    EXPECT_EQ(test::TopWindowShown(), shop);
    EXPECT_EQ(test::Differences(test::ShownStateOf(shop->node), afresh), "");
  }
}

}  // namespace
}  // namespace game
