#include "engine/render/BuiltinShaders.h"

namespace engine {
namespace {

// In "Bloom" the blur weights add up to 1 (0.227 + 2 * 0.3162 + 2 * 0.0703), so blurring keeps the
// brightness. Pass 2 adds glow only into the room left below 1: 0.8 with a glow of 0.5 becomes
// 0.9. Pass 3 scales by 1 - alpha, which leaves opaque pixels as they are.
constexpr std::string_view kSources[] = {
    R"(#pragma name UI
#pragma depth off
vec4 Shade() { return Albedo(); }
)",
    R"(#pragma name UIAdditive
#pragma blend add
#pragma depth off
vec4 Shade() { return Albedo(); }
)",
    R"(#pragma name Sprite
vec4 Shade() { return Albedo(); }
)",
    R"(#pragma name Additive
#pragma blend add
vec4 Shade() { return Albedo(); }
)",
    R"(#pragma name Multiply
#pragma blend multiply
vec4 Shade() { return Albedo(); }
)",
    R"(#pragma name Unlit
#pragma blend off
#pragma depth write
#pragma cull back
vec4 Shade() { return Albedo(); }
)",
    R"(#pragma name Lit
#pragma blend off
#pragma depth write
#pragma cull back
uniform vec4 _Emission = vec4(0.0, 0.0, 0.0, 1.0);
uniform float _Gloss = 0.12;
vec4 Shade() {
  vec4 albedo = Albedo();
  return vec4(Lighting(albedo.rgb, _Gloss * albedo.a) + _Emission.rgb * albedo.a, albedo.a);
}
)",
    R"(#pragma name Copy
#pragma blend off
#pragma depth off
vec4 Shade() { return textureLod(_MainTex, vUv, 0.0); }
)",
    // Lays a picture of premultiplied colours over what lies below.
    R"(#pragma name Layer
#pragma depth off
vec4 Shade() { return textureLod(_MainTex, vUv, 0.0); }
)",
    // Pass 0 keeps what is bright, pass 1 blurs along _Step, pass 2 lays the glow over the picture, and pass 3 lays
    // a blur of the picture's own shape under it.
    R"(#pragma name Bloom
#pragma blend off
#pragma depth off
uniform vec2 _Step;
uniform float _LightThreshold;
uniform float _LightQ;
uniform vec4 _BloomColor = vec4(1.0, 1.0, 1.0, 1.0);
uniform sampler2D _BloomH;
uniform sampler2D _BloomV;
vec4 Tap(vec2 steps) { return textureLod(_MainTex, vUv + _Step * steps, 0.0); }
vec4 Shade() {
#if PASS == 0
  vec4 c = (Tap(vec2(-1, -1)) + Tap(vec2(-1, 1)) + Tap(vec2(1, 1)) + Tap(vec2(1, -1))) * 0.25;
  return vec4(c.rgb * smoothstep(_LightThreshold - 0.05, _LightThreshold + 0.15, Luminance(c.rgb)), c.a);
#elif PASS == 1
  return Tap(vec2(0)) * 0.227 + (Tap(vec2(1.385)) + Tap(vec2(-1.385))) * 0.3162 +
         (Tap(vec2(3.231)) + Tap(vec2(-3.231))) * 0.0703;
#else
  vec4 c = Tap(vec2(0));
  vec4 blur = (textureLod(_BloomH, vUv, 0.0) + textureLod(_BloomV, vUv, 0.0)) * 0.5;
#if PASS == 2
  vec3 glow = min(blur.rgb * _BloomColor.rgb * _LightQ, 1.0);
  return vec4(c.rgb + glow * (1.0 - c.rgb), c.a);
#else
  return c + Premultiply(_BloomColor) * min(blur.a * 1.5, 1.0) * (1.0 - c.a);
#endif
#endif
}
)",
};

}  // namespace

// The array and its literals are static, so the views stay valid throughout the run.
std::span<const std::string_view> BuiltinShaderSources() { return kSources; }

}  // namespace engine
