// A battle record that the server offers for watching.

#include "app/AppSettings.h"
#include "battle/view/GameplayController.h"
#include "support/journey/GameClientTest.h"
#include "ui/framework/MsgWindow.h"
#include "ui/framework/UIManager.h"

namespace game {
namespace {

constexpr std::string_view kAsk = "A battle replay has arrived. Watch it now?";

class BattleRecordJourney : public test::GameClientTest {
 protected:
  ~BattleRecordJourney() override { AppSettings::Value()->QueryEnterBattle = false; }
};

// With the settings' question on, the replay waits for the player's yes; a no leaves the city as it was.
TEST_F(BattleRecordJourney, AnOfferedReplayIsAskedAboutFirstAndPlaysOnlyOnAYes) {
  ASSERT_TRUE(IntoTheCityPastItsNotices());
  server->RunCommand("battlerecord duel");
  AppSettings::Value()->QueryEnterBattle = true;
  server->RunCommand("lookrecord duel");
  ASSERT_TRUE(Comes("The question", [&] { return IsShown("MsgWindow/CancelBtn") && Shows(kAsk); }, 5s));
  Picture("AskToWatchAReplay");
  Tap("MsgWindow/CancelBtn");
  Advance(3s);
  EXPECT_FALSE(GameplayController::IsInBattle()) << "a replay the player turned down was played";
  EXPECT_TRUE(InTheCity());

  server->RunCommand("lookrecord duel");
  ASSERT_TRUE(Comes("The question again", [&] { return IsShown("MsgWindow/ConfirmBtn") && Shows(kAsk); }, 5s));
  Tap("MsgWindow/ConfirmBtn");
  EXPECT_TRUE(Comes("The replay", [] { return GameplayController::IsInBattle(); }, 30s));
}

}  // namespace
}  // namespace game
