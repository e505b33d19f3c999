/*
 * Loads assets out of bundles into the base class's cache and decides when a bundle may be
 * unloaded. A load goes from asset name to bundle name to wrapper to content; asynchronous loads
 * are counted, and unloading waits until that count is zero. A node with a `GameObjectBundleRef`
 * adds its key to the bundle's list and takes it out a frame after the node is destroyed. When a
 * release empties a list and automatic collection is on, a collection pass looks for bundles that
 * can go.
 */
#include "assets/BundleAssetContainer.h"

#include "assets/AssetBundleManager.h"
#include "common/text/Format.h"
#include "engine/bundle/Bundle.h"
#include "engine/core/ScopeExit.h"
#include "engine/tasks/Waits.h"

namespace game {

using State = AssetBundleWrapper::State;

BundleAssetContainer::BundleAssetContainer(std::string_view configName) : AssetContainer(configName) {}

bool BundleAssetContainer::IsBusy() const { return curAsyncTask_ > 0; }

std::string BundleAssetContainer::GetBundleName(std::string_view assetName) const {
  const auto item = AssetsDic().find(assetName);
  if (item == AssetsDic().end()) throw KeyError(Concat(ConfigName, " GetBundleName:", assetName, " item not found!"));
  if (item->second.AssetBundleName.empty()) {
    throw KeyError(Concat(ConfigName, " GetBundleName:", assetName, " asset bundle not found!"));
  }
  return item->second.AssetBundleName;
}

std::string BundleAssetContainer::GetLoadingPath(std::string_view assetName) const {
  const auto item = AssetsDic().find(assetName);
  if (item != AssetsDic().end()) return item->second.AssetPath;
  throw KeyError(Concat(ConfigName, " GetLoadingPath::", assetName, " 资源路径找不到，可能是忘了刷新资源配置"));
}

void BundleAssetContainer::CacheAsset(std::string_view assetName) {
  if (HasCached(assetName)) return;
  // A synchronous call cannot wait for the pending load, so it throws instead of loading the asset
  // a second time.
  if (LoadingAssets.contains(assetName)) {
    throw StateError(Concat(ConfigName, " BundledAssetContainer::CacheAsset when loading asset -> ", assetName));
  }
  const Ref<AssetBundleWrapper> wrapper = AssetBundleManager::GetAssetBundleWrapper(GetBundleName(assetName));
  if (wrapper->BundleState() == State::Loading) {
    throw StateError(
        Concat(ConfigName, " BundledAssetContainer::CacheAsset when loading bundle -> ", wrapper->BundleName));
  }
  wrapper->Load();
  AddToCache(assetName, wrapper->Content().Load(GetLoadingPath(assetName)));
}

Task<> BundleAssetContainer::CacheAssetAsync(std::string assetName) {
  if (HasCached(assetName)) co_return;
  const Ref<AssetBundleWrapper> wrapper = AssetBundleManager::GetAssetBundleWrapper(GetBundleName(assetName));
  // Raised only after the lookups above, which may throw, and lowered by the guard on every way
  // out, including a failed load. A count left above zero would keep `KillBundle` and the
  // collection waiting forever.
  ++curAsyncTask_;
  const ScopeExit done([this] { --curAsyncTask_; });
  // The state is read again after each wait, because another task may have moved it on. A second
  // caller for the same asset waits while the bundle or the asset is loading, then leaves as soon
  // as the cache has it.
  for (bool triedToOpen = false; !HasCached(assetName);) {
    if (wrapper->BundleState() == State::Loading || LoadingAssets.contains(assetName)) {
      co_await NextFrame();
    } else if (wrapper->BundleState() == State::Unloaded && !std::exchange(triedToOpen, true)) {
      // Tried once per call. If the bundle is still unloaded afterwards, the next pass takes the
      // last branch instead of opening it again without end.
      co_await wrapper->LoadAsync();
    } else {
      co_await CacheWhenLoaded(assetName, wrapper->Content().LoadAsync(GetLoadingPath(assetName)));
    }
  }
}

Task<> BundleAssetContainer::KillBundle(std::string_view bundleName, bool unloadAllLoadedObjects) {
  return KillBundle(AssetBundleManager::GetAssetBundleWrapper(bundleName), unloadAllLoadedObjects);
}

// Nothing suspends between the end of the wait and the unload, so no other task gets a turn in
// which to start a load.
Task<> BundleAssetContainer::KillBundle(Ref<AssetBundleWrapper> bundleWrapper, bool unloadAllLoadedObjects) {
  while (IsBusy()) co_await NextFrame();
  // The cached entries go first, so that the cache does not keep assets of a bundle that is gone.
  for (const AssetItem& item : BundleAssets().at(bundleWrapper->BundleName)) RemoveCachedAsset(item.ItemName);
  bundleWrapper->UnLoad(unloadAllLoadedObjects);
}

BundleAssetContainer& BundleAssetContainer::SetAutoGC(bool autoGC) {
  autoGC_ = autoGC;
  return *this;
}

BundleAssetContainer& BundleAssetContainer::SetGCWhiteList(Ptr<NameSet> whiteList) {
  whiteList_ = std::move(whiteList);
  return *this;
}

void BundleAssetContainer::SetGameObjectBundleRef(Ref<Node> target, std::string_view bundleName,
                                                  std::string_view keyInfo) {
  if (!target->Get<GameObjectBundleRef>()) target->Add<GameObjectBundleRef>()->Set(bundleName, ConfigName, keyInfo);
}

void BundleAssetContainer::RetainAssetBundle(std::string_view bundleName, std::string_view keyInfo) {
  // The entry appears with the first holder. A bundle that was never retained has none, so a
  // collection pass does not consider it.
  bundleRefTable_[std::string(bundleName)].emplace_back(keyInfo);
}

void BundleAssetContainer::ReleaseAssetBundle(std::string_view bundleName, std::string_view keyInfo) {
  const auto entry = bundleRefTable_.find(bundleName);
  if (entry == bundleRefTable_.end()) {
    Log::Error("ReleaseAssetBundle:: bundleName not found! {} {}", bundleName, keyInfo);
  } else if (!entry->second.Remove(std::string(keyInfo))) {
    // The key must be the very text given to `RetainAssetBundle`; otherwise the holder stays in
    // the list and the bundle is kept.
    Log::Error("ReleaseAssetBundle:: keyInfo not found! {} {}", bundleName, keyInfo);
  } else if (autoGC_ && entry->second.empty()) {
    // Not awaited, so the release does not wait for the unloading.
    ExecuteAssetBundleGC();
  }
}

Task<> BundleAssetContainer::ExecuteAssetBundleGC() {
  while (IsBusy()) co_await NextFrame();
  // Picked after the wait, so a bundle that was retained again in the meantime has a key in its
  // list and is left out.
  List<Ref<AssetBundleWrapper>> candidates;
  for (const auto& [name, keys] : bundleRefTable_) {
    // Emptied lists stay in the table until their bundle is unloaded, so one that is blocked now
    // is considered again in a later pass.
    if (keys.empty() && !whiteList_->contains(name))
      candidates.push_back(AssetBundleManager::GetAssetBundleWrapper(name));
  }
  for (const auto& wrapper : candidates.Where([&](const auto& each) { return CanUnload(each, candidates); })) {
    bundleRefTable_.erase(wrapper->BundleName);
    KillBundle(wrapper, true);
  }
}

// Every loaded bundle that needs the target, directly or not, must go in the same pass.
bool BundleAssetContainer::CanUnload(Ref<AssetBundleWrapper> target, const List<Ref<AssetBundleWrapper>>& pendingKill) {
  if (target->BundleState() != State::Loaded) return false;
  // Serves as both the queue and the record of what was visited. If B needs the target and C needs
  // B, it grows to target, B, C, and a C that is not pending keeps the target loaded. Checking for
  // known entries also ends cycles. The loop goes by index because the list grows under it.
  List<Ref<AssetBundleWrapper>> reached{target};
  for (int i = 0; i < reached.Count(); ++i) {
    if (!pendingKill.Contains(reached[i])) return false;
    for (const auto& user : reached[i]->BeDependedWrappers) {
      if (user->BundleState() == State::Loaded && !reached.Contains(user)) reached.push_back(user);
    }
  }
  return true;
}

std::string BundleAssetContainer::ReportDetailInfo() const {
  std::string held, unheld;
  for (const auto& wrapper : AssetBundleManager::GetLoadedBundleList()) {
    const std::string& name = wrapper->BundleName;
    if (!BundleAssets().contains(name)) continue;
    // An entry whose keys are all gone still lands in this group, printed as `name:0:[]`. The
    // second group is for loaded bundles with no entry.
    if (const auto entry = bundleRefTable_.find(name); entry != bundleRefTable_.end()) {
      held += fmt::format("{}:{}:[{}]\n\n", name, entry->second.Count(), fmt::join(entry->second, ", "));
    } else {
      unheld += fmt::format("-> {} <-\n\n", name);
    }
  }
  return Concat(held, "\n", unheld, "IsBusy:", IsBusy(), "\n");
}

void GameObjectBundleRef::Set(std::string_view pTargetBundleName, std::string_view pContainerName,
                              std::string_view pKeyInfo) {
  // `Set` and `OnCreate` may come in either order. Whichever runs second finds both flags true and
  // retains, so one call of each gives one key. On a node not yet activated, `Set` only stores the
  // values and the activation retains.
  hasSet_ = true;
  targetBundleName_ = pTargetBundleName;
  containerName_ = pContainerName;
  keyInfo_ = pKeyInfo;
  // Copied while the node exists, because the release runs after its destruction and `Container`
  // may need the name for its error.
  nodeName_ = node->Name();
  if (hasAwake_) Container().RetainAssetBundle(targetBundleName_, keyInfo_);
}

BundleAssetContainer& GameObjectBundleRef::Container() const {
  if (const auto container = AssetContainer::GetContainerByName(containerName_).As<BundleAssetContainer>())
    return *container;
  throw StateError(
      Concat("GameObjectBundleRef::containerName ", containerName_, " is not BundleAssetContainer in ", nodeName_));
}

void GameObjectBundleRef::OnCreate() {
  hasAwake_ = true;
  if (hasSet_) Container().RetainAssetBundle(targetBundleName_, keyInfo_);
}

void GameObjectBundleRef::OnDestroy() { ReleaseLater(); }

// A frame late, so that a window closed and opened again at once keeps its bundle.
Task<> GameObjectBundleRef::ReleaseLater() {
  co_await NextFrame();
  Container().ReleaseAssetBundle(targetBundleName_, keyInfo_);
}

}  // namespace game
