#pragma once

#include <utility>
#include <vector>

#include "engine/core/Ptr.h"
#include "engine/entities/Group.h"

namespace engine::entities {

enum class GroupEvent { Added, Removed, AddedOrRemoved };

/// Gathers the entities that entered or left its groups, each once, until it is cleared. It starts active.
class Collector : public IGroupObserver {
 public:
  Collector(Group& group, GroupEvent event) : Collector({{&group, event}}) {}
  explicit Collector(std::vector<std::pair<Group*, GroupEvent>> triggers);
  ~Collector() override;
  Collector(const Collector&) = delete;
  Collector& operator=(const Collector&) = delete;

  void Activate();
  /// Stops collecting and forgets what was collected.
  void Deactivate();
  bool isActive() const { return active_; }

  int count() const { return static_cast<int>(collected_.size()); }
  /// Each retained by the collector, which keeps it in memory also when it is destroyed meanwhile.
  const std::vector<Entity*>& collectedEntities() const { return collected_; }
  /// Hands the collected entities over and starts afresh; `into` gives its storage in exchange. They stay retained by
  /// this collector until the caller releases each with `Release(&collector)`.
  void TakeCollected(std::vector<Entity*>& into);
  void ClearCollectedEntities();

  void OnEntityAdded(Group& group, Entity& entity, int index, IComponent* component) override;
  void OnEntityRemoved(Group& group, Entity& entity, int index, IComponent* component) override;

 private:
  void Collect(Entity& entity);

  std::vector<std::pair<Group*, GroupEvent>> triggers_;
  std::vector<Entity*> collected_;
  bool active_ = false;
};

}  // namespace engine::entities
