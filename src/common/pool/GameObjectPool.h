#pragma once

#include <functional>

#include "common/pool/CacheProcessors.h"
#include "common/pool/GameObjectPoolCacheCore.h"

namespace game {

// Keeps copies of any number of templates for reuse. Cached instances wait, hidden, under the pool's own node.
class GameObjectPool : public Component {
  REFLECTED;

  // Runs for a new copy only, never for a reused one.
  using OnInstantiate = std::function<void(Ref<Node>)>;
  template <class T>
  using OnItem = std::type_identity_t<std::function<void(Ref<T>, int index)>>;

  // Each component of a reused instance that lists an action of this name is called.
  static constexpr std::string_view OnPopMessage = "OnPopFromPool";

  // With `createGo` the pool gets a node of its own under `trans` (a persistent root without one); otherwise it goes
  // on `trans` itself. A raw pool needs its `CacheProcessor` set before use.
  static Ref<GameObjectPool> CreateRaw(std::string_view displayName, Ref<Node> trans = {}, bool createGo = true);
  static Ref<GameObjectPool> CreateSetActivePool(std::string_view displayName, Ref<Node> trans = {},
                                                 bool createGo = true);
  static Ref<GameObjectPool> CreateSetScalePool(std::string_view displayName, Ref<Node> trans = {},
                                                bool createGo = true);

  // None, after a logged error, when the template is none.
  Ref<Node> Get(Ref<Node> prefab, Ref<Node> parent, const OnInstantiate& onInstantiate = {});
  template <class T>
  void Get(Ref<Node> prefab, Ref<Node> parent, int count, const OnItem<T>& update = {},
           const OnInstantiate& onInstantiate = {}) {
    for (int i = 0; i < count; ++i) {
      const Ref<Node> instance = Get(prefab, parent, onInstantiate);
      if (instance && update) update(instance->Get<T>(), i);
    }
  }

  // A node that the pool does not know is destroyed. Releasing twice only warns.
  void Release(Ref<Node> instance);
  void ReleaseFirstChild(Ref<Node> parent);
  // Adopts a node made elsewhere as an instance of the template.
  void ReleaseForPrefab(Ref<Node> instance, Ref<Node> prefab);
  void ReleaseAllChildren(Ref<Node> parent, Ref<Node> prefab, const std::function<bool(Ref<Node>)>& check = {});

  // Makes `parent` hold exactly `count` children: releases from the front, or appends instances.
  void Constrain(Ref<Node> prefab, Ref<Node> parent, int count, const OnInstantiate& onInstantiate = {});
  List<Ref<Node>> ConstrainAndGetList(Ref<Node> prefab, Ref<Node> parent, int count);
  template <class T>
  List<Ref<T>> ConstrainAndGetList(Ref<Node> prefab, Ref<Node> parent, int count, const OnItem<T>& update = {}) {
    List<Ref<T>> items;
    for (const Ref<Node>& child : ConstrainAndGetList(prefab, parent, count)) {
      items.push_back(child->Get<T>());
      if (update) update(items.back(), items.Count() - 1);
    }
    return items;
  }
  // As above, into `items`, which keeps its room from one call to the next.
  template <class T>
  void ConstrainInto(List<Ref<T>>& items, Ref<Node> prefab, Ref<Node> parent, int count) {
    Constrain(prefab, parent, count);
    items.clear();
    for (int i = 0; i < parent->ChildCount(); ++i) items.push_back(parent->Child(i)->Get<T>());
  }
  // Fills the cache ahead of time. `parent` is the staging place and ends up without children.
  void Prepare(Ref<Node> prefab, Ref<Node> parent, int count, const OnInstantiate& onInstantiate = {});

  // Whenever more than `max` destroyable instances are cached, the oldest are destroyed until `min` are left.
  void StartCacheCountControl(int min, int max);
  void StopCacheCountControl();
  // These destroy cached instances only.
  void ClearAll();
  void ClearOnePrefab(Ref<Node> prefab);
  void TestClearCache();

  const GameObjectPoolCacheCore& Core() const { return core_; }
  void ReportAllInfo() const;
  std::string ToString() const;

  Ptr<ICacheProcessor> CacheProcessor;
  std::string DisplayName;

 private:
  friend class GameObjectPoolItem;

  void OnDestroy() override;
  void OnItemAwake(Ref<Node> instance, Ref<GameObjectPoolItem> item);
  void OnItemDestroy(Ref<Node> instance);
  void CheckCacheCount();

  GameObjectPoolCacheCore core_;
  int maxCacheCount_ = -1;
  int minCacheCount_ = -1;
};

}  // namespace game
