#include "engine/text/Text.h"
#include "support/journey/ClientTest.h"
#include "ui/framework/BuyTimesWindow.h"
#include "ui/framework/UIManager.h"
#include "ui/widgets/ButtonEffect.h"

namespace game {
namespace {

class BuyTimesJourney : public test::ClientTest {
 protected:
  Ref<BuyTimesWindow> Open(int canBuy, int current, int max, int price) {
    const auto window = UIManager::Instance().OpenWindowReturnWin<BuyTimesWindow>(kPopUp);
    window->ShowData("Buy attacks", canBuy, 5, current, max, 10, price,
                     {kNoOwner, [this](int count) { return Purchase(count); }}, {kNoOwner, [this] { ++cancelled; }});
    return window;
  }

  Task<bool> Purchase(int count) {
    asked.push_back(count);
    co_return succeed;
  }

  List<int> asked;
  bool succeed = true;
  int cancelled = 0;
};

TEST_F(BuyTimesJourney, ShowsTheCountsAndTheCostAndStaysInertWhenNothingCanBeBought) {
  Open(2, 3, 5, 0);
  EXPECT_EQ(TextOf("BuyTimesWindow/title"), "Buy attacks");
  EXPECT_TRUE(Shows("3/5"));
  EXPECT_TRUE(Shows("At VIP 0 you may buy 5 attempts a day."));
  Picture("BuyTimesWindow");

  // A purchase that fails changes nothing; one that succeeds counts up until none may be bought.
  const auto window = UIManager::Instance().FindWindow<BuyTimesWindow>();
  succeed = false;
  window->BuyBtn();
  EXPECT_EQ(window->currentTimes, 3);
  succeed = true;
  window->BuyBtn();
  EXPECT_TRUE(Shows("4/5"));
  EXPECT_EQ(TextOf("BuyTimesWindow/left/value"), "1");
  window->BuyBtn();
  EXPECT_TRUE(Shows("5/5"));
  EXPECT_FALSE(CanTap("BuyTimesWindow/buy"));
  EXPECT_EQ(asked, (List<int>{1, 1, 1}));

  window->ShowThirdLine(false);
  EXPECT_FALSE(Shows("At VIP"));
  Tap("BuyTimesWindow/close");
  EXPECT_EQ(cancelled, 1);
  EXPECT_EQ(UIManager::Instance().WindowCount(), 0);
}

TEST_F(BuyTimesJourney, TheBuyButtonIsGreyWithoutPurchasesOrItems) {
  struct Case {
    int canBuy, current, max, price;
  };
  for (const auto [canBuy, current, max, price] : {Case{2, 5, 5, 0}, Case{0, 3, 5, 0}, Case{2, 3, 5, 10}}) {
    Open(canBuy, current, max, price);
    Frame();
    EXPECT_FALSE(CanTap("BuyTimesWindow/buy")) << canBuy << " " << current << " " << price;
  }
  EXPECT_EQ(Find("BuyTimesWindow/cost")->Get<Text>()->Value(), "0/<color=#C3362FFF>10</color>");
}

}  // namespace
}  // namespace game
