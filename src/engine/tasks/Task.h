#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Blocks.h"
#include "engine/core/Object.h"
#include "engine/tasks/PressContext.h"

namespace engine {

template <class T = void>
class Task;
template <class T = void>
class TaskSource;

namespace detail {

class Flow;

/// The outcome of a task and the flows that wait for it.
class Outcome : public Dependent, public blocks::InBlocks {
 public:
  enum class Stage { Pending, Settled, Abandoned };

  /// Logs a failure that nobody looked at.
  ~Outcome() override;

  void Settle();
  void Abandon();
  void Await(Flow& flow);
  void RethrowIfFailed();
  void OnOwnerDestroyed() override;

  Stage stage = Stage::Pending;
  std::exception_ptr error;

 private:
  struct Waiter {
    Flow* flow;
    Life life;
  };
  std::vector<Waiter, blocks::Allocator<Waiter>> waiters_;
  bool observed_ = false;
};

template <class T>
struct OutcomeOf : Outcome {
  std::optional<T> value;
};
template <>
struct OutcomeOf<void> : Outcome {};

/// A running coroutine: the untyped part of a task's promise.
class Flow {
 public:
  Flow(Outcome* outcome, const Object* receiver);
  ~Flow();

  // A coroutine's frame, which a flow heads, lives in the reused blocks.
  static void* operator new(std::size_t size) { return blocks::Take(size); }
  static void operator delete(void* frame, std::size_t size) noexcept { blocks::Give(frame, size); }

  std::suspend_never initial_suspend() noexcept { return {}; }
  std::suspend_never final_suspend() noexcept;
  void unhandled_exception() noexcept;

  void Resume();
  void Drop();
  Life Lifetime() const { return life_; }

  static int Count();
  static void DropAll();

 protected:
  std::shared_ptr<Outcome> outcome_;
  std::coroutine_handle<> handle_;

 private:
  std::shared_ptr<const Object> keepAlive_;
  Life receiver_;
  Life life_;
  PressContext press_;  // the press that started it, at work again at each resumption
  Flow* previous_ = nullptr;
  Flow* next_ = nullptr;
};

template <class T>
struct FlowOf : Flow {
  using Flow::Flow;
  template <class U = T>
  void return_value(U&& value) {
    static_cast<OutcomeOf<T>&>(*outcome_).value.emplace(std::forward<U>(value));
  }
};
template <>
struct FlowOf<void> : Flow {
  using Flow::Flow;
  void return_void() {}
};

class TaskBase {
 public:
  /// Finished with a value or an error. An empty task counts as done.
  bool IsDone() const;
  bool IsFailed() const;
  /// Still running: neither done nor abandoned.
  bool IsPending() const;
  /// Will never finish.
  bool IsAbandoned() const;

  bool await_ready() const { return IsDone(); }
  template <class Promise>
  void await_suspend(std::coroutine_handle<Promise> waiter) const {
    outcome_->Await(waiter.promise());
  }

 protected:
  /// Throws the task's error, or `StateError` when it is not done.
  void Check() const;

  std::shared_ptr<Outcome> outcome_;
};

class SourceBase {
 public:
  /// True until it is resolved, rejected or abandoned; false for an empty source.
  bool IsPending() const;
  bool Reject(std::exception_ptr error) const;
  /// Gives the task up: the flows that await it are destroyed without resuming.
  void Abandon() const;

 protected:
  void Open(Outcome* outcome, Owner owner);
  void Settle() const;

  std::shared_ptr<Outcome> outcome_;

 private:
  std::shared_ptr<void> producers_;
};

}  // namespace detail

/// A coroutine that starts at once and resumes inline, on the main thread. It may be awaited by many, or by nobody:
/// then its failure is logged.
///
/// A member coroutine of an `Object` keeps that object's memory alive, and does resume after the object was
/// destroyed: ask `IsDestroyed()` where that matters. A flow awaiting something that will never finish is destroyed,
/// and so are the flows awaiting it. Take parameters by value, and never capture in a coroutine lambda.
template <class T>
class Task : public detail::TaskBase {
 public:
  struct promise_type : detail::FlowOf<T> {
    promise_type() : detail::FlowOf<T>(new detail::OutcomeOf<T>, nullptr) {}
    template <class Self, class... Args>
      requires std::is_convertible_v<Self*, const Object*>
    explicit promise_type(Self& self, Args&...) : detail::FlowOf<T>(new detail::OutcomeOf<T>, &self) {}

    Task get_return_object() {
      this->handle_ = std::coroutine_handle<promise_type>::from_promise(*this);
      return Task(this->outcome_);
    }
  };

  Task() = default;

  /// The value of a finished task; throws what the task threw.
  T Result() const {
    Check();
    if constexpr (!std::is_void_v<T>) {
      if (!outcome_) ThrowNone();
      T& value = *static_cast<detail::OutcomeOf<T>&>(*outcome_).value;
      if constexpr (std::is_copy_constructible_v<T>) {
        return value;
      } else {
        return std::move(value);
      }
    }
  }
  T await_resume() const { return Result(); }

 private:
  friend class TaskSource<T>;
  explicit Task(const std::shared_ptr<detail::Outcome>& outcome) { outcome_ = outcome; }
};

/// The producing end of a task that no coroutine computes. Copies share the task. It is abandoned when the last copy
/// goes or its owner is destroyed before it was settled.
///
///     answer_ = TaskSource<bool>(this);  co_return co_await answer_.GetTask();   ...   answer_.Resolve(true);
template <class T>
class TaskSource : public detail::SourceBase {
 public:
  /// Empty: resolving it does nothing.
  TaskSource() = default;
  explicit TaskSource(Owner owner) { Open(new detail::OutcomeOf<T>, owner); }

  Task<T> GetTask() const { return Task<T>(outcome_); }

  /// Resumes the waiting flows before it returns. False when the task was no longer pending.
  bool Resolve() const
    requires std::is_void_v<T>
  {
    if (!IsPending()) return false;
    Settle();
    return true;
  }
  template <class U = T>
  bool Resolve(U&& value) const {
    if (!IsPending()) return false;
    static_cast<detail::OutcomeOf<T>&>(*outcome_).value.emplace(std::forward<U>(value));
    Settle();
    return true;
  }
};

/// Turns a callback interface into a task: `co_await FromCallback<int>([&](TaskSource<int> done) { ... })`.
template <class T = void, class Start>
Task<T> FromCallback(Start start) {
  TaskSource<T> source(kNoOwner);
  start(source);
  return source.GetTask();
}

/// A task that ends the flow awaiting it.
template <class T = void>
Task<T> Never() {
  return TaskSource<T>(kNoOwner).GetTask();
}

}  // namespace engine
