/*
 * Exercises the list widgets on one full screen: a grid that fills fixed or copied items, a
 * virtualised grid, a list moved by a separate drag surface, strips that centre a child, a scroll
 * indicator and edge arrows. Small item types defined here give the grids and the list something
 * to show. Data goes in through UpdateList, and the tests read back the items, ranges, positions
 * and sizes that result. Where a result depends on layout or on a glide, frames are run before it
 * is read.
 */
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/ScrollRect.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Template.h"
#include "engine/text/Text.h"
#include "support/journey/ClientTest.h"
#include "ui/framework/UIManager.h"
#include "ui/lists/EasyGrid.h"
#include "ui/lists/ListView.h"
#include "ui/lists/ListViewDragers.h"
#include "ui/lists/ScrollHelpers.h"

namespace game {

// A cell that shows its entry as "Day N". The label is filled in from the XML, where the label
// attribute names the Text node.
class DayItem : public EasyGridItem {
  REFLECTED;

  Ref<Text> label;

  // The entry must hold exactly an int: any_cast throws std::bad_any_cast for any other type.
  void SetData(const std::any& data) override { label->SetText(fmt::format("Day {}", std::any_cast<int>(data))); }
};
COMPONENT(DayItem, EasyGridItem, FIELDS(label));

/// A virtualised grid with a band of 200 below its origin.
class BandedGrid : public UGUIEasyGrid {
  REFLECTED;

  // Heights grow upwards, so the band runs from 0 down to -200, as tall as the 200 of the grid's
  // node in the test.
  float GetClipStartY() const override { return 0; }
  float GetClipEndY() const override { return -200; }
};
COMPONENT(BandedGrid, UGUIEasyGrid);

// Adds nothing to its base; it gives the list's row template a component type that the XML can
// name.
class PlainRow : public BaseListViewItem {
  REFLECTED;
};
COMPONENT(PlainRow, BaseListViewItem);

namespace {

constexpr std::string_view kScreen = R"(
  <FullScreen name="Board" title="Sign-in" onClose="">
    <Row gap="16" grow="1" align="start">
      <Row name="days" component="EasyGrid" gap="8" ui.list="day0 day1">
        <Column name="day0" component="DayItem" label="day0Label" style="card" size="100 80"><Text name="day0Label"/></Column>
        <Column name="day1" component="DayItem" label="day1Label" style="card" size="100 80"><Text name="day1Label"/></Column>
      </Row>
      <Column name="dayTemplate" component="DayItem" label="dayLabel" style="card" size="100 80" active="false">
        <Text name="dayLabel"/>
      </Column>
      <Node name="listBox" size="300 300">
        <List name="list" height="300" width="300">
          <Image name="row" sprite="PanelCard" component="PlainRow" anchor="top-left" size="300 50" ItemHeight="50" drag="false" active="false"/>
        </List>
        <PointerArea name="drager" component="UGUIListViewDrager" anchor="stretch" mListView="list"/>
      </Node>
      <Node name="indicator" component="ListViewSlider" listView="list" slider="bar" handle="handle" bgImg="track" Top="top"
            Bottom="bottom" MaxInViewCount="5" size="20 300">
        <Image name="track" sprite="BarTrack" anchor="stretch"/>
        <Node name="top" anchor="top" size="1"/><Node name="bottom" anchor="bottom" size="1"/>
        <Image name="handle" sprite="BarFill" anchor="top" pivot="0.5 1" size="300 20"/>
        <Node name="bar" component="Slider" anchor="stretch"/>
      </Node>
      <ScrollRect name="strip" component="UGUICenterOnChild UIScrollRectEvent" size="600 100">
        <objs><item anchor="MiddleLeft" arrow="leftArrow"/><item anchor="MiddleRight" arrow="rightArrow"/></objs>
        <Image name="leftArrow" sprite="GlyphLeft" anchor="left" size="32"/>
        <Image name="rightArrow" sprite="GlyphRight" anchor="right" size="32"/>
        <Row name="content" gap="10" fitWidth="true">
          <Image name="a" sprite="PanelCard" size="200 100"/><Image name="b" sprite="PanelCard" size="200 100"/>
          <Image name="c" sprite="PanelCard" size="200 100"/>
        </Row>
      </ScrollRect>
      <ScrollRect name="column" component="UGUICenterOnChild" Dir="Vertical" size="200 300">
        <Column name="content" gap="10" padding="40 0 0 7" fitHeight="true">
          <Image name="a" sprite="PanelCard" size="200 100"/><Image name="b" sprite="PanelCard" size="200 100"/>
          <Image name="c" sprite="PanelCard" size="200 100"/>
        </Column>
      </ScrollRect>
    </Row>
  </FullScreen>)";

class GridAndScrollTest : public test::ClientTest {
 protected:
  GridAndScrollTest() { InstantiateXml(kScreen, UIManager::Instance().root); }
};

TEST_F(GridAndScrollTest, AnEasyGridFillsItsItemsAndInPoolModeMakesCopiesFirst) {
  const Ref<EasyGrid> grid = Find("Board/days")->Get<EasyGrid>();
  ASSERT_EQ(grid->ui.list.Count(), 2);
  // One entry for two fixed items: the surplus item is hidden.
  grid->UpdateList(List<int>{1});
  EXPECT_TRUE(IsShown("Board/day0"));
  EXPECT_FALSE(IsShown("Board/day1"));

  grid->ui.UsePool = true;
  grid->ui.template_ = Find("Board")->FindDeep("dayTemplate");
  List<std::string> told;
  // Five entries meet two existing items, so three copies of the template have to be made.
  grid->UpdateList(List<int>{1, 2, 3, 4, 5},
                   {kNoOwner, [&](const std::any& day) { told.push_back(std::to_string(std::any_cast<int>(day))); }});
  EXPECT_EQ(grid->ui.list.Count(), 5);
  EXPECT_EQ(told.Count(), 5);
  List<std::string> order;
  for (const Ref<Node>& child : grid->node->Children()) order.push_back(child->GetInChildren<Text>(true)->Value());
  // The two original items keep the first two entries, and each new copy goes in front of the
  // children already there, so the last one made comes first. The order of the children is
  // therefore not the order of the data.
  EXPECT_EQ(order, (List<std::string>{"Day 5", "Day 4", "Day 3", "Day 1", "Day 2"}));
  // The template is hidden, yet its copies show their days.
  EXPECT_EQ(grid->node->Children().Where([](const Ref<Node>& child) { return child->ActiveSelf(); }).Count(), 5);
  // Shrinking the data removes no item: all five stay in the list for later use, and three of them
  // are switched off.
  grid->UpdateList(List<int>{7, 8});
  EXPECT_EQ(grid->ui.list.Count(), 5);
  EXPECT_EQ(grid->node->Children().Where([](const Ref<Node>& child) { return child->ActiveSelf(); }).Count(), 2);
}

TEST_F(GridAndScrollTest, AVirtualisedGridStacksItsCopiesAtTheOriginUntilAVariantPlacesThem) {
  const Ref<Node> host = InstantiateXml(R"(<Node name="vgrid" component="BandedGrid" ListViewItem="tile" size="200 200">
      <Column name="tile" component="DayItem" label="tileLabel" active="false"><Text name="tileLabel"/></Column>
    </Node>)",
                                        UIManager::Instance().root);
  const Ref<BandedGrid> grid = host->Get<BandedGrid>();
  grid->UpdateList(List<int>{1, 2, 3});
  EXPECT_EQ(grid->DataCount(), 3);
  grid->SetScrollPercent(0);
  // RangeEnd is the index of the last entry in range, itself included: 2 for three entries, and 0
  // for the single one further down.
  EXPECT_EQ(grid->RangeEnd, 2);
  EXPECT_TRUE(Shows("Day 3"));
  grid->UpdateList(List<int>{4});
  grid->RefreshAllItems();
  EXPECT_EQ(grid->RangeEnd, 0);
}

TEST_F(GridAndScrollTest, ADragSurfaceScrollsItsListUpAndDownOnly) {
  const Ref<ListView> list = Find("Board/list")->Get<ListView>();
  // Only the number of entries matters, since the row does nothing with their values: 40 rows of
  // 50 are 2000 high in a list of 300, which leaves plenty to scroll.
  list->UpdateList(List<int>(40, 0));
  Drag("Board/drager", {200, 0});
  EXPECT_EQ(list->RootPosY(), 0);
  Drag("Board/drager", {0, 100});
  // The bound is loose on purpose of direction: the list must clearly have moved up, not by the
  // exact length of the drag.
  EXPECT_GT(list->RootPosY(), 20);
}

TEST_F(GridAndScrollTest, TheStripCentresTheNearestChild) {
  const Ref<UGUICenterOnChild> centre = Find("Board/strip")->Get<UGUICenterOnChild>();
  Frame();
  centre->Center(0);
  // Each value is the content's offset that centres one child. For the first it is half the view
  // less half the child, 300 - 100 = 200; each further child takes off its 200 and the gap of 10.
  EXPECT_EQ(centre->ChildrenPos(), (List<float>{200, -10, -220}));
  centre->Center(2);
  // Centring again must not append the positions a second time.
  EXPECT_EQ(centre->ChildrenPos().Count(), 3);
  int index = 0;
  // From -100 the distances are 300, 90 and 120, so the middle child is nearest.
  EXPECT_EQ(centre->FindClosestChildPos(-100, index), -10);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(centre->FindClosestChildPos(95, index), 200);  // half-way: the earlier one
  EXPECT_EQ(index, 0);

  Frame(60);
  // The glide needs frames to arrive, and it is compared with a tolerance because it need not land
  // exactly.
  EXPECT_NEAR(Find("Board/strip/content")->AnchoredPosition().x, -220, 0.05);
  centre->ToRight();  // the last child: nothing
  EXPECT_EQ(centre->CurCenterChildIndex(), 2);
  centre->ToLeft();
  Frame(60);
  EXPECT_NEAR(Find("Board/strip/content")->AnchoredPosition().x, -10, 0.05);
  EXPECT_EQ(centre->CurCenterChildItem()->Name(), "b");
}

TEST_F(GridAndScrollTest, AVerticalStripCountsTheLeftMarginNotTheTopOne) {
  const Ref<UGUICenterOnChild> centre = Find("Board/column")->Get<UGUICenterOnChild>();
  Frame();
  centre->Center(0);
  // Half a child less half the view is 50 - 150, and the 7, the last padding number, comes off as
  // well, while the 40 does not appear. That gives -107, and each further child adds 100 + 10.
  EXPECT_EQ(centre->ChildrenPos(), (List<float>{50 - 150 - 7, 3, 113}));
}

TEST_F(GridAndScrollTest, TheIndicatorShowsOnlyForAListThatScrollsAndFollowsIt) {
  const Ref<ListView> list = Find("Board/list")->Get<ListView>();
  const Ref<ListViewSlider> indicator = Find("Board/indicator")->Get<ListViewSlider>();
  list->UpdateList(List<int>(20, 0));
  // The indicator is told its count separately from the list. Five entries fit in view, so 5 of 20
  // makes the handle a quarter of its 300.
  indicator->SetMaxCount(20);
  EXPECT_EQ(indicator->handle->GetColor().a, 1);
  Frame();
  EXPECT_FLOAT_EQ(indicator->handle->node->Size().x, 75);  // a quarter of its full length
  // 5 of 100 would be 15 long, so the lower limit of a tenth, 30, applies.
  indicator->SetMaxCount(100);
  Frame();
  EXPECT_FLOAT_EQ(indicator->handle->node->Size().x, 30);  // no shorter than a tenth
  // All five entries fit in view, so there is nothing to scroll, and the track is hidden through
  // its alpha.
  indicator->SetMaxCount(5);
  EXPECT_EQ(indicator->bgImg->GetColor().a, 0);

  // The list itself still has its 20 rows, so it can really scroll to its end; the indicator has
  // followed a frame later.
  list->SetScrollPercent(1);
  Frame();
  EXPECT_FLOAT_EQ(indicator->Val.Value(), 1);
}

TEST_F(GridAndScrollTest, EdgeArrowsShowWhereMoreLies) {
  Frame(2);
  EXPECT_FALSE(IsShown("Board/leftArrow"));
  EXPECT_TRUE(IsShown("Board/rightArrow"));
  const Ref<UIScrollRectEvent> arrows = Find("Board/strip")->Get<UIScrollRectEvent>();
  // Reports the far end directly instead of scrolling there: nothing more lies to the right, so
  // the arrows change places.
  arrows->OnValueChange({1, 1});
  EXPECT_TRUE(IsShown("Board/leftArrow"));
  EXPECT_FALSE(IsShown("Board/rightArrow"));
}

}  // namespace
}  // namespace game
