#pragma once

#include <functional>

#include "assets/AssetBundleWrapper.h"
#include "engine/scene/Asset.h"

namespace game {

class IAssetBundleLoader;

/// Opens bundles together with their dependencies. Call `LoadManifest` first, and again after changing the loader.
namespace AssetBundleManager {

/// Also the name of the manifest's bundle.
inline constexpr std::string_view AssetBundlesFolderName = "AssetBundles";
inline constexpr std::string_view AssetBundleFileExtension = ".bundle";

std::string AssetBundlesPath();

/// Whether `parent` may depend on `target`. A breach is only logged.
std::function<bool(std::string_view parent, std::string_view target)>& AssetBundleRefCheck();

Ptr<IAssetBundleLoader> AssetBundleLoader();
/// Bundles that are open stay as they are.
void SetupLoader(Ptr<IAssetBundleLoader> assetBundleLoader);
void LoadManifest();

/// None when the bundle has no such asset; throws when it cannot be opened. `disposeBundle` closes it afterwards, even
/// if it was open before, and the asset stays valid.
Ref<Asset> LoadAssetInAssetBundle(std::string_view assetPath, std::string_view bundleName, bool disposeBundle);
template <class T>
Ref<T> LoadAssetInAssetBundle(std::string_view assetPath, std::string_view bundleName, bool disposeBundle) {
  return LoadAssetInAssetBundle(assetPath, bundleName, disposeBundle).template As<T>();
}

/// Made at first use.
Ref<AssetBundleWrapper> GetAssetBundleWrapper(std::string_view bundleName);
AssetBundleWrapper::State GetAssetBundleState(std::string_view bundleName);
List<Ref<AssetBundleWrapper>> GetLoadedBundleList();
List<Ref<AssetBundleWrapper>> GetKnownBundleList();

void CacheAssetBundle(std::string_view bundleName);
Task<> CacheAssetBundleAsync(std::string bundleName);

}  // namespace AssetBundleManager
}  // namespace game
