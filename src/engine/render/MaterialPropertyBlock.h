#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

// The name of a shader property. Making one is a look-up, so code that runs every frame keeps it in a constant.
class PropertyId {
 public:
  PropertyId(std::string_view name);
  PropertyId(const char* name) : PropertyId(std::string_view(name)) {}
  PropertyId(const std::string& name) : PropertyId(std::string_view(name)) {}

  const std::string& Name() const { return *name_; }
  bool operator==(const PropertyId&) const = default;

 private:
  const std::string* name_;
};

inline const PropertyId kMainTex{"_MainTex"};
inline const PropertyId kMainTexTiling{"_MainTex_ST"};  // (scale u, scale v, offset u, offset v)
inline const PropertyId kTint{"_Color"};

struct PropertyValue {
  PropertyId id;
  Vec4 vector{0.f};  // a number is x
  AssetRef<Texture> texture;
};

// Values for shader properties. A draw takes each from its renderer's block, else from its material, else from
// Shader::Globals(), else from the shader's own text.
class MaterialPropertyBlock {
 public:
  void SetFloat(PropertyId id, float value) { SetVector(id, {value, 0, 0, 0}); }
  void SetColor(PropertyId id, Color value) { SetVector(id, {value.r, value.g, value.b, value.a}); }
  void SetVector(PropertyId id, Vec4 value) { Slot(id).vector = value; }
  void SetTexture(PropertyId id, AssetRef<Texture> value) { Slot(id).texture = std::move(value); }
  // A keyword is a `uniform bool` of the shader.
  void EnableKeyword(PropertyId id) { SetFloat(id, 1); }
  void DisableKeyword(PropertyId id) { SetFloat(id, 0); }

  float GetFloat(PropertyId id) const { return GetVector(id).x; }
  Color GetColor(PropertyId id) const;
  Vec4 GetVector(PropertyId id) const;
  Ref<Texture> GetTexture(PropertyId id) const;
  bool IsKeywordEnabled(PropertyId id) const { return GetFloat(id) != 0; }

  // Null when it was never set.
  const PropertyValue* Find(PropertyId id) const;
  bool IsEmpty() const { return values_.empty(); }
  std::span<const PropertyValue> Values() const { return values_; }
  // Whether both hold the same values, set in the same order.
  bool SameValues(const MaterialPropertyBlock& other) const;
  void Clear() { values_.clear(); }

  MaterialPropertyBlock() = default;
  MaterialPropertyBlock(const MaterialPropertyBlock&) = default;
  MaterialPropertyBlock& operator=(const MaterialPropertyBlock&) = default;
  virtual ~MaterialPropertyBlock() = default;

 private:
  // What a value that was never set reads as.
  virtual Vec4 Initial(PropertyId) const { return Vec4(0.f); }
  PropertyValue& Slot(PropertyId id);

  std::vector<PropertyValue> values_;
};

}  // namespace engine
