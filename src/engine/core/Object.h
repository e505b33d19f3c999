#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ptr.h"

namespace engine {

/// Tells whether something is still alive. Free to copy, and safe to ask long after the thing is gone.
class Life {
 public:
  /// Starts a life; whoever does so ends it.
  static Life Begin();
  /// A life that never ends.
  static Life Endless();

  void End();
  bool Alive() const { return cell_ && *cell_ == generation_; }
  bool operator==(const Life&) const = default;

 private:
  uint32_t* cell_ = nullptr;
  uint32_t generation_ = 0;
};

/// Something that must be let go of when an object is destroyed.
class Dependent {
 public:
  virtual ~Dependent() = default;
  virtual void OnOwnerDestroyed() = 0;
};

/// Base of whatever others refer to weakly: nodes, components, assets, managers, any receiver of events.
/// Make one with `New<T>()` if it has member coroutines, so that they can keep its memory alive.
class Object : public std::enable_shared_from_this<Object> {
 public:
  Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  Life Lifetime() const { return life_; }
  bool IsDestroyed() const { return !life_.Alive(); }

  /// From now on every `Ref` reads as none, no handler runs and its task sources are abandoned; the memory stays
  /// for whoever still shares it. Nodes and components are destroyed through `Destroy` instead.
  void MarkDestroyed();

  void AddDependent(std::weak_ptr<Dependent> dependent) const;

 private:
  Life life_;
  mutable std::vector<std::weak_ptr<Dependent>> dependents_;
};

/// A weak handle that reads as none once its object is destroyed. Using none throws `NoneError`.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(U* object) : object_(object), life_(object ? object->Lifetime() : Life{}) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ptr<U>& object) : Ref(object.Get()) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : object_(other.Get()), life_(other.Lifetime()) {}

  T* operator->() const {
    if (!life_.Alive()) ThrowNone();
    return object_;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return life_.Alive(); }

  /// Null for none.
  T* Get() const { return life_.Alive() ? object_ : nullptr; }
  Life Lifetime() const { return life_; }
  /// Tells a reference whose object is gone from one that was never set.
  bool WasDestroyed() const { return life_ != Life{} && !life_.Alive(); }

  /// None when the object is no `U`.
  template <class U>
  Ref<U> As() const {
    return dynamic_cast<U*>(Get());
  }

  /// All that read as none are equal.
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }

 private:
  T* object_ = nullptr;
  Life life_;
};

/// Names the object that a stored lambda or a pending task lives and dies with.
class Owner {
 public:
  constexpr Owner() = default;
  Owner(const Object* object) : object_(object), owned_(true) {}
  template <class T>
  Owner(const Ref<T>& object) : Owner(object.Get()) {}
  template <class T>
  Owner(const Ptr<T>& object) : Owner(object.Get()) {}

  const Object* Get() const { return object_; }
  Life Lifetime() const { return object_ ? object_->Lifetime() : owned_ ? Life{} : Life::Endless(); }

 private:
  const Object* object_ = nullptr;
  bool owned_ = false;
};

/// For a lambda that captures nothing that can go away.
inline constexpr Owner kNoOwner;

}  // namespace engine
