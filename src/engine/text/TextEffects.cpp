/*
 * Draws an outline or a shadow by putting tinted, shifted copies of a graphic's triangles behind
 * it in the same mesh. Outline asks for a ring of copies and Shadow for one, both through
 * AddCopiesBehind(). The setters mark the mesh dirty only when a value really changes.
 */
#include "engine/text/TextEffects.h"

#include <array>
#include <cmath>
#include <span>

#include "engine/render/Texture.h"
#include "engine/scene/Reflect.h"

namespace engine {
namespace {

const ImpliedComponent impliedOutline("Outline", {"outline", "outlineWidth"});
const ImpliedComponent impliedShadow("Shadow", {"shadow", "shadowOffset"});

// Copies that overlap add up, so each one fades faster than the graphic does: by its alpha to the power `fade`.
void AddCopiesBehind(GraphicMesh& mesh, std::span<const Vec2> offsets, Color color, float fade) {
  if (mesh.indices.empty() || color.a <= 0) return;
  static GraphicMesh original;
  // The source is copied because the mesh grows while it is read. Its vertices stay in place at
  // the front; only the indices and parts are rebuilt.
  original = mesh;
  mesh.indices.clear();
  mesh.parts.clear();

  const auto addTriangles = [&mesh](uint32_t firstVertex) {
    auto part = original.parts.begin();
    // If the graphic starts without a texture, the last texture of the copy before it would
    // otherwise carry over.
    if (part == original.parts.end() || part->firstIndex > 0) mesh.UseTexture({});
    for (uint32_t i = 0; i < original.indices.size(); ++i) {
      for (; part != original.parts.end() && part->firstIndex == i; ++part) mesh.UseTexture(part->texture);
      mesh.indices.push_back(firstVertex + original.indices[i]);
    }
  };
  for (const Vec2& offset : offsets) {
    addTriangles(static_cast<uint32_t>(mesh.vertices.size()));
    for (Vertex vertex : original.vertices) {
      vertex.position += Vec3(offset, 0);
      // The copy takes only the alpha of the vertex, not its colour. At half alpha, a fade of 3
      // leaves an eighth of the effect's own alpha.
      vertex.color = ToColor32(color.WithAlpha(color.a * std::pow(static_cast<float>(vertex.color.a) / 255, fade)));
      mesh.vertices.push_back(vertex);
    }
  }
  // The original comes last so that it is drawn over its copies.
  addTriangles(0);
}

}  // namespace

COMPONENT(Outline, MeshModifier, FIELDS(outline_, outlineWidth_));

void Outline::SetColor(Color color) {
  if (std::exchange(outline_, color) != color) SetMeshDirty();
}

void Outline::SetWidth(float width) {
  if (std::exchange(outlineWidth_, width) != width) SetMeshDirty();
}

void Outline::ModifyMesh(GraphicMesh& mesh) {
  if (outlineWidth_ <= 0) return;
  const float r = outlineWidth_, d = r * std::sqrt(0.5f);
  // Every offset is `r` long: for a width of 2 the diagonals are about 1.41 on each axis. The
  // diagonals must stay first, as a thin rim takes just the first four.
  const std::array<Vec2, 8> ring{{{d, d}, {-d, d}, {-d, -d}, {d, -d}, {r, 0}, {0, r}, {-r, 0}, {0, -r}}};
  // The diagonals alone close a thin rim.
  AddCopiesBehind(mesh, std::span(ring).first(r <= 1 ? 4 : 8), outline_, 3);
}

COMPONENT(Shadow, MeshModifier, FIELDS(shadow_, shadowOffset_));

void Shadow::SetColor(Color color) {
  if (std::exchange(shadow_, color) != color) SetMeshDirty();
}

void Shadow::SetOffset(Vec2 offset) {
  if (std::exchange(shadowOffset_, offset) != offset) SetMeshDirty();
}

// A single copy overlaps no other, so it fades in step with the graphic.
void Shadow::ModifyMesh(GraphicMesh& mesh) { AddCopiesBehind(mesh, {&shadowOffset_, 1}, shadow_, 1); }

}  // namespace engine
