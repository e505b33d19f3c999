#include "app/AppSettings.h"
#include "common/flow/ViewWaits.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Template.h"
#include "events/activities/ActivityManager.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "protocol/events/Activities.h"
#include "support/NetworkTest.h"
#include "support/journey/ClientTest.h"
#include "ui/framework/UIManager.h"
#include "ui/reddot/RedPointManager.h"
#include "ui/reddot/RedPointTypeUtils.h"
#include "ui/tabs/CommonTabPageWindow.h"
#include "ui/tabs/TabPageWindowButton.h"

namespace game {

/// A page that is ready after a second, or refuses (each of its next `refusals` loads, or all), and may forbid leaving;
/// it counts its loads and its window's returns.
class SamplePage : public Component,
                   public CommonTabPageWindow::ITabPagePrefab,
                   public CommonTabPageWindow::IReactivePage {
  REFLECTED;

  bool ready = true;
  bool allowExit = true;
  int added = 0;
  int reactivated = 0;
  int refusals = 0;
  int loads = 0;

  void OnReactive() override { ++reactivated; }
  void OnAddPage(int, const std::any&) override { ++added; }
  Task<bool> WaitForShow() override {
    ++loads;
    co_await WaitForSeconds(this, 1);
    if (refusals > 0) {
      --refusals;
      co_return false;
    }
    co_return ready;
  }
  bool AllowExit() override { return allowExit; }
};
COMPONENT(SamplePage, Component);

namespace {

constexpr int kPrayer = 63, kDial = BusinessActivity::DialCode, kClosed = 555;
constexpr int kPowerRace = 72600, kHeroRace = 19787;

class TabPageJourney : public test::ClientTest {
 protected:
  TabPageJourney() {
    GameNetworkSetting::SetSetting(&settings, kNoOwner);
    ServerConnector::Init({.ToLanguage = [](int id) { return std::to_string(id); }});
    GameDocument::Init();
    // A page that a patch adds, whose activity is not open.
    TabPageHub::HotRegisters().push_back({.PageCode = kClosed,
                                          .WinName = "DailyActivityWindow",
                                          .RegisterAction = {kNoOwner,
                                                             [](int code, Ref<CommonTabPageWindow> win) {
                                                               win->AddPageByCode(code, 0, 10480, "NoSuchPage", {},
                                                                                  TabCaseCodeEnum::None);
                                                             }},
                                          .sortIndex = 0.5f});
    TabPageHub::Init();
    // The activities that the server runs now.
    const int64_t now = ServerConnector::GameSvrTime().ClientTimeMillisecond();
    for (const int id : {kPrayer, kDial, BusinessActivity::RankListCode}) {
      GameDocument::Instance()->ActivityManager->AddActivityToList(
          New<ActivityInfo>(ActivityInfo{.ActId = id, .BigBeginTime = now - 1000, .BigEndTime = now + 86'400'000}));
    }
  }
  ~TabPageJourney() override {
    TabPageHub::HotRegisters().clear();
    GameDocument::Init();
  }

  /// Opens the window with no page and gives each page a content of its own, as its template would.
  template <class T>
  Ref<T> Prepare() {
    const Ref<T> window = UIManager::Instance().OpenWindowReturnWin<T>(kFullScreen);
    for (CommonTabPageWindow::TabPage& page : window->Pages()) {
      page.Content = InstantiateXml(fmt::format(R"(
        <Column name="page{}" component="SamplePage" anchor="stretch" style="parchment" gap="12">
          <Text style="heading" color="ink" text="Page {}"/>
          <Text color="ink" text="The page's own content goes here once its feature is built."/>
        </Column>)",
                                                page.PageCode, page.PageCode),
                                    window->TabPageRoot->PageNode);
      page.Content->SetActive(false);
    }
    return window;
  }
  static Ref<SamplePage> PageOf(Ref<CommonTabPageWindow> window, int code) {
    for (const auto& page : window->Pages()) {
      if (page.PageCode == code) return page.Content->Get<SamplePage>();
    }
    return {};
  }

  test::NetworkSettings settings;
};

TEST_F(TabPageJourney, OpensAtAPageWithClosedTabsHidden) {
  const auto window = Prepare<DailyActivityWindow>();
  window->FinishWindow();
  GameDocument::Instance()->RedPointManager->SetPoint(RedPointTypeUtils::PRAY, 1, false);

  TabPageHub::Open(kPrayer);
  EXPECT_EQ(UIManager::Instance().FindWindow<DailyActivityWindow>(), window);
  EXPECT_EQ(window->CurrentPageCode(), kPrayer);
  EXPECT_TRUE(IsShown("TabPageRoot/LoadingSymbol"));
  EXPECT_FALSE(IsShown("page63"));
  Advance(1.2s);
  EXPECT_FALSE(IsShown("TabPageRoot/LoadingSymbol"));
  EXPECT_TRUE(IsShown("page63"));
  EXPECT_FALSE(IsShown("TabPageWindowButton_555"));
  EXPECT_TRUE(IsShown("TabPageWindowButton_63/on"));
  EXPECT_TRUE(IsShown("TabPageWindowButton_63/badge/dot"));
  EXPECT_TRUE(IsShown("TabPageWindowButton_62/dial"));
  EXPECT_FALSE(IsShown("TabPageWindowButton_62/label"));
  // The first of two open tabs has both lines, the last neither.
  EXPECT_TRUE(IsShown("TabPageWindowButton_63/top") && IsShown("TabPageWindowButton_63/bottom"));
  EXPECT_FALSE(IsShown("TabPageWindowButton_62/top") || IsShown("TabPageWindowButton_62/bottom"));
  Picture("TestTabPagesDaily");

  Tap("TabPageWindowButton_62");
  Tap("TabPageWindowButton_63");  // ignored while the wheel loads
  Advance(1.2s);
  EXPECT_EQ(window->CurrentPageCode(), kDial);
  EXPECT_TRUE(IsShown("page62"));
  EXPECT_FALSE(IsShown("page63"));
  EXPECT_EQ(PageOf(window, kDial)->added, 0);  // its content was given, not made

  Tap("TabPageRoot/close");
  EXPECT_EQ(UIManager::Instance().WindowCount(), 0);
}

TEST_F(TabPageJourney, ARefusingPageLeavesTheOldOneAndAnUnfinishedOneKeepsThePlayer) {
  const auto window = Prepare<DailyActivityWindow>();
  window->DynamicCall({std::to_string(kPrayer)});
  Advance(1.2s);

  PageOf(window, kDial)->ready = false;
  Tap("TabPageWindowButton_62");
  Advance(1.2s);
  EXPECT_EQ(window->CurrentPageCode(), kPrayer);
  EXPECT_TRUE(IsShown("page63"));
  EXPECT_TRUE(IsShown("TabPageWindowButton_63/on"));
  EXPECT_FALSE(IsShown("TabPageWindowButton_62/on"));
  EXPECT_FALSE(IsShown("TabPageRoot/LoadingSymbol"));

  PageOf(window, kPrayer)->allowExit = false;
  PageOf(window, kDial)->ready = true;
  Tap("TabPageWindowButton_62");
  EXPECT_TRUE(Shows("Finish what you started on this page"));
  Picture("TestTabPageRefusal");
  Tap("TabPageRoot/close");
  Advance(1.2s);
  EXPECT_EQ(window->CurrentPageCode(), kPrayer);
  EXPECT_EQ(UIManager::Instance().WindowCount(), 1);

  window->DynamicCall({});
  EXPECT_EQ(window->CurrentPageCode(), kPrayer);
}

TEST_F(TabPageJourney, OnlyTheShownPageHearsItsWindowComeBack) {
  const auto window = Prepare<DailyActivityWindow>();
  window->DynamicCall({std::to_string(kPrayer)});
  Advance(1.2s);
  // A popup over the page, as a reward's is.
  const auto above = UIManager::Instance().OpenWindowReturnWin<OpeningActivityWindow>(kPopUp);
  Frame();
  above->FinishWindow();
  Frame();
  EXPECT_EQ(PageOf(window, kPrayer)->reactivated, 1);
  EXPECT_EQ(PageOf(window, kDial)->reactivated, 0);
}

// A re-read (the line back, a new day) or a return to the top that comes while the opening's page loads waits for the
// load's end: whatever it brought, the window then shows that page as a fresh opening does, read after what made it
// old.
TEST_F(TabPageJourney, WhatComesWhileAPageLoadsEndsWithThatPageShownAndReadAfterIt) {
  enum class Meanwhile { ReadAgain, APopupClosedAfterTheLoad };
  struct Case {
    Meanwhile meanwhile;
    bool firstLoadRefused;
  };
  for (const auto& [meanwhile, refused] : {Case{Meanwhile::ReadAgain, true}, Case{Meanwhile::ReadAgain, false},
                                           Case{Meanwhile::APopupClosedAfterTheLoad, true}}) {
    SCOPED_TRACE(fmt::format("{}, the load {}", meanwhile == Meanwhile::ReadAgain ? "read again" : "a popup",
                             refused ? "refused" : "answered"));
    const auto window = Prepare<DailyActivityWindow>();
    const Ref<SamplePage> page = PageOf(window, kPrayer);
    page->refusals = refused ? 1 : 0;
    window->DynamicCall({std::to_string(kPrayer)});
    Advance(0.5s);
    Ref<WindowBase> above;
    if (meanwhile == Meanwhile::ReadAgain) {
      window->ReadAgain();
    } else {
      above = UIManager::Instance().OpenWindowReturnWin<OpeningActivityWindow>(kPopUp);
    }
    Advance(0.7s);  // the first load ends
    if (above) {
      above->FinishWindow();
      Frame();
    }
    Advance(1.2s);
    EXPECT_EQ(window->CurrentPageCode(), kPrayer);
    EXPECT_TRUE(page->node->ActiveInHierarchy());
    EXPECT_TRUE(IsShown("TabPageWindowButton_63/on"));
    EXPECT_EQ(page->loads, 2);
    EXPECT_FALSE(window->IsLoading());
    window->FinishWindow();
    Frame(2);
  }
}

TEST_F(TabPageJourney, APageWithoutItsTemplateIsNotOfferedAndOpeningAtItShowsTheNextThatCan) {
  const auto window = Prepare<DailyActivityWindow>();
  // The prayer page's template is not in the content: its tab goes and opening at it shows the wheel.
  for (CommonTabPageWindow::TabPage& page : window->Pages()) {
    if (page.PageCode == kPrayer) {
      page.Content->Destroy();
      page.Content = {};
      page.prefab = "NoSuchPage";
    }
  }
  window->DynamicCall({std::to_string(kPrayer)});
  Advance(1.2s);
  EXPECT_EQ(window->CurrentPageCode(), kDial);
  EXPECT_FALSE(IsShown("TabPageWindowButton_63"));
  EXPECT_TRUE(IsShown("TabPageWindowButton_62/on"));
  EXPECT_FALSE(IsShown("TabPageRoot/LoadingSymbol"));
  window->ShowPage(kPrayer);
  EXPECT_EQ(window->CurrentPageCode(), kDial);
  EXPECT_FALSE(IsShown("TabPageRoot/LoadingSymbol"));
  Tap("TabPageRoot/close");
  EXPECT_EQ(UIManager::Instance().WindowCount(), 0);
}

TEST_F(TabPageJourney, AGroupUnfoldsAtItsFirstPage) {
  const auto window = Prepare<OpeningActivityWindow>();
  Frame();
  EXPECT_TRUE(IsShown("TabPageWindowButton_73"));
  EXPECT_FALSE(IsShown("TabPageWindowButton_73/arrow"));  // the buttons keep their template state until a page shows

  Tap("TabPageWindowButton_73");
  Advance(1.2s);
  EXPECT_EQ(window->CurrentPageCode(), kPowerRace);
  EXPECT_TRUE(IsShown("TabPageWindowButton_Child_19787"));
  EXPECT_TRUE(IsShown("TabPageWindowButton_Child_72600/on"));
  EXPECT_EQ(Find("TabPageWindowButton_73/arrow")->LocalEuler().z, 0);
  Picture("TestTabPagesOpening");

  Tap("TabPageWindowButton_Child_19787");
  Advance(1.2s);
  EXPECT_EQ(window->CurrentPageCode(), kHeroRace);
  Tap("TabPageWindowButton_73");  // its first page is not the current one, so it switches back
  Advance(1.2s);
  EXPECT_EQ(window->CurrentPageCode(), kPowerRace);
}

TEST_F(TabPageJourney, TheRegistryFollowsTheTables) {
  List<std::string> daily;
  for (const auto& entry : TabPageHub::Registers()) {
    if (entry.WinName == "DailyActivityWindow") daily.push_back(std::to_string(entry.PageCode));
  }
  // The patch's page sorts by its index among the table's; the bandit hunt (43) and the two siege tasks (44, 45) are
  // the table's last rows.
  EXPECT_EQ(daily, (List<std::string>{"91", "555", "41", "42", "47", "92", "93", "63", "43", "44", "45", "62"}));
  EXPECT_EQ(TabPageHub::GetRedPoint(BusinessActivity::SevenDayCode, TabCaseCodeEnum::WeeklyGoal), 2009);
  EXPECT_EQ(TabPageHub::GetRedPoint(72601, TabCaseCodeEnum::WeeklyGoal), 31402);
  EXPECT_EQ(TabPageHub::GetRedPoint(kPrayer, TabCaseCodeEnum::None), RedPointTypeUtils::PRAY);

  AppSettings::Value()->KoreanCbt = true;
  AppSettings::Value()->CbtLockActivityId = {kPrayer};
  TabPageHub::Init();
  AppSettings::Value()->KoreanCbt = false;
  ExpectError("TabPageHub::Open pageCode:63 not found");
  TabPageHub::Open(kPrayer);
  EXPECT_EQ(UIManager::Instance().WindowCount(), 0);
}

}  // namespace
}  // namespace game
