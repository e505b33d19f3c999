#pragma once

#include "common/Prelude.h"
#include "engine/scene/Node.h"

namespace game {

class GameObjectPool;

// How a pool hides the instances it caches and shows those it hands out again.
class ICacheProcessor {
 public:
  virtual ~ICacheProcessor() = default;
  virtual void OnPop(Ref<Node> instance) = 0;
  virtual void OnCached(Ref<Node> instance, GameObjectPool& pool) = 0;
};

class SetActiveProcessor : public ICacheProcessor {
 public:
  void OnPop(Ref<Node> instance) override;
  void OnCached(Ref<Node> instance, GameObjectPool& pool) override;
};

// Cached instances shrink to nothing but keep running. They come back at scale 1, whatever their template's scale.
class SetScaleProcessor : public ICacheProcessor {
 public:
  void OnPop(Ref<Node> instance) override;
  void OnCached(Ref<Node> instance, GameObjectPool& pool) override;
};

}  // namespace game
