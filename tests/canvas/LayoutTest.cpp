/*
 * Lays out rows, columns and grids written in XML and compares the resulting boxes and sizes with
 * ones worked out by hand. Words gives the tests text whose height depends on its width, so a
 * parent's size can depend on how its children wrap. Changes made after Show take effect in a
 * later Frame, except where a layout is measured or rebuilt directly.
 */
#include "canvas/CanvasFixture.h"
#include "engine/canvas/layout/LayoutGroup.h"
#include "engine/scene/Reflect.h"

namespace test {
namespace {

/// Stands in for wrapping text: lines 20 high.
class Words : public Component, public Measurable {
  REFLECTED;
  float length = 0;
  float PreferredWidth() override { return length; }
  // The small addition keeps a width that falls a hair short of the length from starting another
  // line, and the lower limit of 1 keeps a width of zero from dividing by nothing. A length of 250
  // at width 100 gives 3 lines, so 60.
  float PreferredHeightFor(float width) override { return 20 * std::ceil(length / std::max(width + .01f, 1.f)); }
};
COMPONENT(Words, Component, FIELDS(length));

using LayoutTest = CanvasFixture;

TEST_F(LayoutTest, PlacesChildren) {
  // `a` and `b` are the boxes expected in Box's form. In the wrapping row, the second text gets
  // 200 - 60 = 140, needs 3 lines for its 400 and so makes both children 60 high. With a limit of
  // 40, the other growing child takes the remaining 260. A grid given rows fills downwards first,
  // which puts `a` below the first cell and `b` beside it.
  const struct {
    const char *xml, *a, *b;
  } cases[] = {
      {"<Row gap='10' padding='5'><Node name='a' size='50 30'/><Node name='b' size='20 10'/></Row>", "5 5 50 30",
       "65 15 20 10"},
      {"<Row size='200 50' justify='space-between' align='end'><Node name='a' size='50 30'/><Image name='b' "
       "sprite='icon'/></Row>",
       "0 20 50 30", "160 30 40 20"},
      {"<Row size='200 50' justify='center' reverse='true'><Node name='a' width='50'/><Node name='b' "
       "width='30'/></Row>",
       "90 0 50 50", "60 0 30 50"},
      // Growing children share the room by weight, whatever they hold, and within their limits.
      {"<Row size='300 20'><Words name='a' length='250' grow='1'/><Words name='b' length='5' grow='2'/></Row>",
       "0 0 100 20", "100 0 200 20"},
      {"<Row size='300 20'><Node name='a' grow='1' maxWidth='40'/><Node name='b' grow='1'/></Row>", "0 0 40 20",
       "40 0 260 20"},
      // The long text wraps, the short one does not, and the row takes the height that results.
      {"<Row width='200'><Words name='a' length='60'/><Words name='b' length='400'/></Row>", "0 0 60 60",
       "60 0 140 60"},
      {"<Column width='100' gap='4'><Words name='a' length='250'/><Image name='b' sprite='icon' height='40'/></Column>",
       "0 0 100 60", "10 64 80 40"},
      {"<Column size='100 300'><Node name='a' grow='1'/><Node active='false' height='9'/><Node ignoreLayout='true' "
       "height='9'/><Row name='b' padding='5'><Node size='10'/></Row></Column>",
       "0 0 100 280", "0 280 100 20"},
      {"<Column width='100' align='start'><Words name='a' length='150'/><Words name='b' length='30' "
       "alignSelf='end'/></Column>",
       "0 0 100 40", "70 40 30 20"},
      {"<Grid width='110' cell='50 20' gap='10 5'><Node/><Node name='a'/><Node name='b'/></Grid>", "60 0 50 20",
       "0 25 50 20"},
      {"<Grid width='210' columns='2' gap='10'><Words name='a' length='150'/><Image name='b' sprite='icon'/></Grid>",
       "0 0 100 40", "140 10 40 20"},
      {"<Grid rows='2' cell='30'><Node/><Node name='a'/><Node name='b'/></Grid>", "0 30 30 30", "30 0 30 30"},
  };
  for (const auto& [xml, a, b] : cases) {
    SCOPED_TRACE(xml);
    const Ref<Canvas> canvas = Show(xml);
    EXPECT_EQ(Box("a"), a);
    EXPECT_EQ(Box("b"), b);
    canvas->node->DestroyNow();
  }
}

TEST_F(LayoutTest, ChangesRippleOutwardsAndIntoAnchoredNodesInOneFrame) {
  Show(R"(<Column name="outer" padding="10">
    <Row name="row"><Words name="words" length="100"/><Node name="extra" size="50 40" active="false"/></Row>
    <Node height="30"><Row anchor="stretch"><Node name="filler" grow="1"/></Row></Node>
  </Column>)");
  // 100 wide plus 10 of padding on either side, and 20 + 30 + 20 high.
  EXPECT_EQ(Find("outer")->Size(), Vec2(120, 70));

  Find("row")->Find("extra")->SetActive(true);
  Frame();
  EXPECT_EQ(Find("outer")->Size(), Vec2(170, 90));
  // The filler's row is anchored inside a plain node, so its width is known once the outer column
  // has grown to 170. It must still follow in the same frame: 170 - 20 = 150.
  EXPECT_EQ(Box("filler"), "0 0 150 30");

  Find("extra")->Destroy();
  Frame(2);
  EXPECT_EQ(Find("outer")->Size(), Vec2(120, 70));
}

TEST_F(LayoutTest, ASizeSetByCodeHoldsOnThatAxisAloneAndACopyStillHugs) {
  Show("<Column name='list' width='100'><Words name='item' length='150'/></Column>");
  const Ref<Node> item = Find("item"), copy = item->Instantiate(Find("list"));
  // The width is passed back unchanged, so the height alone counts as set by code and the width
  // goes on following the list.
  item->SetSizeDelta({item->SizeDelta().x, 75});
  Find("list")->SetWidth(200);
  Frame();
  EXPECT_EQ(item->Size(), Vec2(200, 75));
  // Copied before the height was set, the copy still fits its text: 150 in a width of 200 is one
  // line.
  EXPECT_EQ(copy->Size(), Vec2(200, 20));

  // A fitter makes the item hug its text again, overriding the 75.
  item->Add<ContentFitter>();
  Frame();
  EXPECT_EQ(item->Size(), Vec2(200, 20));
}

TEST_F(LayoutTest, RebuildNowWorksWhileHidden) {
  const Ref<Node> list = Show("<Column width='100' active='false'><Words length='50'/></Column>")->node->Child(0);
  EXPECT_EQ(Layout::PreferredHeight(list), 20);
  // The field is written directly while the list is inactive, so the next measurement has to work
  // out the height afresh: 250 in 100 is 3 lines.
  list->Child(0)->Get<Words>()->length = 250;
  EXPECT_EQ(Layout::PreferredHeight(list), 60);
  Layout::RebuildNow(list);
  EXPECT_EQ(list->Size(), Vec2(100, 60));
}

}  // namespace
}  // namespace test
