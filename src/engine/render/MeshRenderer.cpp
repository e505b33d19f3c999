/*
 * Turns a mesh into one draw per sub-mesh, each with its own material and, when tinted, its own
 * property block. Draw picks the mesh, tests its bounding sphere against the view and passes it to
 * DrawMesh. The skinned renderer computes its bone matrices in PrepareDraw, which has to run
 * before Draw, and then shares the same DrawMesh.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/scene/Reflect.h"

namespace engine {

COMPONENT(MeshRenderer, Renderer, FIELDS(mesh, shape, materials, texture, color));
COMPONENT(SkinnedMeshRenderer, MeshRenderer, OPTIONAL(bones));

Ref<Material> MeshRenderer::SlotMaterial(size_t slot) const {
  // ActiveMaterial covers three cases: `material` is set, the slot is past the end, or the slot is
  // empty.
  return !material && slot < materials.size() && materials[slot] ? materials[slot].Resolve() : ActiveMaterial();
}

List<Ref<Material>> MeshRenderer::Materials() const {
  List<Ref<Material>> active;
  for (size_t slot = 0; slot < std::max<size_t>(materials.size(), 1); ++slot) active.push_back(SlotMaterial(slot));
  return active;
}

void MeshRenderer::Draw(DrawList& list) {
  const Mesh* drawn = mesh ? mesh.Get() : Mesh::Of(shape).Get();
  if (!drawn) return;
  const BoundingSphere bounds = drawn->Bounds().Transformed(node->WorldMatrix());
  if (list.Sees(bounds)) DrawMesh(list, *drawn, node->WorldMatrix(), bounds.center, {});
}

void MeshRenderer::DrawMesh(DrawList& list, const Mesh& drawn, const Mat4& transform, Vec3 center,
                            std::span<const Mat4> bones) {
  const SubMesh whole{0, static_cast<uint32_t>(drawn.indices.size())};
  const auto parts = drawn.subMeshes.empty() ? std::span(&whole, 1) : std::span(drawn.subMeshes);
  // Sized before the loop, because the list is given pointers to these blocks and growing the
  // vector later could move them.
  if (color != kWhite) tinted_.resize(parts.size());
  for (size_t slot = 0; slot < parts.size(); ++slot) {
    const Material& used = *SlotMaterial(slot);
    const MaterialPropertyBlock* block = &properties;
    if (color != kWhite) {
      tinted_[slot] = properties;
      // Multiplies the tint the draw would have had: the block's own if set, else the material's.
      // A color of 0.5 over 0.8 gives 0.4.
      tinted_[slot].SetColor(kTint,
                             color * (properties.Find(kTint) ? properties.GetColor(kTint) : used.GetColor(kTint)));
      block = &tinted_[slot];
    }
    Begin(list, center, used.State().blend == BlendMode::Off);
    list.Add({.mesh = &drawn,
              .firstIndex = parts[slot].firstIndex,
              .indexCount = parts[slot].indexCount,
              .transform = transform,
              .texture = texture.Get(),
              .material = &used,
              .properties = block,
              .bones = bones});
  }
}

void SkinnedMeshRenderer::PrepareDraw() {
  pose_.clear();
  if (!mesh) return;
  // Goes from mesh space to bone space to world. A bone that is missing moves with the node
  // itself.
  for (size_t i = 0; i < mesh->bindPoses.size(); ++i)
    pose_.push_back(i < bones.size() && bones[i] ? bones[i]->WorldMatrix() * mesh->bindPoses[i] : node->WorldMatrix());
}

void SkinnedMeshRenderer::Draw(DrawList& list) {
  // Without a mesh or bind poses it draws as an unskinned renderer, `shape` included.
  if (pose_.empty()) return MeshRenderer::Draw(list);
  // Every vertex lies among the places where single bones would put it.
  BoundingSphere bounds = mesh->Bounds().Transformed(pose_[0]);
  for (const Mat4& bone : pose_) {
    const BoundingSphere moved = mesh->Bounds().Transformed(bone);
    // Reaches the far side of each bone's sphere: one of radius 1 whose center is 3 away needs 4.
    bounds.radius = std::max(bounds.radius, glm::distance(bounds.center, moved.center) + moved.radius);
  }
  // The pose already leads to world space, hence the identity transform.
  if (list.Sees(bounds)) DrawMesh(list, *mesh.Get(), Mat4(1.f), bounds.center, pose_);
}

}  // namespace engine
