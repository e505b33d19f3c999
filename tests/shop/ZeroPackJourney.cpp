// The zero-price packs: bought with gold, one reward at once and two that pay the price back later.

#include "city/ui/BuildeText.h"
#include "city/ui/MyCityUIInterface.h"
#include "common/text/Format.h"
#include "config/shop/PaidShop.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/text/Text.h"
#include "protocol/shop/Funds.h"
#include "sandbox/core/Goods.h"
#include "shop/packs/ZeroPackManager.h"
#include "shop/packs/ZeroPackWindow.h"
#include "support/journey/FreshWindow.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/ItemCounts.h"

namespace game {
namespace {

class ZeroPackJourney : public test::SignedInOverCityTest {
 protected:
  /// As the city's button opens it.
  Ref<ZeroPackWindow> Open() {
    LoadScene(AC_Scenes::Items::MyCity);
    const auto window = UIManager::Instance().OpenWindowReturnWin<ZeroPackWindow>({});
    const auto shown = window->ShowUI();
    RunUntil([&] { return !shown.IsPending(); });
    Frame(2);
    return window;
  }
  int64_t Count(int item) { return server->CurrentPlayer().Count(item); }
};

// The city's names behind the window keep apart, as they do with no window over them: every plate drawn over the
// city, whichever layer draws it, lies clear of every other, so a city built again draws its names once.
TEST_F(ZeroPackJourney, TheCitysNamesBehindTheWindowKeepApart) {
  Open();
  Picture("ZeroPackWindowOverTheCity");
  List<Rect> drawn;
  for (const Ref<BuildeText>& label : UICanvasRoot::Instance()->node->GetAllInChildren<BuildeText>()) {
    if (!label->IsShown()) continue;
    const Rect plate = engine::CanvasSpace::ScreenRect(label->node->Find("plate"));
    for (const Rect& other : drawn) EXPECT_FALSE(other.Overlaps(plate)) << label->node->Path();
    drawn.push_back(plate);
  }
  EXPECT_EQ(drawn.size(), std::ranges::count_if(MyCityUIInterface::Instance()->BuildeTextDic, [](const auto& entry) {
              return entry.second->IsShown() && entry.second->node->ActiveInHierarchy();
            }));
}

TEST_F(ZeroPackJourney, APackIsBoughtThenItsRewardAtOnceClaimedWhileTheOthersCountDown) {
  server->RunCommand(Concat("set ", sandbox::kGold, " 1000"));
  const auto window = Open();
  ASSERT_EQ(window->tData.text_Toggles.Count(), 3);
  EXPECT_EQ(window->tData.text_Toggles[1]->Value(), "500 gold");
  EXPECT_TRUE(window->tData.toggles[0]->IsOn());
  EXPECT_EQ(window->currentData->Id, 1);
  EXPECT_EQ(window->tData.item0->text_State->Value(), "<color=#B0B0B0>-Not yet-</color>");
  EXPECT_FALSE(window->tData.item0->btn_Award->node->ActiveSelf());
  EXPECT_EQ(window->tData.item1->text_Title->Value(), "Pays back 30% of the price");
  EXPECT_EQ(window->tData.item1->text_Shouyi->Value(), "30");
  EXPECT_EQ(window->tData.item2->text_Shouyi->Value(), "70");
  EXPECT_EQ(window->tData.item1->text_State->Value(), "<color=#B0B0B0>-Not yet-</color>");
  EXPECT_TRUE(window->tData.btn_Buy->node->ActiveSelf());
  Picture("ZeroPackWindow");

  // The second pack, bought: its panel comes unasked and redraws that pack, with no word of the purchase.
  Tap(window->tData.toggles[1]->node);
  EXPECT_EQ(window->currentData->Id, 2);
  Tap(window->tData.btn_Buy->node);
  ASSERT_TRUE(RunUntil([&] { return Shows("Buy this pack for 500 gold?"); }));
  Tap("MsgWindow/ConfirmBtn");
  ASSERT_TRUE(RunUntil([&] { return !window->tData.btn_Buy->node->ActiveSelf(); }));
  EXPECT_EQ(window->currentData->Id, 2);
  EXPECT_TRUE(window->tData.toggles[1]->IsOn());
  EXPECT_EQ(Count(sandbox::kGold), 500);
  EXPECT_TRUE(window->tData.item0->btn_Award->node->ActiveSelf());
  EXPECT_EQ(window->tData.item0->text_State->Value(), "");
  EXPECT_EQ(window->tData.item0->itemParent->ChildCount(), 4);  // the template and the group's three items
  const std::string counting = window->tData.item1->text_State->Value();
  EXPECT_TRUE(counting.starts_with("<color=#B0B0B0>") && !counting.contains("-")) << counting;
  EXPECT_FALSE(window->tData.item1->btn_Award->node->ActiveSelf());
  Picture("ZeroPackBought");

  const int64_t stone = Count(14);
  Tap(window->tData.item0->btn_Award->node);
  ASSERT_TRUE(RunUntil([&] { return window->tData.item0->text_State->Value() == "<color=#00FF00>-Claimed-</color>"; }));
  EXPECT_EQ(Count(14), stone + 50000);
  EXPECT_FALSE(window->tData.item0->btn_Award->node->ActiveSelf());

  // A later reward before its time is refused.
  const auto early = window->tData.item1->OnAward();
  ASSERT_TRUE(RunUntil([&] { return !early.IsPending(); }));
  EXPECT_TRUE(Shows("That did not work. Please try again."));
  EXPECT_EQ(Count(sandbox::kGold), 500);

  // Past its time the count-down stops at zero; the card changes only with the server's next panel.
  window->tData.item1->currentData->Time = UIUtils::ClientTimeMillisecond() - 5000;
  EXPECT_EQ(window->tData.item1->GetTimestr(), UIUtils::ToTimespanFormatStrInShort(0, true));

  // Opened again, the window starts at the first pack.
  window->FinishWindow();
  Frame(2);
  const auto reopened = Open();
  EXPECT_TRUE(reopened->tData.toggles[0]->IsOn());
  EXPECT_EQ(reopened->currentData->Id, 1);
}

TEST_F(ZeroPackJourney, ThePriceComesBackInThirtyAndSeventyPercentRoundedToTheEvenNumber) {
  UseRows<ZeroPackDefine>("ZeroPack", {{.Id = 1, .BuyGold = 1000, .Reward = "0:0,0:1,0:2"},
                                       {.Id = 2, .BuyGold = 15, .Reward = "0:0,0:1,0:2"},
                                       {.Id = 3, .BuyGold = 7, .Reward = "0:0,0:1,0:2"}});
  const auto window = Open();
  struct Case {
    int id;
    std::string later, last;
  };
  for (const Case& c : {Case{1, "300", "700"}, Case{2, "4", "10"}, Case{3, "2", "5"}}) {
    window->tData.item1->SetData(c.id, {0, 1}, New<ZeroPackRewardData>(ZeroPackRewardData{.Pos = 2}), false);
    window->tData.item2->SetData(c.id, {0, 2}, New<ZeroPackRewardData>(ZeroPackRewardData{.Pos = 3}), false);
    EXPECT_EQ(window->tData.item1->text_Shouyi->Value(), c.later) << c.id;
    EXPECT_EQ(window->tData.item2->text_Shouyi->Value(), c.last) << c.id;
  }
}

// A panel that comes after its wait gave up is still the window's: the packs, their prices, the cards and the purchase
// come with it, as they do opened afresh.
TEST_F(ZeroPackJourney, APanelAnsweredAfterItsWaitGaveUpShowsThePacksAsAFreshOpeningDoes) {
  ExpectError("获取0元礼包面板数据失败");
  TapAndOutlastTheWait(*server, "MainCityWindow/Paid/zeropack/button/icon");
  const auto window = UIManager::Instance().FindWindow<ZeroPackWindow>();
  ASSERT_TRUE(window);
  EXPECT_FALSE(window->tData.toggles[0]->node->ActiveSelf());
  Advance(2s);  // the panel comes
  Frame(2);
  ASSERT_EQ(window->tData.toggles.Count(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(window->tData.toggles[i]->node->ActiveSelf()) << i;
  EXPECT_EQ(window->tData.text_Toggles[1]->Value(), "500 gold");
  EXPECT_TRUE(window->tData.toggles[0]->IsOn());
  EXPECT_EQ(window->currentData->Id, 1);
  for (const Ref<Node>& card : {window->tData.item0->node, window->tData.item1->node, window->tData.item2->node})
    EXPECT_TRUE(card->ActiveSelf()) << card->Name();
  EXPECT_EQ(window->tData.item2->text_Title->Value(), "Pays back 70% of the price");
  EXPECT_TRUE(window->tData.btn_Buy->node->ActiveSelf());
  Picture("ZeroPackWindowAnsweredLate");

  // Closed and opened afresh, the window reads the same.
  const test::ShownState shown = test::ShownStateOf(window->node);
  window->FinishWindow();
  Frame(2);
  Tap("MainCityWindow/Paid/zeropack/button/icon");
  ASSERT_TRUE(Comes("The packs afresh", [] {
    const auto afresh = UIManager::Instance().FindWindow<ZeroPackWindow>();
    return afresh && afresh->currentData;
  }));
  Frame(2);
  EXPECT_EQ(test::Differences(shown, test::ShownStateOf(UIManager::Instance().FindWindow<ZeroPackWindow>()->node)), "");
}

// The city's button opens the window while the server is late: at the panel's time-out the window is the player's
// again and says what it has (no pack yet), and the panel that comes late offers the packs once, so that the one the
// player then buys is paid once.
TEST_F(ZeroPackJourney, APanelAnsweredLateFreesTheWindowAtItsTimeOutAndItsPackIsThenBoughtOnce) {
  ExpectError("获取0元礼包面板数据失败");
  server->RunCommand(Concat("set ", sandbox::kGold, " 1000"));
  TapAndOutlastTheWait(*server, "MainCityWindow/Paid/zeropack/button/icon");
  const auto window = UIManager::Instance().FindWindow<ZeroPackWindow>();
  ASSERT_TRUE(window);
  for (int i = 0; i < window->tData.toggles.Count(); ++i)
    EXPECT_FALSE(window->tData.toggles[i]->node->ActiveSelf()) << "a toggle with no pack yet " << i;
  EXPECT_FALSE(window->tData.btn_Buy->node->ActiveSelf());
  EXPECT_TRUE(server->Received<CS_ZeroPackBuy>().empty());

  ASSERT_TRUE(Comes("The late panel", [&] { return window->tData.toggles[1]->node->ActiveSelf(); }));
  Frame(2);
  EXPECT_EQ(server->Received<CS_ZeroPackPanel>().size(), 1u) << "the late panel is the window's: it asks no more";
  Tap(window->tData.toggles[1]->node);
  ASSERT_EQ(window->currentData->Id, 2);
  Tap(window->tData.btn_Buy->node);
  ASSERT_TRUE(Comes("The question", [&] { return Shows("Buy this pack for 500 gold?"); }));
  Tap("MsgWindow/ConfirmBtn");
  ASSERT_TRUE(Comes("The purchase", [&] { return !window->tData.btn_Buy->node->ActiveSelf(); }));
  Advance(2s);
  EXPECT_EQ(server->Received<CS_ZeroPackBuy>().size(), 1u);
  EXPECT_EQ(Count(sandbox::kGold), 500);
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(sandbox::kGold), 500);
  EXPECT_TRUE(window->tData.toggles[1]->IsOn());
}

// The window open across midnight reads the panel again: the first payback of the pack bought the day before is
// offered, on the pack the player chose, and a dropped line reads it again the same way.
TEST_F(ZeroPackJourney, OpenAcrossMidnightAndADroppedLineTheChosenPackReadsAsTheServerHoldsIt) {
  server->RunCommand(Concat("set ", sandbox::kGold, " 1000"));
  Tap("MainCityWindow/Paid/zeropack/button/icon");
  ASSERT_TRUE(Comes("The packs", [] {
    const auto window = UIManager::Instance().FindWindow<ZeroPackWindow>();
    return window && window->currentData;
  }));
  const auto window = UIManager::Instance().FindWindow<ZeroPackWindow>();
  Tap(window->tData.toggles[1]->node);
  Tap(window->tData.btn_Buy->node);
  ASSERT_TRUE(Comes("The question", [&] { return Shows("Buy this pack for 500 gold?"); }));
  Tap("MsgWindow/ConfirmBtn");
  ASSERT_TRUE(Comes("The purchase", [&] { return !window->tData.btn_Buy->node->ActiveSelf(); }));
  ASSERT_FALSE(window->tData.item1->btn_Award->node->ActiveSelf());

  PlayOnToMidnight();
  Frame(3);
  EXPECT_TRUE(window->tData.toggles[1]->IsOn());
  EXPECT_EQ(window->currentData->Id, 2);
  EXPECT_TRUE(window->tData.item1->btn_Award->node->ActiveSelf());
  EXPECT_EQ(window->tData.item1->text_State->Value(), "");
  EXPECT_FALSE(window->tData.item2->btn_Award->node->ActiveSelf());

  Tap(window->tData.toggles[2]->node);
  const size_t asked = server->Received<CS_ZeroPackPanel>().size();
  server->DropConnections();
  ASSERT_TRUE(Comes("The panel asked again", [&] { return server->Received<CS_ZeroPackPanel>().size() > asked; }));
  Frame(3);
  EXPECT_TRUE(window->tData.toggles[2]->IsOn());
  EXPECT_EQ(window->currentData->Id, 3);
}

TEST_F(ZeroPackJourney, WithoutAPanelTheWindowStaysOpenAndOffersNothing) {
  server->Withhold<CS_ZeroPackPanel>();
  ExpectError("获取0元礼包面板数据失败");
  const auto window = Open();
  EXPECT_TRUE(UIManager::Instance().FindWindow<ZeroPackWindow>());
  for (const auto& toggle : window->tData.toggles) EXPECT_FALSE(toggle->node->ActiveSelf());
  EXPECT_FALSE(window->tData.item0->node->ActiveSelf());
  EXPECT_FALSE(window->tData.btn_Buy->node->ActiveSelf());
}

}  // namespace
}  // namespace game
