#pragma once

#include <optional>

#include "engine/render/Shader.h"

namespace engine {

// A shader with values for its properties. `MarkDestroyed` destroys one; whatever used it goes back to its default.
// As content it is one element: <Material shader="Lit" cull="Off" _MainTex="bark" _Color="gold" _Gloss="0.4"/>
class Material : public Asset, public MaterialPropertyBlock {
 public:
  static constexpr std::string_view kTypeName = "Material";

  static Ptr<Material> Create(AssetRef<Shader> shader);
  // Throws `ArgumentError` when there is no such shader.
  static Ptr<Material> Create(std::string_view shaderName);
  static Ptr<Material> Parse(std::string_view xml, std::string_view file = "material");
  // The one material that everyone shares who wants that shader as it comes. Not to be edited.
  static Ref<Material> For(std::string_view shaderName);
  static Ref<Material> DefaultUi() { return For("UI"); }

  Ptr<Material> Clone() const;

  // `shader`, or the plain sprite shader while that is none.
  const Shader& ActiveShader() const;
  bool HasProperty(PropertyId id) const { return ActiveShader().FindProperty(id) != nullptr; }
  RenderState State() const;
  // Whether the two draw alike, such as the copies that each loaded model brings of one material.
  bool DrawsLike(const Material& other) const;

  AssetRef<Shader> shader;
  // Each replaces what the shader says.
  std::optional<BlendMode> blend;
  std::optional<DepthMode> depth;
  std::optional<CullMode> cull;
  // Pixels with less alpha than this are not drawn.
  float alphaCutoff = 0;

 private:
  Vec4 Initial(PropertyId id) const override;
};

}  // namespace engine
