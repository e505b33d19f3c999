#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace game {

class GameObjectPool;

// A pool's record of one instance. It lives on the instance, and so notices when anyone destroys that.
class GameObjectPoolItem : public Component {
  REFLECTED;

  void Set(Ref<GameObjectPool> pool, Ref<Node> prefab);
  bool IsInPool() const { return isInPool_; }
  std::string ToString() const;

  Ref<GameObjectPool> Pool;
  Ref<Node> Prefab;
  double CacheTimestamp = 0;
  // Clear it to exempt the instance from trimming.
  bool CanDestroy = true;

 private:
  friend class GameObjectPoolCacheCore;

  void OnCreate() override;
  void OnDestroy() override;
  void RegisterWhenReady();

  bool hasAwake_ = false;
  bool hasSet_ = false;
  bool isInPool_ = false;
};

}  // namespace game
