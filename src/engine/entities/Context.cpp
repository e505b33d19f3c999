/*
 * Creates, tracks and destroys entities, and passes their component changes on to groups.
 * `entities_` is dense and changes order on removal, while `positions_` maps a creation index to a
 * place in it, so finding an entity needs no search. Entities report changes through
 * `ComponentAdded`, `ComponentRemoved` and `ComponentReplaced`, which reach just the groups whose
 * matcher names that index. A destroyed entity stays in `retained_` until its last release, and in
 * a ring of recent ones that keeps its memory.
 */
#include "engine/entities/Context.h"

#include <algorithm>

#include <fmt/format.h>

namespace engine::entities {

Context::Context(int totalComponents, int startCreationIndex, ContextInfo info, EntityFactory makeEntity)
    : totalComponents_(totalComponents),
      startCreationIndex_(startCreationIndex),
      creationIndex_(startCreationIndex),
      info_(std::move(info)),
      makeEntity_(makeEntity),
      pools_(static_cast<size_t>(totalComponents)),
      groupsForIndex_(static_cast<size_t>(totalComponents)) {
  if (info_.componentNames && info_.componentNames->Count() != totalComponents) {
    throw ContextError(
        fmt::format("Invalid description of context {}!", info_.name),
        fmt::format("Expected {} component names but got {}.", totalComponents, info_.componentNames->Count()));
  }
  if (!makeEntity_) throw ArgumentError("A context needs a way to make its entities");
}

// Raises none of the context's events: components are deleted straight from slots and pools,
// except shared flags, which are never deleted.
Context::~Context() {
  const auto drop = [](IComponent* component) {
    if (component && !component->shared) delete component;
  };
  for (const Ptr<Entity>& entity : entities_) {
    for (IComponent*& component : entity->slots_) drop(std::exchange(component, nullptr));
    entity->enabled_ = false;
    // Makes `context()` throw for an entity that something else still holds, instead of following
    // a dead pointer.
    entity->context_ = nullptr;
    entity->MarkDestroyed();
  }
  for (const Ptr<Entity>& entity : retained_) entity->context_ = nullptr;
  for (std::vector<IComponent*>& pool : pools_) {
    for (IComponent* component : pool) drop(component);
  }
}

Entity& Context::CreateEntity() {
  Ptr<Entity> entity = makeEntity_();
  entity->Start(*this, creationIndex_++);
  const auto at = static_cast<size_t>(entity->creationIndex());
  // At least doubles, so that growth stays rare; -1 marks an index without a live entity. With
  // size 4 and index 4 the new size is max(5, 8) = 8.
  if (at >= positions_.size()) positions_.resize(std::max(at + 1, positions_.size() * 2), -1);
  positions_[at] = static_cast<int32_t>(entities_.size());
  entities_.push_back(entity);
  Raise(OnEntityCreated, *entity);
  return *entity;
}

bool Context::HasEntity(const Entity& entity) const {
  const auto at = static_cast<size_t>(entity.creationIndex());
  return &entity.context() == this && entity.isEnabled() && at < positions_.size() && positions_[at] >= 0 &&
         entities_[positions_[at]].Get() == &entity;
}

std::vector<Ptr<Entity>> Context::GetEntities() const {
  std::vector<Ptr<Entity>> entities = entities_;
  std::ranges::sort(entities, {}, [](const Ptr<Entity>& e) { return e->creationIndex(); });
  return entities;
}

void Context::Raise(const std::vector<EntityHandler>& handlers, Entity& entity) {
  for (size_t i = 0; i < handlers.size(); ++i) handlers[i](*this, entity);
}

void Context::Destroy(Entity& entity) {
  const Ptr<Entity> keep = std::static_pointer_cast<Entity>(entity.shared_from_this());
  Raise(OnEntityWillBeDestroyed, entity);
  // The list is moved out first, so a callback may call `OnDestroy` without disturbing this loop.
  for (auto& callback : std::exchange(entity.onDestroy_, {})) callback(entity);
  // Must run while the entity is still enabled and has its context, since each removal is reported
  // to the groups through it.
  entity.RemoveAllComponents();
  for (const auto& group : groups_) group->RemoveEntitySilently(entity);
  entity.enabled_ = false;
  entity.Unlink();
  entity.MarkDestroyed();

  const auto at = static_cast<size_t>(entity.creationIndex());
  const int32_t position = positions_[at];
  // Fills the gap with the last entity. With entities 0, 1, 2 in places 0, 1, 2, destroying 0
  // moves 2 to place 0 and sets `positions_[2]` to 0. If the entity is itself the last, these
  // lines write its own place again, so its position is set to -1 only after them.
  entities_[position] = entities_.back();
  positions_[static_cast<size_t>(entities_[position]->creationIndex())] = position;
  entities_.pop_back();
  positions_[at] = -1;
  if (entity.retainCount() > 0) retained_.push_back(keep);
  if (destroyed_.size() < kDestroyedKept) {
    destroyed_.push_back(keep);
  } else {
    // Once full, the ring overwrites its oldest entry: the place goes from 0 up to
    // `kDestroyedKept` - 1 and back to 0.
    destroyed_[nextDestroyed_] = keep;
    nextDestroyed_ = (nextDestroyed_ + 1) % kDestroyedKept;
  }
  Raise(OnEntityDestroyed, entity);
}

void Context::Released(Entity& entity) {
  // This may drop the last share and free the entity, so nothing may touch it afterwards.
  std::erase_if(retained_, [&](const Ptr<Entity>& e) { return e.Get() == &entity; });
}

void Context::DestroyAllEntities() {
  // Newest first, so that what an entity made goes before it.
  std::vector<Ptr<Entity>> entities = GetEntities();
  for (auto it = entities.rbegin(); it != entities.rend(); ++it) {
    // A handler of an earlier destruction may have destroyed this one already, and a second
    // `Destroy` would throw.
    if ((*it)->isEnabled()) (*it)->Destroy();
  }
}

void Context::Reset() {
  // Comes first, so that handlers still hear of these destructions and no live entity holds a
  // number that is about to be given out again. Groups and pools stay.
  DestroyAllEntities();
  destroyed_.clear();
  nextDestroyed_ = 0;
  ResetCreationIndex();
  OnEntityCreated.clear();
  OnEntityWillBeDestroyed.clear();
  OnEntityDestroyed.clear();
  OnGroupCreated.clear();
}

// Looks by address, then by content, and only then makes a group. Just lasting matchers are cached
// by address, since that of a short-lived one may later belong to a different matcher.
Group& Context::GetGroup(const Matcher& matcher) {
  if (matcher.isLasting()) {
    if (const auto found = groupsByMatcher_.find(&matcher); found != groupsByMatcher_.end()) return *found->second;
  }
  if (matcher.indices().empty()) {
    throw ContextError("Cannot make a group of a matcher that names no component!", "Name at least one component.");
  }
  for (const auto& group : groups_) {
    if (group->matcher() == matcher) {
      if (matcher.isLasting()) groupsByMatcher_.emplace(&matcher, group.get());
      return *group;
    }
  }
  // Checked before anything is stored, so a refused matcher leaves no half-registered group
  // behind.
  for (const int index : matcher.indices()) {
    if (index < 0 || index >= totalComponents_) {
      throw ContextError(fmt::format("Cannot make a group of {} in context {}!", matcher.ToString(), info_.name),
                         fmt::format("Component indices go from 0 to {}.", totalComponents_ - 1));
    }
  }
  auto& group = *groups_.emplace_back(std::make_unique<Group>(matcher));
  // The group is filled before it is listed for changes and announced, so handlers of
  // `OnGroupCreated` find the present entities in it.
  for (const Ptr<Entity>& entity : GetEntities()) group.HandleEntitySilently(*entity);
  for (const int index : matcher.indices()) groupsForIndex_[index].push_back(&group);
  if (matcher.isLasting()) groupsByMatcher_.emplace(&matcher, &group);
  for (size_t i = 0; i < OnGroupCreated.size(); ++i) OnGroupCreated[i](*this, group);
  return group;
}

void Context::ComponentAdded(Entity& entity, int index, IComponent* component) {
  const std::vector<Group*>& groups = groupsForIndex_[index];
  // Walks by index because a reaction to the change may call `GetGroup`, which can append to this
  // list and would invalidate iterators.
  for (size_t i = 0; i < groups.size(); ++i) groups[i]->HandleEntity(entity, index, component);
}

void Context::ComponentRemoved(Entity& entity, int index, IComponent* component) {
  const std::vector<Group*>& groups = groupsForIndex_[index];
  for (size_t i = 0; i < groups.size(); ++i) groups[i]->HandleEntity(entity, index, component);
}

void Context::ComponentReplaced(Entity& entity, int index, IComponent* previous, IComponent* current) {
  const std::vector<Group*>& groups = groupsForIndex_[index];
  for (size_t i = 0; i < groups.size(); ++i) groups[i]->UpdateEntity(entity, index, previous, current);
}

}  // namespace engine::entities
