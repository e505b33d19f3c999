#include "engine/entities/Collector.h"

#include "engine/entities/Entity.h"

namespace engine::entities {

Collector::Collector(std::vector<std::pair<Group*, GroupEvent>> triggers) : triggers_(std::move(triggers)) {
  if (triggers_.empty()) throw ArgumentError("A collector needs at least one group");
  Activate();
}

Collector::~Collector() { Deactivate(); }

void Collector::Activate() {
  if (active_) return;
  for (auto& [group, event] : triggers_) group->AddObserver(this);
  active_ = true;
}

void Collector::Deactivate() {
  if (!active_) return;
  for (auto& [group, event] : triggers_) group->RemoveObserver(this);
  active_ = false;
  ClearCollectedEntities();
}

void Collector::ClearCollectedEntities() {
  for (const Ptr<Entity>& entity : collected_) entity->Release(this);
  collected_.clear();
}

void Collector::TakeCollected(std::vector<Ptr<Entity>>& into) {
  into.clear();
  collected_.swap(into);
}

void Collector::Collect(Entity& entity) {
  if (entity.IsRetainedBy(this)) return;
  entity.Retain(this);
  collected_.emplace_back(std::static_pointer_cast<Entity>(entity.shared_from_this()));
}

void Collector::OnEntityAdded(Group& group, Entity& entity, int, IComponent*) {
  for (auto& [trigger, event] : triggers_) {
    if (trigger == &group && event != GroupEvent::Removed) {
      Collect(entity);
      return;
    }
  }
}

void Collector::OnEntityRemoved(Group& group, Entity& entity, int, IComponent*) {
  for (auto& [trigger, event] : triggers_) {
    if (trigger == &group && event != GroupEvent::Added) {
      Collect(entity);
      return;
    }
  }
}

}  // namespace engine::entities
