#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "battle/model/GameEntity.h"

namespace game {

/// The listener registrations of one view, which end with the view's binding. An entity that was destroyed meanwhile,
/// or that lost its listeners, is passed over, so that a reset may destroy listened and listening entities in any
/// order.
class ListenerBinding {
 public:
  ListenerBinding() = default;
  ListenerBinding(const ListenerBinding&) = delete;
  ListenerBinding& operator=(const ListenerBinding&) = delete;
  ~ListenerBinding() { Release(); }

  /// `binding.Listen(entity, this, &GameEntity::AddDirListener, &GameEntity::RemoveDirListener,
  /// &GameEntity::hasDirListener)`
  template <class Listener>
  void Listen(GameEntity& entity, Listener* listener, void (GameEntity::*add)(Listener*),
              void (GameEntity::*remove)(Listener*, bool), bool (GameEntity::*has)() const) {
    (entity.*add)(listener);
    removals_.push_back([entity = Ref<GameEntity>(&entity), listener, remove, has] {
      GameEntity* target = entity.Get();
      if (target && target->isEnabled() && (target->*has)()) (target->*remove)(listener, true);
    });
  }

  void Release() {
    for (const auto& removal : std::exchange(removals_, {})) removal();
  }
  int count() const { return static_cast<int>(removals_.size()); }

 private:
  std::vector<std::function<void()>> removals_;
};

}  // namespace game
