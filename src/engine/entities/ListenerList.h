#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Error.h"

namespace engine::entities {

/// The untyped part of `ListenerList`, walked by the engine itself.
class ListenerListBase : public std::enable_shared_from_this<ListenerListBase> {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  bool Empty() const { return items_.empty(); }

 protected:
  void AddUntyped(void* listener);
  void RemoveUntyped(void* listener);
  void* At(int index) const;
  void Walk(void (*tell)(void* listener, void* context), void* context) const;

 private:
  std::vector<void*> items_;
  uint32_t version_ = 0;
};

/// The listeners registered on one entity, in registration order. The list is walked in place; a listener that adds
/// or removes one of the same list during the walk makes the walk fail at its next step. A list held by a `Ptr` stays
/// in memory until its walk ends, also when a listener drops the component that holds it.
template <class T>
class ListenerList : public ListenerListBase {
 public:
  void Add(T* listener) { AddUntyped(listener); }
  /// Takes out the first occurrence; nothing happens when it is absent.
  void Remove(T* listener) { RemoveUntyped(listener); }
  T* operator[](int index) const { return static_cast<T*>(At(index)); }

  template <class Action>
  void ForEach(Action&& action) const {
    Walk([](void* listener, void* context) { (*static_cast<Action*>(context))(*static_cast<T*>(listener)); }, &action);
  }
};

}  // namespace engine::entities
