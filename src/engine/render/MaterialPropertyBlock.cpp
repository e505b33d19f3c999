/*
 * Stores shader values in a list searched by property id, where an id is a pointer to an interned
 * name. Equal names share one entry, so comparing ids compares pointers. Setters go through Slot,
 * which appends a zeroed entry when there is none; getters go through Find and choose their own
 * fallback.
 */
#include "engine/render/MaterialPropertyBlock.h"

#include <algorithm>
#include <set>

namespace engine {

PropertyId::PropertyId(std::string_view name) {
  // Never freed or reset: constants hold its entries.
  static auto* names = new std::set<std::string, std::less<>>;
  auto found = names->find(name);
  // A std::set never moves its entries, so this address holds as more names arrive.
  name_ = &*(found != names->end() ? found : names->emplace(name).first);
}

Color MaterialPropertyBlock::GetColor(PropertyId id) const {
  const Vec4 v = GetVector(id);
  return {v.x, v.y, v.z, v.w};
}

Vec4 MaterialPropertyBlock::GetVector(PropertyId id) const {
  const PropertyValue* value = Find(id);
  return value ? value->vector : Initial(id);
}

Ref<Texture> MaterialPropertyBlock::GetTexture(PropertyId id) const {
  const PropertyValue* value = Find(id);
  return value ? value->texture.Resolve() : nullptr;
}

bool MaterialPropertyBlock::SameValues(const MaterialPropertyBlock& other) const {
  return std::ranges::equal(values_, other.values_, [](const PropertyValue& a, const PropertyValue& b) {
    return a.id == b.id && a.vector == b.vector && a.texture.Get() == b.texture.Get();
  });
}

const PropertyValue* MaterialPropertyBlock::Find(PropertyId id) const {
  auto found = std::ranges::find(values_, id, &PropertyValue::id);
  return found != values_.end() ? &*found : nullptr;
}

PropertyValue& MaterialPropertyBlock::Slot(PropertyId id) {
  auto found = std::ranges::find(values_, id, &PropertyValue::id);
  // Appending may move the entries, so earlier references and Find() results end here.
  return found != values_.end() ? *found : values_.emplace_back(PropertyValue{id, Vec4(0.f), {}});
}

}  // namespace engine
