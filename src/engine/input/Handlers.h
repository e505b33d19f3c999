#pragma once

#include <array>
#include <memory>
#include <span>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace engine {

/// Calls `tell` for each running component of the node that is a `Handler`. Tells whether there was one.
template <class Handler, class Tell>
bool TellHandlers(Ref<Node> node, Tell tell) {
  if (!node || !node->RawGet<Handler>()) return false;
  // A handler may add or remove components, so they are told from a snapshot; a node of a few components, the usual
  // case, takes it on the stack, since the pointer is told every frame that it drags.
  constexpr size_t kOnStack = 8;
  const std::span<const std::shared_ptr<Component>> all = node->RawComponents();
  std::array<Ref<Component>, kOnStack> few;
  List<Ref<Component>> many;
  std::span<const Ref<Component>> snapshot;
  if (all.size() <= kOnStack) {
    for (size_t i = 0; i < all.size(); ++i) few[i] = all[i].get();
    snapshot = std::span<const Ref<Component>>(few.data(), all.size());
  } else {
    many = node->GetAll<Component>();
    snapshot = std::span<const Ref<Component>>(many.begin(), many.end());
  }
  bool told = false;
  for (const Ref<Component>& component : snapshot) {
    auto* handler = dynamic_cast<Handler*>(component.Get());
    if (!handler || !component->IsRunning()) continue;
    told = true;
    Guard("an input handler", [&] { tell(*handler); });
  }
  return told;
}

/// The nearest node, from this one up, with a running `Handler` that `accepts`.
template <class Handler, class Accepts>
Ref<Node> FindAbove(Ref<Node> node, Accepts accepts) {
  for (Node* at = node.Get(); at; at = at->RawParent()) {
    for (const auto& component : at->RawComponents()) {
      auto* handler = dynamic_cast<Handler*>(component.get());
      if (handler && component->IsRunning() && accepts(*handler)) return at;
    }
  }
  return {};
}

template <class Handler>
Ref<Node> FindAbove(Ref<Node> node) {
  return FindAbove<Handler>(node, [](Handler&) { return true; });
}

}  // namespace engine
