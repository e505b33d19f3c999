#pragma once

#include "engine/render/Bloom.h"
#include "ui/framework/WindowBase.h"

namespace engine {
class Slider;
class Text;
class Toggle;
}  // namespace engine

namespace game {

/// Tunes a bloom profile while one watches its effect: each slider writes one field of the profile, and the toggle
/// switches between the glow and the star. Nothing is put back when the window closes.
class BloomDebugWindow : public WindowBase {
  REFLECTED;

  Ref<engine::Slider> BloomQ, BloomSize, BloomMax, InterNum, DownSimplNum;
  Ref<engine::Text> BloomQTest, BloomSizeTest, BloomMaxTest, InterNumTest, DownSimplNumTest;
  Ref<engine::Toggle> IsSizeStar;
  /// The profile being tuned, set in the template.
  engine::AssetRef<engine::BloomEffectProfile> Profile;

  /// Binds the sliders and the toggle to the profile and shows its current values.
  void Show();

 private:
  void Bind(Ref<engine::Slider> slider, Ref<engine::Text> valueText, float engine::BloomEffectProfile::* field);
  void Bind(Ref<engine::Slider> slider, Ref<engine::Text> valueText, int engine::BloomEffectProfile::* field);
};

}  // namespace game
