/*
 * Builds the GLSL of one shader variant from shared pieces and the shader's own code, then
 * compiles and links it. Each stage is a head with the variant's defines and the property
 * uniforms, the stage's declarations, the shader's code and a closing main that calls it. Compile
 * then stores the uniform locations that drawing needs.
 */
#include "engine/render/gl/ShaderProgram.h"

#include <GLES3/gl3.h>
#include <fmt/format.h>

#include <array>
#include <string>

#include "engine/core/Error.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"

namespace engine {
namespace {

// VARYING is defined as out for the vertex stage and in for the fragment stage, so one list of
// declarations keeps both sides matched.
constexpr std::string_view kShared = R"(
precision highp float;
precision highp int;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform vec4 uEye;
uniform float _Time;
VARYING vec4 vColor;
VARYING vec2 vUv;
VARYING vec2 vUv1;
VARYING vec2 vUv2;
VARYING vec3 vLocal;
VARYING vec3 vWorld;
VARYING vec3 vNormal;
vec4 Premultiply(vec4 c) { return vec4(c.rgb * c.a, c.a); }
float Luminance(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
)";

// The locations must equal the values of the Attribute enum, where kInstance is 8 and an instance
// takes the slots from there. The first three instance vectors are the rows of an affine matrix;
// transposing turns them into the columns that GLSL multiplies with.
constexpr std::string_view kVertexHead = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec2 aUv1;
layout(location = 4) in vec2 aUv2;
layout(location = 5) in vec3 aNormal;
#if SKINNED || INSTANCED
layout(location = 6) in vec4 aJoints;
#endif
#if SKINNED
layout(location = 7) in vec4 aWeights;
layout(std140) uniform Bones { mat4 uBones[MAX_BONES]; };
#endif
#if INSTANCED
layout(location = 8) in vec4 aInstance0;
layout(location = 9) in vec4 aInstance1;
layout(location = 10) in vec4 aInstance2;
layout(location = 11) in vec4 aInstance3;
mat4 ObjectToWorld() { return uModel * transpose(mat4(aInstance0, aInstance1, aInstance2, vec4(0, 0, 0, 1))); }
#else
mat4 ObjectToWorld() { return uModel; }
#endif
)";

// Displace works in local space, before instancing and bones, so vLocal holds the displaced but
// unskinned position. Under a scale of (2, 1, 1) the cofactors turn the normal (1, 1, 0) into (1,
// 2, 0), still at right angles to the stretched surface. The sign undoes the flip that a mirrored
// model gives them. _MainTex_ST has to be among the shader's properties, as _MainTex and _Color do
// for the fragment head.
constexpr std::string_view kVertexMain = R"(
void main() {
  vec3 position = aPosition;
  vec3 normal = aNormal;
  vColor = Premultiply(aColor);
  vUv = aUv * _MainTex_ST.xy + _MainTex_ST.zw;
  vUv1 = aUv1;
  vUv2 = aUv2;
  Displace(position, normal);
  mat4 model = ObjectToWorld();
#if SKINNED
  ivec4 j = ivec4(aJoints);
  model *= uBones[j.x] * aWeights.x + uBones[j.y] * aWeights.y + uBones[j.z] * aWeights.z + uBones[j.w] * aWeights.w;
#endif
  // The cofactors keep normals upright under uneven scale.
  vec3 x = model[0].xyz, y = model[1].xyz, z = model[2].xyz;
  vNormal = mat3(cross(y, z), cross(z, x), cross(x, y)) * normal * sign(dot(cross(x, y), z));
  vLocal = position;
  vWorld = (model * vec4(position, 1.0)).xyz;
  gl_Position = uViewProjection * vec4(vWorld, 1.0);
}
)";

// With uEye.w at 1, ToEye points from the surface to a position; at 0 it is the fixed direction in
// uEye.xyz. The wrapped light reaches a little past the edge of the lit side: a dot product of
// -0.2 gives 0, 0 gives about 0.17 and 1 gives 1.
constexpr std::string_view kFragmentHead = R"(
uniform float uCutoff;
uniform vec3 uLighting[4];  // towards the light, its colour, the sky, the ground
out vec4 oColor;
// The slight bias keeps art crisp between two mipmap levels.
vec4 Albedo() { return texture(_MainTex, vUv, -0.4) * vColor * Premultiply(_Color); }
vec3 ToEye() { return normalize(uEye.xyz - vWorld * uEye.w); }
vec3 Lighting(vec3 albedo, float gloss) {
  vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
  vec3 v = ToEye();
  float wrapped = clamp((dot(n, uLighting[0]) + 0.2) / 1.2, 0.0, 1.0);
  vec3 ambient = mix(uLighting[3], uLighting[2], n.y * 0.5 + 0.5);
  float rim = pow(1.0 - clamp(dot(n, v), 0.0, 1.0), 3.0);
  float highlight = pow(max(dot(n, normalize(v + uLighting[0])), 0.0), 32.0);
  return albedo * (ambient * (1.0 + rim * 0.35) + uLighting[1] * wrapped) + uLighting[1] * highlight * gloss;
}
)";

constexpr std::string_view kFragmentMain = R"(
void main() {
  oColor = Shade();
#if CUTOUT
  if (oColor.a < uCutoff) discard;
#endif
}
)";

void AttachStage(GLuint program, GLenum kind, const std::string& source, const Shader& owner) {
  const GLuint stage = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(stage, 1, &text, nullptr);
  glCompileShader(stage);
  GLint compiled = 0;
  glGetShaderiv(stage, GL_COMPILE_STATUS, &compiled);
  std::array<char, 2048> log{};
  glGetShaderInfoLog(stage, log.size(), nullptr, log.data());
  glAttachShader(program, stage);
  // The driver keeps an attached stage until its program goes, so deleting it here leaves nothing
  // to clean up, even when the next line throws.
  glDeleteShader(stage);
  if (!compiled) throw Error(fmt::format("shader \"{}\" does not compile: {}", owner.ShaderName(), log.data()));
}

}  // namespace

// The variant must be set before the call, since the defines come from it. Create releases any
// earlier program of this handle. `failed` is not touched here, so recording a throw is up to the
// caller.
void ShaderProgram::Compile(const Shader& shader) {
  std::string uniforms;
  for (const ShaderProperty& property : shader.Properties())
    uniforms += fmt::format("uniform {} {};\n", GlslName(property.type), property.id.Name());
  // The version directive has to open the source. Booleans are written as 0 or 1, so that a test
  // such as `#if SKINNED` works in every variant.
  auto head = [&](std::string_view varying) {
    return fmt::format(
        "#version 300 es\n#define PASS {}\n#define SKINNED {:d}\n#define CUTOUT {:d}\n#define INSTANCED {:d}\n"
        "#define MAX_BONES {}\n#define VARYING {}\n{}{}",
        variant.pass, variant.skinned, variant.cutout, variant.instanced, Mesh::kMaxBones, varying, kShared, uniforms);
  };
  // The shared main always calls Displace, so a shader without vertex code gets one that does
  // nothing.
  const std::string_view displace = shader.VertexCode().empty()
                                        ? std::string_view("void Displace(inout vec3 p, inout vec3 n) {}")
                                        : shader.VertexCode();

  const GLuint id = handle.Create(GpuKind::Program);
  // Line numbers restart at the shader's own code, so the compiler's messages count from there and
  // not from the top of the joined source.
  AttachStage(id, GL_VERTEX_SHADER, fmt::format("{}{}#line 1\n{}{}", head("out"), kVertexHead, displace, kVertexMain),
              shader);
  AttachStage(id, GL_FRAGMENT_SHADER,
              fmt::format("{}{}#line 1\n{}{}", head("in"), kFragmentHead, shader.FragmentCode(), kFragmentMain),
              shader);
  glLinkProgram(id);
  GLint linked = 0;
  glGetProgramiv(id, GL_LINK_STATUS, &linked);
  if (!linked) {
    std::array<char, 2048> log{};
    glGetProgramInfoLog(id, log.size(), nullptr, log.data());
    throw Error(fmt::format("shader \"{}\" does not link: {}", shader.ShaderName(), log.data()));
  }

  // A uniform that the linked program does not use gets -1, a location that the glUniform calls
  // ignore.
  model = glGetUniformLocation(id, "uModel");
  viewProjection = glGetUniformLocation(id, "uViewProjection");
  eye = glGetUniformLocation(id, "uEye");
  time = glGetUniformLocation(id, "_Time");
  cutoff = glGetUniformLocation(id, "uCutoff");
  lighting = glGetUniformLocation(id, "uLighting");
  // Emptied first, so that compiling again keeps one location for each property, in the same
  // order.
  properties.clear();
  for (const ShaderProperty& property : shader.Properties())
    properties.push_back(glGetUniformLocation(id, property.id.Name().c_str()));
}

}  // namespace engine
