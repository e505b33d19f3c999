#pragma once

#include "assets/AssetContainer.h"

namespace game {

class AssetBundleWrapper;

/// A container whose assets lie in bundles. Nodes made from a bundle can hold it, and with automatic collection on it
/// is unloaded after its last holder is destroyed.
class BundleAssetContainer : public AssetContainer {
 public:
  using NameSet = std::set<std::string, std::less<>>;

  explicit BundleAssetContainer(std::string_view configName);

  /// An asynchronous load is under way; nothing is unloaded meanwhile.
  bool IsBusy() const;
  std::string GetBundleName(std::string_view assetName) const;

  void CacheAsset(std::string_view assetName) override;
  Task<> CacheAssetAsync(std::string assetName) override;
  std::string GetLoadingPath(std::string_view assetName) const override;
  std::string ReportDetailInfo() const override;

  /// Forgets the bundle's cached assets and unloads it.
  Task<> KillBundle(std::string_view bundleName, bool unloadAllLoadedObjects);
  Task<> KillBundle(Ref<AssetBundleWrapper> bundleWrapper, bool unloadAllLoadedObjects);

  BundleAssetContainer& SetAutoGC(bool autoGC);
  /// Bundles that are never collected. The set is shared, not copied.
  BundleAssetContainer& SetGCWhiteList(Ptr<NameSet> whiteList);
  /// A node holds one bundle; later calls for it do nothing.
  void SetGameObjectBundleRef(Ref<Node> target, std::string_view bundleName, std::string_view keyInfo);
  void RetainAssetBundle(std::string_view bundleName, std::string_view keyInfo);
  void ReleaseAssetBundle(std::string_view bundleName, std::string_view keyInfo);
  Task<> ExecuteAssetBundleGC();

 private:
  static bool CanUnload(Ref<AssetBundleWrapper> target, const List<Ref<AssetBundleWrapper>>& pendingKill);

  int curAsyncTask_ = 0;
  /// The keys of each bundle's holders.
  std::map<std::string, List<std::string>, std::less<>> bundleRefTable_;
  bool autoGC_ = false;
  Ptr<NameSet> whiteList_ = New<NameSet>();
};

/// Holds a bundle from its node's first activation until the frame after the node's destruction.
class GameObjectBundleRef : public Component {
 public:
  void Set(std::string_view pTargetBundleName, std::string_view pContainerName, std::string_view pKeyInfo);
  BundleAssetContainer& Container() const;

 private:
  void OnCreate() override;
  void OnDestroy() override;
  Task<> ReleaseLater();

  std::string containerName_, targetBundleName_, keyInfo_, nodeName_;
  bool hasAwake_ = false, hasSet_ = false;
};

}  // namespace game
