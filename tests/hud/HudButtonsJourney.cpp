// Every button of the city's and the map's heads-up displays, tapped as a player taps it, opens its window.

#include <cmath>
#include <set>

#include <gmock/gmock.h>

#include "common/containers/OrderedMap.h"
#include "engine/canvas/Canvas.h"
#include "engine/render/Screen.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "support/journey/GameClientTest.h"
#include "support/journey/LabelsClear.h"
#include "ui/framework/EvenLabelSize.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/WindowBase.h"

namespace game {
namespace {

struct Case {
  std::string_view button;
  std::string_view opens;
};

class HudButtonsJourney : public test::GameClientTest {
 protected:
  /// Taps each button and closes what it opened, so that the next tap finds the HUD again.
  void TapEach(std::span<const Case> cases) {
    for (const auto& [button, opens] : cases) {
      SCOPED_TRACE(button);
      // Until the last window's requests are answered, the waiting view covers the HUD.
      ASSERT_TRUE(RunUntil([&] { return IsShown(button) && CanTap(button); }, 5s))
          << WhyNotTappable(button) << "\nShown:\n"
          << AllTexts();
      Tap(button);
      EXPECT_TRUE(RunUntil([&] { return IsShown(opens); }, 5s)) << opens << " did not open. Shown:\n" << AllTexts();
      Frame(3);
      Picture(opens);
      // A window may open another over it; the HUD is found again once all of them are gone.
      for (int i = 0; i < 5; ++i) {
        const Ref<WindowBase> top = UIManager::Instance().ReturnPeekWin();
        if (!top || top->WinName() == "MainCityWindow" || top->WinName() == "WorldMapUIWindow") break;
        top->FinishWindow();
        Frame(3);
      }
      Advance(2s);  // the tips of the last button have gone
    }
  }

  // The buttons of one row of a rail stand at one height, whatever kind of entry holds them, and no caption reaches
  // another button's icon: side by side, a caption stands beside its neighbour's caption.
  void ExpectRowsLinedUp(std::string_view rail) const {
    struct Shown {
      std::string path;
      Rect cell, icon, caption;
    };
    std::vector<Shown> shown;
    for (const auto& entry : Find(rail)->RawChildren()) {
      const Ref<Node> cell(entry.get());
      const Ref<Node> button = cell->ActiveSelf() ? cell->FindDeep("button", false) : Ref<Node>();
      if (!button || !button->ActiveInHierarchy()) continue;
      shown.push_back({button->Path(), CanvasSpace::ScreenRect(cell), CanvasSpace::ScreenRect(button->Find("icon")),
                       CanvasSpace::ScreenRect(button->Find("label"))});
    }
    for (const Shown& one : shown) {
      for (const Shown& other : shown) {
        if (&one == &other) continue;
        if (std::fabs(one.cell.Max().y - other.cell.Max().y) < 1)
          EXPECT_NEAR(one.icon.Max().y, other.icon.Max().y, 1) << one.path << " and " << other.path;
        EXPECT_FALSE(one.caption.Overlaps(other.icon)) << one.path << "'s caption meets " << other.path;
      }
    }
    EXPECT_GE(shown.size(), 6u) << rail;
  }
};

// The lord is given the level at which the overview and the steward open, and a guild, so that every button stands.
TEST_F(HudButtonsJourney, EveryButtonOfTheCityOpensItsWindow) {
  ASSERT_TRUE(IntoTheCityPastItsNotices());
  // The registry holds every manager, in the order in which their handlers run.
  static const char* const kManagers[] = {"LoginManager",
                                          "MsgManager",
                                          "PlayerManager",
                                          "SoldierManager",
                                          "BuildingManager",
                                          "HeroTrainManager",
                                          "SoldierCampManager",
                                          "DrillGroundManager",
                                          "GuideManager",
                                          "ItemManager",
                                          "HospitalManager",
                                          "WarningTowerManager",
                                          "BarManager",
                                          "ScienceManager",
                                          "MailManager",
                                          "WorldMapFavoriteManager",
                                          "QuestsManager",
                                          "DropManager",
                                          "AchievementManager",
                                          "ItemMarketManager",
                                          "GangManager",
                                          "ChatManager",
                                          "TalantManager",
                                          "BlackSmithManager",
                                          "WallManager",
                                          "CaptiveManager",
                                          "RankingManager",
                                          "ActivityManager",
                                          "MassManager",
                                          "EscortManager",
                                          "FuncQueueManager",
                                          "CityBetManager",
                                          "MiniMapManager",
                                          "BuffManager",
                                          "GatherDetailManager",
                                          "AuxiliaryToolManager",
                                          "PrayManager",
                                          "SignInManager",
                                          "FundManager",
                                          "WellbeingManager",
                                          "CostRewardManager",
                                          "ZeroPackManager",
                                          "BanditManager",
                                          "MonthCardManager",
                                          "TotalRechargeManager",
                                          "FirstRechargeManager",
                                          "WeeklyGoalManager",
                                          "GodsWarManager",
                                          "BreakThroughManager",
                                          "RedPointManager",
                                          "OfferRewardManager",
                                          "TitleSystemManager",
                                          "LinkPackManager",
                                          "OfficialManager",
                                          "ForeignMnager",
                                          "RelicManager",
                                          "RmbShopManager",
                                          "PvpManager",
                                          "WorldDeploymentManager",
                                          "BossgardManager",
                                          "TiggerHeroManager",
                                          "TeamManager",
                                          "SiegeTaskManager",
                                          "WishManager",
                                          "DailyRechargeManager",
                                          "CommonActivityManager",
                                          "CountyManager"};
  EXPECT_THAT(GameDocument::Managers().Keys(), testing::ElementsAreArray(kManagers));

  server->RunCommand("grant 17:200000");
  ASSERT_TRUE(RunUntil([&] { return IsShown("PlayerLevelUpWindow/ok"); }, 5s));
  Advance(2s);
  Tap("PlayerLevelUpWindow/ok");
  Advance(6s);
  DismissUnlockNotices();
  // The six buttons of the left rail stand above the work queues and the ten of the right one above the bottom bar,
  // in two columns each, or the left one in one on a tall screen, so that the rails cover no more of the city than
  // they must.
  const Rect column = CanvasSpace::ScreenRect(Find("MainCityWindow/LeftObg"));
  EXPECT_FALSE(column.Overlaps(CanvasSpace::ScreenRect(Find("MainCityWindow/queuePanel"))));
  EXPECT_FALSE(CanvasSpace::ScreenRect(Find("MainCityWindow/Right"))
                   .Overlaps(CanvasSpace::ScreenRect(Find("MainCityWindow/Bottom"))));
  for (const std::string_view rail : {"MainCityWindow/LeftObg", "MainCityWindow/Right/rail"}) {
    std::set<long> columns;
    for (const auto& button : Find(rail)->RawChildren())
      if (button->ActiveSelf()) columns.insert(std::lround(CanvasSpace::ScreenRect(Ref<Node>(button.get())).x));
    const bool tall = Screen::Height() * 4 >= Screen::Width() * 3;
    EXPECT_EQ(columns.size(), tall && rail == "MainCityWindow/LeftObg" ? 1u : 2u) << rail;
    ExpectRowsLinedUp(rail);
  }
  Picture("MainCityWindowAllButtons");
  // No caption comes against a neighbour's or reaches an icon, its own included.
  for (const std::string& fault : test::LabelsInTheWay()) ADD_FAILURE() << fault;
  // The packs' and shop's captions read at the theme's size on every screen: a long one takes a second line, clear
  // of its neighbours', rather than shrinking the whole row.
  EXPECT_EQ(Find("MainCityWindow/Paid")->Get<EvenLabelSize>()->SharedSize(), 18);
  EXPECT_EQ(CutTexts("MainCityWindow/Paid"), std::vector<std::string>{});
  std::vector<Rect> captions;
  for (const Ref<engine::Text>& label : Find("MainCityWindow/Paid")->GetAllInChildren<engine::Text>()) {
    if (label->node->Name() != "label") continue;
    const Rect words = CanvasSpace::ScreenRect(label->node);
    for (const Rect& other : captions) EXPECT_FALSE(words.Overlaps(other)) << label->PlainText();
    captions.push_back(words);
  }
  EXPECT_GE(captions.size(), 6u);
  EXPECT_FALSE(CanvasSpace::ScreenRect(Find("MainCityWindow/Paid"))
                   .Overlaps(CanvasSpace::ScreenRect(Find("MainCityWindow/Top/TopLeft"))));

  static constexpr Case kCity[] = {
      {"MainCityWindow/Top/TopLeft/Image", "PlayerDetailWindow"},
      {"MainCityWindow/Top/TopLeft/vip", "PlayerVipWindow"},
      {"MainCityWindow/LeftObg/quests/button/icon", "QuestsWindow"},
      {"MainCityWindow/LeftObg/mail/button/icon", "MailWindow"},
      {"MainCityWindow/LeftObg/daily/button/icon", "DailyActivityWindow"},
      {"MainCityWindow/LeftObg/festivals/button/icon", "OpeningActivityWindow"},
      {"MainCityWindow/LeftObg/activities/button/icon", "ActivityCenterWindow"},
      {"MainCityWindow/Right/ranking/button/icon", "RankingBoard"},
      {"MainCityWindow/LeftObg/honors/button/icon", "AchievementWindow"},
      {"MainCityWindow/Right/arena/button/icon", "PvpWindow"},
      {"MainCityWindow/Right/official/button/icon", "OfficialWindow"},
      {"MainCityWindow/Right/palace/button/icon", "OfficialPartyWindow"},
      {"MainCityWindow/Right/ladder/button/icon", "BreakThroughWindow"},
      {"MainCityWindow/Right/bounties/button/icon", "OfferRewardWindow"},
      {"MainCityWindow/Paid/zeropack/button/icon", "ZeroPackWindow"},
      {"MainCityWindow/Paid/shop/button/icon", "RmbShopWindow"},
      {"MainCityWindow/Paid/firstPay/button/icon", "FirstRechargeWindow"},
      {"MainCityWindow/Paid/sevenDay/button/icon", "WeeklyGoalWindow"},
      {"MainCityWindow/Paid/wish/button/icon", "WishWindow"},
      {"MainCityWindow/Right/battle/button/icon", "GangBattleWindow"},
      {"MainCityWindow/Right/OverviewObj/overview/button/icon", "OverviewWindow"},
      {"MainCityWindow/Right/AutoToolObj/autoTool/button/icon", "AuxiliaryToolWindow"},
      {"MainCityWindow/Bottom/chat", "ChatWindow"},
      {"MainCityWindow/Bottom/heroes/button/icon", "Hero2Window"},
      {"MainCityWindow/Bottom/army/button/icon", "DrillGroundWindow"},
      {"MainCityWindow/Bottom/bag/button/icon", "BackPackWindow"},
      {"MainCityWindow/Bottom/furnace/button/icon", "FurnaceWindow"},
      {"MainCityWindow/Bottom/guild/button/icon", "GangJoinWindow"},
  };
  TapEach(kCity);
}

TEST_F(HudButtonsJourney, EveryButtonOfTheMapOpensItsWindow) {
  ASSERT_TRUE(OntoTheMap());
  Picture("WorldMapUIWindow");
  static constexpr Case kMap[] = {
      {"WorldMapUIWindow/tools/favorites/icon", "WorldMapFavoriteWindow"},
      {"WorldMapUIWindow/tools/goto/icon", "WorldMapGotoWindow"},
      {"WorldMapUIWindow/tools/search/icon", "WorldMapSearchWindow"},
      {"WorldMapUIWindow/tools/occupy/icon", "CityOwnWindow"},
      // The city's own buttons stand over the map too.
      {"MainCityWindow/LeftObg/quests/button/icon", "QuestsWindow"},
      {"MainCityWindow/Bottom/heroes/button/icon", "Hero2Window"},
      {"WorldMapUIWindow/tools/miniMap/icon", "MiniMapWindow"},
  };
  TapEach(kMap);
  // Close by the own city, the way home leaves the map.
  ASSERT_TRUE(RunUntil([&] { return CanTap("WorldMapUIWindow/backCity/icon"); }, 5s));
  Tap("WorldMapUIWindow/backCity/icon");
  EXPECT_TRUE(RunUntil([&] { return InTheCity(); }, 10s));
}

// A caption is its button's: a tap on it opens the button's window, in the city as over the map, where it never
// reaches the tile behind.
TEST_F(HudButtonsJourney, ATapOnACaptionIsItsButtons) {
  ASSERT_TRUE(OntoTheMap());
  static constexpr Case kCaptions[] = {
      {"MainCityWindow/LeftObg/quests/button/label", "QuestsWindow"},
      {"MainCityWindow/Paid/sevenDay/button/label", "WeeklyGoalWindow"},
      {"MainCityWindow/Bottom/heroes/button/label", "Hero2Window"},
      {"WorldMapUIWindow/tools/search/label", "WorldMapSearchWindow"},
  };
  for (const auto& [caption, opens] : kCaptions) {
    SCOPED_TRACE(caption);
    std::string icon(caption);
    icon.replace(icon.rfind("label"), 5, "icon");
    // Until the last window's requests are answered, the waiting view covers the HUD.
    ASSERT_TRUE(RunUntil([&] { return IsShown(caption) && CanTap(icon); }, 5s)) << WhyNotTappable(icon);
    Tap(CenterOf(caption));
    EXPECT_TRUE(RunUntil([&] { return IsShown(opens); }, 5s)) << opens << " did not open. Shown:\n" << AllTexts();
    EXPECT_FALSE(IsShown("SelectMenu(Clone)"));  // the map's menu of the tile behind
    Frame(3);
    UIManager::Instance().FindWindow(opens)->FinishWindow();
    Advance(2s);
    EXPECT_FALSE(IsShown("SelectMenu(Clone)"));
  }
  // The way back to the city too: by the own city its caption leaves the map.
  ASSERT_TRUE(RunUntil([&] { return CanTap("WorldMapUIWindow/backCity/icon"); }, 5s));
  Tap(CenterOf("WorldMapUIWindow/backCity/label"));
  EXPECT_FALSE(IsShown("SelectMenu(Clone)"));
  EXPECT_TRUE(RunUntil([&] { return InTheCity(); }, 10s));
}

}  // namespace
}  // namespace game
