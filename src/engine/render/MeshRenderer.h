#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

// A mesh, lit unless its material says otherwise: <MeshRenderer shape="Cube" color="gold"/>
class MeshRenderer : public Renderer {
  REFLECTED;

  MeshRenderer() : Renderer("Lit") {}

  List<Ref<Material>> Materials() const override;

  AssetRef<Mesh> mesh;
  Primitive shape = Primitive::None;  // drawn while there is no mesh
  // One for each sub-mesh, as a model brings them. `material`, when set, replaces them all.
  List<AssetRef<Material>> materials;
  AssetRef<Texture> texture;  // replaces the materials' own
  Color color = kWhite;       // multiplies the materials' own

 protected:
  void Draw(DrawList& list) override;
  void DrawMesh(DrawList& list, const Mesh& drawn, const Mat4& transform, Vec3 center, std::span<const Mat4> bones);

 private:
  Ref<Material> SlotMaterial(size_t slot) const;

  std::vector<MaterialPropertyBlock> tinted_;
};

// A mesh that follows its bones.
class SkinnedMeshRenderer : public MeshRenderer {
  REFLECTED;

  List<Ref<Node>> bones;  // in the order of the mesh's `bindPoses`

 private:
  void PrepareDraw() override;
  void Draw(DrawList& list) override;

  std::vector<Mat4> pose_;
};

}  // namespace engine
