/*
 * Opens the window that sells extra attempts and checks its counts, its cost line and when its
 * button can be tapped. The fixture passes its own purchase and cancel callbacks: the window asks
 * the first for each purchase and counts up only if it returns true. No gold is spent here, so the
 * amount held stays the same through a test.
 */
#include "engine/text/Text.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/framework/BuyTimesWindow.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/widgets/ButtonEffect.h"

namespace game {
namespace {

// Attempts cost gold, as the stage challenges' do; the purchase itself is the caller's.
constexpr int kGold = 10, kPrice = 30;

class BuyTimesJourney : public test::SandboxClientTest {
 protected:
  BuyTimesJourney() { LogIn(); }
  // The window's callbacks capture this fixture, so the windows are closed before its members are
  // destroyed.
  ~BuyTimesJourney() override { UIManager::Instance().FinishAllWindow(); }

  Ref<BuyTimesWindow> Open(int canBuy, int current, int max, int price) {
    const auto window = UIManager::Instance().OpenWindowReturnWin<BuyTimesWindow>(kPopUp);
    // The fixed 5 is the daily limit named in the line about the VIP level.
    window->ShowData("Buy attacks", canBuy, 5, current, max, kGold, price,
                     {kNoOwner, [this](int count) { return Purchase(count); }}, {kNoOwner, [this] { ++cancelled; }});
    return window;
  }

  Task<bool> Purchase(int count) {
    asked.push_back(count);
    // The task never waits for anything, so the tests can check the result of BuyBtn right after
    // the call.
    co_return succeed;
  }

  List<int> asked;
  bool succeed = true;
  int cancelled = 0;
};

TEST_F(BuyTimesJourney, ShowsTheCountsAndTheCostAndStaysInertWhenNothingCanBeBought) {
  const int gold = UIUtils::GetItemNumByConfigId(kGold);
  ASSERT_GE(gold, kPrice);
  Open(2, 3, 5, kPrice);
  EXPECT_EQ(TextOf("BuyTimesWindow/title"), "Buy attacks");
  EXPECT_TRUE(Shows("3/5"));
  // The amount held comes first, then the price, green while it can be paid.
  EXPECT_EQ(Find("BuyTimesWindow/cost")->Get<Text>()->Value(), fmt::format("{}/<color=#67D940FF>30</color>", gold));
  EXPECT_TRUE(Shows("At VIP 0 you may buy 5 attempts a day."));
  Picture("BuyTimesWindowAttacks");

  // A purchase that fails changes nothing; one that succeeds counts up until none may be bought.
  const auto window = UIManager::Instance().FindWindow<BuyTimesWindow>();
  succeed = false;
  window->BuyBtn();
  EXPECT_EQ(window->currentTimes, 3);
  succeed = true;
  window->BuyBtn();
  EXPECT_TRUE(Shows("4/5"));
  // The failed purchase took nothing: 2 were on offer, and one success leaves 1.
  EXPECT_EQ(TextOf("BuyTimesWindow/left/value"), "1");
  window->BuyBtn();
  EXPECT_TRUE(Shows("5/5"));
  EXPECT_FALSE(CanTap("BuyTimesWindow/buy"));
  // The failed attempt was asked for too, each time for a single one.
  EXPECT_EQ(asked, (List<int>{1, 1, 1}));

  window->ShowThirdLine(false);
  EXPECT_FALSE(Shows("At VIP"));
  Tap("BuyTimesWindow/close");
  // Closing runs the cancel callback, and the purchases before it did not.
  EXPECT_EQ(cancelled, 1);
  EXPECT_EQ(UIManager::Instance().WindowCount(), 0);
}

TEST_F(BuyTimesJourney, TheBuyButtonIsGreyWithoutPurchasesOrItems) {
  struct Case {
    int canBuy, current, max, price;
  };
  const int gold = UIUtils::GetItemNumByConfigId(kGold);
  // Each case differs in one value from the one that works, 2, 3, 5 and 30: no room below the
  // maximum, no purchases left, or a price one above the gold held.
  for (const auto [canBuy, current, max, price] :
       {Case{2, 5, 5, kPrice}, Case{0, 3, 5, kPrice}, Case{2, 3, 5, gold + 1}}) {
    Open(canBuy, current, max, price);
    Frame();
    EXPECT_FALSE(CanTap("BuyTimesWindow/buy")) << canBuy << " " << current << " " << price;
  }
  // Reads the window as the last case left it, with the price in red.
  EXPECT_EQ(Find("BuyTimesWindow/cost")->Get<Text>()->Value(),
            fmt::format("{}/<color=#C3362FFF>{}</color>", gold, gold + 1));
}

}  // namespace
}  // namespace game
