/*
 * Draws a glow, or a haze of shadow, from a small blurred copy of the camera's picture.
 * `OnRenderImage` filters the source into a reduced texture, blurs it in widening rounds and lays
 * the result over the full-size source. The passes and properties used here are those of the
 * "Bloom" shader in the built-in sources.
 */
#include "engine/render/Bloom.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reset.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Rendering.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"

namespace engine {
namespace {

// Used as pass numbers, so the order must match the `PASS` branches of the shader.
enum Pass { kKeepBright, kBlur, kAddGlow, kAddShadow };

// The default `LightQ` adds the blurred light once.
constexpr float kStrengthPerLightQ = 50;
// These limits bound the cost whatever a profile asks for; 6 halvings leave 1/64 of each side.
constexpr int kMaxRounds = 16;
constexpr int kMaxHalvings = 6;

const PropertyId kStep("_Step"), kThreshold("_LightThreshold"), kStrength("_LightQ"), kGlowColor("_BloomColor"),
    kHorizontal("_BloomH"), kVertical("_BloomV");

struct Switch {
  bool on = true;
};
Resettable<Switch> globalSwitch;

}  // namespace

bool Bloom::IsEnable() { return globalSwitch->on; }
void Bloom::SetEnable(bool enable) { globalSwitch->on = enable; }

SETTINGS(BloomEffectProfile, FIELDS(ShaderName, BloomColor, DownSampleNum, BloomSize, LightQ, LightThreshold, InterNum,
                                    FlashSpeed, Style, ShadowColor));
COMPONENT(Bloom, ImageEffect, FIELDS(Profile, shadow));

void Bloom::OnRenderImage(const RenderTexture& source, const RenderTexture& destination) {
  // Needs a profile, which `IsWanted` demands.
  const BloomEffectProfile& profile = *Profile.Resolve();
  if (!material_) material_ = Material::Create("Bloom");
  const int halvings = std::clamp(profile.DownSampleNum, 0, kMaxHalvings);
  auto temporary = [&] {
    return RenderTexture::GetTemporary(std::max(source.Width() >> halvings, 1),
                                       std::max(source.Height() >> halvings, 1));
  };
  Ptr<RenderTexture> horizontal = temporary(), vertical = temporary(), scratch = temporary();
  // Draws into `scratch` and swaps, so a texture is never read and written in the same pass.
  auto blur = [&](Ptr<RenderTexture>& picture, Vec2 step) {
    material_->SetVector(kStep, {step / picture->Size(), 0, 0});
    Rendering::Blit(picture.Get(), *scratch, material_.Get(), kBlur);
    std::swap(picture, scratch);
  };

  material_->SetFloat(kThreshold, profile.LightThreshold);
  // A quarter of a small texel. After two halvings that is one source pixel, so the four taps
  // spread over the 4 x 4 pixels that the texel covers.
  material_->SetVector(kStep, {0.25f / horizontal->Size(), 0, 0});
  Rendering::Blit(&source, *horizontal, material_.Get(), kKeepBright);

  // A star blurs two copies, each one way; a glow blurs one copy both ways.
  const bool star = profile.Style == BloomStyle::Star && !shadow;
  if (star) Rendering::Blit(horizontal.Get(), *vertical);
  // Swings between 0.5 and 1.
  const float pulse = (std::sin(profile.FlashSpeed * static_cast<float>(Time::Now())) + 1) * 0.25f + 0.5f;
  for (int round = 1; round <= std::min(profile.InterNum, kMaxRounds); ++round) {
    // Grows with the round: at a pulse and size of 1, round 3 reaches 3 texels for a star and 1.5
    // for a glow.
    const float reach = pulse * profile.BloomSize * round * (star ? 1 : 0.5f);
    blur(horizontal, {reach, 0});
    blur(star ? vertical : horizontal, {0, reach});
  }

  material_->SetTexture(kHorizontal, horizontal);
  // A glow binds one texture twice, so the shader's average of the two changes nothing.
  material_->SetTexture(kVertical, star ? vertical : horizontal);
  material_->SetColor(kGlowColor, shadow ? profile.ShadowColor : profile.BloomColor);
  material_->SetFloat(kStrength, profile.LightQ * kStrengthPerLightQ);
  Rendering::Blit(&source, destination, material_.Get(), shadow ? kAddShadow : kAddGlow);
  for (const auto& texture : {horizontal, vertical, scratch}) RenderTexture::ReleaseTemporary(texture);
}

}  // namespace engine
