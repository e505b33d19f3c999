/*
 * Runs two full-screen effects from shader text embedded here. Each OnRenderImage makes its
 * material on first use, once its shader is sure to be registered, then copies the component's
 * fields into the material and blits the source to the destination. The fields are copied on each
 * call, so a change shows in the next picture drawn. The blur needs two passes and two temporary
 * targets, the rain a single pass.
 */
#include "engine/render/ScreenEffects.h"

#include <algorithm>

#include "engine/render/RenderTexture.h"
#include "engine/render/Rendering.h"
#include "engine/scene/Reflect.h"

namespace engine {
namespace {

const PropertyId kCenter{"_Center"}, kSampleDist{"_SampleDist"}, kSampleStrength{"_SampleStrength"},
    kBlurTex{"_BlurTex"}, kAlpha{"_Alpha"}, kAspect{"_Aspect"}, kDensity{"_Density"}, kSpeed{"_Speed"};
// These are the values that PASS takes in the blur's text, so the two must change together.
constexpr int kSmear = 0, kCompose = 1;

// Pass 0 smears a small copy towards the centre; pass 1 lays it over the picture by the distance from the centre.
constexpr std::string_view kRadialBlur = R"(#pragma name RadialBlur
#pragma blend off
#pragma depth off
uniform vec2 _Center = vec2(0.5, 0.5);
uniform float _SampleDist = 1.0;
uniform float _SampleStrength = 1.0;
uniform sampler2D _BlurTex;
vec4 Shade() {
#if PASS == 0
  vec2 towards = (_Center - vUv) * 0.09 * _SampleDist;
  vec4 sum = vec4(0.0);
  for (int i = -5; i <= 5; ++i) sum += textureLod(_MainTex, vUv + towards * (float(i) / 5.0), 0.0);
  return sum / 11.0;
#else
  vec4 picture = textureLod(_MainTex, vUv, 0.0);
  vec4 blurred = textureLod(_BlurTex, vUv, 0.0);
  float share = clamp(length(_Center - vUv) * 2.0 * _SampleStrength, 0.0, 1.0);
  return mix(picture, blurred, share);
#endif
}
)";

// Streaks in three layers of cells, near ones longer, brighter and faster; each cell holds at most one.
constexpr std::string_view kRain = R"(#pragma name RainOverlay
#pragma blend off
#pragma depth off
uniform float _Alpha = 1.0;
uniform float _Aspect = 1.7778;
uniform float _Density = 0.55;
uniform float _Speed = 2.4;
float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float Streaks(vec2 uv, float across, float speed, float seed) {
  vec2 p = vec2((uv.x + uv.y * 0.16) * _Aspect * across, uv.y * across * 0.22 + _Time * speed * _Speed);
  vec2 cell = floor(p);
  vec2 f = fract(p);
  float h = Hash(cell + seed);
  if (h > _Density) return 0.0;
  float x = 0.15 + 0.7 * fract(h * 13.7);
  float width = 0.05 + 0.04 * fract(h * 5.1);
  float line = smoothstep(width, 0.0, abs(f.x - x));
  float head = fract(h * 7.3) * 0.45;
  return line * smoothstep(head, head + 0.08, f.y) * smoothstep(head + 0.55, head + 0.25, f.y);
}
vec4 Shade() {
  vec4 c = textureLod(_MainTex, vUv, 0.0);
  float rain = Streaks(vUv, 70.0, 0.45, 1.0) * 0.45 + Streaks(vUv, 38.0, 0.7, 7.0) * 0.7 +
               Streaks(vUv, 19.0, 1.05, 13.0);
  vec3 shaded = c.rgb * (1.0 - 0.14 * _Alpha);
  return vec4(mix(shaded, vec3(0.86, 0.9, 0.96), clamp(rain * 0.42 * _Alpha, 0.0, 1.0)), c.a);
}
)";

}  // namespace

// The statics keep the shaders alive, since the list that Shader::Find searches does not own them.
// Find is asked as well because that list can lose a name while the static still holds its shader;
// parsing again puts the name back.
void LoadScreenEffectShaders() {
  static Ptr<Shader> blur, rain;
  if (!blur || !Shader::Find("RadialBlur")) blur = Shader::Parse(kRadialBlur, "RadialBlur");
  if (!rain || !Shader::Find("RainOverlay")) rain = Shader::Parse(kRain, "RainOverlay");
}

COMPONENT(RadialBlur, ImageEffect, FIELDS(DownSamepleNum, SampleStrength, SampleDist, ScreenPosTarget));
COMPONENT(RainOverlay, ImageEffect, FIELDS(alpha, density, speed));

void RadialBlur::OnRenderImage(const RenderTexture& source, const RenderTexture& destination) {
  if (!material_) {
    LoadScreenEffectShaders();
    material_ = Material::Create("RadialBlur");
  }
  // At 3 halvings a 1920 x 1080 picture is smeared at 240 x 135. The clamp rules out a negative
  // shift, and the floor of 1 keeps a tiny picture from losing a side.
  const int halvings = std::clamp(DownSamepleNum, 0, 6);
  const int width = std::max(source.Width() >> halvings, 1), height = std::max(source.Height() >> halvings, 1);
  const Ptr<RenderTexture> small = RenderTexture::GetTemporary(width, height);
  const Ptr<RenderTexture> smeared = RenderTexture::GetTemporary(width, height);
  material_->SetVector(kCenter, {ScreenPosTarget, 0, 0});
  material_->SetFloat(kSampleDist, SampleDist);
  material_->SetFloat(kSampleStrength, SampleStrength);
  // Shrinking comes first so that the eleven samples a texel of the smear run over few texels. The
  // smear then needs a second target, as a texture cannot be read while it is being drawn into.
  Rendering::Blit(&source, *small);
  Rendering::Blit(small.Get(), *smeared, material_.Get(), kSmear);
  material_->SetTexture(kBlurTex, smeared);
  // Composing starts from the untouched source, so the centre stays sharp. At strength 1 a point
  // 0.25 from the centre takes half its colour from the smear, and one 0.5 away or further takes
  // all of it.
  Rendering::Blit(&source, destination, material_.Get(), kCompose);
  // The material outlives this call, so it lets go of the texture before that is handed back for
  // others to use.
  material_->SetTexture(kBlurTex, nullptr);
  RenderTexture::ReleaseTemporary(small);
  RenderTexture::ReleaseTemporary(smeared);
}

void RainOverlay::OnRenderImage(const RenderTexture& source, const RenderTexture& destination) {
  if (!material_) {
    LoadScreenEffectShaders();
    material_ = Material::Create("RainOverlay");
  }
  material_->SetFloat(kAlpha, std::clamp(alpha, 0.f, 1.f));
  // The shader multiplies the horizontal coordinate by this, so streaks keep their proportions on
  // a wider picture, which gets more of them instead. 1920 x 1080 gives about 1.78.
  material_->SetFloat(kAspect, static_cast<float>(source.Width()) / static_cast<float>(std::max(source.Height(), 1)));
  material_->SetFloat(kDensity, density);
  material_->SetFloat(kSpeed, speed);
  Rendering::Blit(&source, destination, material_.Get());
}

}  // namespace engine
