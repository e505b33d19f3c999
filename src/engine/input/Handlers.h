#pragma once

#include "engine/scene/Component.h"

namespace engine {

/// Calls `tell` for each running component of the node that is a `Handler`. Tells whether there was one.
template <class Handler, class Tell>
bool TellHandlers(Ref<Node> node, Tell tell) {
  if (!node || !node->RawGet<Handler>()) return false;
  bool told = false;
  for (const Ref<Component>& component : node->GetAll<Component>()) {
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
