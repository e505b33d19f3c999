#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ptr.h"
#include "engine/entities/Component.h"
#include "engine/entities/Matcher.h"

namespace engine::entities {

class Entity;
class Group;

/// Told of the entities that enter, leave or change within a group.
class IGroupObserver {
 public:
  virtual ~IGroupObserver() = default;
  virtual void OnEntityAdded(Group& group, Entity& entity, int index, IComponent* component) = 0;
  virtual void OnEntityRemoved(Group& group, Entity& entity, int index, IComponent* component) = 0;
  virtual void OnEntityUpdated(Group&, Entity&, int /*index*/, IComponent* /*previous*/, IComponent* /*current*/) {}
};

/// The entities of a context that satisfy one matcher. A replace of a component the matcher names is told as the
/// entity leaving with the old instance and entering with the new one, then as an update.
class Group {
 public:
  explicit Group(Matcher matcher) : matcher_(std::move(matcher)) {}
  Group(const Group&) = delete;
  Group& operator=(const Group&) = delete;

  const Matcher& matcher() const { return matcher_; }
  int count() const { return static_cast<int>(entities_.size()); }
  bool ContainsEntity(const Entity& entity) const;

  /// The entities as they are now. The snapshot keeps them in memory and does not change while it is walked, so a walk
  /// may make entities enter or leave; one that was destroyed meanwhile reads `isEnabled` false.
  std::shared_ptr<const std::vector<Ptr<Entity>>> GetEntities() const;
  /// The entities as they are now, without a snapshot, for a walk that makes none of them enter or leave the group
  /// and destroys none: a replace is fine. Costs nothing when the group has changed since the last walk.
  const std::vector<Entity*>& LiveEntities() const { return entities_; }
  /// The one entity, none when the group is empty; fails when it holds more than one.
  Entity* GetSingleEntity() const;

  void AddObserver(IGroupObserver* observer);
  void RemoveObserver(IGroupObserver* observer);

  /// For the context: adds or removes the entity as the matcher says, telling nobody.
  void HandleEntitySilently(Entity& entity);
  void HandleEntity(Entity& entity, int index, IComponent* component);
  void UpdateEntity(Entity& entity, int index, IComponent* previous, IComponent* current);
  /// Takes out an entity that is being destroyed, telling nobody.
  void RemoveEntitySilently(Entity& entity);

 private:
  bool Add(Entity& entity);
  bool Remove(Entity& entity);

  Matcher matcher_;
  std::vector<Entity*> entities_;
  /// Position in `entities_` by creation index, -1 when absent.
  std::vector<int32_t> positions_;
  std::vector<IGroupObserver*> observers_;
  mutable std::shared_ptr<std::vector<Ptr<Entity>>> snapshot_;
};

}  // namespace engine::entities
