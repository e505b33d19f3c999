#pragma once

#include "common/Prelude.h"

namespace engine {
class Bundle;
class BundleManifest;
}  // namespace engine

namespace game {

/// One bundle, open or not, and its place among the dependencies. It lives for the run.
class AssetBundleWrapper : public Object {
 public:
  enum class State { Unloaded, Loading, Loaded };

  explicit AssetBundleWrapper(std::string_view bundleName);

  const std::string BundleName;
  /// All that it needs, directly or not, as the manifest said when the wrapper was made.
  List<Ref<AssetBundleWrapper>> DependentWrappers;
  /// Those of the bundles asked for so far that need it.
  List<Ref<AssetBundleWrapper>> BeDependedWrappers;

  State BundleState() const;
  /// Throws, naming the bundle, unless it is open.
  Bundle& Content() const;

  void InitDependencies(const BundleManifest& manifest);
  /// These open the bundle and then its dependencies. One that cannot be opened stays `Unloaded`.
  void Load();
  Task<> LoadAsync();
  void UnLoad(bool unloadAllLoadedObjects);

  std::string ReportInfo() const;
  std::string ToString() const;

 private:
  Task<> OpenAsync();
  std::string_view StateName() const;

  Ref<Bundle> content_;
  bool isLoading_ = false;
};

}  // namespace game
