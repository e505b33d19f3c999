/*
 * Tracks a pool's instances in two collections: `allItems_` finds a record by its node, and
 * `poolSet_` lists the records waiting for reuse. Release appends a record to `poolSet_` and Get
 * takes one out, while its entry in `allItems_` stays through both. The flag `isInPool_` mirrors
 * membership of `poolSet_`, so Get, Release and OnItemDestroy change the two together.
 */
#include "common/pool/GameObjectPoolCacheCore.h"

#include "common/debug/DebugUtils.h"
#include "common/pool/GameObjectPool.h"
#include "common/scene/OrloUtils.h"
#include "engine/scene/Time.h"

namespace game {
namespace {

bool CanDestroy(const Ref<GameObjectPoolItem>& item) { return item->CanDestroy; }

std::string Label(Ref<Node> node) { return node ? node->Name() + " (Node)" : "null"; }

}  // namespace

// Searches from the back, so the instance cached last goes out first and the oldest stay in front
// for trimming. With A and then B cached for one template, this returns B.
Ref<Node> GameObjectPoolCacheCore::Get(Ref<Node> prefab) {
  for (int i = poolSet_.Count() - 1; i >= 0; --i) {
    const Ref<GameObjectPoolItem> item = poolSet_[i];
    if (item->Prefab != prefab) continue;
    item->isInPool_ = false;
    poolSet_.RemoveAt(i);
    return item->node;
  }
  return {};
}

bool GameObjectPoolCacheCore::Release(Ref<Node> instance) {
  const Ref<GameObjectPoolItem> item = allItems_.Get(instance.Get());
  // Caching a record twice would let Get hand one instance to two callers.
  if (item && item->isInPool_) {
    Log::Warning("GameObjectPool:Release failed! item.IsInPool, ignored!");
    return false;
  }
  if (item && item->Prefab) {
    item->CacheTimestamp = Time::Now();
    item->isInPool_ = true;
    poolSet_.push_back(item);
    return true;
  }

  if (item) {
    Log::Warning("GameObjectPool:Release failed! prefab == null, destroyed!");
  } else if (allItems_.erase(instance.Get())) {
    // The key was still there but its record was none. A node that was never known is destroyed
    // without a warning.
    Log::Warning("GameObjectPool:Release failed! com == null, destroyed!");
  }
  OrloUtils::DetachAndDestroy(instance);
  return false;
}

void GameObjectPoolCacheCore::CreatePoolRecord(Ref<Node> instance, Ref<Node> prefab, Ref<GameObjectPool> pool) {
  // An existing record wins: the instance keeps its first pool and template.
  if (allItems_.contains(instance.Get()) || instance->Get<GameObjectPoolItem>()) return;
  instance->Add<GameObjectPoolItem>()->Set(pool, prefab);
}

void GameObjectPoolCacheCore::OnItemAwake(Ref<Node> instance, Ref<GameObjectPoolItem> item) {
  allItems_.TryAdd(instance.Get(), item);
}

void GameObjectPoolCacheCore::OnItemDestroy(Ref<Node> instance) {
  const Ref<GameObjectPoolItem> item = allItems_.Get(instance.Get());
  if (item && std::exchange(item->isInPool_, false)) poolSet_.Remove(item);
  allItems_.erase(instance.Get());
}

// The list is passed by value, because DestroyCached removes records from `poolSet_` while it
// loops.
void GameObjectPoolCacheCore::ClearAll() { DestroyCached(poolSet_); }

void GameObjectPoolCacheCore::ClearOnePrefab(Ref<Node> prefab) {
  DestroyCached(poolSet_.Where([&](const auto& item) { return item->Prefab == prefab; }));
}

void GameObjectPoolCacheCore::DestroyCacheByTime(int count) {
  Items oldest = poolSet_.Where(CanDestroy);
  // With 3 destroyable records, a count of 5 becomes 3 and a count of -1 becomes 0.
  oldest.resize(std::clamp(count, 0, oldest.Count()));
  List<std::string> names;
  for (const auto& item : oldest) names.push_back(item->ToString());
  Log::Info("DestroyCacheByTime: " + DebugUtils::ToDebuggingStr(names, ", "));
  DestroyCached(std::move(oldest));
}

void GameObjectPoolCacheCore::Discard() {
  for (const auto& item : std::exchange(poolSet_, {})) item->node->Destroy();
  allItems_.clear();
}

int GameObjectPoolCacheCore::CacheCountCanDestroy() const {
  return static_cast<int>(std::ranges::count_if(poolSet_, CanDestroy));
}

std::string GameObjectPoolCacheCore::ReportAllInfo() const {
  std::string text;
  for (const auto& item : allItems_.Values()) {
    text +=
        Format("instance:{0} prefab:{1} isInPool:{2} \n\n", Label(item->node), Label(item->Prefab), item->isInPool_);
  }
  return text;
}

std::string GameObjectPoolCacheCore::ReportDetailCacheInfo() const {
  std::string text;
  for (const auto& item : poolSet_) {
    text +=
        Format("instance:{0} prefab:{1} canDestroy:{2}\n\n", Label(item->node), Label(item->Prefab), item->CanDestroy);
  }
  return Concat(text, "\n", ReportSummary(), "\n");
}

std::string GameObjectPoolCacheCore::ReportSummary() const {
  // In order: instances known, instances cached, and cached ones that may be destroyed.
  return Format("{0} / {1} / {2}", allItems_.Count(), CacheCount(), CacheCountCanDestroy());
}

// The record goes first: the node itself lasts until the end of the frame and must not be handed out meanwhile.
void GameObjectPoolCacheCore::DestroyCached(Items items) {
  for (const auto& item : items) {
    // Skips a record that has left the cache since the list was made.
    if (!item || !item->isInPool_) continue;
    OnItemDestroy(item->node);
    OrloUtils::DetachAndDestroy(item->node);
  }
}

}  // namespace game
