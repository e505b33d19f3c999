#pragma once

#include "common/Prelude.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {
class Graphic;
class Material;
class Renderer;
}  // namespace engine

namespace game {

// Describes a look.
class IMaterialProperties {
 public:
  virtual ~IMaterialProperties() = default;

  // Whether both give the same material. Values that go through the property block play no part.
  virtual bool CheckMaterial(const IMaterialProperties& other) const = 0;
  virtual Ptr<Material> MakeMaterial(const std::string& matName) const = 0;
  // Reads the description back from a material.
  virtual IMaterialProperties& FillWithMaterial(const Material& material) = 0;
  virtual bool UsePropertyBlock() const = 0;
  virtual void UpdatePropertyBlock(MaterialPropertyBlock& block) const = 0;
};

// One material for each distinct look, shared by all objects of a view that have it. The pool owns its materials and
// keeps the descriptions they were made from, so do not edit one afterwards.
class MaterialPool {
 public:
  Ref<Material> GetMaterial(const Ptr<IMaterialProperties>& properties);
  void Apply(Ref<Renderer> render, const Ptr<IMaterialProperties>& properties);
  // Graphics take no property block: a description that uses one throws, after the material is set.
  void Apply(Ref<Graphic> graphic, const Ptr<IMaterialProperties>& properties);
  // Destroys the materials at once.
  void Clear();

  int Count() const { return materials_.Count(); }

 private:
  struct Entry {
    Ptr<IMaterialProperties> properties;
    Ptr<Material> material;
  };

  List<Entry> materials_;
  MaterialPropertyBlock block_;
};

}  // namespace game
