/*
 * Keeps a graphic's mesh cached and rebuilds it lazily: setters raise a flag and ask for a
 * repaint, and `CurrentMesh` does the work when it is next called. The colour is baked into the
 * vertices, so changing it costs a rebuild, while tint, material and raycast target just repaint.
 * A modifier passes its own changes on to the graphic of its node, whose flag covers both.
 */
#include "engine/canvas/Graphic.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/layout/Layout.h"
#include "engine/render/Material.h"
#include "engine/scene/Reflect.h"

namespace engine {

COMPONENT(Graphic, CanvasElement, FIELDS(color_, material_, raycastTarget_));
COMPONENT(MeshModifier, Component);

void Graphic::SetColor(Color color) {
  if (std::exchange(color_, color) != color) SetMeshDirty();
}

void Graphic::SetAlpha(float alpha) { SetColor(color_.WithAlpha(alpha)); }

void Graphic::SetTint(Color tint) {
  if (std::exchange(tint_, tint) != tint) Repaint();
}

Ref<Material> Graphic::GetMaterial() const { return material_; }

void Graphic::SetMaterial(AssetRef<Material> material) {
  material_ = material;
  Repaint();
}

void Graphic::SetRaycastTarget(bool target) {
  if (std::exchange(raycastTarget_, target) != target) Repaint();
}

Rect Graphic::Reach() { return node->LocalRect(); }

void Graphic::SetMeshDirty() {
  meshDirty_ = true;
  Repaint();
}

void Graphic::SetLayoutDirty() { Layout::MarkDirty(node); }

const GraphicMesh& Graphic::CurrentMesh() {
  const Rect rect = node->LocalRect();
  // A change of size raises no flag; comparing the rectangle with that of the last build catches
  // it.
  if (!meshDirty_ && rect == meshRect_) return mesh_;
  // Lowered before the build, so a mesh that fails to build stays empty until the next change
  // instead of failing again on each call.
  meshDirty_ = false;
  meshRect_ = rect;
  ++Canvas::Work().meshes;

  mesh_.Clear();
  const bool built = Guard("building a mesh", [this] {
    BuildMesh(mesh_);
    for (const auto& component : node->RawComponents()) {
      auto* modifier = component.get() == this ? nullptr : dynamic_cast<MeshModifier*>(component.get());
      if (modifier && modifier->Enabled()) modifier->ModifyMesh(mesh_);
    }
    // Checked after the modifiers, which may have added indices or dropped vertices. One bad index
    // discards the whole mesh.
    for (uint32_t index : mesh_.indices) {
      if (index >= mesh_.vertices.size()) ThrowBadIndex(index, mesh_.vertices.size());
    }
  });
  if (!built) mesh_.Clear();
  return mesh_;
}

void Graphic::DeclareRole(CanvasRoles& roles) {
  // The first enabled graphic keeps the role. A disabled one holds it just until another graphic
  // of the node declares itself.
  if (!roles.graphic || !roles.graphic->Enabled()) roles.graphic = this;
}

void Graphic::OnFieldsChanged() {
  SetMeshDirty();
  SetLayoutDirty();
}

void Graphic::BuildMesh(GraphicMesh& mesh) { mesh.AddRect(node->LocalRect(), {0, 0, 1, 1}, color_); }

// The qualified call bypasses overrides of `OnFieldsChanged` in derived classes.
void Graphic::OnEnable() { Graphic::OnFieldsChanged(); }
void Graphic::OnDisable() { Repaint(); }

void MeshModifier::SetMeshDirty() {
  if (Graphic* graphic = node ? node->RawGet<Graphic>() : nullptr) graphic->SetMeshDirty();
}

void MeshModifier::OnFieldsChanged() { SetMeshDirty(); }
void MeshModifier::OnEnable() { SetMeshDirty(); }
void MeshModifier::OnDisable() { SetMeshDirty(); }

}  // namespace engine
