#pragma once

#include "engine/canvas/CanvasElement.h"
#include "engine/canvas/GraphicMesh.h"
#include "engine/scene/Asset.h"

namespace engine {

class Material;

/// Something that a canvas draws; one to a node. Its mesh is kept until `SetMeshDirty` or a change of size.
class Graphic : public CanvasElement {
  REFLECTED;

  Color GetColor() const { return color_; }
  void SetColor(Color color);
  void SetAlpha(float alpha);

  /// Multiplies the finished mesh, apart from its colour; buttons show their state with it.
  Color Tint() const { return tint_; }
  void SetTint(Color tint);

  /// None stands for the default material.
  Ref<Material> GetMaterial() const;
  void SetMaterial(AssetRef<Material> material);

  /// Whether the pointer hits it.
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool target);
  /// Asked for points inside its rectangle.
  virtual bool IsHitAt(Vec2 /*localPoint*/) const { return true; }

  void SetMeshDirty();
  /// For when its preferred size may have changed.
  void SetLayoutDirty();
  /// Up to date, with the modifiers applied.
  const GraphicMesh& CurrentMesh();
  /// An asset that it names was not there when the mesh was built. The canvas tries again now and then.
  virtual bool IsWaitingForAsset() const { return false; }
  /// Where in its node's space the mesh may reach, when that is beyond its rectangle (a line of text longer than
  /// its box): a mask drops a graphic by it only when even this lies far outside.
  virtual Rect Reach();

  void DeclareRole(CanvasRoles& roles) final;
  void OnFieldsChanged() override;

 protected:
  /// Fills the empty mesh, and must not change any node. The default is a rectangle in the graphic's colour.
  virtual void BuildMesh(GraphicMesh& mesh);

  // Overrides call these too.
  void OnEnable() override;
  void OnDisable() override;

  bool raycastTarget_ = true;

 private:
  Color color_, tint_;
  AssetRef<Material> material_;
  GraphicMesh mesh_;
  Rect meshRect_;
  bool meshDirty_ = true;
};

/// Edits the mesh of the graphic on its node each time that is built, in the order of the components.
class MeshModifier : public Component {
  REFLECTED;

  virtual void ModifyMesh(GraphicMesh& mesh) = 0;
  void SetMeshDirty();
  void OnFieldsChanged() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
