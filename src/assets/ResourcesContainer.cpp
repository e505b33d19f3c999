/*
 * Loads built-in resources into the base class's cache, at once or asynchronously, after turning
 * the catalog's path into a resource path.
 */
#include "assets/ResourcesContainer.h"

#include "common/device/FilePathUtils.h"
#include "engine/bundle/Bundle.h"
#include "engine/tasks/Waits.h"

namespace game {

ResourcesContainer::ResourcesContainer(std::string_view configName) : AssetContainer(configName) {}

void ResourcesContainer::CacheAsset(std::string_view assetName) {
  if (HasCached(assetName)) return;
  if (LoadingAssets.contains(assetName)) {
    throw StateError(fmt::format("ResourcesContainer::CacheAsset when loading asset -> {}", assetName));
  }
  AddToCache(assetName, Resources::Load(GetLoadingPath(assetName)));
}

Task<> ResourcesContainer::CacheAssetAsync(std::string assetName) {
  while (LoadingAssets.contains(assetName)) co_await NextFrame();
  // The cache is checked only after the wait, because the load waited for may have filled it. If
  // that load failed, this call starts its own.
  if (!HasCached(assetName)) co_await CacheWhenLoaded(assetName, Resources::LoadAsync(GetLoadingPath(assetName)));
}

std::string ResourcesContainer::GetLoadingPath(std::string_view assetName) const {
  const auto item = AssetsDic().find(assetName);
  if (item == AssetsDic().end()) throw KeyError(fmt::format("{} does not list {}", ConfigName, assetName));
  return FilePathUtils::ToOrloResPath(item->second.AssetPath);
}

}  // namespace game
