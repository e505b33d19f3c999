#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/GpuHandle.h"

namespace engine {

class Shader;

struct ShaderVariant {
  int pass = 0;
  bool skinned = false;
  bool cutout = false;  // discards pixels below an alpha
  bool instanced = false;
  bool operator==(const ShaderVariant&) const = default;
};

// Vertex attribute slots, the same in every program.
enum Attribute : uint32_t { kPosition, kColor, kUv, kUv1, kUv2, kNormal, kJoints, kWeights, kInstance };

// One compiled variant of a shader, with the locations of its uniforms.
struct ShaderProgram {
  // Needs a current context. Throws the compiler's message when the source is wrong.
  void Compile(const Shader& shader);

  ShaderVariant variant;
  GpuHandle handle;
  bool failed = false;
  int model = -1, viewProjection = -1, eye = -1, time = -1, cutoff = -1, lighting = -1;
  std::vector<int> properties;  // parallel to Shader::Properties()
};

}  // namespace engine
