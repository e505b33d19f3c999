/*
 * Changes how a graphic looks through one effect shader, in two ways behind the same setters.
 * Without a pool, a setter makes sure that the graphic has a material with this shader and writes
 * its value there. With a pool, the current values are read into a property set, the change is
 * laid over them and the pool applies the whole set. SetHue stands apart: it needs a material with
 * a hue property and works on a copy of it. SetMultiplyTex also attaches the mesh modifier that
 * fills uv2.
 */
#include "ui/effects/UISpecialEffect.h"

#include "assets/AC_CommonRes.h"
#include "common/text/Format.h"
#include "common/value/RandomUtils.h"
#include "engine/canvas/GraphicMesh.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/Reflect.h"

namespace game {
namespace {

using Consts = UISpecialEffectProperties::Consts;
constexpr std::string_view kHue = "_Hue";
// Marks a material that a single graphic owns.
constexpr std::string_view kOwnCopy = " (Instance)";

bool UsesEffectShader(const Ref<Material>& material) {
  // Compared by shader name, so a material counts however it was made; a missing material or
  // shader counts as no.
  return material && material->shader && material->shader->ShaderName() == Consts::ShaderName;
}

// Sets the look on a material of the target's own, or through the pool.
void Change(Ref<Graphic> target, MaterialPool* pool, const std::function<void(UISpecialEffectProperties&)>& change,
            const std::function<void(Material&)>& onOwn) {
  if (pool) {
    UISpecialEffectExtension::FromPool(target, *pool, change);
    return;
  }
  UISpecialEffectExtension::CheckCreateMaterial(target);
  onOwn(*target->GetMaterial());
}

}  // namespace

COMPONENT(UIGenerateUV, MeshModifier, OPTIONAL(uv));

// ---- Properties

bool UISpecialEffectProperties::CheckMaterial(const IMaterialProperties& other) const {
  // Another kind of properties never matches. Textures, shader and color must be equal, while the
  // two numbers may differ by less than 0.001: saturations 0.5 and 0.5004 match, 0.5 and 0.502 do
  // not.
  const auto* effect = dynamic_cast<const UISpecialEffectProperties*>(&other);
  return effect && effect->MainTex == MainTex && effect->Shader == Shader &&
         std::abs(effect->ImageSaturation - ImageSaturation) < 0.001f &&
         std::abs(effect->ImageLight - ImageLight) < 0.001f && effect->MultiplyTex == MultiplyTex &&
         effect->Color == Color;
}

Ptr<Material> UISpecialEffectProperties::MakeMaterial(const std::string& matName) const {
  const Ptr<Material> material = Material::Create(AssetRef<engine::Shader>(Shader));
  material->name = matName;
  ApplyMaterial(*material);
  return material;
}

Material& UISpecialEffectProperties::ApplyMaterial(Material& material) const {
  // The shader is not written here, so the material must already have it; MakeMaterial creates it
  // with Shader for that reason.
  material.SetTexture(Consts::MainTex, MainTex);
  material.SetFloat(Consts::ImageSaturation, ImageSaturation);
  material.SetFloat(Consts::ImageLight, ImageLight);
  material.SetColor(Consts::ImageColor, Color);
  material.SetTexture(Consts::MultiplyTex, MultiplyTex);
  return material;
}

IMaterialProperties& UISpecialEffectProperties::FillWithMaterial(const Material& material) {
  // The reverse of ApplyMaterial, with the shader added. A new property belongs in both methods
  // and in CheckMaterial, or a change through the pool would lose it.
  Shader = material.shader;
  MainTex = material.GetTexture(Consts::MainTex);
  Color = material.GetColor(Consts::ImageColor);
  ImageSaturation = material.GetFloat(Consts::ImageSaturation);
  ImageLight = material.GetFloat(Consts::ImageLight);
  MultiplyTex = material.GetTexture(Consts::MultiplyTex);
  return *this;
}

void UISpecialEffectProperties::UpdatePropertyBlock(MaterialPropertyBlock&) const {
  throw NotImplementedError("UISpecialEffectProperties.UpdatePropertyBlock");
}

// ---- Operations

namespace UISpecialEffectExtension {

Ref<Shader> EffectShader() { return AC_CommonRes::GetAsset<Shader>(AC_CommonRes::Items::UISpecialEffect); }

void CheckCreateMaterial(Ref<Graphic> target) {
  // Keeping a material that already fits preserves earlier settings: light set after saturation
  // leaves the saturation in place.
  if (UsesEffectShader(target->GetMaterial())) return;
  const Ptr<Material> material = Material::Create(AssetRef<Shader>(EffectShader()));
  material->name = Concat("Img(Clone)", RandomUtils::Range(0, 100));
  target->SetMaterial(material);
}

void FromPool(Ref<Graphic> target, MaterialPool& pool,
              const std::function<void(UISpecialEffectProperties&)>& propertiesSet) {
  const auto properties = New<UISpecialEffectProperties>();
  // The set starts from the current look, so a change of light keeps an earlier saturation of 0.3.
  // With another shader or no material it starts from the defaults.
  if (const Ref<Material> current = target->GetMaterial(); UsesEffectShader(current))
    properties->FillWithMaterial(*current);
  propertiesSet(*properties);
  // Set after the callback, so the result has the effect shader whatever the set held before.
  properties->Shader = EffectShader();
  pool.Apply(target, properties);
}

void SetSaturation(Ref<Graphic> target, float saturation, MaterialPool* pool) {
  // 1.7 becomes 1 and -0.2 becomes 0. SetLight passes its value on without such limits.
  const float value = std::clamp(saturation, 0.f, 1.f);
  Change(
      target, pool, [&](UISpecialEffectProperties& set) { set.ImageSaturation = value; },
      [&](Material& own) { own.SetFloat(Consts::ImageSaturation, value); });
}

void SetSaturationWhitColor(Ref<Graphic> target, Color color, float saturation, MaterialPool* pool) {
  const float value = std::clamp(saturation, 0.f, 1.f);
  Change(
      target, pool,
      [&](UISpecialEffectProperties& set) {
        set.ImageSaturation = value;
        set.Color = color;
      },
      [&](Material& own) {
        own.SetFloat(Consts::ImageSaturation, value);
        own.SetColor(Consts::ImageColor, color);
      });
}

void SetLight(Ref<Graphic> target, float light, MaterialPool* pool) {
  Change(
      target, pool, [&](UISpecialEffectProperties& set) { set.ImageLight = light; },
      [&](Material& own) { own.SetFloat(Consts::ImageLight, light); });
}

void SetMultiplyTex(Ref<Graphic> target, Ref<Texture> tex, MaterialPool* pool) {
  // Needed on both paths, so it comes before the choice; repeated calls find the modifier already
  // there.
  target->node->GetOrAdd<UIGenerateUV>();
  Change(
      target, pool, [&](UISpecialEffectProperties& set) { set.MultiplyTex = tex; },
      [&](Material& own) { own.SetTexture(Consts::MultiplyTex, tex); });
}

void SetHue(Ref<Graphic> target, float hue) {
  const Ref<Material> shared = target->GetMaterial();
  if (!shared || !shared->HasProperty(kHue)) {
    Log::Warning("{0} has no hue to turn", target->node->Path());
    return;
  }
  // The name suffix tells whether the copy was made: "Glow" is cloned as "Glow (Instance)", and
  // the next call writes to that copy directly. Without the clone, every graphic with the same
  // material would change its hue.
  if (!shared->name.ends_with(kOwnCopy)) {
    const Ptr<Material> own = shared->Clone();
    own->name = Concat(shared->name, kOwnCopy);
    target->SetMaterial(own);
  }
  // Asked for again because the graphic may now hold the clone, while shared still refers to the
  // original.
  target->GetMaterial()->SetFloat(kHue, hue);
}

void ResetSpecialEffect(Ref<Graphic> target, MaterialPool* pool) {
  const Ref<Material> current = target->GetMaterial();
  if (!current) return;
  // The graphic lets go of the material before it is marked destroyed. With a pool the material is
  // left alive, since other graphics may use it, so callers must pass the pool if the look came
  // from one.
  target->SetMaterial({});
  if (!pool) current->MarkDestroyed();
}

}  // namespace UISpecialEffectExtension

// ---- UV

void UIGenerateUV::ModifyMesh(GraphicMesh& mesh) {
  // Stops at the shorter list: with 4 vertices and 3 entries the fourth keeps its uv2, and an
  // empty uv changes nothing.
  for (size_t i = 0; i < mesh.vertices.size() && i < uv.size(); ++i) mesh.vertices[i].uv2 = uv[i];
}

}  // namespace game
