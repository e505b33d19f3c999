#pragma once

#include "common/Prelude.h"

namespace game {

// The base of listener interfaces.
class IListener {
 public:
  virtual ~IListener() = default;
};

// Listeners without duplicates, in the order added. A listener is an `Object` that implements the interface `T`.
// It is held weakly, and drops out when it is destroyed.
template <class T>
class ListenersFacecade {
 public:
  template <std::derived_from<Object> U>
  void AddListener(U* listener) {
    if (IndexOf(listener) >= 0) return Log::Warning("there is already a listener but trying to add;");
    listeners_.RemoveWhere([](const Entry& entry) { return !entry.life.Alive(); });
    listeners_.push_back({listener, listener->Lifetime()});
    ++changes_;
  }

  void RomoveListener(T* listener) {
    const int index = IndexOf(listener);
    if (index < 0) return Log::Warning("there is not a listener but trying to remove;");
    listeners_.RemoveAt(index);
    ++changes_;
  }

  // Calls `lamda(T&)`. Throws StateError when that adds or removes a listener.
  template <class Visit>
  void ForEach(Visit lamda) const {
    const size_t changes = changes_;
    for (int i = 0; i < listeners_.Count(); ++i) {
      if (listeners_[i].life.Alive()) lamda(*listeners_[i].listener);
      if (changes != changes_) throw StateError("The listeners changed while they were being told.");
    }
  }

  int GetCount() const {
    return static_cast<int>(std::ranges::count_if(listeners_, [](const Entry& entry) { return entry.life.Alive(); }));
  }

 private:
  struct Entry {
    T* listener;
    Life life;
  };

  int IndexOf(T* listener) const {
    return listeners_.IndexWhere([&](const Entry& entry) { return entry.listener == listener && entry.life.Alive(); });
  }

  List<Entry> listeners_;
  size_t changes_ = 0;
};

}  // namespace game
