/*
 * Keeps one wrapper per bundle name in a shared registry and opens bundles through whichever
 * loader is set. The manifest has to be read first, out of its own bundle, because a wrapper made
 * for another name asks it for its dependencies. Asset loads, state queries and preloads go
 * through GetAssetBundleWrapper, which makes the wrapper at need; opening and closing are left to
 * the wrapper.
 */
#include "assets/AssetBundleManager.h"

#include "assets/AssetBundleLoader.h"
#include "common/containers/OrderedMap.h"
#include "common/device/ApplicationUtils.h"
#include "engine/bundle/Bundle.h"
#include "engine/bundle/BundleManifest.h"
#include "engine/core/ScopeExit.h"

namespace game::AssetBundleManager {
namespace {

using State = AssetBundleWrapper::State;

// The wrappers are owned here; callers and the dependency lists hold only Refs to them.
struct Registry {
  std::function<bool(std::string_view, std::string_view)> refCheck;
  Ptr<IAssetBundleLoader> loader = New<DefaultAssetBundleLoader>();
  OrderedMap<std::string, Ptr<AssetBundleWrapper>> wrappers;
  Ref<BundleManifest> manifest;
};
Resettable<Registry> registry;

}  // namespace

std::string AssetBundlesPath() {
  return fmt::format("{}/{}", ApplicationUtils::StreamingAssetsPath(), AssetBundlesFolderName);
}

std::function<bool(std::string_view, std::string_view)>& AssetBundleRefCheck() { return registry->refCheck; }

Ptr<IAssetBundleLoader> AssetBundleLoader() { return registry->loader; }

void SetupLoader(Ptr<IAssetBundleLoader> assetBundleLoader) { registry->loader = std::move(assetBundleLoader); }

void LoadManifest() {
  // Closed once read, so that a second call opens the file anew.
  registry->manifest = LoadAssetInAssetBundle<BundleManifest>("AssetBundleManifest", AssetBundlesFolderName, true);
}

Ref<Asset> LoadAssetInAssetBundle(std::string_view assetPath, std::string_view bundleName, bool disposeBundle) {
  const Ref<AssetBundleWrapper> wrapper = GetAssetBundleWrapper(bundleName);
  if (wrapper->BundleState() == State::Unloaded) wrapper->Load();
  // Throws while the bundle is still opening or after a failed open; the guard below does not
  // exist yet, so nothing is closed then.
  Bundle& content = wrapper->Content();
  // Closed also when the asset is damaged, so that a repaired file is read at the next try.
  const ScopeExit dispose([&] {
    if (disposeBundle) wrapper->UnLoad(false);
  });
  return content.Load(assetPath);
}

Ref<AssetBundleWrapper> GetAssetBundleWrapper(std::string_view bundleName) {
  if (bundleName.empty()) throw ArgumentError("GetAssetBundleWrapper:: bundleName null");
  const std::string name(bundleName);
  if (registry->wrappers.contains(name)) return registry->wrappers.at(name);

  const bool isManifest = bundleName == AssetBundlesFolderName;
  if (!isManifest && !registry->manifest) throw StateError("Call LoadManifest before use it.");
  // Registered before its dependencies are, which ends cycles.
  const Ptr<AssetBundleWrapper> wrapper = New<AssetBundleWrapper>(name);
  // If a needs b and b needs a, making a leads to b, whose own request for a finds this entry and
  // goes no deeper.
  registry->wrappers.Add(name, wrapper);
  if (!isManifest) wrapper->InitDependencies(*registry->manifest);
  return wrapper;
}

State GetAssetBundleState(std::string_view bundleName) { return GetAssetBundleWrapper(bundleName)->BundleState(); }

List<Ref<AssetBundleWrapper>> GetLoadedBundleList() {
  return GetKnownBundleList().Where([](const auto& wrapper) { return wrapper->BundleState() == State::Loaded; });
}

List<Ref<AssetBundleWrapper>> GetKnownBundleList() {
  List<Ref<AssetBundleWrapper>> known;
  for (const auto& [name, wrapper] : registry->wrappers) known.emplace_back(wrapper);
  return known;
}

// A file that cannot be opened raises nothing here, but an asynchronous open still under way makes
// this throw.
void CacheAssetBundle(std::string_view bundleName) { GetAssetBundleWrapper(bundleName)->Load(); }

Task<> CacheAssetBundleAsync(std::string bundleName) { co_await GetAssetBundleWrapper(bundleName)->LoadAsync(); }

}  // namespace game::AssetBundleManager
