/*
 * Registers the decoder that turns a packed table of texts into a `BundleManifest`, and answers
 * dependency queries from the stored row alone, without following the dependencies of
 * dependencies.
 */
#include "engine/bundle/BundleManifest.h"

#include "engine/bundle/BundleFormat.h"

namespace engine {
namespace {

// Each row is a bundle followed by its dependencies.
const AssetDecoder kDecoder(BundleManifest::kTypeName, [](const AssetData& data) -> Ptr<Asset> {
  const auto rows = bundle_format::DecodeRows(data.bytes);
  if (!rows) throw FormatError("the bundle manifest is damaged");
  auto manifest = New<BundleManifest>();
  // If two rows begin with the same bundle, `assign` lets the later one replace the earlier.
  for (const auto& row : *rows)
    if (!row.empty()) manifest->dependencies[row.front()].assign(row.begin() + 1, row.end());
  return manifest;
});

}  // namespace

std::vector<std::string> BundleManifest::AllDependencies(std::string_view bundleName) const {
  const auto found = dependencies.find(bundleName);
  return found == dependencies.end() ? std::vector<std::string>() : found->second;
}

}  // namespace engine
