#include <set>
#include "engine/canvas/Canvas.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/io/Clock.h"
#include "engine/text/InputField.h"
#include "engine/text/Text.h"
#include "events/bounties/OfferRewardManager.h"
#include "events/bounties/OfferRewardSearchWindow.h"
#include "events/bounties/OfferRewardWindow.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/events/Bounties.h"
#include "protocol/player/Player.h"
#include "support/journey/SandboxClientTest.h"
#include "support/journey/WordsOnScreen.h"
#include "ui/framework/UIManager.h"
#include "ui/items/ItemShowView.h"
#include "ui/widgets/Sliders.h"

namespace game {
namespace {

class BountyJourney : public test::SignedInOverCityTest {
 protected:
  static OfferRewardManager& Bounties() { return *GameDocument::Instance()->OfferRewardManager; }
  Ref<OfferRewardWindow> Open(int side) {
    UIManager::Instance().OpenWindow<OfferRewardWindow>(
        [side](const Ref<OfferRewardWindow>& window) { window->ShowData(side); }, kFullScreen);
    Frame(4);
    Advance(0.5s);
    return UIManager::Instance().FindWindow<OfferRewardWindow>();
  }
  void BeLevel(int level) {
    server->CurrentPlayer().Data().PlayerLevel = level;
    server->RunCommand("set 10 5000");
    Frame(3);
  }
};

TEST_F(BountyJourney, APostedBountyIsWithdrawnAndATakenOneIsCarriedOutAndClaimedOnce) {
  BeLevel(8);
  Ref<OfferRewardWindow> window = Open(1);
  ASSERT_TRUE(window);
  ASSERT_TRUE(window->data.Middle_Release->ActiveSelf());
  ASSERT_TRUE(window->data.GO_Right->ActiveSelf());
  EXPECT_EQ(window->currentInfo->Name, "Aldric");
  EXPECT_EQ(window->awardRate, 100);
  EXPECT_TRUE(window->data.Btn_Fabu->ActiveSelf());
  EXPECT_FALSE(window->data.Btn_Chexiao->ActiveSelf());
  EXPECT_TRUE(window->data.Text_Free->node->ActiveSelf());
  ASSERT_EQ(window->currentShowItems.Count(), 2);
  window->OnSliderValue(150);
  Frame();
  Picture("OfferRewardWindowRelease");

  // Posting at 150 % holds the reward from the player.
  const int64_t food = server->CurrentPlayer().Count(13);
  Tap("chosen/buttons/publish");
  Frame(4);
  EXPECT_EQ(server->Received<CS_XSRelease>().back()->AwardRate, 150);
  EXPECT_EQ(server->CurrentPlayer().Count(13), food - 15'000);
  // Sorted again: Aldric, with his bounty, goes after those without; the one selected is the first.
  EXPECT_EQ(Bounties().releaseinfos().back()->Name, "Aldric");
  // A strip left scrolled goes back to its start when another lord is shown.
  const Vec3 strip = window->data.ReleaseItemParent->LocalPosition();
  window->data.ReleaseItemParent->SetLocalPosition(Vec3(50, strip.y, strip.z));
  Tap("players/list/rows/player9001");
  Frame(2);
  EXPECT_EQ(window->data.ReleaseItemParent->LocalPosition().x, 0);
  EXPECT_EQ(window->awardRate, 150);
  EXPECT_EQ(window->data.Slidermodule->currentNum(), 150);  // the slider shows the bounty's rate
  EXPECT_TRUE(window->data.Btn_Chexiao->ActiveSelf());
  EXPECT_FALSE(window->data.Btn_Fabu->ActiveSelf());
  EXPECT_FALSE(window->data.Toggles[0]->Interactable());
  Picture("OfferRewardWindowPosted");
  Tap("chosen/buttons/withdraw");
  Frame(4);
  EXPECT_EQ(server->CurrentPlayer().Count(13), food);

  // The other side: take a bounty, which is carried out a minute later, and claim it.
  Tap("sides/accept");
  Frame(4);
  ASSERT_TRUE(window->data.Middle_Accept->ActiveSelf());
  EXPECT_EQ(window->data.Text_Shengyu->Value(), "Bounties you can still take today: 5");
  ASSERT_FALSE(Bounties().rewardInfos().empty());
  const int64_t xsId = Bounties().rewardInfos()[0]->XsId;
  const int32_t rate = Bounties().rewardInfos()[0]->AwardRate;
  Picture("OfferRewardWindow");
  Tap(Find(Format("bounties/list/bounty{0}/buttons/accept", xsId)));
  Frame(4);
  ASSERT_EQ(Bounties().rewardMylist().Count(), 1);
  EXPECT_EQ(Bounties().rewardInfos()[0]->XsId, xsId);
  EXPECT_EQ(Bounties().rewardNum(), 4);
  Advance(61s);
  // The board is asked again, as when the player comes back to it.
  Tap("sides/release");
  Frame(3);
  Tap("sides/accept");
  Frame(4);
  ASSERT_EQ(Bounties().rewardMylist().at(0)->State, 2);
  const int64_t before = server->CurrentPlayer().Count(13);
  Tap(Find(Format("bounties/list/bounty{0}/buttons/claim", xsId)));
  Frame(4);
  EXPECT_EQ(server->CurrentPlayer().Count(13), before + OfferReward::RatedCount(10'000, rate));
  EXPECT_TRUE(Bounties().rewardMylist().empty());
  EXPECT_FALSE(Await(Bounties().Send_CS_XSAward(xsId)) && !Bounties().rewardMylist().empty());
  EXPECT_EQ(server->CurrentPlayer().Count(13), before + OfferReward::RatedCount(10'000, rate));
}

TEST_F(BountyJourney, APostedBountyThatRunsOutUntakenGivesItsRewardBack) {
  BeLevel(8);
  Ref<OfferRewardWindow> window = Open(1);
  ASSERT_TRUE(window);
  const int64_t food = server->CurrentPlayer().Count(13);
  Tap("chosen/buttons/publish");
  Frame(4);
  ASSERT_EQ(server->CurrentPlayer().Count(13), food - 10'000);
  ASSERT_EQ(Bounties().releaseinfos().back()->Name, "Aldric");
  ASSERT_TRUE(Bounties().releaseinfos().back()->Info);
  // Two hours on nobody has taken it: it is over, and what it held is the player's again.
  engine::Clock::Advance(2h);
  Advance(2s);
  EXPECT_EQ(server->CurrentPlayer().Count(13), food);
  // The release side, asked again, offers a new bounty on the same lord.
  Tap("sides/accept");
  Frame(3);
  Tap("sides/release");
  Frame(4);
  const auto aldric =
      Bounties().releaseinfos().Find([](const Ptr<ReleaseInfo>& lord) { return lord->Name == "Aldric"; });
  ASSERT_TRUE(aldric);
  EXPECT_EQ(aldric->Isxs, 0);
}

TEST_F(BountyJourney, TheChecksBeforeTakingRefuseInOrderAndSendNothing) {
  BeLevel(7);
  const Ref<OfferRewardWindow> window = Open(0);
  ASSERT_TRUE(window);
  ASSERT_FALSE(Bounties().rewardInfos().empty());
  const int64_t xsId = Bounties().rewardInfos()[0]->XsId;
  Tap(Find(Format("bounties/list/bounty{0}/buttons/accept", xsId)));
  Frame(2);
  EXPECT_TRUE(Shows("Reach lord level 8 first."));
  EXPECT_TRUE(server->Received<CS_XSReceive>().empty());

  window->ShowData(2);
  EXPECT_FALSE(window->data.Middle_Accept->ActiveSelf());
  EXPECT_FALSE(window->data.Middle_Release->ActiveSelf());
}

TEST_F(BountyJourney, AFoundLordIsAddedSelectedAndShownAndOnesOwnNameIsRefused) {
  BeLevel(8);
  const Ref<OfferRewardWindow> window = Open(1);
  ASSERT_TRUE(window);
  // A bounty already posted, so that the sort moves rows about.
  Tap("chosen/buttons/publish");
  Frame(4);
  Tap("players/search");
  Frame(3);
  const auto search = UIManager::Instance().FindWindow<OfferRewardSearchWindow>();
  ASSERT_TRUE(search);
  search->Input_Search->SetText("Ann");
  Tap("OfferRewardSearchWindow/body/find/search");
  Frame(2);
  EXPECT_TRUE(Shows("You cannot put a bounty on yourself."));
  EXPECT_TRUE(server->Received<CS_SearchNamePlayer>().empty());
  search->Input_Search->SetText("Nobody");
  Tap("OfferRewardSearchWindow/body/find/search");
  Frame(4);
  EXPECT_TRUE(search->GO_NoFound->ActiveSelf());
  search->Input_Search->SetText("Hilda");
  Tap("OfferRewardSearchWindow/body/find/search");
  Frame(4);
  ASSERT_TRUE(search->GO_Result->ActiveSelf());
  Advance(2s);  // the refusal's tip fades
  Picture("OfferRewardSearchWindow");
  Tap("OfferRewardSearchWindow/body/result/add");
  Frame(4);
  EXPECT_FALSE(UIManager::Instance().FindWindow<OfferRewardSearchWindow>());
  ASSERT_TRUE(window->currentInfo);
  EXPECT_EQ(window->currentInfo->Name, "Hilda");
  EXPECT_EQ(window->data.Listview_Release->selectItem->itemInfo->Name, "Hilda");
}

// Each bounty's rewards stand between its task and its button, where a long press on any of them shows the item.
TEST_F(BountyJourney, EveryRewardOfABountyOnTheBoardLiesClearOfItsButton) {
  BeLevel(8);
  const Ref<OfferRewardWindow> window = Open(1);
  ASSERT_TRUE(window);
  Tap("sides/accept");
  Frame(4);
  ASSERT_FALSE(Bounties().rewardInfos().empty());
  int rows = 0, cells = 0;
  for (const Ref<OfferRewardAcceptListItem>& item :
       Find("bounties/list")->GetAllInChildren<OfferRewardAcceptListItem>()) {
    ++rows;
    const Rect button = CanvasSpace::ScreenRect(item->Btn_Accept);
    for (const Ref<AcceptItemShow>& cell : item->RT_ItemParent->GetAllInChildren<AcceptItemShow>()) {
      ++cells;
      const Rect icon = CanvasSpace::ScreenRect(cell->item->node);
      EXPECT_FALSE(icon.Overlaps(button))
          << item->node->Name() << ": the icon ends at " << icon.Max().x << ", the button starts at " << button.x;
    }
  }
  ASSERT_GT(rows, 1);
  // Every task reads at one size, a long one on two lines, inside its row and clear of the time below it.
  std::set<float> sizes;
  for (const Ref<OfferRewardAcceptListItem>& item :
       Find("bounties/list")->GetAllInChildren<OfferRewardAcceptListItem>()) {
    if (!item->node->ActiveInHierarchy()) continue;
    const std::optional<Rect> task = test::WordsOnScreen(item->Text_TargetType);
    const std::optional<Rect> time = test::WordsOnScreen(item->Text_Time0);
    ASSERT_TRUE(task && time);
    sizes.insert(item->Text_TargetType->CurrentLayout().fontSize);
    const Rect column = CanvasSpace::ScreenRect(item->Text_TargetType->node->Parent());
    EXPECT_TRUE(test::Within(*task, column))
        << item->Text_TargetType->PlainText() << ": " << task->x << "," << task->y << " " << task->width << "x"
        << task->height << " in " << column.x << "," << column.y << " " << column.width << "x" << column.height;
    EXPECT_FALSE(task->Overlaps(*time)) << item->Text_TargetType->PlainText();
    EXPECT_TRUE(test::Within(*time, CanvasSpace::ScreenRect(item->node).Intersection(column)))
        << item->Text_TargetType->PlainText() << ": its time falls out of the card";
  }
  EXPECT_EQ(sizes.size(), 1U);
  Picture("OfferRewardWindowBoard");
  EXPECT_GT(cells, rows);  // some bounties pay in two kinds
}

// The board left open across a night whose hours outlast its bounties shows those posted since, as the board opened
// afresh does, and no row of one gone.
TEST_F(BountyJourney, TheBoardOpenAcrossMidnightShowsWhatItShowsOpenedAfresh) {
  BeLevel(8);
  const auto openBoard = [&] {
    Open(1);
    Tap("sides/accept");
    Frame(4);
  };
  openBoard();
  ASSERT_FALSE(Bounties().rewardInfos().empty());
  PlayOnToMidnight();
  Frame(5);
  DismissNotices();
  ASSERT_TRUE(IsShown("OfferRewardWindow"));
  EXPECT_EQ(TopAgainstAfresh(openBoard), "");
  EXPECT_FALSE(Bounties().rewardInfos().empty());
  Picture("OfferRewardWindowNextDay");
}

TEST_F(BountyJourney, RatesAreCountedIn64BitsAndTheExtraRoundsHalvesToEven) {
  EXPECT_EQ(OfferReward::RatedCount(3, 150), 4);
  EXPECT_EQ(OfferReward::RatedCount(2'000'000'000, 300), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(OfferReward::RatedCount(5, std::numeric_limits<int32_t>::max()), 107'374'182);
  // 150 % of 5 adds 2.5, which is 2.
  EXPECT_EQ(ReleaseItemShow::RateText(5, 7, 1.5), "5 <color=#00ff18>+2</color>");
  EXPECT_EQ(ReleaseItemShow::RateText(5, 6, 1.5), "5 <color=#ff3333>+2</color>");
  EXPECT_EQ(ReleaseItemShow::RateText(5, 4, 1.5), "<color=#ff3333>5 +2</color>");
  EXPECT_EQ(ReleaseItemShow::RateText(5, 4, 1.0), "<color=#ff3333>5</color>");
}

}  // namespace
}  // namespace game
