#pragma once

#include <functional>

namespace engine {

/// Runs `reset` once, when the client shuts down, so that the same process can boot it again. Latest first.
void OnReset(std::function<void()> reset);
/// Runs `reset` at every shut-down, after those of `OnReset`: for what is registered once per process, such as a
/// static's initialiser. A reset registered once with `OnReset` would run at the first shut-down only, and a third boot
/// would find what the second left.
void OnEveryReset(std::function<void()> reset);
void RunResets();

/// A static that is made at its first use and destroyed at shut-down: `static Resettable<Cache> cache;`
template <class T>
class Resettable {
 public:
  T* operator->() { return &**this; }
  T& operator*() {
    if (!value_) {
      value_ = new T();
      OnReset([this] {
        T* old = value_;
        value_ = nullptr;
        delete old;
      });
    }
    return *value_;
  }
  bool Exists() const { return value_ != nullptr; }

 private:
  T* value_ = nullptr;
};

}  // namespace engine
