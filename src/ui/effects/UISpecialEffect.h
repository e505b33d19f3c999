#pragma once

#include <functional>

#include "common/pool/MaterialPool.h"
#include "engine/canvas/Graphic.h"

namespace engine {
class Shader;
class Texture;
}  // namespace engine

namespace game {

/// The look of the interface's effect shader, usable as a key of a `MaterialPool`.
class UISpecialEffectProperties : public IMaterialProperties {
 public:
  struct Consts {
    static constexpr std::string_view ShaderName = "QxCommon/UI/UISpecialEffect";
    static constexpr std::string_view MainTex = "_MainTex";
    static constexpr std::string_view ImageColor = "_Color";
    static constexpr std::string_view ImageSaturation = "_ImageSaturation";
    static constexpr std::string_view ImageLight = "_ImageLight";
    static constexpr std::string_view MultiplyTex = "_MultiplyTex";
  };

  Ref<Shader> Shader;
  Ref<Texture> MainTex;
  engine::Color Color{1, 1, 1, 1};
  float ImageSaturation = 1;
  float ImageLight = 1;
  Ref<Texture> MultiplyTex;

  bool CheckMaterial(const IMaterialProperties& other) const override;
  Ptr<Material> MakeMaterial(const std::string& matName) const override;
  Material& ApplyMaterial(Material& material) const;
  IMaterialProperties& FillWithMaterial(const Material& material) override;
  bool UsePropertyBlock() const override { return false; }
  void UpdatePropertyBlock(MaterialPropertyBlock& block) const override;
};

/// Greys, brightens, tints or cuts any interface graphic. With a pool, graphics of one look share a material;
/// without one, each gets a material of its own, which the reset destroys.
namespace UISpecialEffectExtension {

/// 0 is grey and 1 full colour; clamped to that.
void SetSaturation(Ref<Graphic> target, float saturation, MaterialPool* pool = nullptr);
void SetSaturationWhitColor(Ref<Graphic> target, Color color, float saturation, MaterialPool* pool = nullptr);
/// 1 leaves it as it is.
void SetLight(Ref<Graphic> target, float light, MaterialPool* pool = nullptr);
/// Sampled at the third texture coordinates, which a `UIGenerateUV` on the target's node gives.
void SetMultiplyTex(Ref<Graphic> target, Ref<Texture> tex, MaterialPool* pool = nullptr);
/// Turns the hue of a graphic whose material has "_Hue", by a fraction of a full turn. The graphic gets a copy of
/// its material first, so that graphics sharing one keep their own hues.
void SetHue(Ref<Graphic> target, float hue);
/// Pass the pool the effect was set with: without one the material counts as private and is destroyed.
void ResetSpecialEffect(Ref<Graphic> target, MaterialPool* pool = nullptr);
void CheckCreateMaterial(Ref<Graphic> target);
void FromPool(Ref<Graphic> target, MaterialPool& pool,
              const std::function<void(UISpecialEffectProperties&)>& propertiesSet);
/// The effect shader, from the common resources.
Ref<Shader> EffectShader();

}  // namespace UISpecialEffectExtension

/// Gives a graphic's corners the coordinates at which the multiply texture is sampled, whatever its sprite's place.
class UIGenerateUV : public MeshModifier {
  REFLECTED;

  /// Bottom-left, top-left, top-right, bottom-right.
  List<Vec2> uv{{0, 0}, {0, 1}, {1, 1}, {1, 0}};

  void ModifyMesh(GraphicMesh& mesh) override;
};

}  // namespace game
