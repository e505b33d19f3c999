#pragma once

#include <utility>

namespace engine {

/// Runs an action when the scope ends, also by an error or because its flow is dropped.
template <class Action>
class ScopeExit {
 public:
  explicit ScopeExit(Action action) : action_(std::move(action)) {}
  ScopeExit(const ScopeExit&) = delete;
  ~ScopeExit() { action_(); }

 private:
  Action action_;
};

}  // namespace engine
