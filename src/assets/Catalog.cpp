/*
 * Makes bundle containers on first request, translates between item names and their positions, and
 * plugs both the containers and a dependency rule into the asset layer. The `Install` functions
 * only store callbacks; a container is built when one of them, or a catalog, asks for it.
 * `SetupAssetContainers` then configures the individual containers.
 */
#include "assets/Catalog.h"

#include "assets/AC_Battle.h"
#include "assets/AC_Characters.h"
#include "assets/AC_CityBuild.h"
#include "assets/AC_UI.h"
#include "assets/AssetBundleManager.h"
#include "engine/render/Sprite.h"

namespace game {
namespace {

#define CATALOG(Name) #Name,
constexpr std::string_view kContainerNames[] = {
#include "assets/Catalogs.inc"
};
#undef CATALOG

Resettable<std::map<std::string, Ptr<BundleAssetContainer>, std::less<>>> containers;

struct SharedCharacters {
  // The collection whitelist and the dependency check share this one set, so a change to it
  // reaches both.
  Ptr<BundleAssetContainer::NameSet> names =
      New<BundleAssetContainer::NameSet>(BundleAssetContainer::NameSet{"cha_k005_k006"});
};
Resettable<SharedCharacters> sharedCharacters;

void HoldCharacterBundle(Ref<Object> result, std::string_view assetName, bool dontInstantiate) {
  const Ref<Node> made = result.As<Node>();
  // Only a fresh copy holds the bundle. A template handed out as itself, or an asset that is not a
  // node, gets no holder.
  if (!made || dontInstantiate) return;
  BundleAssetContainer& container = AC_Characters::Container();
  // The address in the key tells apart copies that have the same name.
  container.SetGameObjectBundleRef(made, container.GetBundleName(assetName),
                                   fmt::format("{} {}", made->Name(), fmt::ptr(made.Get())));
}

}  // namespace

BundleAssetContainer& Catalog::ContainerNamed(std::string_view name) {
  if (const auto found = containers->find(name); found != containers->end()) return *found->second;
  return *containers->emplace(name, New<BundleAssetContainer>(name)).first->second;
}

BundleAssetContainer& Catalog::Container() const { return ContainerNamed(name); }

std::string_view Catalog::NameOf(int value) const {
  // The cast turns a negative value into a huge one, so a single comparison rejects both ends: -1
  // becomes the largest `size_t`.
  if (static_cast<size_t>(value) >= items.size()) ThrowBadIndex(value, items.size());
  return items[value];
}

int Catalog::Parse(std::string_view text) const {
  if (const auto value = TryParse(text)) return *value;
  throw Error(fmt::format("ParseTo{}ItemQuick::{} not found", name, text));
}

std::optional<int> Catalog::TryParse(std::string_view text) const {
  // An item's value is its position, so the third name gives 2, and `NameOf(2)` gives the name
  // back.
  const auto found = std::ranges::find(items, text);
  if (found == items.end()) return {};
  return static_cast<int>(found - items.begin());
}

void AssetContainerCollector::Install() {
  AssetContainer::GetContainerByName = [](std::string_view name) -> Ref<AssetContainer> {
    // The check keeps an unknown name from reaching `ContainerNamed`, which would try to build a
    // container for it; the caller gets null instead.
    return std::ranges::count(kContainerNames, name) ? &Catalog::ContainerNamed(name) : nullptr;
  };
  AssetContainer::GetAllContainers = [] {
    List<Ref<AssetContainer>> all;
    // Containers not used so far are built here, so the first call may read many catalogs, and one
    // that fails ends it with an exception.
    for (const std::string_view name : kContainerNames) all.emplace_back(&Catalog::ContainerNamed(name));
    return all;
  };
  AssetContainer::GetAllContainerTypes = [] {
    List<std::string> types;
    for (const std::string_view name : kContainerNames) types.push_back(fmt::format("AC_{}", name));
    return types;
  };
}

void AssetBundleRefChecker::Install() { AssetBundleManager::AssetBundleRefCheck() = AssetBundleRefCheck; }

bool AssetBundleRefChecker::AssetBundleRefCheck(std::string_view, std::string_view target) {
  // Of the `ui_` bundles only `ui_uicommon` passes. A `cha_` bundle passes if it is in the shared
  // set, as `cha_k005_k006` is, and a name with neither prefix passes too.
  if (target.starts_with("ui_")) return target == "ui_uicommon";
  return !target.starts_with("cha_") || exclusiveCha()->contains(target);
}

Ptr<BundleAssetContainer::NameSet> AssetBundleRefChecker::exclusiveCha() { return sharedCharacters->names; }

void SetupAssetContainers() {
  // `SetAutoGC` has to lead the chain, since `EnableGameObjectPool` returns the base
  // `AssetContainer`, which lacks it. The same holds for `SetGCWhiteList` below.
  AC_UI::Container().SetAutoGC(true).EnableGameObjectPool().SetDefaultAsset<Sprite>(
      AC_UI::ToStringQuick(AC_UI::Items::TY026_Xiangqing_normal));
  AC_Battle::Container().EnableGameObjectPool();
  AC_CityBuild::Container().SetDefaultAsset<Node>(AC_CityBuild::ToStringQuick(AC_CityBuild::Items::buildBase));
  AC_Characters::Container()
      .SetGCWhiteList(AssetBundleRefChecker::exclusiveCha())
      .EnableGameObjectPool()
      .SetGetAssetCallback(HoldCharacterBundle);
}

}  // namespace game
