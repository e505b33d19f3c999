/*
 * Hands out copies of prefabs and takes them back for reuse. core_ keeps the records of instances
 * and their prefabs, while this class places the nodes, shows or hides them through CacheProcessor
 * and notifies receivers of OnPopMessage. Get reuses a cached instance or makes and records a new
 * one; Release parents it under the pool's own node, hides it and may trim the cache. Constrain,
 * Prepare and the bulk releases are built on these two.
 */
#include "common/pool/GameObjectPool.h"

#include "common/scene/OrloUtils.h"
#include "common/text/Format.h"
#include "engine/scene/Reflect.h"

namespace game {
namespace {

template <class Processor>
Ref<GameObjectPool> With(Ref<GameObjectPool> pool) {
  if (pool) pool->CacheProcessor = New<Processor>();
  return pool;
}

// By index, since a receiver may add or remove components.
void SendPopMessage(Ref<Node> instance) {
  // The instance is tested on each turn, as a receiver may also destroy it.
  for (size_t i = 0; instance && i < instance->RawComponents().size(); ++i) {
    Component& component = *instance->RawComponents()[i];
    if (const ActionEntry* action = component.Type().FindAction(GameObjectPool::OnPopMessage)) {
      Guard(GameObjectPool::OnPopMessage, [&] { action->call(component, {}); });
    }
  }
}

}  // namespace

COMPONENT(GameObjectPool, Component);

Ref<GameObjectPool> GameObjectPool::CreateRaw(std::string_view displayName, Ref<Node> trans, bool createGo) {
  // With createGo the pool gets a new node under trans, or one without a parent if trans is none;
  // otherwise the component goes onto trans itself, which must then exist.
  const Ref<Node> host = createGo ? Node::Create(Concat("[", displayName, "]"), trans) : trans;
  if (!host) {
    Log::Error("Create GameObjectPool parent not found! {}", displayName);
    return {};
  }
  if (!trans) host->MakePersistent();
  const Ref<GameObjectPool> pool = host->Add<GameObjectPool>();
  pool->DisplayName = displayName;
  return pool;
}

Ref<GameObjectPool> GameObjectPool::CreateSetActivePool(std::string_view displayName, Ref<Node> trans, bool createGo) {
  return With<SetActiveProcessor>(CreateRaw(displayName, trans, createGo));
}

Ref<GameObjectPool> GameObjectPool::CreateSetScalePool(std::string_view displayName, Ref<Node> trans, bool createGo) {
  return With<SetScaleProcessor>(CreateRaw(displayName, trans, createGo));
}

Ref<Node> GameObjectPool::Get(Ref<Node> prefab, Ref<Node> parent, const OnInstantiate& onInstantiate) {
  if (!prefab) {
    Log::Error("GameObjectPool Get prefab == null");
    return {};
  }
  if (const Ref<Node> reused = core_.Get(prefab)) {
    reused->SetParent(parent);
    CacheProcessor->OnPop(reused);
    // Sent last, so receivers find the node already placed and shown.
    SendPopMessage(reused);
    return reused;
  }

  // Read before and set again after instantiation, so the copy starts from the prefab's local
  // scale even if placing or waking it changed that.
  const Vec3 scale = prefab->LocalScale();
  const Ref<Node> copy = OrloUtils::InstantiateEnsureAwake(
      prefab, parent, [&](Ref<Node> made) { core_.CreatePoolRecord(made, prefab, this); });
  copy->SetLocalScale(scale);
  if (onInstantiate) onInstantiate(copy);
  return copy;
}

void GameObjectPool::Release(Ref<Node> instance) {
  // Nothing is moved or hidden unless the core accepts the instance.
  if (!instance || !core_.Release(instance)) return;
  instance->SetParent(node);
  CacheProcessor->OnCached(instance, *this);
  CheckCacheCount();
}

void GameObjectPool::ReleaseFirstChild(Ref<Node> parent) { Release(parent->Child(0)); }

void GameObjectPool::ReleaseForPrefab(Ref<Node> instance, Ref<Node> prefab) {
  if (!instance) return;
  // The record lets Release take an instance that Get did not make.
  core_.CreatePoolRecord(instance, prefab, this);
  Release(instance);
}

void GameObjectPool::ReleaseAllChildren(Ref<Node> parent, Ref<Node> prefab,
                                        const std::function<bool(Ref<Node>)>& check) {
  for (const Ref<Node>& child : check ? parent->Children().Where(check) : parent->Children()) {
    ReleaseForPrefab(child, prefab);
  }
}

void GameObjectPool::Constrain(Ref<Node> prefab, Ref<Node> parent, int count, const OnInstantiate& onInstantiate) {
  if (!parent) throw ArgumentError("parentshould not be null in GameObject::Constrain");
  // Release would put the children straight back under this same parent.
  if (parent == node) throw ArgumentError("parent transform should not be pool itself!");
  // Counted once, so that a step which fails cannot make the loops endless.
  int children = parent->ChildCount();
  // Each release moves the first child to the pool, so the next one becomes first. With count 3,
  // five children lose the first two, and one child gains two.
  for (; children > count; --children) ReleaseFirstChild(parent);
  for (; children < count; ++children) Get(prefab, parent, onInstantiate);
}

List<Ref<Node>> GameObjectPool::ConstrainAndGetList(Ref<Node> prefab, Ref<Node> parent, int count) {
  Constrain(prefab, parent, count);
  return parent->Children();
}

void GameObjectPool::Prepare(Ref<Node> prefab, Ref<Node> parent, int count, const OnInstantiate& onInstantiate) {
  // All the instances exist at once before the second call sends them to the cache; that call
  // releases whatever else the parent holds, too.
  Constrain(prefab, parent, count, onInstantiate);
  Constrain(prefab, parent, 0);
}

void GameObjectPool::StartCacheCountControl(int min, int max) {
  minCacheCount_ = min;
  maxCacheCount_ = max;
  CheckCacheCount();
}

// A negative limit switches CheckCacheCount off.
void GameObjectPool::StopCacheCountControl() { minCacheCount_ = maxCacheCount_ = -1; }

void GameObjectPool::ClearAll() { core_.ClearAll(); }

void GameObjectPool::ClearOnePrefab(Ref<Node> prefab) { core_.ClearOnePrefab(prefab); }

void GameObjectPool::TestClearCache() { core_.DestroyCacheByTime(1); }

void GameObjectPool::ReportAllInfo() const { Log::Info(core_.ReportAllInfo()); }

std::string GameObjectPool::ToString() const { return core_.ReportDetailCacheInfo(); }

void GameObjectPool::OnDestroy() { core_.Discard(); }

void GameObjectPool::OnItemAwake(Ref<Node> instance, Ref<GameObjectPoolItem> item) {
  core_.OnItemAwake(instance, item);
}

void GameObjectPool::OnItemDestroy(Ref<Node> instance) { core_.OnItemDestroy(instance); }

void GameObjectPool::CheckCacheCount() {
  if (maxCacheCount_ < 0 || minCacheCount_ < 0) return;
  const int count = core_.CacheCountCanDestroy();
  if (count <= maxCacheCount_) return;
  Log::Info("{0} start clear cache min:{1} max:{2} cur:{3}", DisplayName, minCacheCount_, maxCacheCount_, count);
  // Trims down to the minimum, not just to the maximum, so that the next release does not trim
  // again: with limits 10 and 20, a count of 21 asks for 11 to go.
  core_.DestroyCacheByTime(count - minCacheCount_);
}

}  // namespace game
