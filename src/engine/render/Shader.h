#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/gl/ShaderProgram.h"

namespace engine {

enum class BlendMode : uint8_t { Alpha, Add, Multiply, Off };
enum class DepthMode : uint8_t { Test, Write, Off };
enum class CullMode : uint8_t { Off, Back, Front };  // front faces wind clockwise

struct RenderState {
  BlendMode blend = BlendMode::Alpha;
  DepthMode depth = DepthMode::Test;
  CullMode cull = CullMode::Off;
};

enum class PropertyType : uint8_t { Bool, Float, Vec2, Vec3, Vec4, Texture };
std::string_view GlslName(PropertyType type);

struct ShaderProperty {
  PropertyId id;
  PropertyType type;
  Vec4 initial{0.f};  // a texture that is not set is white
};

// How surfaces are coloured. Built in: "UI", "UIAdditive", "Sprite", "Additive", "Multiply", "Unlit", "Lit", "Copy"
// and "Bloom". Content adds its own; docs/drawing.md describes their text.
class Shader : public Asset {
 public:
  static constexpr std::string_view kTypeName = "Shader";

  // Reads the text and makes the shader known to Find. Throws on a bad directive or property; the code itself is
  // compiled when first drawn.
  static Ptr<Shader> Parse(std::string_view text, std::string_view file = "shader");
  // The shader with that `#pragma name` or asset name, or none. The latest one read wins.
  static Ref<Shader> Find(std::string_view name);
  // Values for every draw whose material does not set them.
  static MaterialPropertyBlock& Globals();

  // The name in its text, which may differ from the asset's.
  const std::string& ShaderName() const { return shaderName_; }
  const RenderState& State() const { return state_; }
  const std::vector<ShaderProperty>& Properties() const { return properties_; }
  const ShaderProperty* FindProperty(PropertyId id) const;
  std::string_view VertexCode() const { return vertexCode_; }
  std::string_view FragmentCode() const { return fragmentCode_; }
  // Whether what it draws changes with the clock alone.
  bool ReadsTime() const { return readsTime_; }

 private:
  friend class GlDevice;

  static Ptr<Shader> Read(std::string_view text, std::string_view file);
  void ReadDirective(const std::string& name, const std::string& value);
  void ReadProperty(const std::string& line);

  std::string shaderName_, vertexCode_, fragmentCode_;
  RenderState state_;
  bool readsTime_ = false;
  std::vector<ShaderProperty> properties_;
  mutable std::vector<ShaderProgram> programs_;
};

}  // namespace engine
