#include "city/hud/MyCityResView.h"
#include "engine/io/Clock.h"
#include "engine/text/Text.h"
#include "events/activities/ActivityManager.h"
#include "events/pots/PotsView.h"
#include "network/GameDocument.h"
#include "protocol/events/Lottery.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/framework/UIManager.h"
#include "ui/tabs/CommonTabPageWindow.h"
#include "ui/tabs/TabPageHub.h"

namespace game {
namespace {

constexpr int kPots = 42;

class PotsJourney : public test::SignedInOverCityTest {
 protected:
  PotsJourney() {
    TabPageHub::Init();
    Await(GameDocument::Instance()->ActivityManager->RequestActivityList());
  }
  Ref<PotsView> Open() {
    TabPageHub::Open(kPots);
    Frame(4);
    Advance(1.2s);
    const auto window = UIManager::Instance().FindWindow<DailyActivityWindow>();
    return window ? window->GetPage<PotsView>() : Ref<PotsView>();
  }
  int64_t Gold() { return server->CurrentPlayer().Count(10); }
};

TEST_F(PotsJourney, GoldPutInComesBackAndTheCounterShowsItOnlyWhenTheSparkLands) {
  const Ref<PotsView> page = Open();
  ASSERT_TRUE(page);
  EXPECT_TRUE(page->CanPotObjs[0]->ActiveSelf());
  EXPECT_FALSE(page->CanGainObjs[0]->ActiveSelf());
  EXPECT_EQ(page->ButtonName->Value(), "Put in gold");
  EXPECT_EQ(page->Num1Txt->Value(), "100");
  EXPECT_EQ(page->PotNumText->Value(), "Uses: 0/5");
  EXPECT_FALSE(page->VipText->node->Parent()->ActiveSelf());
  EXPECT_TRUE(page->TimeTxt->node->Parent()->ActiveSelf());
  Picture("PotView");

  const int64_t gold = Gold();
  Tap("pot/numbers/action");
  Frame(4);
  EXPECT_EQ(Gold(), gold - 100);
  EXPECT_FALSE(page->IsOpen());  // ripening
  EXPECT_TRUE(page->ActiveNotOpenObjs[0]->ActiveSelf());
  // The page shows no pot to fill or empty while the gold ripens, and says why rather than only that it is closed.
  EXPECT_TRUE(Shows("the gold put in is still ripening")) << AllTexts();
  EXPECT_EQ(CutTexts("pot"), std::vector<std::string>{});
  Picture("PotViewRipening");

  Advance(61s);  // ripe: the sandbox says so
  EXPECT_TRUE(page->CanGainObjs[0]->ActiveSelf());
  EXPECT_EQ(page->ButtonName->Value(), "Collect");
  const int gain = std::stoi(page->CanGainNumTxt->Value());
  EXPECT_GE(gain, 100);
  Picture("PotViewFull");

  const int shown = page->GoldResVirew->Num();
  Tap("pot/numbers/action");
  Frame(3);
  EXPECT_EQ(Gold(), gold - 100 + gain);
  EXPECT_TRUE(page->_tailEffctPlaying);
  EXPECT_EQ(page->GoldResVirew->Num(), shown);  // held while the spark flies
  // A second tap while it flies sends nothing.
  const auto sent = server->Received<CS_GemBoxOne>().size();
  Tap("pot/numbers/action");
  Frame();
  EXPECT_EQ(server->Received<CS_GemBoxOne>().size(), sent);
  Picture("PotViewSpark");
  Advance(2.5s);
  EXPECT_FALSE(page->_tailEffctPlaying);
  EXPECT_EQ(page->GoldResVirew->Num(), Gold());
  // The collect stays pending until the next putting in: a later panel plays its flight again.
  server->Push(SC_GemBoxPanel{.BaseGold = 100, .IsGemBox = 1, .EndTime = PotsView::kNoEnd, .MaxNum = 5});
  Frame(2);
  EXPECT_TRUE(page->_tailEffctPlaying);
  Advance(2.5s);
  EXPECT_FALSE(page->_tailEffctPlaying);
}

TEST_F(PotsJourney, APotWithoutEndOrStateAndOneThatRunsOut) {
  SC_GemBoxPanel panel{.BaseGold = 1'000'000, .IsGemBox = 1, .EndTime = PotsView::kNoEnd, .CurrNum = 1, .MaxNum = 5};
  server->Answer<CS_GemBoxPanel>(panel);
  const Ref<PotsView> page = Open();
  ASSERT_TRUE(page);
  EXPECT_TRUE(page->IsOpen());
  EXPECT_EQ(page->TimeTxt->Value(), "No end");
  EXPECT_FALSE(page->TimeTxt->node->Parent()->ActiveSelf());
  page->OnBtnClick();  // more gold than the player owns
  Frame();
  EXPECT_TRUE(Shows("Not enough gold to fill the pot."));
  EXPECT_TRUE(server->Received<CS_GemBoxOne>().empty());

  // Neither state, with a VIP level asked.
  server->Push(SC_GemBoxPanel{.IsGemBox = 0, .LimtVip = 5, .EndTime = PotsView::kNoEnd});
  Frame(2);
  EXPECT_FALSE(page->IsOpen());
  EXPECT_EQ(page->ButtonName->Value(), "Put in gold");
  EXPECT_EQ(page->VipText->Value(), "Requires VIP 5");
  EXPECT_TRUE(page->VipText->node->Parent()->ActiveSelf());

  // Ten and a half seconds left: the count shows 10 and, at 0, the pot closes and the button sends nothing.
  const int64_t now = ServerConnector::GameSvrTime().ClientTimeMillisecond();
  server->Push(SC_GemBoxPanel{.BaseGold = 1, .IsGemBox = 1, .EndTime = now + 10'500});
  Frame(2);
  EXPECT_EQ(page->_activeTimeCountDown->Value(), 10);
  Advance(11s);
  EXPECT_EQ(page->_activeTimeCountDown->Value(), 0);
  EXPECT_TRUE(page->ActiveNotOpenObjs[0]->ActiveSelf());
  page->OnBtnClick();
  Frame();
  EXPECT_TRUE(server->Received<CS_GemBoxOne>().empty());

  server->Withhold<CS_GemBoxPanel>();
  EXPECT_FALSE(Await(page->WaitForShow()));
}

// Gold put in ripens a minute later, so none goes in during the activity's last minute, when it could never come out:
// a page open as that minute begins stops offering a deposit, and its button takes no gold.
TEST_F(PotsJourney, InTheActivitysLastMinuteThePageOffersNoDeposit) {
  constexpr int64_t kDay = 24LL * 3600 * 1000;
  // A role begun 29 days ago: the pot's activity ends at the coming midnight.
  server->CurrentPlayer().Data().CreateTime -= 29 * kDay;
  const int64_t now = Clock::UnixMilliseconds();
  Clock::Advance(std::chrono::milliseconds((now / kDay + 1) * kDay - now) - 100s);
  const Ref<PotsView> page = Open();
  ASSERT_TRUE(page);
  EXPECT_TRUE(page->IsOpen()) << "more than a minute left: the gold ripens in time";
  EXPECT_TRUE(page->CanPotObjs[0]->ActiveSelf());

  Advance(40s);
  EXPECT_FALSE(page->IsOpen());
  EXPECT_FALSE(page->CanPotObjs[0]->ActiveSelf());
  EXPECT_TRUE(page->ActiveNotOpenObjs[0]->ActiveSelf());
  EXPECT_GT(page->_activeTimeCountDown->Value(), 0) << "the activity still runs";
  Picture("PotViewLastMinute");
  const int64_t gold = Gold();
  page->OnBtnClick();
  Frame(3);
  EXPECT_TRUE(server->Received<CS_GemBoxOne>().empty());
  EXPECT_EQ(Gold(), gold);
}

}  // namespace
}  // namespace game
