#pragma once

#include "engine/render/ImageEffect.h"
#include "engine/render/Material.h"

namespace engine {

enum class BloomStyle { Glow, Star };

class BloomEffectProfile : public Settings {
  REFLECTED;

  std::string ShaderName = "K47/BloomShader";  // not used
  Color BloomColor = kWhite;
  int DownSampleNum = 2;  // how many times the picture is halved before it is blurred
  float BloomSize = 1;
  float LightQ = 0.02f;         // strength
  float LightThreshold = 0.8f;  // the brightness at which things begin to glow
  int InterNum = 5;             // rounds of blur
  float FlashSpeed = 2;         // of the pulse, in radians a second
  BloomStyle Style = BloomStyle::Glow;
  Color ShadowColor = kWhite;
};

// Makes what is bright in its camera's picture glow. Does nothing without a profile.
class Bloom : public ImageEffect {
  REFLECTED;

  /// The switch of every bloom at once; while it is off the picture passes unchanged.
  static bool IsEnable();
  static void SetEnable(bool enable);

  bool IsWanted() const override { return static_cast<bool>(Profile) && IsEnable(); }
  void OnRenderImage(const RenderTexture& source, const RenderTexture& destination) override;

  AssetRef<BloomEffectProfile> Profile;
  // In place of the glow, a haze of the profile's `ShadowColor` around whatever stands on a clear background.
  bool shadow = false;

 private:
  Ptr<Material> material_;
};

}  // namespace engine
