#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/scene/Asset.h"

namespace engine {

/// Which bundles each bundle needs.
class BundleManifest : public Asset {
 public:
  static constexpr std::string_view kTypeName = "AssetBundleManifest";

  /// Direct and indirect ones; empty for a bundle that it does not know.
  std::vector<std::string> AllDependencies(std::string_view bundleName) const;

  std::map<std::string, std::vector<std::string>, std::less<>> dependencies;
};

}  // namespace engine
