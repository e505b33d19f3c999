#pragma once

#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Blocks.h"
#include "engine/core/Object.h"

namespace engine {

/// The untyped part of a `Callback`.
class CallbackBase {
 public:
  /// False when empty or when the receiver or owner is destroyed.
  explicit operator bool() const { return life_.Alive(); }
  Life OwnerLife() const { return life_; }

  /// Methods are equal when receiver and method are; a lambda equals only its own copies.
  bool operator==(const CallbackBase& other) const;

 private:
  template <class>
  friend class Callback;

  void SetClosure(void* closure, void (*destroy)(void*));

  Life life_;
  void (*thunk_)() = nullptr;
  void* target_ = nullptr;
  char method_[16] = {};
  std::shared_ptr<void> closure_;
};

template <class Signature>
class Callback;

/// Something to call later that cannot outlive its receiver. Once that is gone (or when empty) a call does nothing
/// and gives a default value. The target may leave out all the arguments, and may be a coroutine.
///
///     {this, &Window::Refresh}      {this, [this](int n) { ... }}      [] { captures nothing }
template <class R, class... Args>
class Callback<R(Args...)> : public CallbackBase {
 public:
  Callback() = default;
  Callback(std::nullptr_t) {}

  template <class Receiver, class Method, class Class>
    requires std::is_function_v<Method>
  Callback(const Receiver& receiver, Method Class::* method) {
    static_assert(sizeof(method) == sizeof(method_));
    life_ = Owner(receiver).Lifetime();
    if (!life_.Alive()) return;
    target_ = const_cast<Class*>(static_cast<const Class*>(&*receiver));
    std::memcpy(method_, &method, sizeof(method));
    SetThunk([](const CallbackBase& self, Args... args) -> R {
      Method Class::* call;
      std::memcpy(&call, self.method_, sizeof(call));
      auto* target = static_cast<Class*>(self.target_);
      if constexpr (requires { (target->*call)(std::forward<Args>(args)...); }) {
        return static_cast<R>((target->*call)(std::forward<Args>(args)...));
      } else {
        return static_cast<R>((target->*call)());
      }
    });
  }

  template <class F>
    requires(std::is_invocable_v<F&, Args...> || std::is_invocable_v<F&>)
  Callback(Owner owner, F function) {
    life_ = owner.Lifetime();
    if constexpr (std::is_pointer_v<F>) std::memcpy(method_, &function, sizeof(function));
    static_assert(alignof(F) <= alignof(std::max_align_t));
    SetClosure(new (blocks::Take(sizeof(F))) F(std::move(function)), [](void* closure) {
      static_cast<F*>(closure)->~F();
      blocks::Give(closure, sizeof(F));
    });
    if constexpr (!std::is_pointer_v<F>) target_ = closure_.get();
    SetThunk([](const CallbackBase& base, Args... args) -> R {
      // The call may overwrite the callback that holds it.
      const std::shared_ptr<void> closure = base.closure_;
      F& call = *static_cast<F*>(closure.get());
      if constexpr (std::is_invocable_v<F&, Args...>) {
        return static_cast<R>(call(std::forward<Args>(args)...));
      } else {
        return static_cast<R>(call());
      }
    });
  }

  template <class F>
    requires((std::is_empty_v<F> || std::is_pointer_v<F>) &&
             (std::is_invocable_v<F&, Args...> || std::is_invocable_v<F&>))
  Callback(F function) : Callback(kNoOwner, function) {}

  R operator()(Args... args) const { return Call(*this, std::forward<Args>(args)...); }

  /// Calls a callback of this signature that was stored without its type.
  static R Call(const CallbackBase& callback, Args... args) {
    if (!callback) return R();
    return reinterpret_cast<Thunk>(callback.thunk_)(callback, std::forward<Args>(args)...);
  }

 private:
  using Thunk = R (*)(const CallbackBase&, Args...);

  void SetThunk(Thunk thunk) { thunk_ = reinterpret_cast<void (*)()>(thunk); }
};

using Action = Callback<void()>;

}  // namespace engine
