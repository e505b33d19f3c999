/*
 * Follows the window that announces a change of power, from opening to closing itself. Open shows
 * it with five attribute rows, and the tests then move time past the two moments that matter: the
 * animation event that fills the grid and the end of autoTime that closes the window. The two are
 * independent, so a window can close before its rows are due.
 */
#include "engine/scene/Time.h"
#include "support/journey/ClientTest.h"
#include "ui/framework/PowerWindow.h"
#include "ui/framework/UIManager.h"
#include "ui/lists/UIGridCount.h"

namespace game {
namespace {

class PowerWindowJourney : public test::ClientTest {
 protected:
  Ref<PowerWindow> Open(int power, float autoTime = 3.5f, bool autoClose = true) {
    const auto window = UIManager::Instance().OpenWindowReturnWin<PowerWindow>({});
    window->Show({{1, "+120"}, {2, "+80"}, {3, "+1,500"}, {4, "+12"}, {5, "+3"}}, power, autoTime, autoClose);
    return window;
  }
};

TEST_F(PowerWindowJourney, AnnouncesTheChangeThenPopsInTheRowsAndCloses) {
  const auto window = Open(1250);
  EXPECT_EQ(TextOf("PowerWindow/power"), "+1250");
  EXPECT_TRUE(IsShown("PowerWindow/arrows/up"));
  EXPECT_FALSE(IsShown("PowerWindow/arrows/down"));
  EXPECT_TRUE(window->atributeGrid->ItemUsed.empty());  // until the animation's event
  Advance(1.2s);
  ASSERT_EQ(window->atributeGrid->ItemUsed.Count(), 5);
  // Rows are stacked downwards 55 apart from the top: 0, -55, -110, -165, -220.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(window->atributeGrid->ItemUsed[i]->LocalPosition().y, -55.f * i);
  EXPECT_TRUE(Shows("Intellect"));
  Picture("PowerWindow");
  // Together with the 1.2 seconds above this makes 3.6, just past the default autoTime of 3.5.
  Advance(2.4s);
  EXPECT_EQ(UIManager::Instance().WindowCount(), 0);
}

TEST_F(PowerWindowJourney, ShowsTheSignOfTheChangeAndStaysWhenAsked) {
  struct Case {
    int power;
    std::string text;
    bool up;
  };
  // Zero has no sign but takes the up arrow; only a negative change points down.
  for (const auto& [power, text, up] : {Case{0, "0", true}, Case{-25, "-25", false}, Case{25, "+25", true}}) {
    Open(power, 1, false);
    EXPECT_EQ(TextOf("PowerWindow/power"), text);
    EXPECT_EQ(IsShown("PowerWindow/arrows/up"), up) << power;
    EXPECT_EQ(IsShown("PowerWindow/arrows/down"), !up) << power;
  }
  Advance(3s);
  // Three seconds exceed the autoTime of 1, so autoClose being false is what keeps it open. The
  // count is 1 although Open ran three times: opening it again adds no second window.
  EXPECT_EQ(UIManager::Instance().WindowCount(), 1);
}

// Opened by name with nothing to announce, as a stale link would open it, over a mask that holds every tap.
TEST_F(PowerWindowJourney, OneOpenedWithNoChangeGoesByItself) {
  UIManager::Instance().OpenWindowByStrAndParam("PowerWindow", {}, kPopUp);
  Advance(1s);
  EXPECT_EQ(UIManager::Instance().WindowCount(), 1);
  Advance(1.5s);
  EXPECT_EQ(UIManager::Instance().WindowCount(), 0);
}

TEST_F(PowerWindowJourney, AnEventAfterTheWindowWentAwayAddsNoRows) {
  // Closes after 0.1 seconds, before the animation event. The held reference lets the grid be read
  // after the window has gone.
  const auto window = Open(10, 0.1f);
  Advance(0.2s);
  EXPECT_EQ(UIManager::Instance().WindowCount(), 0);
  Advance(1s);
  EXPECT_TRUE(window->atributeGrid->ItemUsed.empty());
}

}  // namespace
}  // namespace game
