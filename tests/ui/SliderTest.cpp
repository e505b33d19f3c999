/*
 * Builds a dialog of number pickers, sliders and a fill bar, then drives them by taps, drags,
 * typing, keys and direct calls. After each step the tests read back the component's value and the
 * labels, fields or slider positions that should follow it. The fixture makes the screen anew for
 * each test, so no value carries over between tests. Within a test the steps build on each other:
 * many expected numbers depend on the value that the step before left.
 */
#include <limits>

#include "assets/AC_UI.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/scene/Template.h"
#include "engine/text/InputField.h"
#include "support/journey/ClientTest.h"
#include "ui/framework/UIManager.h"
#include "ui/widgets/NumInputSlider.h"
#include "ui/widgets/Sliders.h"

namespace game {
namespace {

// The first three rows are empty slots that the fixture fills from templates. On the others,
// attributes such as Text_Start or Btn_Jian give the names of child nodes, so renaming a child
// means changing its attribute and the paths in the tests too.
constexpr std::string_view kScreen = R"(
  <Dialog name="Pickers" title="Dismiss troops" onClose="" width="720">
    <Row name="pickerSlot"/>
    <Row name="proSlot"/>
    <Row name="moduleSlot"/>
    <Row name="stops" component="NewSliderModule" gap="12" slider="stopSlider" Text_Start="from" Text_End="to"
         Text_Value="at" Btn_Jian="less" Btn_Jia="more">
      <Text name="from" style="note"/>
      <IconButton name="less" icon="GlyphMinus" onClick="stops:OnMinusClick"/>
      <Slider name="stopSlider" grow="1" onValueChanged="stops:OnSliderChange"/>
      <IconButton name="more" icon="GlyphPlus" onClick="stops:OnAddClick"/>
      <Text name="to" style="note"/>
      <Text name="at" style="number" width="80"/>
    </Row>
    <Row name="countBar" component="UITextSlider" sliderTxt="count" gap="12">
      <Bar name="track" width="400" fillBind="slider"/><Text name="count" style="number"/>
    </Row>
  </Dialog>)";

// Keeps every reported number in order, repeats included, so a test can tell a second report of
// the same value from none.
class Window : public INumInputSliderAction {
 public:
  void OnDataChanged(int newNum) override { heard.push_back(newNum); }
  List<int> heard;
};

class SliderTest : public test::ClientTest {
 protected:
  SliderTest() {
    const Ref<Node> dialog = InstantiateXml(kScreen, UIManager::Instance().root);
    // The catalog's templates, placed as a window places them.
    for (const auto [slot, name, template_] : {std::tuple{"pickerSlot", "picker", "NumInputSlider"},
                                               {"proSlot", "pro", "SliderPro"},
                                               {"moduleSlot", "module", "SliderModule"}}) {
      // The new name is what paths such as "Pickers/picker/input" look for; the slot between
      // dialog and widget is left out of them.
      AC_UI::GetAssetFromUI<Node>(template_, dialog->FindDeep(slot))->SetName(name);
    }
  }

  Ref<NumInputSlider> Picker() const { return Find("Pickers/picker")->Get<NumInputSlider>(); }
  std::string Field() const { return Find("Pickers/picker/input")->Get<InputField>()->Text(); }

  // Set is handed its address and later taps still report to it, so it has to outlive the test
  // body's steps.
  Window window;
};

TEST_F(SliderTest, ThePickerKeepsEveryControlOnOneValueWithinItsRange) {
  const Ref<NumInputSlider> picker = Picker();
  // The arguments run bottom, top, listener, default, step: further down, Set(0, 12, &window, 10,
  // 5) starts at 10 and a plus adds 5.
  picker->Set(0, 5, &window, 9, 1);  // a default beyond the range comes back to its end
  EXPECT_EQ(picker->Num.Value(), 5);
  EXPECT_EQ(picker->DefaultValue, 5);
  EXPECT_EQ(Field(), "5");
  // Pulling 9 back to 5 is reported once, as 5; the 9 is never heard.
  EXPECT_EQ(window.heard, List<int>{5});
  Picture("NumInputSlider");

  Tap("Pickers/picker/plus");  // at the end: the window hears the end once more
  EXPECT_EQ(window.heard, (List<int>{5, 5}));
  Tap("Pickers/picker/minus");
  EXPECT_EQ(Field(), "4");

  Type("Pickers/picker/input", "2");
  EXPECT_EQ(picker->Num.Value(), 2);
  EXPECT_EQ(picker->SliderView->Value(), 2);
  Type("Pickers/picker/input", "-3");
  EXPECT_EQ(picker->Num.Value(), 0);
  // The value before this is 0, so the 5 expected below is not the old value kept: text that is no
  // number brings back 5, here both the default and the top.
  Type("Pickers/picker/input", "abc");
  EXPECT_TRUE(Shows("Please enter a whole number."));
  EXPECT_EQ(picker->Num.Value(), 5);
  EXPECT_EQ(Field(), "5");
  // An empty field is not treated like "abc": it gives 0, not 5.
  Type("Pickers/picker/input", "");
  EXPECT_EQ(picker->Num.Value(), 0);

  // A drag to the far end picks the maximum.
  DragTo("Pickers/picker/slider/handle", "Pickers/picker/plus");
  EXPECT_EQ(picker->Num.Value(), 5);
  EXPECT_EQ(window.heard.back(), 5);
}

TEST_F(SliderTest, ASetWithTheStoredValueStillKeepsItInRange) {
  const Ref<NumInputSlider> picker = Picker();
  picker->Set(0, 5, &window, 0, 1);  // the value is already 0: nobody hears anything
  EXPECT_TRUE(window.heard.empty());

  picker->Set(0, 20, &window, 12, 5);
  picker->Set(0, 8, &window, 12, 5);  // the same default, now out of range
  EXPECT_EQ(picker->Num.Value(), 8);
  EXPECT_EQ(window.heard.back(), 8);

  // One step from 10 would be 15, so the plus stops at the top, 12.
  picker->Set(0, 12, &window, 10, 5);
  Tap("Pickers/picker/plus");
  EXPECT_EQ(picker->Num.Value(), 12);
  // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The step of 5 does not bind
  // the slider, or neither value could stand.
  picker->OnSliderChange(2.5f);
  EXPECT_EQ(picker->Num.Value(), 2);
  picker->OnSliderChange(3.5f);
  EXPECT_EQ(picker->Num.Value(), 4);

  // A top below the bottom, as from a stock that is none, leaves the bottom alone instead of sending the value
  // between the two ends for ever.
  picker->Set(1, 0, &window, 1, 1);
  EXPECT_EQ(picker->Num.Value(), 1);
  EXPECT_EQ(picker->SliderView->MaxValue(), 1);
  // A float slider at the end of the int range reads 2^31, which no int holds: it gives the top.
  picker->Set(0, std::numeric_limits<int>::max(), &window, 0, 1);
  picker->OnSliderChange(static_cast<float>(std::numeric_limits<int>::max()));
  // Converting a float of 2^31 to int is undefined in C++, so the limit has to be applied before
  // the conversion.
  EXPECT_EQ(picker->Num.Value(), std::numeric_limits<int>::max());
}

TEST_F(SliderTest, AnAutoSetPickerStartsAtItsDefaults) {
  const Ref<NumInputSlider> picker = Picker();
  picker->AutoSet = true;
  // The picker is already active when the flag is set, so it is switched off and on to start
  // again. No Set is called: the 10 and the bottom of 1 are the picker's own defaults.
  picker->SetActive(false);
  picker->SetActive(true);
  EXPECT_EQ(picker->Num.Value(), 10);
  EXPECT_EQ(picker->SliderView->MinValue(), 1);
  Tap("Pickers/picker/minus");  // the handlers were added once, not twice
  EXPECT_EQ(picker->Num.Value(), 9);
}

TEST_F(SliderTest, TheValueSliderEchoesAndStepsByKeys) {
  const Ref<SliderPro> pro = Find("Pickers/pro/bar")->Get<SliderPro>();
  // The arguments are value, bottom and top. The glow's x is measured from the bar's centre, so 5
  // of 0 to 10 puts it at 0, and the value 0 further down puts it at minus half the width.
  pro->Init(5, 0, 10);
  EXPECT_EQ(TextOf("Pickers/pro/value"), "5");
  EXPECT_EQ(TextOf("Pickers/pro/max"), "10");
  EXPECT_EQ(Find("Pickers/pro/input")->Get<InputField>()->Text(), "5");
  EXPECT_NEAR(Find("Pickers/pro/glow")->LocalPosition().x, 0, 1);

  // F2 adds one and F1 takes one away: 5, 6, 5, 4, and the plus button then makes 5.
  Key(Key::F2);
  EXPECT_EQ(TextOf("Pickers/pro/value"), "6");
  Key(Key::F1);
  Key(Key::F1);
  EXPECT_EQ(pro->GetValue(), 4);
  Tap("Pickers/pro/plus");
  EXPECT_EQ(pro->GetValue(), 5);

  pro->SetValue(0, false);
  EXPECT_NEAR(Find("Pickers/pro/glow")->LocalPosition().x, -pro->width / 2, 1);
  // With true the value glides: after 0.2 s it is still between 0 and 10, after 0.5 s it has
  // arrived. With false, above, it jumps at once.
  pro->SetValue(10, true);
  Advance(0.2s);
  EXPECT_GT(pro->GetValue(), 0);
  EXPECT_LT(pro->GetValue(), 10);
  Advance(0.3s);
  EXPECT_EQ(TextOf("Pickers/pro/value"), "10");
  pro->SetValue("many");
  EXPECT_EQ(pro->GetValue(), 0);
}

TEST_F(SliderTest, TheModuleCapsAndTheStopsSnap) {
  const Ref<SliderModule> module = Find("Pickers/module")->Get<SliderModule>();
  // Value, top, cap: the drag reaches for 10 but the cap holds it at 5, and the slider, which runs
  // from 0 to 1, goes back to 5/10 = 0.5.
  module->Set(3, 10, 5);
  EXPECT_EQ(TextOf("Pickers/module/num"), "3");
  DragTo("Pickers/module/slider/handle", "Pickers/module/plus");
  EXPECT_EQ(module->GetIntNum(), 5);
  EXPECT_FLOAT_EQ(module->slider->Value(), 0.5f);
  // A cap of 0 means no cap, as the value stays at 10.
  module->Set(10, 10, 0);
  module->AddClick();
  EXPECT_EQ(module->GetIntNum(), 10);
  // With a top of 0 the share would be 0/0. NaN equals nothing, so the comparison with 0 would
  // fail on it.
  module->Set(0, 0, 0);
  module->AddClick();
  EXPECT_EQ(module->slider->Value(), 0);

  const Ref<NewSliderModule> stops = Find("Pickers/stops")->Get<NewSliderModule>();
  // Stops lie a step apart from the bottom, and the top is added even when the last gap is
  // shorter, here 5.
  stops->SetSlider(0, 25, 10);
  EXPECT_EQ(stops->intarray, (List<int>{0, 10, 20, 25}));
  stops->SetSlider(100, 300, 10);
  stops->SetText("%");
  EXPECT_EQ(TextOf("Pickers/stops/from"), "100%");
  EXPECT_EQ(stops->intarray.Count(), 21);
  // 104.9 is nearer to 100, 105 lies halfway and takes the upper stop, and 299 goes to 300.
  for (const auto [value, stop] : {std::pair{104.9f, 100}, {105.f, 110}, {299.f, 300}}) {
    stops->slider->SetValue(value);
    EXPECT_EQ(stops->currentNum(), stop) << value;
  }
  EXPECT_EQ(TextOf("Pickers/stops/at"), "300%");
  // The fourth argument is the starting value. Minus takes a whole step from it, 25 - 10 = 15,
  // rather than moving to the neighbouring stop, 20.
  stops->SetSlider(0, 25, 10, 25);
  Tap("Pickers/stops/less");
  EXPECT_EQ(stops->currentNum(), 15);

  const Ref<UITextSlider> bar = Find("Pickers/countBar")->Get<UITextSlider>();
  bar->SetData(3, 4);
  EXPECT_EQ(TextOf("Pickers/countBar/count"), "3/4");
  EXPECT_FLOAT_EQ(bar->slider->FillAmount(), 0.75f);
  // 5/4 would be 1.25, but the fill ends at 1.
  bar->SetData(5, 4);
  EXPECT_FLOAT_EQ(bar->slider->FillAmount(), 1);
  Picture("Sliders");
}

}  // namespace
}  // namespace game
