/*
 * Chooses the material a renderer draws with and builds the sort path under which its geometry
 * enters a draw list. Submit passes a list on to Draw only if that list sees the node's layer.
 * Running sorting groups are counted, so that Begin walks up the tree only when there are some.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/scene/Reflect.h"

namespace engine {
namespace {

// Only the innermost groups count beyond this nesting.
constexpr size_t kMaxSortDepth = 8;

// Spares scenes without groups the search for them.
int runningGroups = 0;
int lastGroupSerial = 0;

}  // namespace

COMPONENT(Renderer, Component, FIELDS(sortingLayer, sortingOrder, material, shader));
COMPONENT(SortingGroup, Component, FIELDS(sortingLayer, sortingOrder));

Ref<Material> Renderer::ActiveMaterial() const {
  if (const Ref<Material> given = material) return given;
  if (!shared_ || sharedFor_ != shader) {
    // Noted before the attempt, so that after a failure the fallback stays in use until `shader`
    // changes.
    sharedFor_ = shader;
    if (!Guard("choosing a shader", [&] { shared_ = Material::For(shader); })) shared_ = Material::For("Sprite");
  }
  return shared_;
}

Ref<Material> Renderer::OwnMaterial() {
  // A material assigned since the last copy differs from `own_` and is cloned anew.
  if (!own_ || own_ != material.Resolve()) {
    material = Materials().front()->Clone();
    own_ = material;
  }
  return own_;
}

void Renderer::OnEnable() { SetDrawn(true); }
void Renderer::OnDisable() { SetDrawn(false); }

void Renderer::Submit(DrawList& list) {
  if (list.Sees(node->Layer())) Draw(list);
}

void Renderer::Begin(DrawList& list, Vec3 position, bool solid) const {
  const SortKey own{sortingLayer, sortingOrder, position, solid};
  if (runningGroups == 0) return list.Begin(own);

  std::array<SortKey, kMaxSortDepth> path;
  size_t first = kMaxSortDepth;
  // Filled from the back, so the outermost group comes first. With two groups `first` ends at 5,
  // and the span holds outer, inner, own.
  path[--first] = own;
  for (const Node* above = node.Get(); above && first > 0; above = above->RawParent())
    if (const auto* group = above->RawGet<SortingGroup>(); group && group->IsRunning())
      path[--first] = {group->sortingLayer, group->sortingOrder, above->Position(), false, group->serial_};
  list.Begin(std::span(path).subspan(first));
}

Geometry& Renderer::BeginStream(DrawList& list, Vec3 position, const Texture* texture) const {
  Begin(list, position);
  return list.Stream(texture, ActiveMaterial().Get(), properties.IsEmpty() ? nullptr : &properties);
}

void SortingGroup::OnEnable() {
  ++runningGroups;
  // Kept through later disabling. Numbers start at 1, as 0 means none given yet.
  if (serial_ == 0) serial_ = ++lastGroupSerial;
}

void SortingGroup::OnDisable() { --runningGroups; }

}  // namespace engine
