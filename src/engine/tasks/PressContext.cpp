#include "engine/tasks/PressContext.h"

#include <utility>

namespace engine {
namespace {

// The main thread's alone: flows resume there.
PressContext current;

}  // namespace

const PressContext& PressContext::Now() { return current; }

PressScope::PressScope(PressContext context) : saved_(std::exchange(current, std::move(context))) {}

PressScope::~PressScope() { current = std::move(saved_); }

}  // namespace engine
