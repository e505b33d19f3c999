#include "city/hud/BtnUnlockController.h"
#include "city/hud/MainCityWindow.h"
#include "config/player/Player.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/scene/SceneGraph.h"
#include "engine/text/Text.h"
#include "heroes/recruit/HeroGainWindow.h"
#include "items/window/ItemUseDialogWindow.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "player/PlayerManager.h"
#include "player/vip/PlayerVipWindow.h"
#include "player/vip/VipGetPointWindow.h"
#include "protocol/app/Session.h"
#include "protocol/items/Items.h"
#include "protocol/player/Player.h"
#include "protocol/player/Privileges.h"
#include "support/journey/FreshWindow.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/framework/UIManager.h"
#include "ui/items/ItemsGainWindow.h"
#include "ui/lists/PagedListViews.h"
#include "ui/widgets/ButtonEffect.h"

namespace game {
namespace {

constexpr std::string_view kTop = "PlayerVipWindow/mainRoot/body/top/";

class VipJourney : public test::SandboxClientTest {
 protected:
  VipJourney() {
    city_ = engine::SceneGraph::NewScene("MyCity");
    engine::SceneGraph::SetActiveScene(city_);
    LogIn();
  }
  ~VipJourney() override {
    UIManager::Instance().FinishAllWindow();
    BtnUnlockController::ResetInstance();
  }

  Ref<PlayerVipWindow> OpenFromProfile() {
    UIManager::Instance().OpenWindowReturnWin<MainCityWindow>({.hideTop = true})->InitButtonState(true);
    Frame(2);
    Tap("MainCityWindow/TopLeft/Image");
    Tap("PlayerDetailWindow/mainRoot/body/page/record/base/stats/right/vip/open");
    Frame(3);
    return UIManager::Instance().FindWindow<PlayerVipWindow>();
  }

  // The page of that index of the pager.
  static Ref<VipDetailShow> Page(const Ref<PlayerVipWindow>& window, int level) {
    for (const auto& page : window->HListView->node->GetAllInChildren<VipDetailShow>()) {
      if (page->Level() == level && page->node->ActiveInHierarchy()) return page;
    }
    return {};
  }

  static PlayerManager& Players() { return *GameDocument::Instance()->PlayerManager; }
  Ref<engine::Scene> city_;
};

TEST_F(VipJourney, TheWindowOpensOnThePlayersLevelAndClaimsTheDailyGift) {
  const Ref<PlayerVipWindow> window = OpenFromProfile();
  ASSERT_TRUE(window);
  EXPECT_EQ(TextOf(Concat(kTop, "levelBox/level")), "0");
  // The day's log-in has given the points that the privilege names, and the day is counted.
  EXPECT_TRUE(Shows("Daily sign-in points +10"));
  EXPECT_EQ(TextOf(Concat(kTop, "progress/points/label")), "10/100");
  EXPECT_EQ(TextOf(Concat(kTop, "days/value")), "1");
  EXPECT_EQ(TextOf(Concat(kTop, "tomorrow/value")), "10");
  EXPECT_EQ(window->HListView->InIndex(), 0);
  EXPECT_FALSE(IsShown("PlayerVipWindow/mainRoot/body/pages/back/prev"));
  Picture("PlayerVipWindow");

  const Ref<VipDetailShow> page = Page(window, 0);
  ASSERT_TRUE(page);
  // Level 0 names no level, and no gap is left where it would stand.
  EXPECT_EQ(page->_box2NameText->Value(), "VIP Daily Gift");
  EXPECT_EQ(page->_box1NameText->Value(), "VIP Box");
  Tap(page->GetRewardButton->node);
  Frame(3);
  ASSERT_EQ(server->Received<CS_DailyReward>().size(), 1u);
  EXPECT_EQ(server->Received<CS_DailyReward>()[0]->Level, 0);
  EXPECT_TRUE(IsShown("ItemsGainWindow"));
  UIManager::Instance().FinishWindow<ItemsGainWindow>();
  Frame(3);
  EXPECT_TRUE(page->HaveGetReward->ActiveInHierarchy());
  EXPECT_FALSE(page->GetRewardButton->node->ActiveInHierarchy());
  // The gift is the level's, once a day, as the card says.
  EXPECT_TRUE(Shows("Each VIP level reached has its own gift: claim each once a day."));
  EXPECT_FALSE(Await(SendOperation(CS_DailyReward{.Level = 0})));

  // Points that raise the level move the window, and the red marks point at the gifts that wait.
  server->RunCommand("vip 600");
  Frame(4);
  EXPECT_EQ(TextOf(Concat(kTop, "levelBox/level")), "2");
  EXPECT_EQ(TextOf(Concat(kTop, "progress/points/label")), "110/1000");
  EXPECT_EQ(window->HListView->InIndex(), 0);  // the page shown stays while the window is open
  Tap("PlayerVipWindow/mainRoot/body/pages/forward/next");
  Advance(1s);
  EXPECT_EQ(window->HListView->InIndex(), 1);
  EXPECT_FALSE(window->LeftRedPoint->ActiveInHierarchy());
  EXPECT_TRUE(window->RightRedPoint->ActiveInHierarchy());
  Tap("PlayerVipWindow/mainRoot/body/pages/forward/next");
  Advance(1s);
  EXPECT_TRUE(window->LeftRedPoint->ActiveInHierarchy());
  EXPECT_FALSE(window->RightRedPoint->ActiveInHierarchy());
  Picture("PlayerVipWindowLevel2");
  // Level 2's own gift is claimed once; level 0's stays claimed for the day.
  const Ref<VipDetailShow> second = Page(window, 2);
  ASSERT_TRUE(second);
  Tap(second->GetRewardButton->node);
  Frame(3);
  UIManager::Instance().FinishWindow<ItemsGainWindow>();
  Frame(3);
  EXPECT_TRUE(second->HaveGetReward->ActiveInHierarchy());
  EXPECT_FALSE(Await(SendOperation(CS_DailyReward{.Level = 2})));
  EXPECT_FALSE(Await(SendOperation(CS_DailyReward{.Level = 0})));
}

// What the random play does, action by action, for its comparison with a fresh opening: a lord of some VIP points on
// the city's bar opens the window by its button.
class VipFreshnessJourney : public VipJourney {
 protected:
  void Act(const std::function<void()>& action, const std::optional<test::Spot>& tapped = {}) {
    Fresh().BeginAction();
    action();
    Fresh().EndAction(tapped);
  }
  test::Spot OpenTheWindowAsARandomPlayDoes() {
    server->RunCommand("vip 100");
    UIManager::Instance().OpenWindowReturnWin<MainCityWindow>({.hideTop = true})->InitButtonState(true);
    Frame(2);
    const test::Spot vip(Find("MainCityWindow/Top/TopLeft/vip"));
    Act([&] { Tap(vip); }, vip);
    Act([&] { Advance(1s); });
    return vip;
  }
};

// A page turned with the arrow slides in after the tap's action is over; the comparison with a fresh opening, made
// action by action as a random play makes it, turns the fresh copy's page too.
TEST_F(VipFreshnessJourney, APageThatSlidesInAfterTheTapIsTurnedInTheFreshCopyToo) {
  OpenTheWindowAsARandomPlayDoes();
  const Ref<PlayerVipWindow> window = UIManager::Instance().FindWindow<PlayerVipWindow>();
  ASSERT_TRUE(window);
  ASSERT_EQ(window->HListView->InIndex(), 1);
  const test::Spot next(Find("PlayerVipWindow/mainRoot/body/pages/forward/next"));
  Act([&] { Tap(next); }, next);
  Act([&] { Advance(1s); });
  EXPECT_EQ(window->HListView->InIndex(), 2);
  EXPECT_EQ(Page(window, 2)->_box2NameText->Value(), "VIP 2 Daily Gift");
  const std::optional<std::string> differences = Fresh().CompareTheTop();
  comparesFreshness = false;  // compared here, as the random play compares
  ASSERT_TRUE(differences) << [&] {
    std::string why;
    for (const auto& [reason, times] : Fresh().skipped) why += reason + "; ";
    return why;
  }();
  EXPECT_EQ(*differences, "");
  const Ref<PlayerVipWindow> afresh = UIManager::Instance().FindWindow<PlayerVipWindow>();
  ASSERT_TRUE(afresh);
  EXPECT_EQ(afresh->HListView->InIndex(), 2);
  Picture("PlayerVipWindowTurnedAfresh");
}

// Closed while a turned page still slides in, the window opens again on the lord's level and stays there: the slide
// left from before does not carry it back to the page it was turned to.
TEST_F(VipFreshnessJourney, AWindowClosedAsItsPageSlidesOpensAgainOnTheLordsLevel) {
  const test::Spot vip = OpenTheWindowAsARandomPlayDoes();
  const Ref<PlayerVipWindow> window = UIManager::Instance().FindWindow<PlayerVipWindow>();
  ASSERT_TRUE(window);
  ASSERT_EQ(window->HListView->InIndex(), 1);
  const test::Spot next(Find("PlayerVipWindow/mainRoot/body/pages/forward/next"));
  Act([&] { Tap(next); }, next);
  ASSERT_EQ(window->HListView->GetMoveState(), MoveState::ControleByAim);  // still sliding
  const test::Spot close(Find("PlayerVipWindow/mainRoot/header/close"));
  Act([&] { Tap(close); }, close);
  ASSERT_FALSE(IsShown("PlayerVipWindow"));
  Act([&] { Tap(vip); }, vip);
  Act([&] { Advance(1s); });
  ASSERT_EQ(UIManager::Instance().FindWindow<PlayerVipWindow>(), window);  // the same window, shown again
  EXPECT_EQ(window->HListView->InIndex(), 1);
  HListViewControler<int>& pager = *window->HListView->Controller();
  EXPECT_NEAR(pager.Pos(), pager.GetPosByIndex(1), 1);
  const std::optional<std::string> differences = Fresh().CompareTheTop();
  comparesFreshness = false;  // compared here, as the random play compares
  ASSERT_TRUE(differences);
  EXPECT_EQ(*differences, "");
  Picture("PlayerVipWindowOpenedAgain");
}

// A page that the player dragged to and then turned on with the arrow stays where the player left it when the line
// comes back and the window is read again: no press gives the drag again, so the pager keeps its page itself.
TEST_F(VipFreshnessJourney, APageTurnedByADragAndTheArrowStaysTurnedWhenTheLineComesBack) {
  OpenTheWindowAsARandomPlayDoes();
  const Ref<PlayerVipWindow> window = UIManager::Instance().FindWindow<PlayerVipWindow>();
  ASSERT_TRUE(window);
  ASSERT_EQ(window->HListView->InIndex(), 1);
  // Most of a page's width leftwards from between the boxes' buttons, measured between the arrows on either side of
  // the pager, on every screen.
  const engine::Vec2 prev = CenterOf(window->_prevVipShowButtn), next = CenterOf(window->_nextVipShowButtn);
  const float across = next.x - prev.x;
  Drag(engine::Vec2(prev.x + 0.75f * across, prev.y), {-0.7f * across, 0});
  Advance(1s);
  ASSERT_EQ(window->HListView->InIndex(), 2);
  Tap("PlayerVipWindow/mainRoot/body/pages/forward/next");
  Advance(1s);
  ASSERT_EQ(window->HListView->InIndex(), 3);
  const int logins = server->ReceivedCount("CS_Login");
  server->DropConnections();
  Advance(5s);
  ASSERT_EQ(server->ReceivedCount("CS_Login"), logins + 1);  // the line came back and the window was read again
  EXPECT_EQ(window->HListView->InIndex(), 3);
  ASSERT_TRUE(Page(window, 3));
  EXPECT_EQ(Page(window, 3)->_box2NameText->Value(), "VIP 3 Daily Gift");
  EXPECT_EQ(window->ThisViewVipLevel, 3);
  if (IsShown("UnlockBtnWindow")) Tap("UnlockBtnWindow/mainRoot/header/close");  // the sign-in's notice, over it
  Advance(1s);
  EXPECT_EQ(window->HListView->InIndex(), 3);
  Picture("PlayerVipWindowKeptAcrossTheLine");
}

TEST_F(VipJourney, TheVipBoxIsBoughtWithGoldAfterAskingAndRefusedWithoutIt) {
  server->RunCommand("vip 150");
  Frame(2);
  const Ref<PlayerVipWindow> window = OpenFromProfile();
  ASSERT_EQ(window->HListView->InIndex(), 1);
  Tap(Page(window, 1)->_box1Button->node);
  EXPECT_TRUE(Shows("Buy this VIP box for 60 Gold?"));
  Tap("MsgWindow/ConfirmBtn");
  Frame(3);
  ASSERT_EQ(server->Received<CS_BuyReward>().size(), 1u);
  EXPECT_EQ(Players().ResourceNum(ItemResType::Gold), 5'000 - 60 + 100);
  UIManager::Instance().FinishWindow<ItemsGainWindow>();
  Frame(3);
  EXPECT_FALSE(CanTap(Page(window, 1)->_box1Button->node));

  server->RunCommand("set 10 0");
  Frame(2);
  Tap("PlayerVipWindow/mainRoot/body/pages/back/prev");
  Advance(1s);
  Tap(Page(window, 0)->_box1Button->node);
  EXPECT_TRUE(Shows("Not enough gold."));
  EXPECT_EQ(server->Received<CS_BuyReward>().size(), 1u);
}

TEST_F(VipJourney, EachDaysFirstLogInCountsTheDayAndGivesItsPointsOnce) {
  const auto vip = [] { return *Players().VipInfo->VipInfo; };
  EXPECT_EQ(vip().LoginDays, 1);
  EXPECT_EQ(vip().Point, 10);
  LogOut();
  LogIn();
  EXPECT_EQ(vip().LoginDays, 1) << "a second log-in on the same day counts nothing";
  EXPECT_EQ(vip().Point, 10);
  LogOut();
  Advance(24h);
  LogIn();
  EXPECT_EQ(vip().LoginDays, 2);
  EXPECT_EQ(vip().Point, 20);
}

TEST_F(VipJourney, TheHelpNamesTheShopAmongThePointsSourcesAndAnOfferBoughtGivesThem) {
  const Ref<PlayerVipWindow> window = OpenFromProfile();
  ASSERT_TRUE(window);
  Tap(window->_helpButton->node);
  Frame(2);
  EXPECT_TRUE(Shows("signing in each day"));
  EXPECT_TRUE(Shows("VIP point items"));
  EXPECT_TRUE(Shows("every offer bought in the shop"));
  // Only the cards that carry a points line are said to show them: the gold and month cards have none.
  EXPECT_TRUE(Shows("The cards of the packs, the limited offers and the flash offers show the points they give."));
  EXPECT_FALSE(Shows("whose card shows the points it gives"));
  Picture("VipHelp");
  // And so it is: the 60 gold offer gives its 60 points, though its card names none.
  const int32_t before = Players().VipInfo->VipInfo->Point;
  server->RunCommand("pay 1");
  ASSERT_TRUE(Comes("The points", [&] { return Players().VipInfo->VipInfo->Point == before + 60; }));
}

TEST_F(VipJourney, PointItemsAreUsedAndTheirWindowClosesWhenNoneIsLeft) {
  LoadScene(AC_Scenes::Items::MyCity);
  Ref<VipGetPointWindow> points = UIManager::Instance().OpenWindowReturnWin<VipGetPointWindow>(kPopUp);
  EXPECT_FALSE(points->Refresh());
  Frame();
  EXPECT_TRUE(Shows("You have no VIP point items."));
  Frame(2);
  EXPECT_FALSE(IsShown("VipGetPointWindow"));

  server->RunCommand("grant 5001101:1");
  server->RunCommand("grant 5001102:1");
  Frame(2);
  points = UIManager::Instance().OpenWindowReturnWin<VipGetPointWindow>(kPopUp);
  ASSERT_TRUE(points->Refresh());
  EXPECT_EQ(points->Rows(), 2);
  Picture("VipGetPointWindow");
  Tap("VipGetPointWindow/mainRoot/body/rows/row(Clone)/use");  // the better item first
  Frame(3);
  EXPECT_EQ(points->Rows(), 1);
  EXPECT_EQ(Players().VipInfo->VipInfo->Level, 2);
  EXPECT_EQ(Players().VipInfo->VipInfo->Point, 10);  // the day's log-in gave 10 before
  Tap("VipGetPointWindow/mainRoot/body/rows/row(Clone)/use");
  Frame(3);
  EXPECT_FALSE(IsShown("VipGetPointWindow"));
  EXPECT_EQ(Players().VipInfo->VipInfo->Point, 110);

  // A stack of several asks how many, starting at all of them; the choice is what is used.
  server->RunCommand("grant 5001102:3");
  Frame(2);
  points = UIManager::Instance().OpenWindowReturnWin<VipGetPointWindow>(kPopUp);
  ASSERT_TRUE(points->Refresh());
  Tap("VipGetPointWindow/mainRoot/body/rows/row(Clone)/use");
  Frame(3);
  const auto dialog = UIManager::Instance().FindWindow<ItemUseDialogWindow>();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->InputSlider->Num.Value(), 3);
  Tap("ItemUseDialogWindow/minus");
  Tap("ItemUseDialogWindow/use");
  Frame(3);
  EXPECT_EQ(server->Received<CS_UseItem>().back()->Num, 2);
  EXPECT_EQ(points->Rows(), 1);
}

TEST_F(VipJourney, PrivilegesReadAsTheirNamesSayAndAMissingRecordUsesThePlayersLevel) {
  EXPECT_EQ(PlayerVipWindow::PrivilegeText("Building speed +_%", 25), "Building speed +0.25%");
  EXPECT_EQ(PlayerVipWindow::PrivilegeText("Free speed-up of _ minutes", 120), "Free speed-up of 2 minutes");
  EXPECT_EQ(PlayerVipWindow::PrivilegeText("Daily sign-in points +_", 30), "Daily sign-in points +30");

  Players().VipInfo = nullptr;
  Players().mPlayerData->VipLv = 3;
  const Ptr<VipInfo> info = PlayerVipWindow::CurrentVipInfo();
  EXPECT_EQ(info->Level, 3);
  EXPECT_EQ(info->Point, 0);
  EXPECT_EQ(info->DailyTime, 0);
}

TEST_F(VipJourney, ADailyGiftWithAHeroPresentsTheHeroBeforeTheItems) {
  UseRows<VipDefine>("Vip", {{.Level = 0,
                              .Point = 0,
                              .Privilege = "6:10",
                              .FreeBoxItems = "13:2000",
                              .FreeHero = 10063,
                              .FreeBoxIcon = "PlayerVipFreeBox",
                              .VBoxItems = "10:50",
                              .VBoxIcon = "PlayerVipBox",
                              .VipIcon = "PlayerVipBadge0",
                              .LeftShowAsset = "PlayerVipShowTent",
                              .LeftShowDesId = 64420}});
  const Ref<PlayerVipWindow> window = OpenFromProfile();
  ASSERT_TRUE(window);
  Tap(Page(window, 0)->GetRewardButton->node);
  Frame(3);
  const auto gain = UIManager::Instance().FindWindow<HeroGainWindow>();
  ASSERT_TRUE(gain);
  EXPECT_EQ(gain->HeroId(), 10063);
  EXPECT_FALSE(IsShown("ItemsGainWindow"));  // the items wait for the hero
  Advance(2s);
  Tap("HeroGainWindow/shade");
  Frame(3);
  EXPECT_FALSE(UIManager::Instance().FindWindow<HeroGainWindow>());
  EXPECT_TRUE(IsShown("ItemsGainWindow"));

  // The bought box presents the free hero too.
  UIManager::Instance().FinishWindow<ItemsGainWindow>();
  Frame(3);
  Tap(Page(window, 0)->_box1Button->node);
  Tap("MsgWindow/ConfirmBtn");
  Frame(3);
  ASSERT_EQ(server->Received<CS_BuyReward>().size(), 1u);
  const auto again = UIManager::Instance().FindWindow<HeroGainWindow>();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->HeroId(), 10063);
}

}  // namespace
}  // namespace game
