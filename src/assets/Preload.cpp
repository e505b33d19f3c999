/*
 * Builds preload requests from a JSON list or from bundle names, and caches their assets one at a
 * time while reporting progress. The loading itself goes through the virtual `CacheAssetAsync`, so
 * each kind of container brings its own way.
 */
#include <nlohmann/json.hpp>

#include "assets/AssetContainer.h"
#include "common/text/Strings.h"

namespace game {

List<PreloadRequestConfig> PreloadRequestConfig::ParseList(std::string_view json) {
  List<PreloadRequestConfig> configs;
  try {
    // One bad entry, such as one without `AssetList`, fails the whole list; no partial result is
    // returned.
    for (const auto& entry : nlohmann::json::parse(json)) {
      configs.push_back({entry.at("ContainerName"), entry.at("AssetList").get<std::vector<std::string>>()});
    }
  } catch (const nlohmann::json::exception& error) {
    throw FormatError(fmt::format("the preload list is unreadable: {}", error.what()));
  }
  return configs;
}

// An unknown name leaves `Container` null, which `PreLoadContainers` rejects later.
PreloadRequest::PreloadRequest(const PreloadRequestConfig& config)
    : Container(AssetContainer::GetContainerByName(config.ContainerName)), AssetNames(config.AssetList) {}

std::string PreloadRequest::ToString() const {
  return fmt::format("PreloadRequest {} {}", Container ? Container->ToString() : "", AssetNames.Count());
}

Task<> AssetContainer::CacheAssetsAsync(List<std::string> assetNames, Progress onProgress) {
  for (int i = 0; i < assetNames.Count(); ++i) {
    // Reported before the load, so four names give 0, 0.25, 0.5 and 0.75, and 1 is not reached.
    if (onProgress) onProgress(static_cast<float>(i) / static_cast<float>(assetNames.Count()), assetNames[i]);
    try {
      co_await CacheAssetAsync(assetNames[i]);
    } catch (const std::exception& error) {
      Log::Error("preload {} failed\n{}", assetNames[i], error.what());
    }
  }
}

Task<> AssetContainer::PreLoadContainers(Progress onProgress, List<Ptr<PreloadRequest>> requests) {
  requests.RemoveWhere([](const Ptr<PreloadRequest>& request) { return !request; });
  float total = 0, begun = 0;
  for (const Ptr<PreloadRequest>& request : requests) total += static_cast<float>(request->AssetNames.Count());
  // Replaces each container's own fraction with one over all requests: with 3 and 1 names, the
  // second request starts at 0.75. With no names it is not called, so it does not divide by zero.
  const Progress overall = [&](float, std::string_view assetName) { onProgress(begun++ / total, assetName); };
  for (const Ptr<PreloadRequest>& request : requests) {
    // Tested as each request's turn comes, so the requests before it are already cached when this
    // throws.
    if (!request->Container) throw ArgumentError("a preload request names no known container");
    co_await request->Container->CacheAssetsAsync(request->AssetNames, overall);
  }
}

List<Ptr<PreloadRequest>> AssetContainer::CreateRequestsByBundleList(const List<std::string>& bundleList,
                                                                     const List<Ref<AssetContainer>>& containers) {
  std::set<std::string> wanted;
  // Only the wanted names are lowered; the catalog's bundle names are compared as they stand.
  for (const std::string& name : bundleList) wanted.insert(ToLower(name));
  List<Ptr<PreloadRequest>> requests;
  for (const Ref<AssetContainer>& container : containers) {
    // Each container gets a request, even if none of its bundles is wanted; its name list is then
    // empty.
    const Ptr<PreloadRequest> request = requests.emplace_back(New<PreloadRequest>());
    request->Container = container;
    for (const auto& [bundle, items] : container->BundleAssets()) {
      if (!wanted.contains(bundle)) continue;
      for (const AssetItem& item : items) request->AssetNames.push_back(item.ItemName);
    }
  }
  return requests;
}

}  // namespace game
