/*
 * Keeps the entities that satisfy one matcher in a dense array, with a table from creation index
 * to array position, so lookup and removal need no search. Entity changes come in through the
 * handling and update calls, which test the matcher or the membership, alter the set through Add
 * or Remove, and then tell the observers. Both of those drop the cached snapshot, which
 * GetEntities builds again when next asked.
 */
#include "engine/entities/Group.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/entities/Entity.h"

namespace engine::entities {

// A creation index of -1 turns into a huge size_t and fails the bounds test. The last comparison
// rejects a different entity that carries the same index.
bool Group::ContainsEntity(const Entity& entity) const {
  const auto at = static_cast<size_t>(entity.creationIndex());
  return at < positions_.size() && positions_[at] >= 0 && entities_[positions_[at]] == &entity;
}

std::shared_ptr<const std::vector<Ptr<Entity>>> Group::GetEntities() const {
  if (!snapshot_) {
    auto snapshot = std::make_shared<std::vector<Ptr<Entity>>>();
    snapshot->reserve(entities_.size());
    for (Entity* entity : entities_) {
      snapshot->emplace_back(std::static_pointer_cast<Entity>(entity->shared_from_this()));
    }
    snapshot_ = std::move(snapshot);
  }
  return snapshot_;
}

Entity* Group::GetSingleEntity() const {
  if (entities_.size() > 1) {
    throw ContextError(fmt::format("Cannot get the single entity from Group({})!", matcher_.ToString()),
                       fmt::format("The group holds {} entities; it must hold at most one.", entities_.size()));
  }
  return entities_.empty() ? nullptr : entities_[0];
}

void Group::AddObserver(IGroupObserver* observer) {
  if (std::ranges::find(observers_, observer) == observers_.end()) observers_.push_back(observer);
}

void Group::RemoveObserver(IGroupObserver* observer) { std::erase(observers_, observer); }

bool Group::Add(Entity& entity) {
  if (ContainsEntity(entity)) return false;
  const auto at = static_cast<size_t>(entity.creationIndex());
  // Growth at least doubles the table: with 8 slots, index 8 gives max(9, 16) = 16. New slots read
  // -1, meaning absent.
  if (at >= positions_.size()) positions_.resize(std::max(at + 1, positions_.size() * 2), -1);
  positions_[at] = static_cast<int32_t>(entities_.size());
  entities_.push_back(&entity);
  snapshot_.reset();
  return true;
}

bool Group::Remove(Entity& entity) {
  if (!ContainsEntity(entity)) return false;
  const auto at = static_cast<size_t>(entity.creationIndex());
  const int32_t position = positions_[at];
  // The last entity fills the gap, so [A, B, C] without A becomes [C, B] and order is not kept.
  // The -1 must be written after the moved entity's position, because both writes hit the same
  // slot when the entity is itself the last.
  Entity* last = entities_.back();
  entities_[position] = last;
  positions_[static_cast<size_t>(last->creationIndex())] = position;
  entities_.pop_back();
  positions_[at] = -1;
  snapshot_.reset();
  return true;
}

void Group::HandleEntitySilently(Entity& entity) {
  if (matcher_.Matches(entity)) {
    Add(entity);
  } else {
    Remove(entity);
  }
}

void Group::RemoveEntitySilently(Entity& entity) { Remove(entity); }

void Group::HandleEntity(Entity& entity, int index, IComponent* component) {
  if (matcher_.Matches(entity)) {
    if (!Add(entity)) return;
    for (size_t i = 0; i < observers_.size(); ++i) observers_[i]->OnEntityAdded(*this, entity, index, component);
  } else {
    if (!Remove(entity)) return;
    for (size_t i = 0; i < observers_.size(); ++i) observers_[i]->OnEntityRemoved(*this, entity, index, component);
  }
}

// Membership is not touched here, so the snapshot stays valid and the entity is still in the array
// while observers hear that it was removed.
void Group::UpdateEntity(Entity& entity, int index, IComponent* previous, IComponent* current) {
  if (!ContainsEntity(entity)) return;
  for (size_t i = 0; i < observers_.size(); ++i) observers_[i]->OnEntityRemoved(*this, entity, index, previous);
  for (size_t i = 0; i < observers_.size(); ++i) observers_[i]->OnEntityAdded(*this, entity, index, current);
  for (size_t i = 0; i < observers_.size(); ++i) {
    observers_[i]->OnEntityUpdated(*this, entity, index, previous, current);
  }
}

}  // namespace engine::entities
