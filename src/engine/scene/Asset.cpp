#include "engine/scene/Asset.h"

#include <unordered_map>

#include "engine/core/Reset.h"

namespace engine {
namespace {

using Decode = Ptr<Asset> (*)(const AssetData&);

std::map<std::string, Decode, std::less<>>& Decoders() {
  static std::map<std::string, Decode, std::less<>> decoders;
  return decoders;
}

struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

/// The answer to one look-up: an asset, or that there is none.
struct Found {
  Ref<Asset> asset;
  bool exists = false;
};

struct Sources {
  std::vector<AssetSource*> added;
  /// By type, then name.
  std::map<std::string, std::map<std::string, Ptr<Asset>, std::less<>>, std::less<>> loose;
  /// What was looked up since the sources last changed, by type, then name. A window names the same sprites and
  /// parts many times, and most of its elements name no template, which every open bundle would be asked again.
  std::map<std::string, std::unordered_map<std::string, Found, NameHash, std::equal_to<>>, std::less<>> found;
  uint64_t generation = 0;  // counts the changes of the sources

  void Changed() {
    found.clear();
    ++generation;
  }
};
Resettable<Sources> sources;

const AssetDecoder kTextDecoder(TextAsset::kTypeName, [](const AssetData& data) -> Ptr<Asset> {
  const Ptr<TextAsset> text = New<TextAsset>();
  text->bytes = data.bytes;
  return text;
});

}  // namespace

AssetDecoder::AssetDecoder(std::string_view typeName, Decode decode) { Decoders().emplace(typeName, decode); }

Ptr<Asset> DecodeAsset(std::string_view typeName, const AssetData& data) {
  const auto decoder = Decoders().find(typeName);
  if (decoder == Decoders().end()) throw FormatError(fmt::format("{}: unknown asset type \"{}\"", data.path, typeName));
  const Ptr<Asset> asset = decoder->second(data);
  asset->name = data.name;
  return asset;
}

void AddAssetSource(AssetSource* source) {
  sources->added.push_back(source);
  sources->Changed();
}

void RemoveAssetSource(AssetSource* source) {
  if (!sources.Exists()) return;
  std::erase(sources->added, source);
  sources->Changed();
}

void AddAsset(std::string_view typeName, std::string_view name, Ptr<Asset> asset) {
  asset->name = name;
  sources->loose[std::string(typeName)][std::string(name)] = std::move(asset);
  sources->Changed();
}

namespace {

Ref<Asset> LookUp(std::string_view name, std::string_view typeName) {
  if (const auto ofType = sources->loose.find(typeName); ofType != sources->loose.end()) {
    if (const auto found = ofType->second.find(name); found != ofType->second.end()) return found->second;
  }
  for (size_t i = sources->added.size(); i-- > 0;) {
    if (const Ref<Asset> found = sources->added[i]->Find(name, typeName)) return found;
  }
  return {};
}

}  // namespace

Ref<Asset> FindAsset(std::string_view name, std::string_view typeName) {
  if (const auto ofType = sources->found.find(typeName); ofType != sources->found.end()) {
    // One destroyed since is looked for again, as it would have been.
    if (const auto known = ofType->second.find(name);
        known != ofType->second.end() && (known->second.asset || !known->second.exists))
      return known->second.asset;
  }
  // Loading it may look up others, or open a bundle.
  const uint64_t generation = sources->generation;
  const Ref<Asset> asset = LookUp(name, typeName);
  if (sources->generation == generation) {
    auto ofType = sources->found.find(typeName);
    if (ofType == sources->found.end()) ofType = sources->found.try_emplace(std::string(typeName)).first;
    ofType->second.insert_or_assign(std::string(name), Found{asset, static_cast<bool>(asset)});
  }
  return asset;
}

std::vector<std::string> AssetNames(std::string_view typeName) {
  std::set<std::string> names;
  if (const auto ofType = sources->loose.find(typeName); ofType != sources->loose.end()) {
    for (const auto& [name, asset] : ofType->second) names.insert(name);
  }
  for (AssetSource* source : sources->added) {
    for (std::string& name : source->Names(typeName)) names.insert(std::move(name));
  }
  return {names.begin(), names.end()};
}

}  // namespace engine
