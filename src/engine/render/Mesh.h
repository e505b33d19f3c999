#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/render/Color32.h"
#include "engine/render/GpuHandle.h"
#include "engine/scene/Asset.h"

namespace engine {

struct MeshVertex {
  Vec3 position{0.f};
  Vec3 normal{0.f, 1.f, 0.f};
  Vec2 uv{0.f};
  Color32 color{255, 255, 255, 255};
  std::array<uint8_t, 4> joints{};
  Vec4 weights{1.f, 0.f, 0.f, 0.f};
};

// The triangles that one material draws.
struct SubMesh {
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

struct BoundingSphere {
  Vec3 center{0.f};
  float radius = 0;

  BoundingSphere Transformed(const Mat4& transform) const;
};

// Shapes one unit across, centred on the origin. A quad faces -z and a plane faces up.
enum class Primitive : uint8_t { None, Quad, Plane, Cube, Sphere, Cylinder, Cone };

// A solid shape. Front faces wind clockwise.
class Mesh : public Asset {
 public:
  static constexpr std::string_view kTypeName = "Mesh";

  static constexpr size_t kMaxBones = 256;

  // Shared, so not to be edited; none for Primitive::None.
  static Ref<Mesh> Of(Primitive primitive);

  // Smooth where triangles share vertices.
  void RecalculateNormals();
  // Call after editing a mesh that has been drawn.
  void MarkChanged();
  const BoundingSphere& Bounds() const;
  /// Differs between any two meshes, and changes with `MarkChanged`: what was made from a mesh at one revision can
  /// be kept while the revision stays.
  uint64_t Revision() const { return revision_; }

  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<SubMesh> subMeshes;  // none: a single one of all the triangles
  std::vector<Mat4> bindPoses;     // for each bone, from the mesh's space to the bone's

  mutable GpuMesh gpu;  // the device's

 private:
  static uint64_t NextRevision();

  mutable std::optional<BoundingSphere> bounds_;
  uint64_t revision_ = NextRevision();
};

}  // namespace engine
