#include "common/text/Format.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/text/Text.h"
#include "events/honors/AchievementManager.h"
#include "events/honors/AchievementWindow.h"
#include "network/ServerConnector.h"
#include "protocol/player/Quests.h"
#include "tests/city/CityJourney.h"
#include "ui/framework/RewardView.h"
#include "ui/items/ItemsGainWindow.h"
#include "ui/lists/UIGridCount.h"
#include "ui/widgets/UISelectGroup.h"

namespace game {
namespace {

constexpr int32_t kDrillmaster = 101, kMasterBuilder = 201;

class AchievementJourney : public CityJourney {
 protected:
  AchievementJourney() { LogIn(); }

  static AchievementManager& Honors() { return *GameDocument::Instance()->AchievementManager; }

  Ref<AchievementWindow> OpenFromTheHud() {
    EnterCity();
    Picture("AchievementHudButton");
    Tap("MainCityWindow/honors/button/icon");
    Frame(3);
    return UIManager::Instance().FindWindow<AchievementWindow>();
  }

  Ref<AchievementItem> Row(int32_t id) {
    const auto row = Find(Format("AchievementWindow/honors/item{0}", id));
    return row ? row->Get<AchievementItem>() : nullptr;
  }
  static Ref<AchievementRewardItem> Stage(const AchievementItem& row, int index) {
    return row.gridCount->ItemUsed.at(index)->Get<AchievementRewardItem>();
  }
};

TEST_F(AchievementJourney, OpensAtTheClaimableTypeAndClaimsAStageOnce) {
  server->RunCommand("deed train 0 20");
  server->RunCommand("deed building 1001 2");
  const auto window = OpenFromTheHud();
  ASSERT_TRUE(window);
  // Military comes before growth: both have a stage to claim.
  EXPECT_EQ(window->currentType, 1);
  EXPECT_TRUE(IsShown("AchievementWindow/tabs/armyTab/badge/dot"));
  EXPECT_TRUE(IsShown("AchievementWindow/tabs/developTab/badge/dot"));
  EXPECT_FALSE(IsShown("AchievementWindow/tabs/assistantTab/badge/dot"));

  const auto drill = Row(kDrillmaster);
  ASSERT_TRUE(drill);
  EXPECT_EQ(drill->contentTxt->Value(), "Train soldiers for your army.");
  EXPECT_EQ(drill->numTxt->Value(), "20/100");
  // 20 of the second stage's 10 to 50: a third of the bar and a quarter of its second share.
  EXPECT_NEAR(drill->progressImg->FillAmount(), (1 + 10.0 / 40) / 3, 1e-5);
  ASSERT_EQ(drill->gridCount->ItemUsed.Count(), 3);
  const auto first = Stage(*drill, 0), last = Stage(*drill, 2);
  EXPECT_FLOAT_EQ(last->node->AnchoredPosition().x, AchievementRewardItem::width);
  EXPECT_FALSE(last->lineObj->ActiveSelf());
  EXPECT_TRUE(first->lineObj->ActiveSelf());
  EXPECT_TRUE(first->gotBtn->node->ActiveInHierarchy());
  EXPECT_TRUE(Stage(*drill, 1)->unCompleteBtn->node->ActiveInHierarchy());
  Picture("AchievementWindow");

  // A stage not reached only shows what it holds.
  Tap(Stage(*drill, 1)->unCompleteBtn->node);
  Frame(3);
  ASSERT_TRUE(IsShown("RewardView"));
  EXPECT_FALSE(CanTap("RewardView/claim"));
  Tap("RewardView/mainRoot/header/close");
  Frame(2);

  Tap(first->gotBtn->node);
  Frame(3);
  ASSERT_TRUE(IsShown("RewardView"));
  Picture("AchievementWindowStage");
  Tap("RewardView/claim");
  Frame(4);
  ASSERT_EQ(server->Received<CS_HonorAward>().Count(), 1);
  EXPECT_EQ(server->Received<CS_HonorAward>().back()->HonrId, kDrillmaster);
  EXPECT_EQ(server->Received<CS_HonorAward>().back()->TarVal, 10);
  EXPECT_EQ(Honors().GetHonorByID(kDrillmaster)->honorOne->Awards[0]->State, 2);
  // The stage's items are shown gained.
  const auto gained = UIManager::Instance().FindWindow<ItemsGainWindow>();
  ASSERT_TRUE(gained);
  Advance(1s);
  EXPECT_EQ(gained->ItemShowViews().Count(), 2);
  Tap("ItemsGainWindow/_backGround");
  Advance(2s);
  EXPECT_FALSE(UIManager::Instance().FindWindow<ItemsGainWindow>());
  const auto claimed = Stage(*Row(kDrillmaster), 0);
  EXPECT_FALSE(claimed->gotBtn->node->ActiveInHierarchy());
  EXPECT_FALSE(IsShown("AchievementWindow/tabs/armyTab/badge/dot"));
  EXPECT_EQ(Honors().GetRedPointType(), 2);

  // The same stage again, or one not reached, is refused, and nothing changes.
  EXPECT_FALSE(Await(Honors().HonorAward(kDrillmaster, 10)));
  EXPECT_FALSE(Await(Honors().HonorAward(kDrillmaster, 50)));
  EXPECT_FALSE(Await(Honors().HonorAward(9999, 10)));
  EXPECT_EQ(Honors().GetHonorByID(kDrillmaster)->honorOne->Awards[1]->State, 0);

  // Opened again, it goes to the growth tab.
  window->ShowData();
  Frame(3);
  EXPECT_EQ(window->currentType, 2);
  ASSERT_TRUE(Row(kMasterBuilder));
  EXPECT_EQ(Row(kMasterBuilder)->numTxt->Value(), "2/10");
  Picture("AchievementWindowGrowth");
}

// A stage's claim that the server pays only after its wait gave up: its late answer shows the stage's items gained
// once, as an answer in time does, and the stage is paid once.
TEST_F(AchievementJourney, AStageAnsweredAfterItsWaitGaveUpShowsItsItemsOnceAndPaysOnce) {
  server->RunCommand("deed train 0 20");
  const auto window = OpenFromTheHud();
  ASSERT_TRUE(window);
  const auto drill = Row(kDrillmaster);
  ASSERT_TRUE(drill);
  Tap(Stage(*drill, 0)->gotBtn->node);
  Frame(3);
  server->Withhold<CS_HonorAward>();
  Tap("RewardView/claim");
  Advance(8s);
  EXPECT_FALSE(ServerConnector::GameSvrMsgSender().IsWaiting()) << "the wait gave up";
  EXPECT_FALSE(UIManager::Instance().FindWindow<ItemsGainWindow>());
  EXPECT_EQ(Honors().GetHonorByID(kDrillmaster)->honorOne->Awards[0]->State, 1);

  server->Restore<CS_HonorAward>();
  ASSERT_TRUE(server->Receive(server->LastReceived("CS_HonorAward")));
  int shown = 0;
  bool up = false;
  for (int step = 0; step < 60; ++step) {
    Advance(100ms);
    const Ref<ItemsGainWindow> gained = UIManager::Instance().FindWindow<ItemsGainWindow>();
    if (gained && !up) ++shown;
    up = static_cast<bool>(gained);
    if (gained && step == 30) {
      EXPECT_EQ(gained->ItemShowViews().Count(), 2);
      Tap("ItemsGainWindow/_backGround");
    }
  }
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(Honors().GetHonorByID(kDrillmaster)->honorOne->Awards[0]->State, 2);
  EXPECT_FALSE(Await(Honors().HonorAward(kDrillmaster, 10))) << "paid once";
}

TEST_F(AchievementJourney, APushRedrawsTheRowAndProgressPastTheLastStageFillsTheBar) {
  const auto window = OpenFromTheHud();
  ASSERT_TRUE(window);
  EXPECT_EQ(window->currentType, 1);  // nothing to claim anywhere
  EXPECT_EQ(Row(kDrillmaster)->numTxt->Value(), "0/100");
  EXPECT_FLOAT_EQ(Row(kDrillmaster)->progressImg->FillAmount(), 0);

  server->RunCommand("deed train 0 250");
  Frame(3);
  const auto drill = Row(kDrillmaster);
  EXPECT_EQ(drill->numTxt->Value(), "100/100");
  EXPECT_FLOAT_EQ(drill->progressImg->FillAmount(), 1);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Stage(*drill, i)->gotBtn->node->ActiveInHierarchy()) << i;

  // Each stage is claimed with its own target, one by one.
  for (const int32_t target : {10, 50, 100}) EXPECT_TRUE(Await(Honors().HonorAward(kDrillmaster, target)));
  Frame(3);
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(Stage(*Row(kDrillmaster), i)->stateSelect->node->Find("claimed")->ActiveSelf());

  Picture("AchievementWindowClaimed");

  // A tab value that is not a number lists the honors of type 0, of which there are none. No tab selects it so.
  AllowStale("AchievementWindow");
  window->Select("honors");
  Frame(2);
  EXPECT_EQ(window->currentType, 0);
  EXPECT_TRUE(window->view->datas.empty());
}

// The bar: each stage an equal share, the current one filled in proportion.
TEST(HonorBar, FillsEachStageShareInProportion) {
  struct Case {
    int current, max;
    List<int> targets;
    float fill;
  };
  for (const Case& c : {
           Case{30, 100, {10, 50, 100}, 0.5f},
           Case{0, 100, {10, 50, 100}, 0},
           Case{10, 100, {10, 50, 100}, 1.f / 3},
           Case{150, 100, {10, 50, 100}, 1},  // counted as the maximum, the last target
           Case{150, 200, {10, 50, 100}, 1},  // past the last stage
           Case{5, 0, {}, 0},                 // no stages
           Case{15, 20, {10, 10, 20}, 2.5f / 3},
       }) {
    SC_HonorOne record;
    record.CurrVal = c.current;
    record.MaxVal = c.max;
    for (const int target : c.targets) {
      auto stage = New<HonorAward>();
      stage->TarVal = target;
      record.Awards.push_back(stage);
    }
    EXPECT_NEAR(AchievementItem::FillAmount(record), c.fill, 1e-5) << c.current << "/" << c.max;
  }
}

}  // namespace
}  // namespace game
