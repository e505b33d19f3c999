/*
 * Serves assets by name from a catalog that is read once, at construction. A fetch settles the
 * name, falling back on a default for the wanted type, has the asset cached, and then hands out
 * the asset itself, a template's prototype or a copy of it. How an asset gets into the cache is
 * left to derived classes, since the caching methods here only throw; AddToCache and
 * CacheWhenLoaded are there for them to build on. Copies come from the pool if one was enabled and
 * should go back through ReleaseToGameObjectPool.
 */
#include "assets/AssetContainer.h"

#include <cxxabi.h>

#include "assets/AssetBundleManager.h"
#include "common/device/FilePathUtils.h"
#include "common/pool/GameObjectPool.h"
#include "common/text/Strings.h"
#include "engine/bundle/BundleFormat.h"
#include "engine/core/ScopeExit.h"
#include "engine/scene/Template.h"

namespace game {
namespace {

// Every row is checked before the first item is built, so one row of the wrong width rejects the
// whole catalog. No rows at all give an empty catalog, not an error.
Ptr<Asset> DecodeCatalog(const AssetData& data) {
  constexpr size_t kColumns = 5;
  const auto rows = bundle_format::DecodeRows(data.bytes);
  const auto catalog = New<AssetItemConfig>();
  if (!rows || std::ranges::any_of(*rows, [](const auto& row) { return row.size() != kColumns; })) {
    throw FormatError(fmt::format("the catalog {} is damaged", data.path));
  }
  // The columns are matched to the item's fields by position, so their order must stay that of the
  // struct.
  for (const auto& row : *rows) catalog->Items.push_back({row[0], row[1], row[2], row[3], row[4]});
  return catalog;
}
// Nothing refers to this object by name: constructing it is what ties the catalog's type name to
// its decoder.
const AssetDecoder kCatalogDecoder(AssetItemConfig::kTypeName, DecodeCatalog);

// The type's name without its namespaces, for messages: "engine::Image" gives "Image". A name with
// no colon is kept whole, because rfind then returns npos and adding 1 wraps to 0.
std::string ShortName(const std::type_info& type) {
  // The demangler allocates with malloc, hence free as the deleter. On failure it returns null,
  // and the raw name is used instead.
  const std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                    std::free);
  const std::string_view full = name ? name.get() : type.name();
  return std::string(full.substr(full.rfind(':') + 1));
}

[[noreturn]] void ThrowNotImplemented(std::string_view operation) { throw NotImplementedError(std::string(operation)); }

}  // namespace

std::string AssetItem::ItemFilePath() const { return FilePathUtils::ToAbsolutePath(AssetPath); }
std::string AssetItem::ToString() const { return AssetPath; }

// These three hooks start out empty and must be set before use; calling an empty std::function
// throws.
std::function<Ref<AssetContainer>(std::string_view)> AssetContainer::GetContainerByName;
std::function<List<Ref<AssetContainer>>()> AssetContainer::GetAllContainers;
std::function<List<std::string>()> AssetContainer::GetAllContainerTypes;

std::string AssetContainer::GetConfigAssetPath(std::string_view configName) {
  return fmt::format("{}/{}.asset", ConfigFolderPath, configName);
}

// The bundle name is lower-cased, while the asset path above keeps the case of the config name.
std::string AssetContainer::GetConfigBundleName(std::string_view configName) {
  return ToLower(fmt::format("{}_{}", ConfigBundleNamePrefix, configName));
}

// Reads the catalog at once, so the bundle manifest must be loaded beforehand, and a missing or
// damaged catalog makes construction throw.
AssetContainer::AssetContainer(std::string_view configName) : ConfigName(configName) { LoadAssetConfig(); }

void AssetContainer::LoadAssetConfig() {
  const std::string path = GetConfigAssetPath(ConfigName), bundle = GetConfigBundleName(ConfigName);
  const auto catalog = AssetBundleManager::LoadAssetInAssetBundle<AssetItemConfig>(path, bundle, true);
  // Also reached when the bundle opens but holds no such asset.
  if (!catalog) throw IoError(fmt::format("{} not found, bundle:{}!", path, bundle));
  for (const AssetItem& item : catalog->Items) {
    assetsList_.push_back(item.ItemName);
    // Names are the keys of every fetch, so a duplicate is refused instead of one entry silently
    // hiding the other.
    if (!assetsDic_.emplace(item.ItemName, item).second)
      throw KeyError(fmt::format("{} lists {} twice", path, item.ItemName));
    // An item without a bundle can still be looked up by name; it is only left out of the grouping
    // by bundle.
    if (item.AssetBundleName.empty()) continue;
    if (!bundleAssets_.contains(item.AssetBundleName)) bundleAssets_.Add(item.AssetBundleName, {});
    bundleAssets_.at(item.AssetBundleName).push_back(item);
  }
}

const std::map<std::string, AssetItem, std::less<>>& AssetContainer::AssetsDic() const { return assetsDic_; }
const List<std::string>& AssetContainer::AssetsList() const { return assetsList_; }
const OrderedMap<std::string, List<AssetItem>>& AssetContainer::BundleAssets() const { return bundleAssets_; }
bool AssetContainer::IsInContainer(std::string_view assetName) const { return assetsDic_.contains(assetName); }

AssetContainer& AssetContainer::SetDefaultAsset(const std::type_info& type, std::string_view assetName) {
  // The first default for a type stays: emplace changes nothing when the key exists, and the error
  // names the asset already set. Whether the catalog lists the asset is not checked here.
  const auto [entry, added] = defaultAssetTable_.emplace(type, assetName);
  if (!added) throw StateError(fmt::format("Default {} asset is already exist: {}", ShortName(type), entry->second));
  return *this;
}

AssetContainer& AssetContainer::SetGetAssetCallback(GetAssetCallback getAssetCallback) {
  getAssetCallback_ = std::move(getAssetCallback);
  return *this;
}

AssetContainer& AssetContainer::InitInspector() {
  // Makes repeated calls harmless, so EnableGameObjectPool can call this whether or not the node
  // exists.
  if (inspector_) return *this;
  inspector_ = Node::Create(fmt::format("[AssetContainer: {}]", ConfigName));
  inspector_->Add<AssetContainerComponent>()->Container = this;
  inspector_->MakePersistent();
  return *this;
}

AssetContainer& AssetContainer::EnableGameObjectPool(const Ptr<ICacheProcessor>& cacheProcessor) {
  // Must come first, since the pool is created with the inspector node.
  InitInspector();
  pool_ =
      (cacheProcessor ? GameObjectPool::CreateRaw : GameObjectPool::CreateSetActivePool)(ConfigName, inspector_, true);
  if (cacheProcessor) pool_->CacheProcessor = cacheProcessor;
  return *this;
}

Ref<GameObjectPool> AssetContainer::Pool() const { return pool_; }

void AssetContainer::ReleaseToGameObjectPool(Ref<Node> instance) {
  if (!instance) return;
  // With a pool, the copy goes back for reuse; the lines below are only for a container without
  // one.
  if (pool_) return pool_->Release(instance);
  instance->Destroy();
  // At shut-down the pool may go before the nodes that give their copies back.
  if (pool_.WasDestroyed()) return;
  Log::Error("AssetContainer:Release {} in {} but GameObject pool not found, please call 'EnableGameObjectPool' first",
             instance->Name(), ConfigName);
}

void AssetContainer::ClearGameObjectPool() {
  if (pool_) pool_->ClearAll();
}

std::string AssetContainer::HandleDefaultAsset(const Kind& kind, std::string_view assetName) const {
  if (IsInContainer(assetName)) return std::string(assetName);
  // Looked up by exact type, so a default set for a base class does not serve a derived one.
  const auto fallback = defaultAssetTable_.find(*kind.type);
  if (fallback == defaultAssetTable_.end() || fallback->second.empty()) {
    throw KeyError(fmt::format("{} not found in {}, and haven't set default asset for {} yet.", assetName, ConfigName,
                               ShortName(*kind.type)));
  }
  Log::Warning("AssetContainer {} not found in {}, use default asset {} instead!", assetName, ConfigName,
               fallback->second);
  return fallback->second;
}

Ref<Object> AssetContainer::Fetch(Kind kind, std::string_view assetName, Ref<Node> trans, bool dontInstantiate) {
  if (assetName.empty()) return {};
  const std::string name = HandleDefaultAsset(kind, assetName);
  // Called on every fetch, also for a name cached before. An override therefore has to check
  // HasCached itself, as AddToCache throws on a live entry, and must leave the asset cached, or
  // the hand-out below throws.
  CacheAsset(name);
  return HandOut(kind, name, trans, dontInstantiate);
}

// The name is taken by value because it must outlive the waits in this coroutine, when a caller's
// string may be gone.
Task<Ref<Object>> AssetContainer::FetchAsync(Kind kind, std::string assetName, Ref<Node> trans, bool dontInstantiate) {
  if (assetName.empty()) co_return nullptr;
  const std::string name = HandleDefaultAsset(kind, assetName);
  co_await CacheAssetAsync(name);
  // The copy would have nowhere to go, and whoever wanted it is gone too.
  if (trans.WasDestroyed()) co_await Never();
  co_return HandOut(kind, name, trans, dontInstantiate);
}

Ref<Object> AssetContainer::HandOut(const Kind& kind, const std::string& assetName, Ref<Node> trans,
                                    bool dontInstantiate) {
  const Ref<Object> result = GetAssetFromCache(kind, assetName, trans, dontInstantiate);
  // Runs for each hand-out, with the name actually used: the default's, if the requested asset was
  // missing.
  if (getAssetCallback_) getAssetCallback_(result, assetName, dontInstantiate);
  return result;
}

Ref<Object> AssetContainer::GetAssetFromCache(const Kind& kind, const std::string& assetName, Ref<Node> trans,
                                              bool dontInstantiate) {
  if (!HasCached(assetName)) throw KeyError(fmt::format("{} is not cached in {}", assetName, ConfigName));
  const Ref<Asset> asset = cachedAssets_.at(assetName);
  const Ref<Template> source = asset.As<Template>();
  if (!source) {
    if (kind.isComponent) throw ArgumentError(fmt::format("{} is no template, so it has no components", assetName));
    // An asset that is no template is shared, not copied, so the parent node and dontInstantiate
    // play no part.
    return kind.pick(*asset);
  }
  const Ref<Node> prototype = source->Prototype();
  // This is the shared prototype itself, not a copy. Changes made to it would show in copies made
  // later.
  if (dontInstantiate) return kind.pick(*prototype);
  // From a template, only the node or one of its components can be asked for.
  if (!kind.isComponent && *kind.type != typeid(Node)) {
    throw ArgumentError(
        fmt::format("fetching {} from a GameObject prefab {} is not allowed", ShortName(*kind.type), assetName));
  }
  // Pooled or fresh, the whole node is produced first; pick then takes the wanted part from it.
  return kind.pick(*(pool_ ? pool_->Get(prototype, trans) : prototype->Instantiate(trans)));
}

void AssetContainer::CacheAsset(std::string_view) { ThrowNotImplemented("CacheAsset"); }

Task<> AssetContainer::CacheAssetAsync(std::string) {
  ThrowNotImplemented("CacheAssetAsync");
  // Never reached, but it makes this a coroutine, so the exception is raised inside the task and
  // not by the plain call.
  co_return;
}

std::string AssetContainer::GetLoadingPath(std::string_view) const { ThrowNotImplemented("GetLoadingPath"); }
std::string AssetContainer::ReportDetailInfo() const { ThrowNotImplemented("ReportDetailInfo"); }
std::string AssetContainer::ToString() const { return ConfigName; }

// An asset whose bundle was unloaded behind the container's back counts as not cached.
bool AssetContainer::HasCached(std::string_view assetName) const {
  const auto cached = cachedAssets_.find(assetName);
  return cached != cachedAssets_.end() && cached->second;
}

List<std::string> AssetContainer::GetAllCachedAssets() const {
  List<std::string> names;
  for (const auto& [name, asset] : cachedAssets_) {
    // The same test as in HasCached: entries whose asset is gone stay in the map but are not
    // listed.
    if (asset) names.push_back(name);
  }
  return names;
}

void AssetContainer::AddToCache(std::string_view assetName, Ref<Asset> loadedAsset) {
  if (!loadedAsset) {
    throw IoError(
        fmt::format("AddToCache: {}资源找不到。是因为资源配置的路径和实际路径不一致，建议重新刷新资源配置", assetName));
  }
  // Only a live entry counts as a duplicate; one whose asset was unloaded may be filled again.
  if (HasCached(assetName)) throw KeyError(fmt::format("{} is cached already", assetName));
  // Assigned, not emplaced, because a dead entry may still hold the key, and emplace would keep
  // it.
  cachedAssets_[std::string(assetName)] = loadedAsset;
}

Task<> AssetContainer::CacheWhenLoaded(std::string assetName, Task<Ref<Asset>> load) {
  LoadingAssets.insert(assetName);
  // Runs when the load fails too, so a failed name does not stay marked as loading. On success the
  // asset is in the cache before the mark goes.
  const ScopeExit done([&] { LoadingAssets.erase(assetName); });
  AddToCache(assetName, co_await load);
}

void AssetContainer::RemoveCachedAsset(std::string_view assetName) {
  const auto cached = cachedAssets_.find(assetName);
  if (cached == cachedAssets_.end()) return;
  // Taken before the erase, which invalidates the iterator.
  const Ref<Template> source = cached->second.As<Template>();
  cachedAssets_.erase(cached);
  // Copies are made from a built prototype, so an unbuilt template has none in the pool to clear.
  if (source && pool_ && source->IsBuilt()) pool_->ClearOnePrefab(source->Prototype());
}

}  // namespace game
