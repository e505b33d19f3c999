/*
 * Covers the reward window and the small item widgets used around it. Open gives RewardView its
 * items, a claim callback and two button flags; the callback stores what was claimed in the
 * fixture, so a test can tell a claim from a mere close. Titles and button words go in as Chinese
 * source text and are expected in English on screen. The remaining tests build widgets from inline
 * templates, or go through the shared UIUtils helpers, and read back what is shown.
 */
#include "assets/AC_UI.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Template.h"
#include "engine/text/Text.h"
#include "support/journey/ClientTest.h"
#include "ui/framework/RewardView.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/lists/UIGridCount.h"
#include "ui/widgets/ColorUtils.h"
#include "ui/widgets/ItemWidgets.h"
#include "ui/widgets/UISelectGroup.h"

namespace game {
namespace {

class RewardViewJourney : public test::ClientTest {
 protected:
  Ref<RewardView> Open(bool canGot, bool hideBtn) {
    const auto view = UIManager::Instance().OpenWindowReturnWin<RewardView>(kPopUp);
    // The two flags stand side by side as plain bools: canGot decides whether the button can be
    // tapped, hideBtn whether it is there at all.
    view->SetItems({{10, 500}, {11, 1200}, {13, 3}},
                   {kNoOwner, [this](const RewardView::Items& got) { claimed = got; }}, canGot, hideBtn, "详情",
                   "领取");
    return view;
  }

  // Filled only by the claim callback, so an empty list after closing proves that nothing was
  // claimed.
  RewardView::Items claimed;
};

TEST_F(RewardViewJourney, ShowsTheRewardsAndClaimsThem) {
  const auto view = Open(true, false);
  EXPECT_EQ(TextOf("RewardView/title"), "Details");
  EXPECT_EQ(TextOf("RewardView/claim"), "Claim");
  EXPECT_EQ(view->gridCount->ItemUsed.Count(), 3);
  EXPECT_TRUE(Shows("x1200"));
  Picture("RewardView");
  // Claiming does two things: it hands the whole list to the callback and closes the window.
  Tap("RewardView/claim");
  EXPECT_EQ(claimed.Count(), 3);
  EXPECT_EQ(UIManager::Instance().WindowCount(), 0);
}

TEST_F(RewardViewJourney, AClaimThatCannotBeMadeIsGreyAndInert) {
  Open(false, false);
  Frame();
  EXPECT_FALSE(CanTap("RewardView/claim"));
  Tap("RewardView/close");
  EXPECT_TRUE(claimed.empty());
  // hideBtn wins over canGot: the reward could be claimed, yet the button is not shown.
  Open(true, true);
  EXPECT_FALSE(IsShown("RewardView/claim"));
}

TEST_F(RewardViewJourney, SmallWidgetsShowWhatTheyAreGiven) {
  // Attributes such as NameLbl="name" tie a component's field to the child of that name, so
  // renaming a child means changing the attribute as well. One child may serve two fields, as cord
  // does for label and button.
  const Ref<Node> panel = InstantiateXml(R"(
    <Column name="Widgets" gap="8">
      <Row name="head" component="UIHeadItem" NameLbl="name" FightLbl="fight" cord="cord" cordBtn="cord" state="mark">
        <Text name="name"/><Text name="fight"/><Text name="cord" component="Button" raycastTarget="true"/>
        <Node name="mark" size="30" component="UISelectGroup"><Image name="win" sprite="GlyphCheck"/><Image name="lose" sprite="GlyphCross"/></Node>
      </Row>
      <Row name="reward" component="UIRewardItemBase" selectGroup="states" completeObj="done">
        <Node name="states" size="40" component="UISelectGroup"><Text name="todo" text="To do"/><Text name="ready" text="Claim"/><Text name="got" text="Done"/></Node>
        <Image name="done" sprite="GlyphCheck"/>
      </Row>
      <Row name="attr" component="UpStarAddAttr" attrName="attrName" oldVal="old" addVal="new" arraw="arrow">
        <Text name="attrName"/><Text name="old"/><Image name="arrow" sprite="GlyphRight"/><Text name="new"/>
      </Row>
    </Column>)",
                                         UIManager::Instance().root);
  const Ref<UIHeadItem> head = panel->FindDeep("head")->Get<UIHeadItem>();
  head->SetData({}, "", "", "", false);
  EXPECT_EQ(TextOf("Widgets/fight"), "0");
  head->SetData({}, "", "", "", true);
  EXPECT_EQ(TextOf("Widgets/name"), "???");
  head->SetCord(10, 20, false);
  EXPECT_EQ(TextOf("Widgets/cord"),
            "("
            "???"
            ")");
  head->SetHeadState(false);
  EXPECT_FALSE(IsShown("Widgets/win"));

  const Ref<UIRewardItemBase> reward = panel->FindDeep("reward")->Get<UIRewardItemBase>();
  // At 3 of 3 with the flag false, the "ready" text and the completion mark show together. Once
  // the flag is true the state moves on to "got" and the mark goes, even though 5 is over 3.
  reward->SetState(3, 3, false);
  EXPECT_TRUE(IsShown("Widgets/ready") && IsShown("Widgets/done"));
  reward->SetState(5, 3, true);
  EXPECT_TRUE(IsShown("Widgets/got"));
  EXPECT_FALSE(IsShown("Widgets/done"));

  // With no new value there is no change to show, so the old value 120 moves into the new value's
  // place, and the old label and the arrow are hidden.
  panel->FindDeep("attr")->Get<UpStarAddAttr>()->Show("Attack", "120", "");
  EXPECT_EQ(TextOf("Widgets/new"), "120");
  EXPECT_FALSE(IsShown("Widgets/old") || IsShown("Widgets/arrow"));
}

TEST_F(RewardViewJourney, ACostIconShowsWhatIsOwnedOverWhatIsNeeded) {
  const Ref<Node> row = InstantiateXml(R"(<Dialog name="Cost" title="Star up" onClose="" width="520">
      <Row name="costs" gap="16" justify="center"/></Dialog>)",
                                       UIManager::Instance().root)
                            ->FindDeep("costs");
  const Ref<UIItem> gold = UIUtils::AddUiItem(10, 500, row);
  ASSERT_TRUE(gold);
  EXPECT_EQ(gold->node->Parent(), row);
  EXPECT_EQ(gold->node->LocalScale(), Vec3(1.f));
  gold->SetData(10, 500);  // the hero parts are made once
  const Ref<UIItem> food = AC_UI::GetAssetFromUI<Node>("UIItem", row)->Get<UIItem>();
  food->SetData(13, 0);
  // Nothing is owned here, so a need of 500 reads "0/500" in red. The food needs 0, and owning 0
  // is enough for that.
  EXPECT_EQ(gold->viewNumber->Value(), "0/500");
  EXPECT_FALSE(gold->enaugh);
  EXPECT_EQ(gold->viewNumber->GetColor(), ColorUtils::RED);
  EXPECT_TRUE(food->enaugh);
  EXPECT_EQ(gold->node->FindDeep("frameBox")->ChildCount(), 4);  // frame, icon and their hero copies
  EXPECT_TRUE(Shows("Gold"));
  Picture("TestUIItem");
}

// The shared opener: the common word for rewards stands for its own title, and a greyed button claims nothing.
TEST_F(RewardViewJourney, TheOpenerTitlesTheRewardsAndGreysTheClaim) {
  // Of the two flags before the button's word, the second greys the claim: it is true here and
  // false in the call below, where the claim goes through.
  UIUtils::OpenRewardView({{10, 500}, {13, 3}}, "奖励",
                          {kNoOwner, [this](const RewardView::Items& got) { claimed = got; }}, false, true, "领取");
  Frame();
  // The window is looked up by its type, a frame after the opener was called.
  const auto view = UIManager::Instance().FindWindow<RewardView>();
  ASSERT_TRUE(view);
  EXPECT_EQ(TextOf("RewardView/title"), "Rewards");
  EXPECT_EQ(view->gridCount->ItemUsed.Count(), 2);
  EXPECT_FALSE(CanTap("RewardView/claim"));
  Tap("RewardView/close");
  EXPECT_TRUE(claimed.empty());

  UIUtils::OpenRewardView({{11, 1200}}, "详情", {kNoOwner, [this](const RewardView::Items& got) { claimed = got; }},
                          false, false, "领取");
  Frame();
  EXPECT_EQ(TextOf("RewardView/title"), "Details");
  Tap("RewardView/claim");
  ASSERT_EQ(claimed.Count(), 1);
  EXPECT_EQ(claimed[0], std::pair(11, 1200));
}

}  // namespace
}  // namespace game
