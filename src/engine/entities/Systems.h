#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Ptr.h"
#include "engine/entities/Collector.h"
#include "engine/entities/Entity.h"

namespace engine::entities {

class ISystem {
 public:
  virtual ~ISystem() = default;
};
class IInitializeSystem : public virtual ISystem {
 public:
  virtual void Initialize() = 0;
};
class IExecuteSystem : public virtual ISystem {
 public:
  virtual void Execute() = 0;
};
class ICleanupSystem : public virtual ISystem {
 public:
  virtual void Cleanup() = 0;
};
class ITearDownSystem : public virtual ISystem {
 public:
  virtual void TearDown() = 0;
};
/// Runs on what its collector gathered since its last run.
class IReactiveSystem : public IExecuteSystem {
 public:
  virtual void Activate() = 0;
  virtual void Deactivate() = 0;
  virtual void Clear() = 0;
};

/// The untyped part of `ReactiveSystem`.
class ReactiveSystemBase : public IReactiveSystem {
 public:
  explicit ReactiveSystemBase(std::unique_ptr<Collector> collector);
  ~ReactiveSystemBase() override;

  void Activate() override { collector_->Activate(); }
  void Deactivate() override { collector_->Deactivate(); }
  void Clear() override { collector_->ClearCollectedEntities(); }
  void Execute() final;
  Collector& collector() const { return *collector_; }

 protected:
  virtual bool FilterUntyped(Entity& entity) = 0;
  virtual void ExecuteUntyped(std::span<Entity* const> entities) = 0;

 private:
  std::unique_ptr<Collector> collector_;
  std::vector<Entity*> taken_;
  std::vector<Entity*> buffer_;
};

/// A reactive system over entities of one class. The derived class builds its collector (its trigger) before this
/// base, and hands it over: `MySystem(Context& c) : ReactiveSystem(GetTrigger(c)) {}`. The filter is applied once, at
/// the start of each run, to the entities collected; a run with none left does not execute.
template <class TEntity>
class ReactiveSystem : public ReactiveSystemBase {
 public:
  using ReactiveSystemBase::Execute;
  using ReactiveSystemBase::ReactiveSystemBase;

 protected:
  virtual bool Filter(TEntity& entity) = 0;
  virtual void Execute(std::span<TEntity* const> entities) = 0;

 private:
  bool FilterUntyped(Entity& entity) final { return Filter(static_cast<TEntity&>(entity)); }
  void ExecuteUntyped(std::span<Entity* const> entities) final {
    typed_.resize(entities.size());
    Entity* const* from = entities.data();
    TEntity** to = typed_.data();
    for (size_t i = 0, count = entities.size(); i < count; ++i) to[i] = static_cast<TEntity*>(from[i]);
    Execute(std::span<TEntity* const>(to, entities.size()));
  }

  std::vector<TEntity*> typed_;
};

/// An ordered list of systems, itself a system: each phase runs its members in the order they were added.
class Systems : public IInitializeSystem, public IExecuteSystem, public ICleanupSystem, public ITearDownSystem {
 public:
  Systems() = default;
  explicit Systems(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  Systems& Add(Ptr<ISystem> system);
  const std::vector<Ptr<ISystem>>& systems() const { return all_; }

  void Initialize() override;
  void Execute() override;
  void Cleanup() override;
  void TearDown() override;

  /// Over the whole tree of nested lists.
  void ActivateReactiveSystems();
  void DeactivateReactiveSystems();
  void ClearReactiveSystems();

 private:
  std::string name_;
  std::vector<Ptr<ISystem>> all_;
  std::vector<IInitializeSystem*> initialize_;
  std::vector<IExecuteSystem*> execute_;
  std::vector<ICleanupSystem*> cleanup_;
  std::vector<ITearDownSystem*> tearDown_;
};

}  // namespace engine::entities
