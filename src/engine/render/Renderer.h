#pragma once

#include <string>

#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine {

// Base of what cameras draw in the world. A higher sorting order always goes over a lower one, unless the depth
// buffer says otherwise.
class Renderer : public Component, public DrawSource {
  REFLECTED;

  // What it draws with: `material`, else the shared one of `shader`.
  Ref<Material> ActiveMaterial() const;
  // Replaces that with a copy of its own, once, so that edits reach no other renderer.
  Ref<Material> OwnMaterial();
  // The active material of each slot.
  virtual List<Ref<Material>> Materials() const { return {ActiveMaterial()}; }

  void SetPropertyBlock(const MaterialPropertyBlock& block) { properties = block; }

  int sortingLayer = 0;
  int sortingOrder = 0;
  AssetRef<Material> material;
  std::string shader;
  // A renderer with any of these is a draw call of its own.
  MaterialPropertyBlock properties;

 protected:
  explicit Renderer(std::string_view defaultShader) : shader(defaultShader) {}

  // Called for each camera that sees its layer.
  virtual void Draw(DrawList& list) = 0;
  // Starts its group at its place in the order, sorting groups considered.
  void Begin(DrawList& list, Vec3 position, bool solid = false) const;
  // Begin and DrawList::Stream in one.
  Geometry& BeginStream(DrawList& list, Vec3 position, const Texture* texture) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Submit(DrawList& list) final;

  Ref<Material> own_;
  mutable Ref<Material> shared_;
  mutable std::string sharedFor_;
};

// Makes the renderers on and below its node sort as one thing; their own orders then count only among themselves.
class SortingGroup : public Component {
  REFLECTED;

  int sortingLayer = 0;
  int sortingOrder = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Renderer;
  int serial_ = 0;
};

}  // namespace engine
