#include "config/events/SignIn.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Canvas.h"
#include "engine/text/Text.h"
#include "events/activities/ActivityManager.h"
#include "events/welfare/WellBeingView.h"
#include "events/welfare/WellbeingManager.h"
#include "network/GameDocument.h"
#include "protocol/events/SignIn.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/framework/UIManager.h"
#include "ui/tabs/CommonTabPageWindow.h"
#include "ui/tabs/TabPageHub.h"
#include "ui/widgets/TextEffects.h"
#include "ui/widgets/UISelectGroup.h"

namespace game {
namespace {

constexpr int kWelfare = 41;

class WelfareJourney : public test::SignedInOverCityTest {
 protected:
  WelfareJourney() {
    TabPageHub::Init();
    Await(GameDocument::Instance()->ActivityManager->RequestActivityList());
  }
  Ref<WellBeingView> Open() {
    TabPageHub::Open(kWelfare);
    Frame(4);
    Advance(1.2s);
    const auto window = UIManager::Instance().FindWindow<DailyActivityWindow>();
    return window ? window->GetPage<WellBeingView>() : Ref<WellBeingView>();
  }
  static Ref<WellBeingListItem> Step(const WellBeingView& page, int index) {
    return page.gridCount->ItemUsed[index]->Get<WellBeingListItem>();
  }
  static std::string Look(const WellBeingListItem& step) {
    for (const auto& child : step.ui.select->node->Children()) {
      if (child->ActiveSelf()) return child->Name();
    }
    return "";
  }
};

TEST_F(WelfareJourney, TheStepsGoByIdAndAReachedOneIsClaimedOnce) {
  const Ref<WellBeingView> page = Open();
  ASSERT_TRUE(page);
  ASSERT_EQ(page->gridCount->ItemUsed.Count(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Step(*page, i)->define->Id, i + 1);  // the table has them out of order
  EXPECT_EQ(Look(*Step(*page, 0)), "claim");                                 // 10 buyers, no condition
  EXPECT_EQ(Look(*Step(*page, 1)), "waiting");                               // needs a recharge
  EXPECT_EQ(Step(*page, 0)->ui.num->Value(), "120/10");
  EXPECT_EQ(Step(*page, 0)->ui.content->Value(), "Fund buyers: <color=#A9D3E8FF>10</color>   ");
  Advance(3s);  // the counter rolls up
  EXPECT_NEAR(page->numGroup->CurrentNumber, 120, 0.5);
  Picture("WellBeingView");

  const int64_t gold = server->CurrentPlayer().Count(10);
  Tap(Step(*page, 0)->ui.GotBtn);
  Frame(4);
  EXPECT_EQ(server->CurrentPlayer().Count(10), gold + 100);
  EXPECT_EQ(Look(*Step(*page, 0)), "claimed");
  EXPECT_EQ(Step(*page, 0)->ui.num->Value(), "120/10");
  Advance(3s);
  Picture("WellBeingViewClaimed");

  // Claimed already, and not reached: refused, and nothing changes.
  auto& welfare = *GameDocument::Instance()->WellbeingManager;
  int changes = 0;
  welfare.OnRewardChange.Add(kNoOwner, [&](const auto&) { ++changes; });
  EXPECT_FALSE(Await(welfare.GetWellbeingReward(1))->Result);
  EXPECT_FALSE(Await(welfare.GetWellbeingReward(2))->Result);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(server->CurrentPlayer().Count(10), gold + 100);

  // Without an answer the host keeps its page, and the stored panel is gone.
  server->Withhold<CS_GetWellbeingPanel>();
  EXPECT_FALSE(Await(page->WaitForShow()));
  EXPECT_FALSE(welfare.wellData);
}

// The page left for another tab, the line lost and made again: shown again, the page's counter
// and its steps read the same count, as a fresh opening does.
TEST_F(WelfareJourney, ThePageShownAgainAfterALostLineShowsTheCounterItsStepsShow) {
  const Ref<WellBeingView> page = Open();
  ASSERT_TRUE(page);
  Advance(3s);
  ASSERT_EQ(std::lround(page->numGroup->CurrentNumber), 120);
  Tap("TabPageWindowButton_91");
  Advance(2s);
  server->Withhold<CS_GetWellbeingPanel>();
  LineDropsWithTheAnswerTo<CS_GetWellbeingPanel>(false, test::Seconds(25), {});
  Tap("TabPageWindowButton_41");
  Advance(0.3s);
  ASSERT_TRUE(page->node->ActiveInHierarchy());
  EXPECT_EQ(std::lround(page->numGroup->CurrentNumber), 120);
  EXPECT_EQ(Step(*page, 0)->ui.num->Value(), "120/10");
  EXPECT_EQ(TopAgainstAfresh(), "");
}

TEST_F(WelfareJourney, AGrantedClaimTellsOfTheStoredPanelEvenWithoutItsStep) {
  const Ref<WellBeingView> page = Open();
  ASSERT_TRUE(page);
  auto& welfare = *GameDocument::Instance()->WellbeingManager;
  ASSERT_TRUE(welfare.wellData);
  std::erase_if(welfare.wellData->Rewards, [](const auto& step) { return step && step->Id == 1; });
  int changes = 0;
  welfare.OnRewardChange.Add(kNoOwner, [&](const auto&) { ++changes; });
  const auto reply = Await(welfare.GetWellbeingReward(1));
  ASSERT_TRUE(reply && reply->Result);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Look(*Step(*page, 0)), "waiting");  // a step the panel does not name reads as not yet reached
}

TEST_F(WelfareJourney, AStepListsItsConditionsInTheirColoursOneFromAnother) {
  const Ref<WellBeingView> page = Open();
  ASSERT_TRUE(page);
  // The spaces inside a condition do not break: a condition wraps whole to the next line or not at all.
  const std::string text = Step(*page, 3)->Content(*ToWellBeingDefine(4));
  EXPECT_EQ(
      text,
      "Fund buyers: <color=#A9D3E8FF>200</color>   Requires •\u00a0<color=#8FDC6AFF>a\u00a0first\u00a0recharge</color> "
      "•\u00a0VIP\u00a0<color=#A9D3E8FF>5</color> •\u00a0<color=#E5822DFF>a\u00a0month\u00a0card</color>");
  EXPECT_EQ(Step(*page, 2)->Content(*ToWellBeingDefine(3)),
            "Fund buyers: <color=#A9D3E8FF>100</color>   Requires •\u00a0VIP\u00a0<color=#A9D3E8FF>3</color>");
}

// As shown: every condition stands on one line with its bullet, and the words take the card's room up to its button.
TEST_F(WelfareJourney, EachConditionStandsWholeOnOneLineBesideTheClaim) {
  const Ref<WellBeingView> page = Open();
  ASSERT_TRUE(page);
  Frame(2);
  const Ref<WellBeingListItem> step = Step(*page, 3);
  const Ref<engine::Text> words = step->ui.content;
  const std::string shown = words->Value();
  // The index of the character that a byte of the text begins.
  const auto character = [&](size_t byte) {
    return static_cast<size_t>(std::ranges::count_if(shown.substr(0, byte), [](char c) { return (c & 0xC0) != 0x80; }));
  };
  int conditions = 0;
  for (size_t bullet = shown.find("•"); bullet != std::string::npos; bullet = shown.find("•", bullet + 1)) {
    ++conditions;
    const size_t close = shown.find("</color>", bullet);
    ASSERT_NE(close, std::string::npos);
    const Rect first = words->CharacterBox(character(bullet)), last = words->CharacterBox(character(close) - 1);
    EXPECT_FLOAT_EQ(first.y, last.y) << "condition " << conditions << " breaks: " << shown;
  }
  EXPECT_EQ(conditions, 3);
  const Rect text = CanvasSpace::ScreenRect(words->node->Parent());
  const Rect card = CanvasSpace::ScreenRect(step->node), state = CanvasSpace::ScreenRect(step->ui.select->node);
  EXPECT_LE(text.x + text.width, state.x);
  EXPECT_GE(text.x + text.width, state.x - 40) << "the words stop well short of the claim";
  EXPECT_GE(text.y, card.y);
  EXPECT_LE(text.y + text.height, card.y + card.height);
}

}  // namespace
}  // namespace game
