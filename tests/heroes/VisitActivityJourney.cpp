/*
 * Plays the visit activity's page through the client against the sandbox server: the reward starts
 * out locked, ten draws unlock it, one claim pays it out, and a refused claim leaves the page as
 * it was. The fixture loads the activity list before a test body runs; Open then brings up the tab
 * and hands back its page. The test is one long sequence whose stages build on what the earlier
 * ones left on the server, so their order matters.
 */
#include "engine/scene/Node.h"
#include "engine/text/Text.h"
#include "events/activities/ActivityManager.h"
#include "heroes/recruit/VisitActivityView.h"
#include "network/GameDocument.h"
#include "protocol/heroes/Recruiting.h"
#include "protocol/player/Player.h"
#include "sandbox/core/Player.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/framework/UIManager.h"
#include "ui/tabs/CommonTabPageWindow.h"
#include "ui/tabs/TabPageHub.h"

namespace game {
namespace {

constexpr int kVisits = 47;

class VisitActivityJourney : public test::SignedInOverCityTest {
 protected:
  VisitActivityJourney() {
    TabPageHub::Init();
    Await(GameDocument::Instance()->ActivityManager->RequestActivityList());
  }
  // Runs before the base class is torn down, so the windows close while the client and its server
  // still exist.
  ~VisitActivityJourney() override { UIManager::Instance().FinishAllWindow(); }

  Ref<VisitActivityView> Open() {
    TabPageHub::Open(kVisits);
    Frame(4);
    Advance(1.2s);
    const auto window = UIManager::Instance().FindWindow<DailyActivityWindow>();
    // Null when the window did not come up, which the caller has to assert before using the page.
    return window ? window->GetPage<VisitActivityView>() : Ref<VisitActivityView>();
  }
};

TEST_F(VisitActivityJourney, TheRegularsRewardCountsTheDrawsAndIsClaimedOnce) {
  const Ref<VisitActivityView> page = Open();
  ASSERT_TRUE(page);
  EXPECT_EQ(page->CountMaxText->Value(), "10");
  EXPECT_EQ(page->CountCurText->Value(), "0/10");
  EXPECT_FALSE(page->redpoint->ActiveSelf());
  EXPECT_EQ(page->BtnTxt->Value(), "Claim");
  EXPECT_EQ(page->Rewards(), 3);
  EXPECT_FALSE(page->TimeCountDownTxt->Value().empty());
  Picture("VisitActivityView");
  // Greyed, and it takes no tap.
  EXPECT_ANY_THROW(Tap("VisitActivityView/body/buttons/claim"));

  // Ten draws later the reward can be claimed; claiming it reloads the page, which says so.
  server->CurrentPlayer().Data().TiggerVisitState = 2;
  for (int i = 0; i < 10; ++i) server->RunCommand("grant 150:1");
  ServerConnector::SendToGameSvr(CS_RollCard{.Type = 1, .Ten = 1});
  Advance(2s);
  page->node->SetActive(false);
  page->node->SetActive(true);
  Advance(2s);
  EXPECT_EQ(page->CountCurText->Value(), "10/10");
  EXPECT_TRUE(page->redpoint->ActiveSelf());
  // Counted after the draws and just before the tap, so that the two gained below are the claim's
  // alone.
  const int64_t writs = server->CurrentPlayer().Count(151);
  Tap("VisitActivityView/body/buttons/claim");
  Advance(2s);
  EXPECT_EQ(server->Received<CS_GetVisitReward>().size(), 1u);
  EXPECT_EQ(server->CurrentPlayer().Count(151), writs + 2);
  EXPECT_EQ(page->BtnTxt->Value(), "Claimed");
  EXPECT_FALSE(page->redpoint->ActiveSelf());

  // A refused claim tips and keeps the page.
  const size_t panels = server->Received<CS_GetVisitRewardPanel>().size();
  server->Answer<CS_GetVisitReward>(SC_GetVisitReward{.Result = false});
  // Calls the handler directly, because the button reads Claimed by now and the refusal has to be
  // reached without it.
  page->OnBtnClick();
  Advance(1s);
  EXPECT_TRUE(Shows("领取失败"));
  EXPECT_EQ(server->Received<CS_GetVisitRewardPanel>().size(), panels);

  // The way to the tavern.
  Tap("VisitActivityView/body/buttons/go");
  Advance(1s);
  EXPECT_TRUE(IsShown("RoleCardWindow"));
}

}  // namespace
}  // namespace game
