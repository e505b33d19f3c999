/*
 * Draws many animated copies of one baked figure with instanced calls, posing them in the vertex
 * shader from a texture. SetFigure loads the shaders and gets a body and a shadow material for
 * each clip; bodies_, shadows_ and instances_ are all indexed by clip. Add, Follow, Place and Play
 * only record placement, clip and times in copies_. Draw sorts the copies in view by clip, then
 * submits one body call for each clip in use and, with castShadows, one shadow call. Poses follow
 * from each copy's times and _AnimGlobalTime, so advancing an animation takes no work per copy on
 * the CPU.
 */
#include "engine/render/FigureCrowd.h"

#include <fmt/format.h>

#include <optional>

#include "engine/render/Shader.h"
#include "engine/scene/Reflect.h"

namespace engine {
namespace {

const PropertyId kAnimFrames{"_AnimFrames"}, kAnimRange{"_AnimRange"}, kAnimLoop{"_AnimLoop"};

// The pose of the part that a vertex belongs to, in the figure's space, from the copy's clip and times.
constexpr std::string_view kAnimProperties = R"(uniform sampler2D _AnimMap;
uniform float _AnimLen = 1.0;
uniform float _AnimStartTime;
uniform float _AnimEndTime = 60000.0;
uniform float _AnimGlobalTime;
uniform float _AnimFrames = 2.0;
uniform float _AnimRange = 1.0;
uniform bool _AnimLoop = true;
)";

// A row of the map is one frame, and each part takes 8 texels of it: 12 numbers of two bytes fill
// 24 channels, three to a texel. Number 5 starts at byte 10, which is channel 1 of texel 3. A
// decoded 0 means -_AnimRange and 65535 means +_AnimRange. AnimPose blends the two nearest frames:
// with 31 frames and a length of 1, t = 0.25 gives f = 7.5, half of frame 7 and half of frame 8.
// The global time is clamped to the copy's start and end, so the pose holds still outside them.
constexpr std::string_view kAnimCode = R"(#if INSTANCED
// Byte b of a part's numbers is channel b % 3 of its texel b / 3.
float AnimByte(ivec2 texel, int b) { return texelFetch(_AnimMap, ivec2(texel.x + b / 3, texel.y), 0)[b % 3]; }
float AnimNumber(ivec2 texel, int value) {
  float high = AnimByte(texel, value * 2), low = AnimByte(texel, value * 2 + 1);
  return ((high * 65280.0 + low * 255.0) / 65535.0 * 2.0 - 1.0) * _AnimRange;
}
mat4 AnimFrame(int part, int frame) {
  ivec2 texel = ivec2(part * 8, frame);
  vec4 rows[3];
  for (int r = 0; r < 3; ++r)
    rows[r] = vec4(AnimNumber(texel, r * 4), AnimNumber(texel, r * 4 + 1), AnimNumber(texel, r * 4 + 2),
                   AnimNumber(texel, r * 4 + 3));
  return transpose(mat4(rows[0], rows[1], rows[2], vec4(0.0, 0.0, 0.0, 1.0)));
}
// The copy's own times come with it; a copy drawn alone takes the material's.
mat4 AnimPose() {
  float start = aInstance3.x, end = aInstance3.y;
  float t = clamp(_AnimGlobalTime, start, end) - start;
  float phase = _AnimLoop ? mod(t, _AnimLen) : min(t, _AnimLen);
  float f = clamp(phase / max(_AnimLen, 0.0001), 0.0, 1.0) * (_AnimFrames - 1.0);
  int part = int(aJoints.x + 0.5);
  int low = int(floor(f));
  int high = min(low + 1, int(_AnimFrames) - 1);
  return AnimFrame(part, low) * (1.0 - fract(f)) + AnimFrame(part, high) * fract(f);
}
#endif
)";

constexpr std::string_view kBodyHead = R"(#pragma name Battle/AnimMap
#pragma blend off
#pragma depth write
#pragma cull back
uniform float _Gloss = 0.1;
uniform bool DisableSimpleShadow;
)";

// The normal takes only the upper 3x3 of the pose, since a direction must not pick up the part's
// translation.
constexpr std::string_view kBodyCode = R"(void Displace(inout vec3 position, inout vec3 normal) {
#if INSTANCED
  mat4 pose = AnimPose();
  position = (pose * vec4(position, 1.0)).xyz;
  normal = mat3(pose) * normal;
#endif
}
#pragma fragment
vec4 Shade() {
  vec4 albedo = Albedo();
  return vec4(Lighting(albedo.rgb, _Gloss * albedo.a), albedo.a);
}
)";

constexpr std::string_view kShadowHead = R"(#pragma name Battle/SimpleShadow
#pragma blend alpha
#pragma depth test
#pragma cull off
uniform vec4 _ShadowDir = vec4(0.45, -1.0, 0.3, 0.0);
uniform float _Shadow = 0.38;
uniform float _ShadowPlane = 0.0;
uniform bool SimpleXZShadow = true;
uniform bool SimpleXYShadow;
uniform bool SimpleShadowOFF;
uniform bool DisableSimpleShadow;
)";

// The figure's shape is cast along _ShadowDir onto the ground (y = _ShadowPlane), or onto a wall (z = _ShadowPlane),
// and drawn as a flat shade. Switched off, every vertex meets at one point and nothing is drawn.
constexpr std::string_view kShadowCode = R"(void Displace(inout vec3 position, inout vec3 normal) {
#if INSTANCED
  position = (AnimPose() * vec4(position, 1.0)).xyz;
#endif
  if (SimpleShadowOFF || DisableSimpleShadow) {
    position = vec3(0.0);
    return;
  }
  mat4 world = ObjectToWorld();
  vec3 w = (world * vec4(position, 1.0)).xyz;
  vec3 d = normalize(_ShadowDir.xyz);
  if (SimpleXYShadow) {
    w -= d * ((w.z - _ShadowPlane) / d.z);
    w.z = _ShadowPlane - 0.01;
  } else {
    w -= d * ((w.y - _ShadowPlane) / d.y);
    w.y = _ShadowPlane + 0.015;
  }
  position = (inverse(world) * vec4(w, 1.0)).xyz;
  normal = vec3(0.0, 1.0, 0.0);
}
#pragma fragment
vec4 Shade() { return vec4(0.0, 0.0, 0.0, _Shadow); }
)";

// Every crowd that shows a clip draws it with the same two materials, which live while any crowd uses them.
struct ClipMaterials {
  // Serves as the key of the entry; it is compared and not dereferenced.
  const Texture* animMap;
  // Weak, so that the pool does not keep materials alive: the owners are the crowds' bodies_ and
  // shadows_.
  std::weak_ptr<Material> body, shadow;
};

std::vector<ClipMaterials>& Pool() {
  // Never deleted, so the order in which statics are destroyed at exit does not matter to it.
  static auto& pool = *new std::vector<ClipMaterials>;
  return pool;
}

// Looks the clip up by its animation map and makes the pair only if no entry has it. The name
// comes from whichever figure asked first.
std::pair<Ptr<Material>, Ptr<Material>> MaterialsOf(const BakedFigure& figure, const AnimMapClip& clip) {
  std::vector<ClipMaterials>& pool = Pool();
  // An entry that has lost either material goes first, so the search below meets only complete
  // pairs.
  std::erase_if(pool, [](const ClipMaterials& entry) { return entry.body.expired() || entry.shadow.expired(); });
  for (const ClipMaterials& entry : pool) {
    if (entry.animMap == clip.animMap.Get()) return {entry.body.lock(), entry.shadow.lock()};
  }
  std::pair<Ptr<Material>, Ptr<Material>> made{Material::Create("Battle/AnimMap"),
                                               Material::Create("Battle/SimpleShadow")};
  for (const Ptr<Material>& material : {made.first, made.second}) {
    material->name = fmt::format("{}_{}", figure.name, clip.name);
    material->SetTexture(kAnimMap, clip.animMap);
    material->SetFloat(kAnimLen, clip.duration);
    material->SetFloat(kAnimFrames, static_cast<float>(clip.frames));
    // The shader scales every decoded number by this, so it must be the range that the map was
    // baked with.
    material->SetFloat(kAnimRange, BakedFigure::kRange);
    material->SetFloat(kAnimLoop, clip.loop ? 1.f : 0.f);
  }
  pool.push_back({clip.animMap.Get(), made.first.Shared(), made.second.Shared()});
  return made;
}

}  // namespace

void LoadFigureShaders() {
  static bool loaded = false;
  if (loaded && Shader::Find("Battle/AnimMap") && Shader::Find("Battle/SimpleShadow")) return;
  static Ptr<Shader> body, shadow;
  body = Shader::Parse(fmt::format("{}{}#pragma vertex\n{}{}", kBodyHead, kAnimProperties, kAnimCode, kBodyCode),
                       "Battle/AnimMap");
  shadow = Shader::Parse(fmt::format("{}{}#pragma vertex\n{}{}", kShadowHead, kAnimProperties, kAnimCode, kShadowCode),
                         "Battle/SimpleShadow");
  loaded = true;
}

COMPONENT(FigureCrowd, Renderer, FIELDS(castShadows, shadowStrength, shadowDirection));

FigureCrowd::FigureCrowd() : Renderer("Battle/AnimMap") {}

// Rebuilds the lists that are kept per clip. A null figure leaves them empty, and Draw then
// submits nothing.
void FigureCrowd::SetFigure(Ptr<BakedFigure> figure) {
  LoadFigureShaders();
  figure_ = std::move(figure);
  bodies_.clear();
  shadows_.clear();
  instances_.assign(figure_ ? figure_->clips.size() : 0, {});
  if (!figure_) return;
  for (const AnimMapClip& clip : figure_->clips) {
    auto [body, shadow] = MaterialsOf(*figure_, clip);
    bodies_.push_back(std::move(body));
    shadows_.push_back(std::move(shadow));
  }
}

// Throws on an index outside the crowd; the methods that change a copy go through here.
FigureCrowd::Copy& FigureCrowd::At(int copy) {
  if (copy < 0 || copy >= Count()) ThrowBadIndex(copy, copies_.size());
  return copies_[static_cast<size_t>(copy)];
}

int FigureCrowd::Add(Vec3 position, float heading, float scale) {
  copies_.push_back({position, heading, scale});
  return Count() - 1;
}

// Returns the index of the copy, reusing the first one whose followed node is gone. If copies 0 to
// 2 follow nodes and the node of copy 1 has gone, the new copy becomes 1, with default scale, clip
// and times.
int FigureCrowd::Follow(Ref<Node> follows) {
  if (!follows) throw ArgumentError("a copy cannot follow no node");
  Copy copy{.following = true, .follows = follows};
  for (size_t i = 0; i < copies_.size(); ++i) {
    // Copies from Add have no node either; the following flag keeps them from being taken over.
    if (!copies_[i].following || copies_[i].follows) continue;
    copies_[i] = std::move(copy);
    return static_cast<int>(i);
  }
  copies_.push_back(std::move(copy));
  return Count() - 1;
}

// The heading is in degrees around the y axis. For a copy that follows a node this changes nothing
// on screen, as Draw takes the node's matrix instead.
void FigureCrowd::Place(int copy, Vec3 position, float heading) {
  Copy& c = At(copy);
  c.position = position;
  c.heading = heading;
}

void FigureCrowd::SetScale(int copy, float scale) { At(copy).scale = scale; }

void FigureCrowd::SetVisible(int copy, bool visible) { At(copy).visible = visible; }

// The first clip of that name wins. If there is none, the copy keeps what it was playing and the
// result is false. Both times are on the scale of _AnimGlobalTime.
bool FigureCrowd::Play(int copy, std::string_view clip, float startTime, float endTime) {
  Copy& c = At(copy);
  if (!figure_) return false;
  for (int i = 0; i < figure_->clips.Count(); ++i) {
    if (figure_->clips[i].name != clip) continue;
    c.clip = i;
    c.start = startTime;
    c.end = endTime;
    return true;
  }
  return false;
}

// With end equal to start the shader's clamp leaves t = 0, so the copy stands in the clip's first
// frame whatever the global time is.
void FigureCrowd::Pause(int copy) {
  Copy& c = At(copy);
  c.end = c.start;
}

std::pair<float, float> FigureCrowd::Times(int copy) const {
  if (copy < 0 || copy >= Count()) ThrowBadIndex(copy, copies_.size());
  const Copy& c = copies_[static_cast<size_t>(copy)];
  return {c.start, c.end};
}

// Unlike Times, this answers a bad index with null instead of throwing.
const AnimMapClip* FigureCrowd::Playing(int copy) const {
  if (!figure_ || copy < 0 || copy >= Count()) return nullptr;
  return &figure_->clips[copies_[static_cast<size_t>(copy)].clip];
}

Ref<Material> FigureCrowd::ClipMaterial(int clip) const {
  // A negative clip becomes a huge size_t, so the one comparison turns away both ends.
  return static_cast<size_t>(clip) < bodies_.size() ? Ref<Material>(bodies_[static_cast<size_t>(clip)]) : nullptr;
}

void FigureCrowd::Draw(DrawList& list) {
  if (!figure_ || figure_->clips.empty()) return;
  const Mat4& world = node->WorldMatrix();
  // The bounds are those of the mesh before posing, so the extra half unit leaves room for parts
  // that an animation moves outwards.
  const float radius = figure_->mesh->Bounds().radius + 0.5f;
  // Clearing keeps each list's capacity, which spares allocations on the next call.
  for (auto& instances : instances_) instances.clear();
  std::optional<Mat4> toCrowd;  // for copies that follow nodes
  for (const Copy& c : copies_) {
    if (!c.visible) continue;
    Mat4 m;
    float scale = c.scale;
    if (c.following) {
      if (!c.follows || !c.follows->ActiveInHierarchy()) continue;
      if (!toCrowd) toCrowd = glm::inverse(world);
      const Mat4& placed = c.follows->WorldMatrix();
      // The batch's transform is applied on top of this one, so the crowd's own matrix is divided
      // out here: world * inverse(world) * placed leaves the node's placement.
      m = *toCrowd * placed;
      // The longest axis, so that the culling sphere still covers a node scaled unevenly: axes of
      // 1, 2 and 1 give 2.
      scale = std::max({glm::length(Vec3(placed[0])), glm::length(Vec3(placed[1])), glm::length(Vec3(placed[2]))});
    } else {
      m = glm::translate(Mat4(1.f), c.position) * glm::rotate(Mat4(1.f), glm::radians(c.heading), Vec3(0, 1, 0)) *
          glm::scale(Mat4(1.f), Vec3(c.scale));
    }
    const Vec3 at = Vec3(world * m[3]);
    // The sphere's centre is raised by half its radius: with radius 2 and scale 1 it spans from 1
    // below the copy's origin to 3 above.
    if (!list.Sees(BoundingSphere{at + Vec3(0, radius * 0.5f * scale, 0), radius * scale})) continue;
    std::vector<Vec4>& into = instances_[static_cast<size_t>(c.clip)];
    // glm indexes by column first, so this writes the rows that Batch::instances expects. With the
    // times below, a copy takes four vectors, and three copies take twelve.
    for (int r = 0; r < 3; ++r) into.emplace_back(m[0][r], m[1][r], m[2][r], m[3][r]);
    // AnimPose reads these as aInstance3.x and aInstance3.y.
    into.emplace_back(c.start, c.end, 0, 0);
  }
  shadowProperties_.SetVector(kShadowDir, Vec4(shadowDirection, 0));
  shadowProperties_.SetFloat(kShadow, shadowStrength);
  const Vec3 center = node->Position();
  const auto count = static_cast<uint32_t>(figure_->mesh->indices.size());
  for (size_t clip = 0; clip < instances_.size(); ++clip) {
    // An empty instance span is what an ordinary batch has, so a clip without copies in view must
    // not be submitted.
    if (instances_[clip].empty()) continue;
    Begin(list, center, true);
    list.Add({.mesh = figure_->mesh.Get(),
              .indexCount = count,
              .transform = world,
              .material = bodies_[clip].Get(),
              .properties = properties.IsEmpty() ? nullptr : &properties,
              .instances = instances_[clip]});
    if (!castShadows) continue;
    // The shadow blends while the body is solid, so it gets a group of its own and sorts apart
    // from the body.
    Begin(list, center, false);
    list.Add({.mesh = figure_->mesh.Get(),
              .indexCount = count,
              .transform = world,
              .material = shadows_[clip].Get(),
              .properties = &shadowProperties_,
              .instances = instances_[clip]});
  }
}

}  // namespace engine
