// What the player is told while the server stays silent: requests that go unanswered together are told once.

#include <map>

#include "engine/text/Text.h"
#include "protocol/events/Lottery.h"
#include "protocol/player/Privileges.h"
#include "protocol/shop/Funds.h"
#include "support/journey/GameClientTest.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/WaitingView.h"
#include "ui/tips/TipsMsg.h"

namespace game {
namespace {

constexpr std::string_view kNoAnswer = "The server has not answered yet: what it did shows once it answers.";

class HeldLineTipsJourney : public test::GameClientTest {
 protected:
  /// Plays `seconds` and counts the tips with these words that came up meanwhile: each copy that begins to show them.
  int TipsSeenOver(std::string_view words, std::chrono::milliseconds seconds) {
    std::map<const Node*, bool> showing;
    int seen = 0;
    for (std::chrono::milliseconds played{0}; played < seconds; played += 50ms) {
      for (const Ref<Node>& tip : UICanvasRoot::Instance()->TipsMsg->node->Children()) {
        const Ref<Node> content = tip->ActiveSelf() ? tip->Find("Content") : nullptr;
        const bool now = content && content->Get<Text>()->Value() == words;
        if (now && !showing[tip.Get()]) ++seen;
        showing[tip.Get()] = now;
      }
      Advance(50ms);
    }
    return seen;
  }

  static int Waiting() { return UICanvasRoot::Instance()->WaitingView->IsWaiting(); }
};

// A dropped line's return reads again what the city shows; three of those reads go unanswered and time out together
// behind the one wait: one tip tells it. A read that the first time-outs lead to, unanswered too, times out on its own
// later and is told again.
TEST_F(HeldLineTipsJourney, ReadsThatTimeOutTogetherAreToldOnceAndALaterOneAgain) {
  ASSERT_TRUE(IntoTheCityPastItsNotices());
  server->SetReachable(false);
  server->DropConnections();
  Advance(3s);
  server->Withhold<CS_PrayInfo>();
  server->Withhold<CS_getRedPointState>();
  server->Withhold<CS_LinkPackPanel>();
  server->Withhold<CS_PlayerTitlePanel>();
  const size_t from = server->ReceivedTotal();
  server->SetReachable(true);
  EXPECT_EQ(TipsSeenOver(kNoAnswer, 10s), 1) << AllTexts();
  auto asked = server->ReceivedNamesSince(from);
  for (const char* read : {"CS_PrayInfo", "CS_getRedPointState", "CS_LinkPackPanel", "CS_PlayerTitlePanel"}) {
    EXPECT_GE(std::ranges::count(asked, read), 1) << read;
  }
  EXPECT_EQ(TipsSeenOver(kNoAnswer, 15s), 1) << AllTexts();
  EXPECT_EQ(Waiting(), 0);
}

}  // namespace
}  // namespace game
