/*
 * Holds an entity's components in slots numbered by component index and checks each change before
 * making it. An accepted change writes the slot, then tells the context, which informs its groups,
 * and only then puts the displaced instance into the pool that `CreateComponent` draws from.
 * Holders are counted separately through `Retain` and `Release`, and the last release after
 * destruction lets the context drop the entity.
 */
#include "engine/entities/Entity.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/entities/Context.h"

namespace engine::entities {

// Empty when there are no names or the index is outside the list; `Named` then shows the number
// instead.
std::string_view ContextInfo::ComponentName(int index) const {
  if (componentNames && componentNames->HasIndex(index)) return (*componentNames)[index];
  return {};
}

Entity::~Entity() = default;

Context& Entity::context() const {
  if (!context_) throw StateError("The entity belongs to no context");
  return *context_;
}

const ContextInfo& Entity::contextInfo() const { return context().contextInfo(); }

void Entity::Start(Context& context, int creationIndex) {
  context_ = &context;
  creationIndex_ = creationIndex;
  enabled_ = true;
  slots_.assign(static_cast<size_t>(context.totalComponents()), nullptr);
}

namespace {

std::string Named(const ContextInfo& info, int index) {
  const std::string_view name = info.ComponentName(index);
  return name.empty() ? fmt::format("{}", index) : fmt::format("{}", name);
}

}  // namespace

// When the entity has no context any more, `contextInfo()` throws its own `StateError` before this
// message is made.
void Entity::ThrowNotEnabled(std::string_view operation, int index) const {
  throw ContextError(fmt::format("Cannot {} component '{}' of {}!", operation, Named(contextInfo(), index), ToString()),
                     "The entity was already destroyed. You cannot change the components of a destroyed entity.");
}

void Entity::CheckIndex(int index) const {
  // The cast turns a negative index into a huge number, so one comparison covers both ends: with 5
  // slots, -1 and 5 are both refused.
  if (static_cast<size_t>(index) >= slots_.size()) {
    throw ContextError(fmt::format("No component index {} in {}!", index, ToString()),
                       fmt::format("Component indices go from 0 to {}.", totalComponents() - 1));
  }
}

// An instance that already sits in the slot is left out, because pooling it would let it be handed
// out while still in use. Without a context there is no pool to return to.
void Entity::Refuse(int index, IComponent* component) {
  // The instance that was meant for the slot goes back to its pool, so that a refused change loses nothing.
  if (component && context_ && component != slots_[index]) GetComponentPool(index).push_back(component);
}

void Entity::AddComponent(int index, IComponent* component) {
  CheckIndex(index);
  if (!enabled_) {
    Refuse(index, component);
    ThrowNotEnabled("add", index);
  }
  if (HasComponent(index)) {
    Refuse(index, component);
    throw ContextError(
        fmt::format("Cannot add component '{}' to {}!", Named(contextInfo(), index), ToString()),
        "You should check if an entity already has the component before adding it or use entity.ReplaceComponent().");
  }
  slots_[index] = component;
  // `context_` needs no null check in the change methods: `Start` sets it before `enabled_`, and
  // the context's destructor clears `enabled_` first.
  context_->ComponentAdded(*this, index, component);
}

void Entity::ReplaceComponent(int index, IComponent* component) {
  CheckIndex(index);
  if (!enabled_) {
    Refuse(index, component);
    ThrowNotEnabled("replace", index);
  }
  // A replace of an absent component is an add, so groups see the entity gain it rather than an
  // update.
  if (!HasComponent(index)) {
    AddComponent(index, component);
    return;
  }
  IComponent* previous = slots_[index];
  slots_[index] = component;
  context_->ComponentReplaced(*this, index, previous, component);
  // Passing the current instance again still reports an update but must not pool it, as the slot
  // goes on using it.
  if (previous != component) GetComponentPool(index).push_back(previous);
}

void Entity::RemoveComponent(int index) {
  CheckIndex(index);
  if (!enabled_) ThrowNotEnabled("remove", index);
  if (!HasComponent(index)) {
    throw ContextError(fmt::format("Cannot remove component '{}' from {}!", Named(contextInfo(), index), ToString()),
                       "You should check if an entity has the component before removing it.");
  }
  Detach(index, slots_[index]);
}

// The slot is emptied first, so that the entity no longer has the component when groups look. The
// instance is pooled last; any earlier, a handler calling `CreateComponent` for this index could
// receive it and overwrite values that others are still reading.
void Entity::Detach(int index, IComponent* component) {
  slots_[index] = nullptr;
  context_->ComponentRemoved(*this, index, component);
  GetComponentPool(index).push_back(component);
}

void Entity::RemoveAllComponents() {
  for (int index = 0; index < totalComponents(); ++index) {
    // Each slot is tested when its turn comes, since a reaction to an earlier removal may have
    // emptied it.
    if (slots_[index]) Detach(index, slots_[index]);
  }
}

IComponent* Entity::GetComponent(int index) const {
  if (!HasComponent(index)) {
    throw ContextError(fmt::format("Cannot get component '{}' from {}!", Named(contextInfo(), index), ToString()),
                       "You should check if an entity has the component before getting it.");
  }
  return slots_[index];
}

// True for an empty list, for which `HasAnyComponent` is false.
bool Entity::HasComponents(std::span<const int> indices) const {
  return std::ranges::all_of(indices, [this](int index) { return HasComponent(index); });
}

bool Entity::HasAnyComponent(std::span<const int> indices) const {
  return std::ranges::any_of(indices, [this](int index) { return HasComponent(index); });
}

List<int> Entity::GetComponentIndices() const {
  List<int> indices;
  for (int index = 0; index < totalComponents(); ++index) {
    if (slots_[index]) indices.push_back(index);
  }
  return indices;
}

// Takes the spare that was pooled last, or makes a new instance when there is none. The result is
// then in neither pool nor slot, so the caller must pass it to an add or replace, or put it back.
IComponent* Entity::CreateComponent(int index) {
  CheckIndex(index);
  std::vector<IComponent*>& pool = GetComponentPool(index);
  if (!pool.empty()) {
    IComponent* component = pool.back();
    pool.pop_back();
    return component;
  }
  const ContextInfo& info = contextInfo();
  if (!info.componentTypes || !info.componentTypes->HasIndex(index)) {
    throw ContextError(fmt::format("Cannot create component {} in context {}!", index, info.name),
                       "The context describes no class for this index.");
  }
  return (*info.componentTypes)[index]();
}

std::vector<IComponent*>& Entity::GetComponentPool(int index) { return context().GetComponentPool(index); }

bool Entity::IsRetainedBy(const void* owner) const { return std::ranges::find(owners_, owner) != owners_.end(); }

// Owners are told apart by address alone and never dereferenced. Each may hold the entity once, so
// a retain must be matched by one release before the next.
void Entity::Retain(const void* owner) {
  if (IsRetainedBy(owner)) {
    throw ContextError(fmt::format("{} is already retained by this owner!", ToString()),
                       "Check if the owner already retains the entity before retaining it.");
  }
  owners_.push_back(owner);
}

void Entity::Release(const void* owner) {
  const auto found = std::ranges::find(owners_, owner);
  if (found == owners_.end()) {
    throw ContextError(fmt::format("{} is not retained by this owner!", ToString()),
                       "An owner can only release an entity that it retains.");
  }
  owners_.erase(found);
  // Must stay the last step, as the context may drop the final share and free this entity. While
  // the entity is enabled, `entities_` holds it and there is nothing to drop.
  if (owners_.empty() && !enabled_ && context_) context_->Released(*this);
}

void Entity::OnDestroy(std::function<void(Entity&)> callback) {
  if (!enabled_) ThrowNotEnabled("watch", -1);
  onDestroy_.push_back(std::move(callback));
}

void Entity::Destroy() {
  if (!enabled_) {
    throw ContextError(fmt::format("Cannot destroy {}!", ToString()), "The entity was already destroyed.");
  }
  context_->Destroy(*this);
}

// Tests `context_` itself instead of calling `context()`, which would throw while an error message
// is being built. Entity 7 with slots 0 and 2 filled, named A and C, reads `Entity_7(A, C)`.
std::string Entity::ToString() const {
  std::string text = fmt::format("Entity_{}(", creationIndex_);
  bool first = true;
  for (int index = 0; index < totalComponents(); ++index) {
    if (!slots_[index]) continue;
    text += first ? "" : ", ";
    text += context_ ? Named(context_->contextInfo(), index) : fmt::format("{}", index);
    first = false;
  }
  return text + ")";
}

}  // namespace engine::entities
