#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/entities/Component.h"

namespace engine::entities {

class Context;

/// One entity of a context: a slot per component index. `Ref<Entity>` (or of a derived class) is the reference to keep
/// in components and callbacks: it reads as none once the entity is destroyed, and never names a later entity.
class Entity : public Object {
 public:
  Entity() = default;
  ~Entity() override;

  int creationIndex() const { return creationIndex_; }
  bool isEnabled() const { return enabled_; }
  int totalComponents() const { return static_cast<int>(slots_.size()); }
  Context& context() const;
  const ContextInfo& contextInfo() const;

  /// Each of these fails, changing nothing, on a destroyed entity.
  /// Fails when the slot is taken.
  void AddComponent(int index, IComponent* component);
  /// Adds when the slot is empty; otherwise swaps the instance in and notifies, also when nothing changed.
  void ReplaceComponent(int index, IComponent* component);
  /// Fails when the slot is empty.
  void RemoveComponent(int index);
  void RemoveAllComponents();

  /// Fails when the slot is empty.
  IComponent* GetComponent(int index) const;
  bool HasComponent(int index) const { return static_cast<size_t>(index) < slots_.size() && slots_[index]; }
  bool HasComponents(std::span<const int> indices) const;
  bool HasAnyComponent(std::span<const int> indices) const;
  List<int> GetComponentIndices() const;

  /// The most recently pooled instance of the index, else a fresh one of its class.
  IComponent* CreateComponent(int index);
  template <class T>
  T* CreateComponent(int index) {
    return static_cast<T*>(CreateComponent(index));
  }
  /// The spare instances of the index, last in first out.
  std::vector<IComponent*>& GetComponentPool(int index);

  /// Whoever keeps the entity retains it under its own name; the checking counter refuses a second retain by the same
  /// owner and a release by one that holds none.
  void Retain(const void* owner);
  void Release(const void* owner);
  int retainCount() const { return static_cast<int>(owners_.size()); }
  bool IsRetainedBy(const void* owner) const;

  /// Runs once, as the entity is destroyed and before its components go; the context's own event comes first.
  void OnDestroy(std::function<void(Entity&)> callback);

  /// The scene object that shows the entity, if any.
  void Link(Ref<Object> object) { link_ = object; }
  void Unlink() { link_ = nullptr; }
  Ref<Object> linkedObject() const { return link_; }

  /// Removes every component and ends the entity; only through its context.
  void Destroy();

  std::string ToString() const;

 private:
  friend class Context;
  void Start(Context& context, int creationIndex);
  void Detach(int index, IComponent* component);
  void Refuse(int index, IComponent* component);
  void CheckIndex(int index) const;
  [[noreturn]] void ThrowNotEnabled(std::string_view operation, int index) const;

  Context* context_ = nullptr;
  int creationIndex_ = -1;
  bool enabled_ = false;
  std::vector<IComponent*> slots_;
  std::vector<const void*> owners_;
  std::vector<std::function<void(Entity&)>> onDestroy_;
  Ref<Object> link_;
};

}  // namespace engine::entities
