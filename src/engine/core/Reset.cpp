/*
 * Keeps shut-down actions in two process-wide lists under one mutex and runs them newest first,
 * emptying `Pending` as it goes but leaving `Every` intact for the next shut-down.
 */
#include "engine/core/Reset.h"

#include "engine/core/EveryReset.h"

#include <mutex>
#include <vector>

#include "engine/core/Error.h"

namespace engine {
namespace {

std::mutex mutex;

std::vector<std::function<void()>>& Pending() {
  static auto& pending = *new std::vector<std::function<void()>>;
  return pending;
}

std::vector<std::function<void()>>& Every() {
  static auto& every = *new std::vector<std::function<void()>>;
  return every;
}

// Empty when nothing is left, which ends the loop in `RunResets`. Taking one at a time lets a
// reset register another, which then runs next.
std::function<void()> TakeLatest() {
  const std::scoped_lock lock(mutex);
  if (Pending().empty()) return {};
  std::function<void()> latest = std::move(Pending().back());
  Pending().pop_back();
  return latest;
}

}  // namespace

void OnReset(std::function<void()> reset) {
  const std::scoped_lock lock(mutex);
  Pending().push_back(std::move(reset));
}

void OnEveryReset(std::function<void()> reset) {
  const std::scoped_lock lock(mutex);
  Every().push_back(std::move(reset));
}

void RunResets() {
  while (const auto reset = TakeLatest()) Guard("shut-down", reset);
  std::vector<std::function<void()>> every;
  {
    // Copied, so that the mutex is free while the actions run and one of them may call
    // `OnEveryReset`.
    const std::scoped_lock lock(mutex);
    every = Every();
  }
  for (auto reset = every.rbegin(); reset != every.rend(); ++reset) Guard("shut-down", *reset);
}

}  // namespace engine
