/*
 * Looks up materials by description in a list and makes one on the first miss; both Apply methods
 * go through GetMaterial.
 */
#include "common/pool/MaterialPool.h"

#include "common/text/Format.h"
#include "engine/canvas/Graphic.h"
#include "engine/render/Renderer.h"

namespace game {

Ref<Material> MaterialPool::GetMaterial(const Ptr<IMaterialProperties>& properties) {
  for (const Entry& entry : materials_) {
    // An entry whose material was destroyed is passed over but stays in the list, and a new entry
    // is appended.
    if (entry.properties->CheckMaterial(*properties) && !entry.material->IsDestroyed()) return entry.material;
  }
  // The count is taken before the entry is added, so the first name is MatPool_0.
  const Ptr<Material> material = properties->MakeMaterial(Format("MatPool_{0}", Count()));
  if (!material) ThrowNone();
  materials_.push_back({properties, material});
  return material;
}

void MaterialPool::Apply(Ref<Renderer> render, const Ptr<IMaterialProperties>& properties) {
  render->material = GetMaterial(properties);
  if (!properties->UsePropertyBlock()) return;
  properties->UpdatePropertyBlock(block_);
  render->SetPropertyBlock(block_);
}

void MaterialPool::Apply(Ref<Graphic> graphic, const Ptr<IMaterialProperties>& properties) {
  graphic->SetMaterial(GetMaterial(properties));
  if (properties->UsePropertyBlock()) throw NotImplementedError("Interface graphics take no property block.");
}

void MaterialPool::Clear() {
  for (const Entry& entry : std::exchange(materials_, {})) entry.material->MarkDestroyed();
}

}  // namespace game
