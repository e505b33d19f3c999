#pragma once

#include <functional>
#include <typeindex>

#include "common/Prelude.h"
#include "common/containers/OrderedMap.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Component.h"

namespace game {

class GameObjectPool;
class ICacheProcessor;
struct PreloadRequest;

/// One entry of a catalog.
struct AssetItem {
  std::string ItemName, AssetPath, AssetBundleName, SpriteAtlasName, AssetTypeName;

  std::string ItemFilePath() const;
  std::string ToString() const;
};

class AssetItemConfig : public Asset {
 public:
  static constexpr std::string_view kTypeName = "AssetItemConfig";
  List<AssetItem> Items;
};

/// A named set of assets described by a catalog. It caches what it loads, and hands out copies of templates.
class AssetContainer : public Object {
 public:
  static constexpr std::string_view ConfigFolderPath = "Assets/Etc/AssetContainer_Auto";
  static constexpr std::string_view ConfigBundleNamePrefix = "assetcontainer";

  using GetAssetCallback = std::function<void(Ref<Object> result, std::string_view assetName, bool dontInstantiate)>;
  using Progress = std::function<void(float fraction, std::string_view assetName)>;

  /// Filled by `AssetContainerCollector::Install`.
  static std::function<Ref<AssetContainer>(std::string_view name)> GetContainerByName;
  static std::function<List<Ref<AssetContainer>>()> GetAllContainers;
  /// The catalogs' names, such as "AC_UI".
  static std::function<List<std::string>()> GetAllContainerTypes;

  static std::string GetConfigAssetPath(std::string_view configName);
  static std::string GetConfigBundleName(std::string_view configName);

  /// Caches the requests' assets one after another, reporting before each. A failing asset is logged and skipped.
  static Task<> PreLoadContainers(Progress onProgress, List<Ptr<PreloadRequest>> requests);
  static List<Ptr<PreloadRequest>> CreateRequestsByBundleList(const List<std::string>& bundleList,
                                                              const List<Ref<AssetContainer>>& containers);

  const std::string ConfigName;

  const std::map<std::string, AssetItem, std::less<>>& AssetsDic() const;
  const List<std::string>& AssetsList() const;
  const OrderedMap<std::string, List<AssetItem>>& BundleAssets() const;
  bool IsInContainer(std::string_view assetName) const;

  /// `T` is an asset, `Node` or a component. A template gives a copy under `trans`, or with `dontInstantiate` itself.
  /// An empty name gives none, and an unlisted one the default of exactly that type, or an error.
  template <class T>
  Ref<T> GetAsset(std::string_view assetName, Ref<Node> trans = {}, bool dontInstantiate = false) {
    return static_cast<T*>(Fetch(KindOf<T>(), assetName, trans, dontInstantiate).Get());
  }
  template <class T>
  Task<Ref<T>> GetAssetAsync(std::string assetName, Ref<Node> trans = {}, bool dontInstantiate = false) {
    const Ref<Object> result = co_await FetchAsync(KindOf<T>(), assetName, trans, dontInstantiate);
    co_return static_cast<T*>(result.Get());
  }

  template <class T>
  AssetContainer& SetDefaultAsset(std::string_view assetName) {
    return SetDefaultAsset(typeid(T), assetName);
  }
  AssetContainer& SetGetAssetCallback(GetAssetCallback getAssetCallback);
  AssetContainer& InitInspector();
  AssetContainer& EnableGameObjectPool(const Ptr<ICacheProcessor>& cacheProcessor = {});

  Ref<GameObjectPool> Pool() const;
  void ReleaseToGameObjectPool(Ref<Node> instance);
  void ClearGameObjectPool();

  virtual void CacheAsset(std::string_view assetName);
  virtual Task<> CacheAssetAsync(std::string assetName);
  Task<> CacheAssetsAsync(List<std::string> assetNames, Progress onProgress = {});
  bool HasCached(std::string_view assetName) const;
  List<std::string> GetAllCachedAssets() const;
  void RemoveCachedAsset(std::string_view assetName);

  virtual std::string GetLoadingPath(std::string_view assetName) const;
  virtual std::string ReportDetailInfo() const;
  std::string ToString() const;

 protected:
  /// Reads the catalog; throws when it is missing.
  explicit AssetContainer(std::string_view configName);

  void AddToCache(std::string_view assetName, Ref<Asset> loadedAsset);
  /// Marks the name as loading until the load ends, then caches what it gave.
  Task<> CacheWhenLoaded(std::string assetName, Task<Ref<Asset>> load);

  std::set<std::string, std::less<>> LoadingAssets;

 private:
  /// The type that a fetch asks for.
  struct Kind {
    const std::type_info* type;
    bool isComponent;
    Object* (*pick)(Object&);
  };

  template <class T>
  static Kind KindOf() {
    constexpr bool kIsComponent = std::is_base_of_v<Component, T>;
    return {&typeid(T), kIsComponent, [](Object& object) -> Object* {
              if constexpr (kIsComponent) {
                return static_cast<Node&>(object).RawGet<T>();
              } else {
                return dynamic_cast<T*>(&object);
              }
            }};
  }

  void LoadAssetConfig();
  AssetContainer& SetDefaultAsset(const std::type_info& type, std::string_view assetName);
  std::string HandleDefaultAsset(const Kind& kind, std::string_view assetName) const;
  Ref<Object> Fetch(Kind kind, std::string_view assetName, Ref<Node> trans, bool dontInstantiate);
  Task<Ref<Object>> FetchAsync(Kind kind, std::string assetName, Ref<Node> trans, bool dontInstantiate);
  Ref<Object> HandOut(const Kind& kind, const std::string& assetName, Ref<Node> trans, bool dontInstantiate);
  Ref<Object> GetAssetFromCache(const Kind& kind, const std::string& assetName, Ref<Node> trans, bool dontInstantiate);

  std::map<std::string, AssetItem, std::less<>> assetsDic_;
  List<std::string> assetsList_;
  OrderedMap<std::string, List<AssetItem>> bundleAssets_;
  std::map<std::type_index, std::string> defaultAssetTable_;
  std::map<std::string, Ref<Asset>, std::less<>> cachedAssets_;
  GetAssetCallback getAssetCallback_;
  Ref<Node> inspector_;
  Ref<GameObjectPool> pool_;
};

/// On the persistent node that a container keeps its pool under.
class AssetContainerComponent : public Component {
 public:
  Ref<AssetContainer> Container;
};

struct PreloadRequestConfig {
  std::string ContainerName;
  List<std::string> AssetList;

  /// Reads a JSON array of these.
  static List<PreloadRequestConfig> ParseList(std::string_view json);
};

struct PreloadRequest {
  PreloadRequest() = default;
  explicit PreloadRequest(const PreloadRequestConfig& config);

  Ref<AssetContainer> Container;
  List<std::string> AssetNames;

  std::string ToString() const;
};

}  // namespace game
