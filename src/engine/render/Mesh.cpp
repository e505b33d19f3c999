/*
 * Builds the shared primitive shapes and keeps what is derived from a mesh's vertices: normals,
 * bounds and revision. The shapes all come from one grid builder, which asks a callback for the
 * vertex at each (u, v). Primitives are built on first request and then reused. Bounds are
 * computed lazily, and MarkChanged is what discards them after an edit.
 */
#include "engine/render/Mesh.h"

#include <atomic>

#include <algorithm>
#include <cmath>

#include "engine/core/Reset.h"

namespace engine {
namespace {

Resettable<std::array<Ptr<Mesh>, static_cast<size_t>(Primitive::Cone) + 1>> primitives;

// A grid over the unit square, seen from its front with u to the right and v upwards.
template <class VertexAt>
void AddSurface(Mesh& mesh, uint32_t columns, uint32_t rows, VertexAt vertexAt) {
  const auto first = static_cast<uint32_t>(mesh.vertices.size());
  for (uint32_t row = 0; row <= rows; ++row) {
    for (uint32_t column = 0; column <= columns; ++column) {
      const Vec2 uv = Vec2(column, row) / Vec2(columns, rows);
      mesh.vertices.emplace_back(vertexAt(uv)).uv = uv;
      // The last row and column only close the grid. One column and one row give four vertices and
      // a single cell, with triangles 0 2 3 and 3 1 0.
      if (row == rows || column == columns) continue;
      const uint32_t here = first + row * (columns + 1) + column, above = here + columns + 1;
      mesh.indices.insert(mesh.indices.end(), {here, above, above + 1, above + 1, here + 1, here});
    }
  }
}

void AddFace(Mesh& mesh, Vec3 normal, float distance) {
  // Up must not be parallel to the normal, so faces along y use z instead. For a quad facing -z,
  // right comes out as +x.
  const Vec3 up = normal.y == 0 ? Vec3(0, 1, 0) : Vec3(0, 0, normal.y);
  const Vec3 right = glm::cross(normal, up);
  AddSurface(mesh, 1, 1, [&](Vec2 uv) {
    return MeshVertex{normal * distance + right * (uv.x - 0.5f) + up * (uv.y - 0.5f), normal};
  });
}

constexpr uint32_t kSides = 24;

Vec3 Around(float turns) { return {std::cos(turns * 2 * kPi), 0, std::sin(turns * 2 * kPi)}; }

// Turns a straight edge, given as (radius, height) at each end, about the y axis.
void AddBand(Mesh& mesh, Vec2 from, Vec2 to) {
  // The normal is this direction turned a quarter, so edges must run outwards along the bottom, up
  // the side and inwards along the top: (1, 0) gives a normal straight down, (0, 1) straight out
  // and (-1, 0) straight up.
  const Vec2 along = glm::normalize(to - from);
  AddSurface(mesh, kSides, 1, [&](Vec2 uv) {
    const Vec2 p = glm::mix(from, to, uv.y);
    return MeshVertex{Around(uv.x) * p.x + Vec3(0, p.y, 0), Around(uv.x) * along.y - Vec3(0, along.x, 0)};
  });
}

void Build(Mesh& mesh, Primitive primitive) {
  switch (primitive) {
    case Primitive::None: break;
    case Primitive::Quad: AddFace(mesh, {0, 0, -1}, 0); break;
    case Primitive::Plane: AddFace(mesh, {0, 1, 0}, 0); break;
    case Primitive::Cube:
      for (Vec3 axis : {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)})
        for (float side : {-1.f, 1.f}) AddFace(mesh, axis * side, 0.5f);
      break;
    case Primitive::Sphere:
      AddSurface(mesh, kSides, kSides / 2, [](Vec2 uv) {
        // v climbs from the bottom pole at 0 through the equator at 0.5 to the top pole at 1.
        const Vec3 normal = Around(uv.x) * std::sin(uv.y * kPi) - Vec3(0, std::cos(uv.y * kPi), 0);
        return MeshVertex{normal * 0.5f, normal};
      });
      break;
    case Primitive::Cylinder:
      // Bands share no vertices, which keeps the shading sharp at the rims.
      AddBand(mesh, {0, -0.5f}, {0.5f, -0.5f});
      AddBand(mesh, {0.5f, -0.5f}, {0.5f, 0.5f});
      AddBand(mesh, {0.5f, 0.5f}, {0, 0.5f});
      break;
    case Primitive::Cone:
      AddBand(mesh, {0, -0.5f}, {0.5f, -0.5f});
      AddBand(mesh, {0.5f, -0.5f}, {0, 0.5f});
      break;
  }
}

}  // namespace

BoundingSphere BoundingSphere::Transformed(const Mat4& transform) const {
  // The longest axis decides, so an uneven scale of 1, 2 and 3 triples the radius.
  const float scale = std::max({glm::length(transform[0]), glm::length(transform[1]), glm::length(transform[2])});
  return {Vec3(transform * Vec4(center, 1)), radius * scale};
}

Ref<Mesh> Mesh::Of(Primitive primitive) {
  Ptr<Mesh>& mesh = primitives->at(static_cast<size_t>(primitive));
  // The entry for None stays null, so callers have to check the result.
  if (!mesh && primitive != Primitive::None) {
    mesh = New<Mesh>();
    Build(*mesh, primitive);
  }
  return mesh;
}

void Mesh::RecalculateNormals() {
  for (MeshVertex& vertex : vertices) vertex.normal = Vec3(0.f);
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    MeshVertex &a = vertices.at(indices[i]), &b = vertices.at(indices[i + 1]), &c = vertices.at(indices[i + 2]);
    // Its length is twice the triangle's area, so larger triangles weigh more in a shared normal.
    const Vec3 weighted = glm::cross(b.position - a.position, c.position - a.position);
    for (MeshVertex* corner : {&a, &b, &c}) corner->normal += weighted;
  }
  // A sum of zero, as at a vertex that no triangle uses, cannot be normalized and becomes straight
  // up.
  for (MeshVertex& vertex : vertices)
    vertex.normal = glm::length(vertex.normal) > 0 ? glm::normalize(vertex.normal) : Vec3(0, 1, 0);
  MarkChanged();
}

void Mesh::MarkChanged() {
  gpu.stale = true;
  bounds_.reset();
  revision_ = NextRevision();
}

uint64_t Mesh::NextRevision() {
  // One counter serves all meshes, so no two are given the same number.
  static std::atomic<uint64_t> last{0};
  return ++last;
}

const BoundingSphere& Mesh::Bounds() const {
  if (!bounds_) {
    // The sphere goes around the vertices' bounding box: a unit cube gets half its diagonal, about
    // 0.87. An empty mesh gets radius 0 at the origin.
    Vec3 low = vertices.empty() ? Vec3(0.f) : vertices[0].position, high = low;
    for (const MeshVertex& vertex : vertices) {
      low = glm::min(low, vertex.position);
      high = glm::max(high, vertex.position);
    }
    bounds_ = {(low + high) / 2.f, glm::distance(low, high) / 2};
  }
  return *bounds_;
}

}  // namespace engine
