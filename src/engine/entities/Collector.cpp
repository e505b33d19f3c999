/*
 * Observes groups and gathers the entities whose entering or leaving fits a trigger. The handlers
 * filter by group and event, then `Collect` retains the entity and lists it. That retention
 * doubles as the duplicate check, so an entity handed over by `TakeCollected` can be gathered
 * again only after its release.
 */
#include "engine/entities/Collector.h"

#include "engine/entities/Entity.h"

namespace engine::entities {

Collector::Collector(std::vector<std::pair<Group*, GroupEvent>> triggers) : triggers_(std::move(triggers)) {
  if (triggers_.empty()) throw ArgumentError("A collector needs at least one group");
  Activate();
}

// While the collector is active its groups must still exist here, as each is asked to drop this
// observer.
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
  // Released afterwards: the last release may free an entity that was destroyed meanwhile.
  std::vector<Entity*> collected = std::move(collected_);
  collected_.clear();
  for (Entity* entity : collected) entity->Release(this);
}

void Collector::TakeCollected(std::vector<Entity*>& into) {
  into.clear();
  collected_.swap(into);
}

void Collector::Collect(Entity& entity) {
  if (entity.IsRetainedBy(this)) return;
  entity.Retain(this);
  collected_.push_back(&entity);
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
  // With triggers for both Added and Removed on one group, an entity that enters and then leaves
  // is still listed once.
  for (auto& [trigger, event] : triggers_) {
    if (trigger == &group && event != GroupEvent::Added) {
      Collect(entity);
      return;
    }
  }
}

}  // namespace engine::entities
