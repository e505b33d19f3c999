/*
 * Passes a component's state changes on to its node and the SceneGraph, which runs the steps.
 */
#include "engine/scene/Component.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/SceneGraph.h"

namespace engine {

RECORD(Component, FIELDS(enabled_), ACTIONS(SetActive, SetEnabled));

void Component::SetEnabled(bool enabled) {
  // Setting the same value again does nothing; before there is a node, only the flag changes.
  if (std::exchange(enabled_, enabled) == enabled || !node) return;
  SceneGraph::RefreshRunning(*this);
  // The steps run by the refresh may remove the component, so the node is tested again.
  if (node) SceneGraph::Notify(*node, NodeChange::Components);
}

void Component::SetActive(bool active) { node->SetActive(active); }
void Component::Destroy() { SceneGraph::DestroyLater(this); }
void Component::DestroyNow() { SceneGraph::Destroy(*this); }

const TypeInfo& Component::Type() const {
  if (!type_) type_ = TypeInfo::Find(typeid(*this));
  return *type_;
}

void Component::OnUpdate() { updates_ = false; }
void Component::OnLateUpdate() { lateUpdates_ = false; }

}  // namespace engine
