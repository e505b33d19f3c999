/*
 * Reads materials from XML, shares one material per shader name, and answers which state and
 * values a material brings to a draw. Parsing settles the shader first, because an attribute is
 * either one of four fixed settings or gets its type from the active shader's property of that
 * name. Settings left unset fall through to the shader.
 */
#include "engine/render/Material.h"

#include <fmt/format.h>

#include <map>

#include "engine/core/Reset.h"
#include "engine/scene/Fields.h"

namespace engine {
namespace {

Resettable<std::map<std::string, Ptr<Material>, std::less<>>> shared;

const AssetDecoder decoder(Material::kTypeName,
                           [](const AssetData& data) -> Ptr<Asset> { return Material::Parse(data.bytes, data.path); });

void ReadAttribute(Material& material, const std::string& name, std::string_view text) {
  // emplace() fills the optional with a default for ParseText to overwrite; from then on State()
  // prefers it to the shader's.
  if (name == "blend") return detail::ParseText(text, material.blend.emplace());
  if (name == "depth") return detail::ParseText(text, material.depth.emplace());
  if (name == "cull") return detail::ParseText(text, material.cull.emplace());
  if (name == "alphaCutoff") return ParseField(text, material.alphaCutoff);

  const ShaderProperty* property = material.ActiveShader().FindProperty(name);
  if (!property) throw FormatError(fmt::format("the shader has no property \"{}\"", name));
  if (property->type == PropertyType::Texture) return material.SetTexture(name, AssetRef<Texture>(text));
  if (property->type == PropertyType::Bool) {
    bool on = false;
    ParseField(text, on);
    // Stored as 1 or 0, which is what IsKeywordEnabled tests.
    return material.SetFloat(name, on);
  }
  // Any character outside this set makes the text a color, so "gold" is a color and "0.4" a
  // number.
  if (text.find_first_not_of("0123456789.-, ") != text.npos) {
    Color color;
    ParseField(text, color);
    return material.SetColor(name, color);
  }
  const std::vector<float> numbers = ParseNumbers(text);
  if (numbers.empty() || numbers.size() > 4) throw FormatError(fmt::format("{} takes one to four numbers", name));
  // A single number fills all four components, while two or three leave the rest at 1: 0.4 gives
  // (0.4, 0.4, 0.4, 0.4), and 2 with 3 gives (2, 3, 1, 1).
  Vec4 value(numbers.size() == 1 ? numbers[0] : 1);
  for (size_t i = 0; i < numbers.size(); ++i) value[static_cast<int>(i)] = numbers[i];
  material.SetVector(name, value);
}

}  // namespace

Ptr<Material> Material::Create(AssetRef<Shader> shader) {
  auto material = New<Material>();
  material->shader = std::move(shader);
  return material;
}

Ptr<Material> Material::Create(std::string_view shaderName) {
  const Ref<Shader> shader = Shader::Find(shaderName);
  if (!shader) throw ArgumentError(fmt::format("there is no shader \"{}\"", shaderName));
  return Create(shader);
}

Ptr<Material> Material::Parse(std::string_view xml, std::string_view file) {
  const Markup element = Markup::Parse(xml, file);
  try {
    Ptr<Material> material = Create(element.Value("shader", "Sprite"));
    for (const Markup::Attribute& attribute : element.attributes)
      if (attribute.name != "shader") ReadAttribute(*material, attribute.name, attribute.value);
    return material;
  } catch (const Error& error) {
    throw FormatError(fmt::format("{}: {}", element.source.ToString(), error.what()));
  }
}

Ref<Material> Material::For(std::string_view shaderName) {
  auto found = shared->find(shaderName);
  // A destroyed material still holds its key, so the new one has to be assigned over it; a plain
  // insert would keep the old.
  if (found == shared->end() || found->second->IsDestroyed())
    found = shared->insert_or_assign(std::string(shaderName), Create(shaderName)).first;
  return found->second;
}

Ptr<Material> Material::Clone() const {
  Ptr<Material> copy = Create(shader);
  // Assigns just the property block part, so the copy keeps its own identity as an asset.
  static_cast<MaterialPropertyBlock&>(*copy) = *this;
  copy->name = name + "(Clone)";
  copy->blend = blend;
  copy->depth = depth;
  copy->cull = cull;
  copy->alphaCutoff = alphaCutoff;
  return copy;
}

const Shader& Material::ActiveShader() const {
  const Shader* active = shader.Get();
  return active ? *active : *Shader::Find("Sprite");
}

bool Material::DrawsLike(const Material& other) const {
  // Compares the active shaders, so a material without one can match a material that names Sprite.
  // Equal values set in another order do not match.
  return this == &other || (&ActiveShader() == &other.ActiveShader() && blend == other.blend && depth == other.depth &&
                            cull == other.cull && alphaCutoff == other.alphaCutoff && SameValues(other));
}

RenderState Material::State() const {
  const RenderState& state = ActiveShader().State();
  return {blend.value_or(state.blend), depth.value_or(state.depth), cull.value_or(state.cull)};
}

// GetVector comes here for a value this material never set; a name the shader lacks reads as zero.
Vec4 Material::Initial(PropertyId id) const {
  const ShaderProperty* property = ActiveShader().FindProperty(id);
  return property ? property->initial : Vec4(0.f);
}

}  // namespace engine
