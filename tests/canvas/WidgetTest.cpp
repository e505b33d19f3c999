/*
 * Drives buttons, toggles, sliders and scroll lists with simulated pointer input on a canvas built
 * from markup, then checks values, tints and layout boxes. Each test shows its own markup and
 * finds its nodes by name. Time is moved by hand with Advance or Frame, so checks on coasting or
 * springing back come after such a call.
 */
#include "canvas/CanvasFixture.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/ScrollRect.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/canvas/widgets/Toggle.h"

namespace test {
namespace {

struct WidgetTest : CanvasFixture {
  /// 1,000 of content in a view of 200.
  Ref<ScrollRect> ShowList(const std::string& attributes = "") {
    Show("<ScrollRect size='300 200' " + attributes + R"(>
      <Column name="rows"><Button name="row{i}" repeat="20" height="50"/></Column>
      <Scrollbar anchor="stretch-right" width="10" direction="bottom-to-top"><Image name="handle"/></Scrollbar>
    </ScrollRect>)");
    return At<ScrollRect>("ScrollRect");
  }
  // Runs from 0 at the start of the list to 800 at its end for ShowList: 1000 of rows less 200 of
  // view.
  float Scrolled() { return Find("rows")->AnchoredPosition().y; }
};

TEST_F(WidgetTest, AButtonShowsItsStateAndIgnoresTapsWhenLocked) {
  Show("<Button sprite='panel'/>");
  const Ref<Button> button = At<Button>("Button");
  int clicks = 0;
  button->onClick.Add(button, [&] { ++clicks; });
  Press("Button");
  EXPECT_EQ(button->targetGraphic->Tint(), button->pressedTint);
  Release();
  button->SetInteractable(false);
  Tap(CenterOf("Button"));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(button->targetGraphic->Tint(), button->disabledTint);
}

TEST_F(WidgetTest, AGroupKeepsOneToggleOn) {
  Show(R"(<Row component="ToggleGroup">
    <Toggle name="a" size="40" isOn="true"><Image name="check"/></Toggle>
    <Toggle name="b" size="40"><Image name="check"/></Toggle>
  </Row>)");
  std::string heard;
  for (const char* name : {"a", "b"}) {
    At<Toggle>(name)->onValueChanged.Add(Find(name),
                                         [&heard, name](bool on) { heard += fmt::format("{}{:d} ", name, on); });
  }
  Tap("b");
  // The group keeps b on through a second tap, yet listeners hear b1 again.
  Tap("b");
  EXPECT_EQ(heard, "a0 b1 b1 ");
  EXPECT_FALSE(IsShown("a/check"));
  EXPECT_TRUE(IsShown("b/check"));

  At<Toggle>("b")->SetGroup(nullptr);
  Tap("a");
  EXPECT_TRUE(At<Toggle>("b")->IsOn());
  At<ToggleGroup>("Row")->SetAllOff();
  EXPECT_FALSE(At<Toggle>("a")->IsOn());
}

TEST_F(WidgetTest, ASliderFollowsThePointerInWholeSteps) {
  Show(R"(<Slider size="200 20" max="10" wholeNumbers="true">
    <Image name="fill" sprite="panel"/><Image name="handle" size="30"/>
  </Slider>)");
  const Ref<Slider> slider = At<Slider>("Slider");
  EXPECT_EQ(Box("fill"), "0 0 0 20");
  // The centre is 100, so this lands at 144 of 200, which is 7.2 of 10 and rounds to 7.
  Tap(CenterOf("Slider") + Vec2(44, 0));
  EXPECT_EQ(slider->Value(), 7);
  EXPECT_EQ(Box("fill"), "0 0 140 20");
  // The grab is 14 right of the handle's centre at 140 and keeps that offset: 140 - 40 = 100 gives
  // 5. The pointer's own place, 114, would give 5.7 and round to 6.
  Drag(CenterOf("handle") + Vec2(14, 0), {-40, 0});
  EXPECT_EQ(slider->Value(), 5) << "the handle must not jump under the finger";

  float told = 0;
  slider->onValueChanged.Add(slider, [&](float value) { told = value; });
  // The value 5 is clamped to 3 and listeners are told. The handle's centre is then at 200, so its
  // box starts at 185.
  slider->SetMaxValue(3);
  EXPECT_EQ(told, 3);
  EXPECT_EQ(Box("handle"), "185 -5 30 30");
}

TEST_F(WidgetTest, AListScrollsByDragWheelBarAndCode) {
  const Ref<ScrollRect> list = ShowList();
  EXPECT_EQ(Box("rows"), "0 0 300 1000");
  EXPECT_EQ(Box("handle"), "0 0 10 40");
  Drag("row2", {0, 120});
  Advance(1s);
  EXPECT_NEAR(Scrolled(), 120, 1);
  Wheel("ScrollRect", 5);
  EXPECT_EQ(list->VerticalPosition(), 1);
  // A handle of 40 on a bar of 200 has 160 of travel, so 80 is half the scroll of 800.
  Drag("handle", {0, -80});
  EXPECT_NEAR(Scrolled(), 400, 1);

  Find("row0")->Instantiate(Find("rows"));
  // Position 0 is the end. No frame has passed since the clone was added, so 21 rows must be
  // measured here: 1050 - 200 = 850.
  list->SetVerticalPosition(0);
  EXPECT_NEAR(Scrolled(), 850, .01f) << "the new row counts at once";
  EXPECT_FALSE(CanTap("row1"));
  Tap("row1");

  for (const Ref<Node>& row : Find("rows")->Children()) row->SetActive(row->Name() == "row1");
  Advance(1s);
  EXPECT_EQ(Box("rows"), "0 0 300 50");
  EXPECT_FALSE(IsShown("Scrollbar"));
}

TEST_F(WidgetTest, AListCoastsSpringsBackAndComesToRest) {
  const Ref<ScrollRect> list = ShowList();
  Flick("row2", {0, 90});
  Frame(10);
  EXPECT_GT(Scrolled(), 150);
  Advance(4s);
  EXPECT_EQ(list->velocity, Vec2(0));

  list->SetVerticalPosition(1);
  // A pull past the start is resisted: 150 of drag moves the rows by less than 100.
  Drag("row0", {0, -150});
  EXPECT_THAT(Scrolled(), testing::AllOf(testing::Lt(-20), testing::Gt(-100)));
  Advance(1s);
  // Taken once the spring has settled, because a list at rest must not cause canvas rebuilds.
  const int64_t rebuilds = Canvas::Work().rebuilds;
  Frame(5);
  EXPECT_NEAR(Scrolled(), 0, .01f);
  EXPECT_EQ(Canvas::Work().rebuilds, rebuilds);

  list->movement = ScrollMovement::Clamped;
  Flick("row0", {0, -150});
  EXPECT_NEAR(Scrolled(), 0, .01f);
}

TEST_F(WidgetTest, NestedListsShareDragsByDirection) {
  Show(R"(<ScrollRect size="200"><Column name="rows">
    <ScrollRect name="strip" height="100"><Row name="cards"><Image width="900"/></Row></ScrollRect>
    <Node height="900"/>
  </Column></ScrollRect>)");
  // Each drag goes whole to the list of its main direction, so the 10 sideways in the next one
  // does not move the cards.
  Drag("strip", {-90, 10});
  Drag("strip", {10, 90});
  EXPECT_NEAR(Find("cards")->AnchoredPosition().x, -90, 1);
  EXPECT_NEAR(Scrolled(), 90, 1);
}

}  // namespace
}  // namespace test
