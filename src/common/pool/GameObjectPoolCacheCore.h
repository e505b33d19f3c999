#pragma once

#include "common/containers/OrderedMap.h"
#include "common/pool/GameObjectPoolItem.h"

namespace game {

// The records of one pool: every instance it knows, and which of them are cached.
class GameObjectPoolCacheCore {
 public:
  // Takes a cached instance of the template out of the cache; none when there is none.
  Ref<Node> Get(Ref<Node> prefab);
  // Tells whether the instance was cached. One that cannot be is destroyed, unless it is cached already.
  bool Release(Ref<Node> instance);
  void CreatePoolRecord(Ref<Node> instance, Ref<Node> prefab, Ref<GameObjectPool> pool);

  void OnItemAwake(Ref<Node> instance, Ref<GameObjectPoolItem> item);
  void OnItemDestroy(Ref<Node> instance);

  void ClearAll();
  void ClearOnePrefab(Ref<Node> prefab);
  // Destroys the `count` destroyable instances that were cached longest ago.
  void DestroyCacheByTime(int count);
  // Like `ClearAll`, but moves nothing: safe while the pool's own node is being destroyed.
  void Discard();

  int CacheCount() const { return poolSet_.Count(); }
  int CacheCountCanDestroy() const;

  std::string ReportAllInfo() const;
  std::string ReportDetailCacheInfo() const;
  std::string ReportSummary() const;

 private:
  using Items = List<Ref<GameObjectPoolItem>>;

  void DestroyCached(Items items);

  Items poolSet_;  // Oldest first.
  OrderedMap<const Node*, Ref<GameObjectPoolItem>> allItems_;
};

}  // namespace game
