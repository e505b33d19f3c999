/*
 * Tracks whether one bundle is open and opens it together with what it needs. The state is not
 * stored but worked out from the content and the loading flag, which the synchronous and
 * asynchronous paths share. InitDependencies links the wrappers in both directions when a wrapper
 * is made, and the two load methods later walk that list, asking the manager's current loader for
 * each bundle.
 */
#include "assets/AssetBundleWrapper.h"

#include "assets/AssetBundleLoader.h"
#include "assets/AssetBundleManager.h"
#include "engine/bundle/Bundle.h"
#include "engine/bundle/BundleManifest.h"
#include "engine/core/ScopeExit.h"
#include "engine/tasks/Waits.h"

namespace game {
namespace {

std::string NamesOf(const List<Ref<AssetBundleWrapper>>& wrappers) {
  std::vector<std::string_view> names;
  for (const auto& wrapper : wrappers) names.push_back(wrapper->BundleName);
  return fmt::format("[{}]", fmt::join(names, ", "));
}

}  // namespace

AssetBundleWrapper::AssetBundleWrapper(std::string_view bundleName) : BundleName(bundleName) {}

// Content wins over the flag, so a bundle counts as loaded from the moment its content is set,
// even if the flag is still up.
AssetBundleWrapper::State AssetBundleWrapper::BundleState() const {
  return content_ ? State::Loaded : isLoading_ ? State::Loading : State::Unloaded;
}

Bundle& AssetBundleWrapper::Content() const {
  if (content_) return *content_;
  throw IoError(fmt::format("the bundle {} {}", BundleName, isLoading_ ? "is still opening" : "cannot be opened"));
}

void AssetBundleWrapper::InitDependencies(const BundleManifest& manifest) {
  for (const std::string& name : manifest.AllDependencies(BundleName)) {
    const Ref<AssetBundleWrapper> dependency = AssetBundleManager::GetAssetBundleWrapper(name);
    // A repeated name is skipped before the check and the back link, so neither is done twice.
    if (DependentWrappers.Contains(dependency)) continue;
    DependentWrappers.push_back(dependency);
    const auto& isAllowed = AssetBundleManager::AssetBundleRefCheck();
    // With no check set, every dependency passes. A refused one is logged but stays linked, and is
    // opened like the others.
    if (isAllowed && !isAllowed(BundleName, name))
      Log::Error("检测到资源包非法引用 {} -> {}, 请截图上报！", BundleName, name);
    dependency->BeDependedWrappers.push_back(this);
  }
}

// The dependency lists are transitive, so one flat walk reaches every bundle once, even in a cycle that fails to open.
void AssetBundleWrapper::Load() {
  if (BundleState() == State::Loaded) return;
  if (isLoading_) throw StateError(fmt::format("AssetBundleWrapper::Load failed, {}, {}", BundleName, StateName()));
  // A failed open leaves the content empty, and the dependencies are tried all the same.
  content_ = AssetBundleManager::AssetBundleLoader()->Load(BundleName);
  for (const auto& dependency : DependentWrappers) {
    if (dependency->BundleState() != State::Unloaded) continue;
    dependency->content_ = AssetBundleManager::AssetBundleLoader()->Load(dependency->BundleName);
  }
}

Task<> AssetBundleWrapper::LoadAsync() {
  while (BundleState() == State::Loading) co_await NextFrame();
  // If the open waited for above failed, the state is Unloaded again and this call makes its own
  // attempt.
  if (BundleState() == State::Loaded) co_return;
  co_await OpenAsync();
  for (const auto& dependency : DependentWrappers) {
    if (dependency->BundleState() == State::Unloaded) co_await dependency->OpenAsync();
  }
}

Task<> AssetBundleWrapper::OpenAsync() {
  isLoading_ = true;
  // Lowered on an exception too, or the wrapper would stay in Loading and later callers would wait
  // forever. On success the content is set before this runs, so no caller sees Unloaded in
  // between.
  const ScopeExit done([this] { isLoading_ = false; });
  // Held for the whole wait, so that SetupLoader can replace the loader meanwhile without
  // destroying the one in use.
  const Ptr<IAssetBundleLoader> loader = AssetBundleManager::AssetBundleLoader();
  const Ref<Bundle> opened = co_await loader->LoadAsync(BundleName);
  content_ = opened;
}

// Closes this bundle alone and leaves its dependencies open; one that is not open is left as it
// is.
void AssetBundleWrapper::UnLoad(bool unloadAllLoadedObjects) {
  if (BundleState() == State::Loading) {
    throw StateError(fmt::format("AssetBundleWrapper::UnLoad failed, {}, {}", BundleName, StateName()));
  }
  if (content_) content_->Unload(unloadAllLoadedObjects);
}

std::string AssetBundleWrapper::ReportInfo() const {
  return fmt::format("{}: {} \n--->{}\n<---{}", BundleName, StateName(), NamesOf(DependentWrappers),
                     NamesOf(BeDependedWrappers));
}

std::string AssetBundleWrapper::ToString() const { return BundleName; }

std::string_view AssetBundleWrapper::StateName() const {
  // The order must follow the State enum, whose value is the index.
  constexpr std::string_view kNames[] = {"Unloaded", "Loading", "Loaded"};
  return kNames[std::to_underlying(BundleState())];
}

}  // namespace game
