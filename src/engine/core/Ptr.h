#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <utility>

#include "engine/core/Error.h"

namespace engine {

/// Shared ownership of a record or model. Using none throws `NoneError`.
template <class T>
class Ptr {
 public:
  Ptr() = default;
  Ptr(std::nullptr_t) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ptr(std::shared_ptr<U> shared) : shared_(std::move(shared)) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ptr(const Ptr<U>& other) : shared_(other.Shared()) {}

  T* operator->() const {
    T* value = shared_.get();
    if (!value) ThrowNone();
    return value;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return shared_.get() != nullptr; }

  /// Null for none.
  T* Get() const { return shared_.get(); }
  const std::shared_ptr<T>& Shared() const { return shared_; }
  bool IsOnlyHolder() const { return shared_.use_count() == 1; }

  /// None when the value is no `U`.
  template <class U>
  Ptr<U> As() const {
    return std::dynamic_pointer_cast<U>(shared_);
  }

  friend bool operator==(const Ptr& a, const Ptr& b) { return a.Get() == b.Get(); }

 private:
  std::shared_ptr<T> shared_;
};

template <class T, class... Args>
Ptr<T> New(Args&&... args) {
  return std::make_shared<T>(std::forward<Args>(args)...);
}

/// Something owned elsewhere that may be absent, such as a table row. Using none throws `NoneError`.
template <class T>
class Maybe {
 public:
  Maybe() = default;
  Maybe(std::nullptr_t) {}
  Maybe(T* value) : value_(value) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Maybe(Maybe<U> other) : value_(other.Get()) {}

  T* operator->() const {
    if (!value_) ThrowNone();
    return value_;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return value_ != nullptr; }

  /// Null for none.
  T* Get() const { return value_; }

  friend bool operator==(Maybe a, Maybe b) { return a.value_ == b.value_; }

 private:
  T* value_ = nullptr;
};

}  // namespace engine
