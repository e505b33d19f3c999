/*
 * Runs systems phase by phase and feeds reactive systems with the entities their collectors
 * gathered. Adding a system sorts it into one list per phase interface it implements, and each
 * phase call walks its own list. A reactive run takes the collected entities, filters them into a
 * buffer, executes on what is left and releases what it took.
 */
#include "engine/entities/Systems.h"

#include "engine/core/ScopeExit.h"

namespace engine::entities {

ReactiveSystemBase::ReactiveSystemBase(std::unique_ptr<Collector> collector) : collector_(std::move(collector)) {
  if (!collector_) throw ArgumentError("A reactive system needs a collector");
}

ReactiveSystemBase::~ReactiveSystemBase() = default;

void ReactiveSystemBase::Execute() {
  if (collector_->count() == 0) return;
  collector_->TakeCollected(taken_);
  buffer_.clear();
  // The collector's retains keep the entities in memory until the run ends, also when it fails.
  const auto done = ScopeExit([this] {
    buffer_.clear();
    // The collector is named as owner because a release must come from the same owner that
    // retained. It covers all taken entities, including those the filter turned down.
    for (Entity* entity : taken_) entity->Release(collector_.get());
    taken_.clear();
  });
  for (Entity* entity : taken_) {
    // An entity destroyed since it was collected is still in memory but disabled; testing that
    // first keeps it away from the filter.
    if (entity->isEnabled() && FilterUntyped(*entity)) buffer_.push_back(entity);
  }
  if (!buffer_.empty()) ExecuteUntyped(buffer_);
}

// A system may land in several lists; a nested Systems lands in all four. ISystem is a virtual
// base, so going down from it takes a dynamic_cast. The phase lists hold bare pointers, which stay
// valid because all_ keeps the owning one.
Systems& Systems::Add(Ptr<ISystem> system) {
  if (!system) throw ArgumentError("A system to add is none");
  ISystem* raw = system.Get();
  if (auto* s = dynamic_cast<IInitializeSystem*>(raw)) initialize_.push_back(s);
  if (auto* s = dynamic_cast<IExecuteSystem*>(raw)) execute_.push_back(s);
  if (auto* s = dynamic_cast<ICleanupSystem*>(raw)) cleanup_.push_back(s);
  if (auto* s = dynamic_cast<ITearDownSystem*>(raw)) tearDown_.push_back(s);
  all_.push_back(std::move(system));
  return *this;
}

void Systems::Initialize() {
  for (IInitializeSystem* system : initialize_) system->Initialize();
}

void Systems::Execute() {
  for (IExecuteSystem* system : execute_) system->Execute();
}

void Systems::Cleanup() {
  for (ICleanupSystem* system : cleanup_) system->Cleanup();
}

void Systems::TearDown() {
  for (ITearDownSystem* system : tearDown_) system->TearDown();
}

// Walking the execute list is enough, since both IReactiveSystem and Systems derive from
// IExecuteSystem. Nested lists are reached by recursion.
void Systems::ActivateReactiveSystems() {
  for (IExecuteSystem* system : execute_) {
    if (auto* reactive = dynamic_cast<IReactiveSystem*>(system)) reactive->Activate();
    if (auto* nested = dynamic_cast<Systems*>(system)) nested->ActivateReactiveSystems();
  }
}

void Systems::DeactivateReactiveSystems() {
  for (IExecuteSystem* system : execute_) {
    if (auto* reactive = dynamic_cast<IReactiveSystem*>(system)) reactive->Deactivate();
    if (auto* nested = dynamic_cast<Systems*>(system)) nested->DeactivateReactiveSystems();
  }
}

void Systems::ClearReactiveSystems() {
  for (IExecuteSystem* system : execute_) {
    if (auto* reactive = dynamic_cast<IReactiveSystem*>(system)) reactive->Clear();
    if (auto* nested = dynamic_cast<Systems*>(system)) nested->ClearReactiveSystems();
  }
}

}  // namespace engine::entities
