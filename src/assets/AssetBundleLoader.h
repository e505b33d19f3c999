#pragma once

#include "common/Prelude.h"

namespace engine {
class Bundle;
}

namespace game {

/// Turns a bundle's name into an open bundle. A file that is missing or unreadable gives none.
class IAssetBundleLoader {
 public:
  virtual ~IAssetBundleLoader() = default;
  virtual Ref<Bundle> Load(std::string_view bundleName) = 0;
  virtual Task<Ref<Bundle>> LoadAsync(std::string bundleName) = 0;
};

/// Opens the bundles of the installed package. Override the path to take some from elsewhere.
class DefaultAssetBundleLoader : public IAssetBundleLoader {
 public:
  Ref<Bundle> Load(std::string_view bundleName) final;
  Task<Ref<Bundle>> LoadAsync(std::string bundleName) final;
  virtual std::string GetLoadingPath(std::string_view bundleName) const;
};

}  // namespace game
