#pragma once

#include <map>

#include "assets/AssetBundleManager.h"
#include "assets/Catalog.h"
#include "common/text/Format.h"
#include "engine/bundle/BundleManifest.h"
#include "engine/io/Files.h"
#include "support/EngineTest.h"

namespace game {

/// A package folder whose bundles, manifest and catalogs a test writes itself, to shape each fault exactly.
class BundleFolder : public test::EngineTest {
 protected:
  struct Entry {
    std::string name, type, path, bytes;
  };
  /// An item of a catalog: its name, and the bundle that holds it at "Assets/<name>".
  struct Listed {
    std::string name, bundle;
  };

  BundleFolder();
  ~BundleFolder() override;

  static Entry Text(const std::string& name, const std::string& bytes = "");
  static Entry Prefab(const std::string& name, const std::string& xml = "<Node/>");

  std::filesystem::path BundlePath(std::string_view bundle) const;
  void WriteBundle(const std::string& name, const std::vector<Entry>& entries);
  /// Lists every bundle's direct and indirect dependencies, as the packer does, and reads the manifest.
  void WriteManifest(const std::map<std::string, std::vector<std::string>>& dependencies);
  void WriteCatalog(const std::string& container, const std::vector<Listed>& items);
  /// The bundles that hold the listed items, each with a text asset per item.
  void WriteBundlesOf(const std::vector<Listed>& items);

  static AssetBundleWrapper::State StateOf(std::string_view bundle);
};

}  // namespace game
