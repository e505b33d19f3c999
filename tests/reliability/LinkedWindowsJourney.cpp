#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "city/buildings/CityBuildBase.h"
#include "city/scene/CityCamera.h"
#include "city/scene/CitySceneManager.h"
#include "engine/render/Camera.h"
#include "engine/text/Text.h"
#include "events/activities/ActivityManager.h"
#include "network/GameDocument.h"
#include "protocol/events/Activities.h"
#include "protocol/player/Player.h"
#include "reliability/TableLinks.h"
#include "sandbox/GameServer.h"
#include "sandbox/core/Player.h"
#include "support/journey/FreshWindow.h"
#include "support/journey/GameClientTest.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/WindowBase.h"
#include "ui/helpers/QuickOpen.h"

namespace game {
namespace {

constexpr int32_t kTavern = 124, kMarketLand = 109;

// The windows that a player also opens by a button of the city, and that button: a path on the HUD, or a building's
// menu entry.
struct Button {
  std::string path;
  int32_t building = 0;
};
const std::map<std::string, Button, std::less<>> kButtons = {
    {"QuestsWindow", {"MainCityWindow/LeftObg/quests/button/icon"}},
    {"Hero2Window", {"MainCityWindow/Bottom/heroes/button/icon"}},
    {"BackPackWindow", {"MainCityWindow/Bottom/bag/button/icon"}},
    {"DrillGroundWindow", {"MainCityWindow/Bottom/army"}},
    {"RoleCardWindow", {"tipMenu/slot2", kTavern}},
    {"ItemMarketWindow", {"tipMenu/slot0", kMarketLand}},
};

class LinkedWindowsJourney : public test::GameClientTest {
 protected:
  // Follows the link as its button does: a jump through the link opener, an activity centre's entry with the
  // running activity's parameter. False when the lord's centre does not list that activity.
  bool Follow(const TableLink& link) {
    if (link.activity == 0) {
      UIUtils::QuestsQuickOpen(link.jump);
      return true;
    }
    for (const ActivityInstance& running : GameDocument::Instance()->ActivityManager->GetAmazingActivity()) {
      const Maybe<const ActivityDefine> row = running.activityDefine();
      if (!row || row->Id != link.activity) continue;
      const UIUtils::JumpWindow window = ActivityCenterUIItem::WindowOf(
          *row, running.infoData->ActId == ActivityCenterUIItem::kCityActivity, running.infoData->Parm);
      UIManager::Instance().OpenWindowByStrAndParam(window.name, window.params, kFullScreen);
      return true;
    }
    return false;
  }

  void Press(const Button& button) {
    if (button.building != 0) {
      const auto building = CitySceneManager::Instance()->GetCityBuildBase(button.building);
      ASSERT_TRUE(building);
      const Vec3 at = building->node->Position();
      CitySceneManager::Instance()->mCityCamera->node->Get<CameraTranslation>()->SetTarget(Vec3(at.x, at.y, 0), true);
      Frame(2);
      Tap(building->node);
      Advance(1s);
    }
    Tap(button.path);
    Frame(3);
    Advance(2s);
  }

  // Back to the city's HUD, every window above it closed by code.
  void CloseAllAboveTheHud() {
    for (int tries = 0; tries < 20; ++tries) {
      const Ref<WindowBase> top = UIManager::Instance().ReturnPeekWin();
      if (!top || top->WinName() == "MainCityWindow") break;
      top->FinishWindow();
      Frame(2);
    }
    Advance(1s);
  }

  // The labels shown below the window that read as a text's raw id or an unfilled place ("{0}", "@10001").
  static std::vector<std::string> RawTexts(const Ref<WindowBase>& window) {
    static const std::regex kRaw(R"(\{\d+\}|@\d{3,})");
    std::vector<std::string> raw;
    for (const Ref<engine::Text>& text : window->node->GetAllInChildren<engine::Text>()) {
      if (!text || !text->node->ActiveInHierarchy()) continue;
      const std::string words = text->PlainText();
      if (std::regex_search(words, kRaw)) raw.push_back(words);
    }
    return raw;
  }
};

// A lord with a guild follows every link that a table writes, as its button does, and each window it opens by name
// stands on top, answers, reads no raw id, and shows what the HUD's button for it shows where there is one.
TEST_F(LinkedWindowsJourney, EveryWindowATablesLinkOpensShowsWhatItsButtonOpens) {
  ASSERT_TRUE(IntoTheCityPastItsNotices());
  // The market opens at the third level of the Town Hall; the tavern gives way to its first muster until that is
  // taken, by its building as by a link.
  server->RunCommand("buildlv 1001 3");
  Advance(2s);
  DismissUnlockNotices();
  server->CurrentPlayer().Data().TiggerVisitState = 2;
  server->Push(SC_PlayerBaseInfo{.PlayerData = New<PlayerData>(server->CurrentPlayer().Data())});
  Frame(3);
  ASSERT_TRUE(AMateInWhoseGuildTheLordServes()) << "the guild's links need a guild";
  Advance(3s);
  CloseAllAboveTheHud();
  const std::vector<TableLink> links = EveryTableLink();
  ASSERT_FALSE(links.empty());
  std::set<std::string> compared;
  std::vector<std::string> notListed;
  for (const TableLink& link : links) {
    SCOPED_TRACE(link.where + " opens " + link.window.name);
    if (!Follow(link)) {
      notListed.push_back(link.where);
      continue;
    }
    Frame(3);
    Advance(2s);
    const Ref<WindowBase> top = test::TopWindowShown();
    ASSERT_TRUE(top) << AllTexts();
    EXPECT_EQ(top->WinName(), link.window.name) << AllTexts();
    EXPECT_EQ(WhyTheTopDoesNotAnswer(), "");
    EXPECT_EQ(RawTexts(top), std::vector<std::string>{});
    // Opened by its button, it shows the same: the rows, the texts, the buttons.
    if (const auto button = kButtons.find(link.window.name);
        button != kButtons.end() && top->WinName() == link.window.name) {
      const Button& opener = button->second;
      EXPECT_EQ(TopAgainstAfresh([&] {
                  CloseAllAboveTheHud();
                  Press(opener);
                }),
                "");
      compared.insert(link.window.name);
    }
    CloseAllAboveTheHud();
  }
  EXPECT_EQ(compared.size(), kButtons.size()) << "every button's window is linked";
  EXPECT_EQ(notListed, std::vector<std::string>{}) << "the lord's centre lists every activity";
}

}  // namespace
}  // namespace game
