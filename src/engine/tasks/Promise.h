#pragma once

// Combinators over tasks, for code that chains instead of awaiting. `TaskSource` resolves and rejects.

#include <type_traits>

#include "engine/core/List.h"
#include "engine/tasks/Task.h"

namespace engine {

/// Runs `next` with the task's value; a failure passes through.
template <class T, class Next>
auto Then(Task<T> task, Next next) -> Task<std::invoke_result_t<Next&, T>> {
  co_return next(co_await task);
}
template <class Next>
auto Then(Task<> task, Next next) -> Task<std::invoke_result_t<Next&>> {
  co_await task;
  co_return next();
}

/// Gives the task's value, or what `recover` makes of its `std::exception_ptr`.
template <class T, class Recover>
Task<T> Catch(Task<T> task, Recover recover) {
  std::exception_ptr error;
  try {
    co_return co_await task;
  } catch (...) {
    error = std::current_exception();
  }
  co_return recover(error);
}

/// Settles `target` as `task` ends, unless it is settled by then.
template <class T>
Task<> Forward(Task<T> task, TaskSource<T> target) {
  try {
    if constexpr (std::is_void_v<T>) {
      co_await task;
      target.Resolve();
    } else {
      target.Resolve(co_await task);
    }
  } catch (...) {
    target.Reject(std::current_exception());
  }
}

/// Ends as the first of them does.
template <class T>
Task<T> Race(const List<Task<T>>& tasks) {
  TaskSource<T> first(kNoOwner);
  for (const Task<T>& task : tasks) Forward(task, first);
  return first.GetTask();
}

/// Waits for each in turn; fails with the first failure in that order.
Task<> All(List<Task<>> tasks);
template <class T>
Task<List<T>> All(List<Task<T>> tasks) {
  List<T> values;
  for (const Task<T>& task : tasks) values.push_back(co_await task);
  co_return values;
}

}  // namespace engine
