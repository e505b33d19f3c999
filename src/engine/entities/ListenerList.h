#pragma once

#include <cstdint>

#include "engine/core/Error.h"
#include "engine/core/List.h"

namespace engine::entities {

/// The listeners registered on one entity, in registration order. The list is walked in place; a listener that adds
/// or removes one of the same list during the walk makes the walk fail at its next step.
template <class T>
class ListenerList {
 public:
  void Add(T* listener) {
    items_.push_back(listener);
    ++version_;
  }
  /// Takes out the first occurrence; nothing happens when it is absent.
  void Remove(T* listener) {
    if (items_.Remove(listener)) ++version_;
  }
  int Count() const { return items_.Count(); }
  bool Empty() const { return items_.empty(); }
  T* operator[](int index) const { return items_[index]; }

  template <class Action>
  void ForEach(Action&& action) const {
    const uint32_t version = version_;
    for (size_t i = 0; i < items_.size(); ++i) {
      action(*items_[i]);
      if (version_ != version) ThrowModified();
    }
  }

 private:
  [[noreturn]] static void ThrowModified() {
    throw StateError("A listener list was modified while its listeners were being told");
  }

  List<T*> items_;
  uint32_t version_ = 0;
};

}  // namespace engine::entities
