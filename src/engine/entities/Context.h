#pragma once

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Ptr.h"
#include "engine/entities/Entity.h"
#include "engine/entities/Group.h"

namespace engine::entities {

/// A store of entities with the same component indices. Entities are numbered from the start index; a reset destroys
/// them all, numbers from the start again and drops the handlers of the context's own events.
class Context {
 public:
  using EntityFactory = std::shared_ptr<Entity> (*)();
  using EntityHandler = std::function<void(Context&, Entity&)>;
  using GroupHandler = std::function<void(Context&, Group&)>;

  Context(int totalComponents, int startCreationIndex, ContextInfo info, EntityFactory makeEntity);
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;
  virtual ~Context();

  int totalComponents() const { return totalComponents_; }
  const ContextInfo& contextInfo() const { return info_; }
  int count() const { return static_cast<int>(entities_.size()); }
  int retainedEntitiesCount() const { return static_cast<int>(retained_.size()); }

  /// How many destroyed entities stay in memory after the last holder lets go, so that a plain reference kept past a
  /// destruction still finds an entity that refuses every change; a reset frees them. Keep a `Ref` for longer.
  static constexpr size_t kDestroyedKept = 4096;

  Entity& CreateEntity();
  bool HasEntity(const Entity& entity) const;
  /// The live entities, in creation order; a copy, so that a walk may create and destroy.
  std::vector<Ptr<Entity>> GetEntities() const;
  /// Every entity, each announced as about to be destroyed and then losing its components.
  void DestroyAllEntities();
  void ResetCreationIndex() { creationIndex_ = startCreationIndex_; }
  void Reset();

  /// The group of the matcher, made on first use from the entities present. The same matcher object finds its group
  /// without any look-up by content.
  Group& GetGroup(const Matcher& matcher);

  /// The spare instances of one index, shared by the context's entities.
  std::vector<IComponent*>& GetComponentPool(int index) { return pools_[index]; }

  std::vector<EntityHandler> OnEntityCreated;
  std::vector<EntityHandler> OnEntityWillBeDestroyed;
  std::vector<EntityHandler> OnEntityDestroyed;
  std::vector<GroupHandler> OnGroupCreated;

 private:
  friend class Entity;
  void ComponentAdded(Entity& entity, int index, IComponent* component);
  void ComponentRemoved(Entity& entity, int index, IComponent* component);
  void ComponentReplaced(Entity& entity, int index, IComponent* previous, IComponent* current);
  void Destroy(Entity& entity);
  void Released(Entity& entity);
  void Raise(const std::vector<EntityHandler>& handlers, Entity& entity);

  int totalComponents_;
  int startCreationIndex_;
  int creationIndex_;
  ContextInfo info_;
  EntityFactory makeEntity_;
  std::vector<Ptr<Entity>> entities_;
  /// Position in `entities_` by creation index.
  std::vector<int32_t> positions_;
  std::vector<Ptr<Entity>> retained_;
  std::vector<Ptr<Entity>> destroyed_;
  size_t nextDestroyed_ = 0;
  std::vector<std::vector<IComponent*>> pools_;
  std::vector<std::unique_ptr<Group>> groups_;
  std::unordered_map<const Matcher*, Group*> groupsByMatcher_;
  std::vector<std::vector<Group*>> groupsForIndex_;
};

}  // namespace engine::entities
