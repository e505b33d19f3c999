/*
 * Ties bloom controls to a profile so that moving one changes the profile at once. Show wires the
 * controls; the type of the field, float or int, picks the Bind overload, which hooks the slider
 * and then loads the current value. From then on data runs from control to profile to text.
 */
#include "devtools/BloomDebugWindow.h"

#include "engine/canvas/widgets/Slider.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"

namespace game {

using engine::BloomEffectProfile;
using engine::BloomStyle;

void BloomDebugWindow::Show() {
  Bind(BloomQ, BloomQTest, &BloomEffectProfile::LightQ);
  Bind(BloomSize, BloomSizeTest, &BloomEffectProfile::BloomSize);
  Bind(BloomMax, BloomMaxTest, &BloomEffectProfile::LightThreshold);
  Bind(InterNum, InterNumTest, &BloomEffectProfile::InterNum);
  Bind(DownSimplNum, DownSimplNumTest, &BloomEffectProfile::DownSampleNum);
  IsSizeStar->onValueChanged.RemoveAll(this);
  IsSizeStar->onValueChanged.Add(
      this, [this](bool on) { Profile.Resolve()->Style = on ? BloomStyle::Star : BloomStyle::Glow; });
}

void BloomDebugWindow::Bind(Ref<engine::Slider> slider, Ref<engine::Text> valueText,
                            float BloomEffectProfile::* field) {
  // Show may run again; without this removal a second handler would join the first.
  slider->onValueChanged.RemoveAll(this);
  slider->onValueChanged.Add(this, [this, field, valueText](float value) {
    Profile.Resolve().Get()->*field = value;
    valueText->SetText(fmt::format("{:.2f}", value));
  });
  const float current = Profile.Resolve().Get()->*field;
  // Set without notifying, so loading the value does not run the handler above and write it back.
  slider->SetValueWithoutNotify(current);
  valueText->SetText(fmt::format("{:.2f}", current));
}

void BloomDebugWindow::Bind(Ref<engine::Slider> slider, Ref<engine::Text> valueText, int BloomEffectProfile::* field) {
  slider->onValueChanged.RemoveAll(this);
  slider->onValueChanged.Add(this, [this, field, valueText](float value) {
    // Toward zero, as a cast does.
    const int whole = static_cast<int>(value);
    // A slider at 3.7 stores 3 and shows "3", so text and profile agree even between whole
    // numbers.
    Profile.Resolve().Get()->*field = whole;
    valueText->SetText(std::to_string(whole));
  });
  const int current = Profile.Resolve().Get()->*field;
  slider->SetValueWithoutNotify(static_cast<float>(current));
  valueText->SetText(std::to_string(current));
}

COMPONENT(BloomDebugWindow, WindowBase,
          FIELDS(BloomQ, BloomSize, BloomMax, InterNum, DownSimplNum, BloomQTest, BloomSizeTest, BloomMaxTest,
                 InterNumTest, DownSimplNumTest, IsSizeStar, Profile));

}  // namespace game
