/*
 * Checks layout helpers on small node trees built from XML under the front canvas: anchors, tree
 * walks, button listeners, the edges that SafeArea keeps free, a staggered grid pop-in and a
 * delayed item. Most cases change a tree, step time with Frame or Advance, and then read the
 * result back. SafeArea is read through static calls, so what a test sees there comes from the
 * components enabled at that moment. The label-shift table is pure geometry and runs without the
 * client fixture.
 */
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Screen.h"
#include "engine/scene/Template.h"
#include "support/journey/ClientTest.h"
#include "ui/framework/SafeArea.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/helpers/Layout.h"
#include "ui/items/CurveControler.h"

namespace game {
namespace {

using namespace UIUtils;

class LayoutHelpersTest : public test::ClientTest {
 protected:
  // The child named pool sits in the middle on purpose: the pop-in test expects it to stay active
  // while its siblings are hidden, so it must be skipped by name and not by position.
  Ref<Node> Grid() {
    return InstantiateXml(R"(<Row name="grid" gap="8">
        <Image name="a" size="40"/><Image name="b" size="40"/><Image name="pool" size="40"/>
        <Image name="c" size="40"/><Image name="d" size="40"/></Row>)",
                          UICanvasRoot::Instance()->FrontUI);
  }
};

TEST_F(LayoutHelpersTest, AnchorsWalksAndButtons) {
  const Ref<Node> grid = Grid();
  SetAnchorPresets(grid, AnchorPresets::StretchAll);
  EXPECT_EQ(grid->AnchorMin(), (Vec2{0, 0}));
  EXPECT_EQ(grid->AnchorMax(), (Vec2{1, 1}));
  SetAnchorPresets(grid, AnchorPresets::BottomStretch);
  EXPECT_EQ(grid->AnchorMax(), (Vec2{1, 1}));
  SetAnchorPresets(grid, AnchorPresets::MiddleRight);
  EXPECT_EQ(grid->AnchorMin(), (Vec2{1, 0.5f}));

  List<std::string> visited;
  const Ref<Node> tree =
      InstantiateXml(R"(<Node name="root"><Node name="A"><Node name="A1"/></Node><Node name="B"/></Node>)",
                     UICanvasRoot::Instance()->FrontUI);
  ForEachTransform(tree, [&](Ref<Node> node) { visited.push_back(node->Name()); });
  // The walk includes the root and goes depth first: A1 comes before B because a node's children
  // are visited before its next sibling.
  EXPECT_THAT(visited, testing::ElementsAre("root", "A", "A1", "B"));

  int clicks = 0;
  const Action click{kNoOwner, [&] { ++clicks; }};
  // An empty button reference has to be tolerated, and the final count of 1 shows that it added no
  // click.
  AddListener({}, click);
  const Ref<Button> button = grid->Find("a")->Add<Button>();
  AddListener(button, click);
  button->onClick.Raise();
  // Removal is given the same Action that was added. The raise after it must not count, so of the
  // two raises only the first reaches the lambda.
  RemoveListener(button, click);
  button->onClick.Raise();
  EXPECT_EQ(clicks, 1);
}

// What the controls cover is measured again whenever any of them moves, hides, grows or goes.
TEST_F(LayoutHelpersTest, ASafeAreaFollowsItsControls) {
  const Ref<Node> hud = InstantiateXml(R"(<Node name="hud" size="400 300">
      <Image name="bar" size="200 40"/><Node name="column" size="60 200"><Image name="button" size="40"/></Node>
    </Node>)",
                                       UICanvasRoot::Instance()->FrontUI);
  const Ref<SafeArea> area = hud->Add<SafeArea>();
  area->top = {hud->Find("bar")};
  area->left = {hud->Find("column")};
  Frame();
  const List<Rect> first = SafeArea::Controls();
  ASSERT_EQ(first.size(), 2u);
  // With nothing changed in between, a second query must return equal boxes in the same order.
  EXPECT_EQ(SafeArea::Controls(), first);

  hud->Find("bar")->SetLocalPosition({30, 0, 0});
  Frame();
  List<Rect> now = SafeArea::Controls();
  ASSERT_EQ(now.size(), 2u);
  // Entry 0 is the bar from the top list and entry 1 the column from the left list. Moving the bar
  // by 30 shifts its own box and must leave the column's box exactly as it was.
  EXPECT_GT(now[0].x, first[0].x);
  EXPECT_EQ(now[1], first[1]);

  hud->Find("column/button")->SetSizeDelta({20, 20});
  Frame();
  now = SafeArea::Controls();
  ASSERT_EQ(now.size(), 2u);
  // The column has no image of its own, so its box comes from the button inside it. Shrinking the
  // button from 40 to 20 narrows entry 1 although the column node keeps its size of 60 by 200.
  EXPECT_LT(now[1].width, first[1].width);

  // The edges kept follow the controls' boxes the same way, however often they are asked for in a frame.
  const Insets kept = SafeArea::Current();
  EXPECT_GT(kept.top, 0);
  EXPECT_EQ(SafeArea::Current().left, kept.left);
  // The offset is added to the current position because the column's starting place comes from the
  // layout. Moving it 30 to the right pushes its right edge inwards, so the left inset must grow.
  hud->Find("column")->SetLocalPosition(hud->Find("column")->LocalPosition() + Vec3(30, 0, 0));
  Frame();
  EXPECT_GT(SafeArea::Current().left, kept.left);

  hud->Find("column/button")->SetActive(false);
  Frame();
  EXPECT_EQ(SafeArea::Controls().size(), 1u);  // a column that draws nothing keeps nothing
  hud->Find("bar")->SetActive(false);
  EXPECT_TRUE(SafeArea::Controls().empty());  // seen at once, before the canvas paints again
  EXPECT_EQ(SafeArea::Current().top, 0);
  hud->Find("bar")->SetActive(true);
  EXPECT_EQ(SafeArea::Controls().size(), 1u);
  // Showing the bar again restores the same inset as before, with no frame stepped in between.
  EXPECT_EQ(SafeArea::Current().top, kept.top);
  // Disabling the component withdraws its controls even though the bar is still active, and the
  // free area becomes the whole screen.
  area->SetEnabled(false);
  EXPECT_TRUE(SafeArea::Controls().empty());
  EXPECT_EQ(SafeArea::FreeRect(),
            (Rect{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}));
}

// A label slides the shortest way clear of what lies over it, but only so far that it stays by what it names and whole
// on the screen; otherwise it has no place. Screen pixels, y up.
TEST(SafeAreaLabels, SlideTheShortestWayClearOrHaveNoPlace) {
  const Rect screen{0, 0, 1000, 600};
  const Rect plate{400, 300, 100, 20};
  // The plate covers x 400 to 500 and y 300 to 320, and each shift is the overlap plus a gap of
  // 0.5. A bar starting at y 310 overlaps by 10, giving -10.5; a neighbour starting at x 480
  // overlaps by 20, giving -20.5. The wide block covers y 250 to 370, so clearing it takes 70.5 up
  // or down, which is too far, and it spans the full screen width, so no sideways slide helps.
  const struct {
    const char* what;
    List<Rect> obstacles;
    std::optional<Vec2> shift;
  } cases[] = {
      {"clear already", {{0, 0, 50, 50}}, Vec2(0)},
      {"a bar above it reaches down a little", {{0, 310, 1000, 100}}, Vec2(0, -10.5f)},
      {"a column ends a little inside it", {{0, 0, 410, 600}}, Vec2(10.5f, 0)},
      {"a corner of two", {{0, 310, 1000, 100}, {0, 0, 410, 600}}, Vec2(10.5f, -10.5f)},
      {"a neighbour overlaps its side", {{480, 295, 100, 30}}, Vec2(-20.5f, 0)},
      {"a wide block too far to slide past", {{0, 250, 1000, 120}}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(SafeArea::ClearShift(plate, c.obstacles, screen), c.shift) << c.what;
  // The one short slide would leave the screen.
  EXPECT_EQ(SafeArea::ClearShift({0, 0, 100, 20}, List<Rect>{{90, 0, 50, 600}}, screen), std::nullopt);
}

TEST_F(LayoutHelpersTest, AGridPopsInOneAfterAnother) {
  const Ref<Node> grid = Grid();
  int done = 0;
  // The count of 2 limits the scaling to a and b, which grow from 0.2 one after the other; c and d
  // wait hidden and then appear at full size.
  TweenScaleGridItem(grid, Vec3(0.2f), 2, {kNoOwner, [&] { ++done; }});
  // Hiding happens inside the call itself, before any frame, so the grid is never drawn complete
  // first.
  EXPECT_FALSE(grid->Find("a")->ActiveSelf());
  EXPECT_FALSE(grid->Find("c")->ActiveSelf());
  EXPECT_TRUE(grid->Find("pool")->ActiveSelf());
  Frame();
  EXPECT_TRUE(grid->Find("a")->ActiveSelf());
  EXPECT_FALSE(grid->Find("b")->ActiveSelf());
  Advance(150ms);
  // The last tween has started: the rest show at once, unscaled.
  EXPECT_TRUE(grid->Find("b")->ActiveSelf());
  EXPECT_TRUE(grid->Find("d")->ActiveSelf());
  EXPECT_EQ(grid->Find("d")->LocalScale(), Vec3(1));
  Advance(1s);
  // The callback fires once for the whole grid, not once for each item.
  EXPECT_EQ(done, 1);
  EXPECT_EQ(grid->Find("b")->LocalScale(), Vec3(1));
}

TEST_F(LayoutHelpersTest, AnItemAppearsAfterItsTime) {
  const Ref<Node> item = InstantiateXml(R"(<Image component="ItemApearControler" ApearTime="0.5" size="40"/>)",
                                        UICanvasRoot::Instance()->FrontUI);
  Frame();
  // The wait is read from the Image's enabled flag, not from the node's active state. The 600 ms
  // step then passes the ApearTime of 0.5 seconds.
  EXPECT_FALSE(item->Get<Image>()->Enabled());
  Advance(600ms);
  EXPECT_TRUE(item->Get<Image>()->Enabled());
}

}  // namespace
}  // namespace game
