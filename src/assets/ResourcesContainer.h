#pragma once

#include "assets/AssetContainer.h"

namespace game {

/// A container whose assets are among the package's built-in resources.
class ResourcesContainer : public AssetContainer {
 public:
  explicit ResourcesContainer(std::string_view configName);

  void CacheAsset(std::string_view assetName) override;
  Task<> CacheAssetAsync(std::string assetName) override;
  std::string GetLoadingPath(std::string_view assetName) const override;
};

}  // namespace game
