#include <cmath>

#include "city/hud/BtnUnlockController.h"
#include "city/hud/MainCityWindow.h"
#include "city/hud/MyCityResView.h"
#include "city/hud/UnlockBtnWindow.h"
#include "engine/scene/SceneGraph.h"
#include "engine/text/Text.h"
#include "items/ItemManager.h"
#include "items/rewards/GameResource.h"
#include "items/rewards/GameResourceSupllyWindow.h"
#include "items/rewards/ItemByAndUseWindow.h"
#include "items/window/ItemUseDialogWindow.h"
#include "protocol/items/Items.h"
#include "protocol/items/Purchases.h"
#include "protocol/player/Player.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/helpers/Navigation.h"
#include "ui/widgets/ColorUtils.h"

namespace game {
namespace {

// Configuration ids of the sample pack.
constexpr int kGold = 10, kFood = 13, kWood = 14;
constexpr int kGoldPouch = 102, kGrainCrate = 103, kTimberBundle = 104, kEnergy = 5001003;
constexpr int kBread = 100, kRation = 101, kBlade = 3001002;

class TopUpJourney : public test::SandboxClientTest {
 protected:
  TopUpJourney() {
    engine::SceneGraph::SetActiveScene(engine::SceneGraph::NewScene("MyCity"));
    LogIn();
    server->RunCommand("grant 10:1000");
    Frame(2);
  }
  ~TopUpJourney() override {
    UIManager::Instance().FinishAllWindow();
    BtnUnlockController::ResetInstance();
  }

  // What the role unlocks as goods arrive is announced over everything.
  void DismissUnlockNotices() {
    for (int i = 0; i < 10 && IsShown("UnlockBtnWindow"); ++i) {
      UIManager::Instance().FinishWindow<UnlockBtnWindow>();
      Advance(1s);
    }
  }

  int64_t Held(int item) { return server->CurrentPlayer().Count(item); }

  // Taps the add button of the city's counter for a resource, which lists the packs that bring it (Get More).
  void TapTheCounterAdd(int res) {
    LoadScene(AC_Scenes::Items::MyCity);  // the counters sit over the city
    const auto hud = UIManager::Instance().OpenWindowReturnWin<MainCityWindow>({.hideTop = true});
    hud->InitButtonState(true);
    Advance(3s);
    DismissUnlockNotices();
    const auto counters = hud->GetCurrentResUi();
    const Ref<MyCityResView> counter = *std::ranges::find_if(counters, [&](const auto& c) { return c->ResId == res; });
    Tap(counter->node->FindDeep("add"));
    Frame(3);
  }

  Ref<GameResourceSupllyWindow> OpenSupply(double aim, ItemResType type) {
    UIUtils::OpenResourceSupplyWindow(aim, type, {});
    Frame(3);
    return UIManager::Instance().FindWindow<GameResourceSupllyWindow>();
  }
};

TEST_F(TopUpJourney, TheShortfallIsBoughtRoundedUpAndThenEveryButtonSaysEnough) {
  server->RunCommand("grant 103:1");
  Frame(2);
  const int64_t food = Held(kFood), gold = Held(kGold);
  // A training cost can be fractional: half a unit short still needs a whole one.
  const auto window = OpenSupply(static_cast<double>(food) + 2000.5, ItemResType::Food);
  ASSERT_TRUE(window);
  EXPECT_FALSE(window->isEnougth);
  EXPECT_EQ(window->viewResHaveNumber->GetColor(), ColorUtils::RED);
  EXPECT_TRUE(Shows("Food Supply"));
  EXPECT_TRUE(window->Aim0Show->ActiveSelf());
  EXPECT_EQ(window->GoldNeedOfAddAtOnece(), 5);                   // 2000.5 food at 0.002 gold, rounded up
  ASSERT_EQ(FindAll("GameResourceSupllyWindow/row").size(), 1u);  // the grain crate alone gives food
  EXPECT_TRUE(Shows("Gives 10K Food"));
  Picture("GameResourceSupllyWindow");

  Tap("GameResourceSupllyWindow/buyAll");
  Frame(3);
  EXPECT_TRUE(Shows("Spend 5 gold to buy what you are short of?"));
  Tap("MsgWindow/ConfirmBtn");
  Frame(3);
  ASSERT_EQ(server->Received<CS_BuyRes>().size(), 1u);
  EXPECT_EQ(server->Received<CS_BuyRes>().back()->ResId, kFood);
  EXPECT_EQ(server->Received<CS_BuyRes>().back()->ResNum, 2001);
  EXPECT_EQ(Held(kFood), food + 2001);
  EXPECT_EQ(Held(kGold), gold - 5);

  // The push turned it green; now every button only says so.
  EXPECT_TRUE(window->isEnougth);
  EXPECT_EQ(window->viewResHaveNumber->GetColor(), ColorUtils::GREEN);
  Tap("GameResourceSupllyWindow/buyAll");
  Frame(2);
  EXPECT_TRUE(Shows("You already have enough."));
  EXPECT_FALSE(IsShown("MsgWindow"));
  Advance(3s);
  Tap("GameResourceSupllyWindow/row/use");
  Tap("GameResourceSupllyWindow/row/buy");
  Frame(2);
  EXPECT_FALSE(IsShown("MsgWindow"));
  EXPECT_TRUE(server->Received<CS_UseItem>().empty());
  EXPECT_EQ(server->Received<CS_BuyRes>().size(), 1u);
}

TEST_F(TopUpJourney, APackIsUsedFromTheBagOrBoughtAndOpenedAtOnce) {
  server->RunCommand("grant 103:1");
  Frame(2);
  const int64_t food = Held(kFood);
  auto window = OpenSupply(1e9, ItemResType::Food);
  ASSERT_TRUE(window);
  // The one owned is used without asking.
  Tap("GameResourceSupllyWindow/row/use");
  Frame(3);
  EXPECT_EQ(server->Received<CS_UseItem>().back()->Num, 1);
  EXPECT_EQ(Held(kFood), food + 10'000);
  EXPECT_TRUE(IsShown("GameResourceSupllyWindow/row/none"));

  // Three owned: the amount dialog starts at three.
  server->RunCommand("grant 103:3");
  Advance(1s);
  Tap("GameResourceSupllyWindow/row/use");
  Frame(3);
  const auto dialog = UIManager::Instance().FindWindow<ItemUseDialogWindow>();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->InputSlider->Num.Value(), 3);
  Tap("ItemUseDialogWindow/use");
  Frame(3);
  EXPECT_EQ(server->Received<CS_UseItem>().back()->Num, 3);
  EXPECT_EQ(Held(kFood), food + 40'000);
  window->OnClose(true);
  Frame(2);

  // None owned: bought for gold and opened at once after asking.
  const int64_t wood = Held(kWood), gold = Held(kGold);
  window = OpenSupply(1e9, ItemResType::Wood);
  ASSERT_TRUE(window);
  Tap("GameResourceSupllyWindow/row/buy");
  Frame(3);
  EXPECT_TRUE(Shows("Buy one and open it for 20 gold?"));
  Picture("GameResourceSupllyWindowBuyPack");
  Tap("MsgWindow/ConfirmBtn");
  Frame(3);
  EXPECT_EQ(server->Received<CS_BuyAndUseItem>().back()->ItemId, kTimberBundle);
  EXPECT_EQ(server->Received<CS_BuyAndUseItem>().back()->ItemNum, 1);
  EXPECT_EQ(Held(kWood), wood + 10'000);
  EXPECT_EQ(Held(kGold), gold - 20);
}

TEST_F(TopUpJourney, OnlyFastBuyPacksOfTheResourceAreListedAndClosingTellsTheOpener) {
  const auto& food = GameResourceContainer::Instance().GetResourceByType(ItemResType::Food)->SupplyMap;
  EXPECT_EQ(food.Keys(), (List<int32_t>{kGrainCrate}));
  EXPECT_EQ(food.Get(kGrainCrate), 10'000);
  EXPECT_EQ(GameResourceContainer::Instance().GetResourceByType(ItemResType::Gold)->SupplyMap.Keys(),
            (List<int32_t>{kGoldPouch}));
  EXPECT_EQ(GameResourceContainer::Instance().GetResourceByType(ItemResType::Iron)->SupplyMap.Get(106), 5000);
  EXPECT_TRUE(GameResourceContainer::Instance().GetResourceByType(ItemResType::Silver)->SupplyMap.empty());

  // Nothing needed: the target hides and every button says there is enough.
  List<bool> closed;
  UIUtils::OpenResourceSupplyWindow(0, ItemResType::Food,
                                    {engine::kNoOwner, [&](bool flag) { closed.push_back(flag); }});
  Frame(3);
  const auto window = UIManager::Instance().FindWindow<GameResourceSupllyWindow>();
  ASSERT_TRUE(window);
  EXPECT_FALSE(window->Aim0Show->ActiveSelf());
  Tap("GameResourceSupllyWindow/row/buy");
  Frame(2);
  EXPECT_TRUE(Shows("You already have enough."));
  Tap("GameResourceSupllyWindow/close");
  Frame(2);
  EXPECT_EQ(closed, (List<bool>{true}));
  EXPECT_FALSE(UIManager::Instance().FindWindow<GameResourceSupllyWindow>());
}

TEST_F(TopUpJourney, TheSecondWindowShowsCapacityAndItsRowsNeverReadAsEnough) {
  const auto window = UIManager::Instance().OpenWindowReturnWin<GameResourceSuplly2Window>(UIUtils::kMaskKeepTop);
  ASSERT_TRUE(window);
  window->SetResource(ItemResType::Food);
  Frame(3);
  EXPECT_EQ(window->viewResName->Value(), "Food");
  EXPECT_EQ(window->viewResHaveNumber->Value(), std::to_string(Held(kFood)));
  EXPECT_EQ(window->viewResMaxText->Value(), "200K");  // the granary's first level
  Picture("GameResourceSuplly2Window");
  Tap("GameResourceSuplly2Window/row/buy");
  Frame(3);
  EXPECT_TRUE(Shows("Buy one and open it for 20 gold?"));
  Tap("MsgWindow/ConfirmBtn");
  Frame(3);
  EXPECT_EQ(server->Received<CS_BuyAndUseItem>().back()->ItemId, kGrainCrate);
}

TEST_F(TopUpJourney, TheCountersAddButtonListsTheResourcesPacksToBuyOrUse) {
  TapTheCounterAdd(kFood);
  const auto list = UIManager::Instance().FindWindow<ItemByAndUseWindow>();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->Items(), (List<int32_t>{kGrainCrate}));
  EXPECT_TRUE(Shows("Get More"));
  EXPECT_TRUE(IsShown("ItemByAndUseWindow/row/none"));
  EXPECT_FALSE(IsShown("ItemByAndUseWindow/row/use"));
  Picture("ItemByAndUseWindow");

  // A second tap while the purchase waits is ignored.
  DismissUnlockNotices();
  server->Withhold<CS_FastBuyItemById>();
  QuickTaps("ItemByAndUseWindow/row/buy", {70ms});
  Frame(2);
  EXPECT_EQ(server->Received<CS_FastBuyItemById>().size(), 1u);
  EXPECT_THAT(WhyNotTappable("ItemByAndUseWindow/row/buy"), testing::HasSubstr("CS_FastBuyItemById"));
  AllowError("");  // the time-out is logged
  Advance(31s);
  server->Restore<CS_FastBuyItemById>();
  DismissUnlockNotices();
  Tap("ItemByAndUseWindow/row/buy");
  Frame(3);
  ASSERT_EQ(server->Received<CS_FastBuyItemById>().size(), 2u);
  EXPECT_EQ(server->Received<CS_FastBuyItemById>().back()->ItemId, kGrainCrate);
  EXPECT_EQ(server->Received<CS_FastBuyItemById>().back()->ItemNum, 1);

  // The push turns the row to its owned look, and using sends one.
  EXPECT_TRUE(IsShown("ItemByAndUseWindow/row/use"));
  const int64_t held = Held(kFood);
  DismissUnlockNotices();
  Tap("ItemByAndUseWindow/row/use");
  Frame(3);
  EXPECT_EQ(server->Received<CS_UseItem>().back()->Num, 1);
  EXPECT_EQ(Held(kFood), held + 10'000);
}

// A double tap on a client too busy to take each tap in the frame it came in: the second tap of the pair is handled
// after the first one's answer, long after it was made. It was made while the purchase was out, so it buys nothing.
TEST_F(TopUpJourney, GetMoresBuyDoubleTappedOnABusyClientBuysOnce) {
  server->RunCommand("grant 104:2");
  TapTheCounterAdd(kWood);
  ASSERT_TRUE(Shows("Get More"));
  ASSERT_TRUE(IsShown("ItemByAndUseWindow/row/use"));
  const int64_t gold = Held(kGold), bundles = Held(kTimberBundle);
  ASSERT_EQ(bundles, 2);

  for (const auto gap : {30ms, 70ms, 120ms}) {
    SCOPED_TRACE(gap.count());
    const int64_t goldBefore = Held(kGold), bundlesBefore = Held(kTimberBundle);
    const size_t sent = server->Received<CS_FastBuyItemById>().size();
    DismissUnlockNotices();
    ASSERT_EQ(WhyNotTappable("ItemByAndUseWindow/row/buy"), "");
    // Each event is taken a frame after the one before, and each frame takes 0.6 s.
    QuickTaps("ItemByAndUseWindow/row/buy", {gap}, 0.6s);
    Advance(2s);
    EXPECT_EQ(server->Received<CS_FastBuyItemById>().size(), sent + 1);
    EXPECT_EQ(Held(kGold), goldBefore - 20);
    EXPECT_EQ(Held(kTimberBundle), bundlesBefore + 1);
  }
  EXPECT_EQ(Held(kGold), gold - 60);
  EXPECT_EQ(Held(kTimberBundle), bundles + 3);
}

// Get More's buy answered after its wait gave up: at the time-out the row is the player's again and says the answer
// has not come, and the late answer ends that purchase once: paid once, the pack in the bag once.
TEST_F(TopUpJourney, GetMoresBuyAnsweredAfterItsWaitGaveUpFreesTheRowAtTheTimeOutAndBuysOnce) {
  TapTheCounterAdd(kFood);
  const auto list = UIManager::Instance().FindWindow<ItemByAndUseWindow>();
  ASSERT_TRUE(list);
  ASSERT_EQ(list->Rows().size(), 1u);
  const Ref<ItemByAndUseItem> row = list->Rows()[0];
  const int64_t gold = Held(kGold);
  ASSERT_EQ(Held(kGrainCrate), 0);
  ASSERT_TRUE(IsShown("ItemByAndUseWindow/row/none"));

  DismissUnlockNotices();
  server->SetMood(sandbox::GameServer::Mood::Late, 10s);
  Tap("ItemByAndUseWindow/row/buy");
  Advance(3s);
  EXPECT_TRUE(row->IsBuying());
  EXPECT_NE(WhyNotTappable("ItemByAndUseWindow/row/buy"), "");
  AllowError("");  // the time-out is logged
  ASSERT_TRUE(RunUntil([&] { return !row->IsBuying(); }, 6s)) << "the purchase's time-out frees the row";
  DismissUnlockNotices();
  EXPECT_EQ(WhyNotTappable("ItemByAndUseWindow/row/buy"), "");
  EXPECT_TRUE(server->Received<CS_FastBuyItemById>().empty()) << "the server has not read it yet";
  server->SetMood(sandbox::GameServer::Mood::Normal);

  ASSERT_TRUE(RunUntil([&] { return Held(kGrainCrate) == 1; }, 4s));
  Advance(3s);
  EXPECT_EQ(server->Received<CS_FastBuyItemById>().size(), 1u);
  EXPECT_EQ(Held(kGold), gold - 20);
  EXPECT_EQ(Held(kGrainCrate), 1);
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(kGrainCrate), 1);
  EXPECT_EQ(row->Owned(), 1);
  EXPECT_TRUE(IsShown("ItemByAndUseWindow/row/use"));
  EXPECT_FALSE(row->IsBuying());
  DismissUnlockNotices();
  EXPECT_EQ(WhyNotTappable("ItemByAndUseWindow/row/buy"), "");
}

TEST_F(TopUpJourney, TheBuyAndUseListSortsByGradeAndKeepsOrReplacesItsTitle) {
  UIUtils::OpenEnergyShopWindow();
  Frame(3);
  const auto list = UIManager::Instance().FindWindow<ItemByAndUseWindow>();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->Items(), (List<int32_t>{kEnergy}));
  EXPECT_EQ(list->tittleTxt->Value(), "Use Items");
  EXPECT_TRUE(Shows("Buy"));
  EXPECT_TRUE(Shows("20"));

  List<int32_t> ids{kBread, kBlade, kRation};  // grades 1, 5 and 2
  list->Show(ids, std::nullopt, true);
  Frame(2);
  EXPECT_EQ(ids, (List<int32_t>{kBlade, kRation, kBread}));
  EXPECT_EQ(list->tittleTxt->Value(), "Use Items");
  EXPECT_EQ(FindAll("ItemByAndUseWindow/row").size(), 3u);
  EXPECT_TRUE(Shows("Buy and Use"));
}

}  // namespace
}  // namespace game
