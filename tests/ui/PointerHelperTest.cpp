/*
 * Drives the pointer components with simulated presses, drags and time. The fixture builds one
 * dialog under the UI root, and the tests reach its parts by path, attach a counter to a
 * component's event and compare the count after each gesture. Time moves only as the helpers
 * advance it, so thresholds can be tested close to their edges. The ripple test uses the canvas
 * root's shared touch effect instead of a component from the dialog.
 */
#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Template.h"
#include "support/journey/ClientTest.h"
#include "ui/framework/PointerHelpers.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"

namespace game {
namespace {

constexpr std::string_view kScreen = R"(
  <Dialog name="Pad" title="Drill yard" onClose="" width="760">
    <Row gap="24" justify="center">
      <Button name="hold" text="Hold" component="LongPressEventTrigger DoubleClickEventTrigger" durationThreshold="0.5"/>
      <Button name="repeat" text="Train" component="UGUIButtonPressed"/>
      <Image name="panel" sprite="PanelCard" size="160 100" component="ClickNoDragPanel"/>
    </Row>
  </Dialog>)";

class PointerHelperTest : public test::ClientTest {
 protected:
  PointerHelperTest() { InstantiateXml(kScreen, UIManager::Instance().root); }

  template <class T>
  Ref<T> Part(std::string_view path) const {
    return Find(path)->Get<T>();
  }
};

TEST_F(PointerHelperTest, ALongPressFiresOnceAtItsTimeAndATapWhenAskedTo) {
  int fired = 0;
  const auto trigger = Part<LongPressEventTrigger>("Pad/hold");
  trigger->onLongPress.Add(kNoOwner, [&] { ++fired; });
  LongPress("Pad/hold", 0.5s);
  EXPECT_EQ(fired, 1);
  // A short tap leaves the count at 1, because taps are ignored until BothClick is set.
  Tap("Pad/hold");
  EXPECT_EQ(fired, 1);
  trigger->BothClick = true;
  Tap("Pad/hold");
  EXPECT_EQ(fired, 2);
  LongPress("Pad/hold", 0.5s);  // at the duration, and again as a tap
  EXPECT_EQ(fired, 4);
}

TEST_F(PointerHelperTest, QuickTapsCountAsDoubleAgainstTheFirstOfThem) {
  int doubles = 0;
  Part<DoubleClickEventTrigger>("Pad/hold")->onDoubleClick.Add(kNoOwner, [&] { ++doubles; });
  Advance(1s);  // the last tap is taken to be at time 0
  Tap("Pad/hold");
  Tap("Pad/hold");
  EXPECT_EQ(doubles, 1);
  Tap("Pad/hold");  // still measured from the first
  EXPECT_EQ(doubles, 2);
  // A second's pause ends the run, so the next tap starts a new one and the count stays at 2.
  Advance(1s);
  Tap("Pad/hold");
  EXPECT_EQ(doubles, 2);
}

TEST_F(PointerHelperTest, AHeldButtonRepeatsSoonerAndSooner) {
  int clicks = 0;
  Part<Button>("Pad/repeat")->onClick.Add(kNoOwner, [&] { ++clicks; });
  Press("Pad/repeat");
  Advance(0.25s);
  EXPECT_EQ(clicks, 0);
  Advance(0.1s);
  EXPECT_EQ(clicks, 1);
  Advance(2s);
  // A steady wait of 0.3 would give only 7 clicks in the 2.35 seconds held, so 8 proves that the
  // waits shrink. At 0.92 of the one before, eight waits add up to about 1.83 seconds, which
  // leaves room for frame steps.
  EXPECT_GE(clicks, 8);  // 0.3, then 0.276, 0.254 ... apart
  const auto repeater = Part<UGUIButtonPressed>("Pad/repeat");
  EXPECT_LT(repeater->tempTime, 0.2f);
  Release();
  const int held = clicks;
  Advance(1s);
  EXPECT_LE(clicks, held + 1);  // at most the button's own click on release
}

TEST_F(PointerHelperTest, ATapThatMovesIsNoTap) {
  int taps = 0;
  Part<ClickNoDragPanel>("Pad/panel")->onClick = {kNoOwner, [&] { ++taps; }};
  const Vec2 at = CenterOf("Pad/panel");
  // The limit lies between 1 and 2 units of movement: a shift of 1 still counts as a tap, a shift
  // of 2 does not. The counter is reset for each case, so the expected value is that case's own.
  for (const auto [offset, counted] : {std::pair{0.f, 1}, {1.f, 1}, {2.f, 0}}) {
    taps = 0;
    Press(at);
    MoveTo(at + Vec2(offset, 0));
    Release();
    EXPECT_EQ(taps, counted) << offset;
  }
}

TEST_F(PointerHelperTest, ATouchLeavesARippleWhereItWent) {
  const Ref<UITouchEffect> touch = UICanvasRoot::Instance()->TouchEffect;
  ASSERT_TRUE(touch);
  Tap("Pad/repeat");
  ASSERT_TRUE(touch->effect->ActiveSelf());
  const Vec3 ripple = touch->effect->Position(), button = Find("Pad/repeat")->Position();
  EXPECT_NEAR(ripple.x, button.x, 0.05);
  EXPECT_NEAR(ripple.y, button.y, 0.05);
  touch->HideEffect();
  EXPECT_FALSE(touch->effect->ActiveSelf());
}

}  // namespace
}  // namespace game
