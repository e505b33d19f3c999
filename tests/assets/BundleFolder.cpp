/*
 * Turns plain entries and name lists into bundle files that the asset code can open. The manifest
 * and the catalogs are bundles too, each holding a single asset of encoded rows, so all writing
 * ends in WriteBundle. A test writes its bundles, then the manifest, which is loaded at once.
 */
#include "BundleFolder.h"

#include "engine/bundle/BundleFormat.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"

namespace game {

namespace format = engine::bundle_format;

BundleFolder::BundleFolder() {
  Folders::SetPackage(Folder().string());
  std::filesystem::create_directories(Folder() / AssetBundleManager::AssetBundlesFolderName);
  AssetContainerCollector::Install();
  AssetBundleRefChecker::Install();
}

// The package path is static and outlives the fixture, so it must not go on pointing at this
// test's folder.
BundleFolder::~BundleFolder() { Folders::SetPackage({}); }

// Empty bytes select the default, so Text("one") holds "text of one" and an asset without content
// cannot be made this way.
BundleFolder::Entry BundleFolder::Text(const std::string& name, const std::string& bytes) {
  return {name, "TextAsset", "Assets/" + name, bytes.empty() ? "text of " + name : bytes};
}

BundleFolder::Entry BundleFolder::Prefab(const std::string& name, const std::string& xml) {
  return {name, "Template", "Assets/" + name, xml};
}

std::filesystem::path BundleFolder::BundlePath(std::string_view bundle) const {
  return Folder() / AssetBundleManager::AssetBundlesFolderName /
         Concat(bundle, AssetBundleManager::AssetBundleFileExtension);
}

// Size and checksum describe the compressed block, not the entry's bytes. The index holds sizes
// but no offsets, so the blocks must follow the head in the order of the entries.
void BundleFolder::WriteBundle(const std::string& name, const std::vector<Entry>& entries) {
  format::Index index{name, {}};
  std::string blocks;
  for (const Entry& entry : entries) {
    const std::string block = format::Compress(entry.bytes);
    index.entries.push_back(
        {entry.name, entry.type, entry.path, "test", static_cast<uint32_t>(block.size()), format::Checksum(block)});
    blocks += block;
  }
  Files::WriteAllText(BundlePath(name).string(), format::EncodeHead(index) + blocks);
}

// A row is the bundle followed by its dependencies: {"a", {"b", "c"}} becomes a, b, c. Nothing is
// added here, so the caller has to list the indirect ones itself.
void BundleFolder::WriteManifest(const std::map<std::string, std::vector<std::string>>& dependencies) {
  format::Rows rows;
  for (const auto& [bundle, needs] : dependencies) {
    rows.push_back({bundle});
    rows.back().insert(rows.back().end(), needs.begin(), needs.end());
  }
  const std::string name{BundleManifest::kTypeName};
  WriteBundle(std::string(AssetBundleManager::AssetBundlesFolderName), {{name, name, name, format::EncodeRows(rows)}});
  AssetBundleManager::LoadManifest();
}

// Writes the catalog alone; the bundles it names come from WriteBundlesOf or WriteBundle. The path
// in a row has to match the one that Text and Prefab give.
void BundleFolder::WriteCatalog(const std::string& container, const std::vector<Listed>& items) {
  format::Rows rows;
  for (const Listed& item : items) rows.push_back({item.name, "Assets/" + item.name, item.bundle, "", ""});
  WriteBundle(AssetContainer::GetConfigBundleName(container),
              {{container, std::string(AssetItemConfig::kTypeName), AssetContainer::GetConfigAssetPath(container),
                format::EncodeRows(rows)}});
}

void BundleFolder::WriteBundlesOf(const std::vector<Listed>& items) {
  std::map<std::string, std::vector<Entry>> bundles;
  // Grouped first, because WriteBundle writes a bundle's whole file in one go.
  for (const Listed& item : items) bundles[item.bundle].push_back(Text(item.name));
  for (const auto& [bundle, entries] : bundles) WriteBundle(bundle, entries);
}

AssetBundleWrapper::State BundleFolder::StateOf(std::string_view bundle) {
  return AssetBundleManager::GetAssetBundleState(bundle);
}

}  // namespace game
