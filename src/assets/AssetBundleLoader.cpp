#include "assets/AssetBundleLoader.h"

#include "assets/AssetBundleManager.h"
#include "engine/bundle/Bundle.h"
#include "engine/tasks/Waits.h"

namespace game {
namespace {

// A file that is missing or cannot be read opens as none, without a word: the caller tries again when it next asks.
Ref<Bundle> TryOpen(const std::string& path) {
  try {
    return Bundle::Open(path);
  } catch (const Error&) {
    return {};
  }
}

}  // namespace

Ref<Bundle> DefaultAssetBundleLoader::Load(std::string_view bundleName) { return TryOpen(GetLoadingPath(bundleName)); }

Task<Ref<Bundle>> DefaultAssetBundleLoader::LoadAsync(std::string bundleName) {
  const std::string path = GetLoadingPath(bundleName);
  co_await NextFrame();
  co_return TryOpen(path);
}

std::string DefaultAssetBundleLoader::GetLoadingPath(std::string_view bundleName) const {
  return fmt::format("{}/{}{}", AssetBundleManager::AssetBundlesPath(), bundleName,
                     AssetBundleManager::AssetBundleFileExtension);
}

}  // namespace game
