#pragma once

// Each container has a catalog "assets/AC_<Container>.h", generated from its list in assets/names:
//
//     AC_UI::GetAsset<Sprite>(AC_UI::Items::RandomHead)       AC_UI::GetAssetFromUI<Sprite>(row->Icon)
//     AC_UI::GetAsset<ItemShowView>(AC_UI::Items::ItemShowView, parent)
//
// An asset that code fetches only by name need not be in the list.

#include <optional>
#include <span>

#include "assets/BundleAssetContainer.h"

namespace game {

/// What the generated catalogs share.
struct Catalog {
  std::string_view name;
  std::span<const char* const> items;

  /// The container of that name, made at first use; a failure is tried again at the next.
  static BundleAssetContainer& ContainerNamed(std::string_view name);

  BundleAssetContainer& Container() const;
  std::string_view NameOf(int value) const;
  int Parse(std::string_view text) const;
  std::optional<int> TryParse(std::string_view text) const;
};

namespace AssetContainerCollector {
/// Lets containers be found by name. Runs before the first scene.
void Install();
}  // namespace AssetContainerCollector

namespace AssetBundleRefChecker {
void Install();
/// Interface and character bundles may be depended on only if they are the shared ones.
bool AssetBundleRefCheck(std::string_view parent, std::string_view target);
/// The shared character bundles.
Ptr<BundleAssetContainer::NameSet> exclusiveCha();
}  // namespace AssetBundleRefChecker

/// Gives the containers their pools, default assets and holders. Once per run, after the last `LoadManifest`.
void SetupAssetContainers();

}  // namespace game
