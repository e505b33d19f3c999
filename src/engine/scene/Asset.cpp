#include "engine/scene/Asset.h"

#include "engine/core/Reset.h"

namespace engine {
namespace {

using Decode = Ptr<Asset> (*)(const AssetData&);

std::map<std::string, Decode, std::less<>>& Decoders() {
  static std::map<std::string, Decode, std::less<>> decoders;
  return decoders;
}

struct Sources {
  std::vector<AssetSource*> added;
  /// By type, then name.
  std::map<std::string, std::map<std::string, Ptr<Asset>, std::less<>>, std::less<>> loose;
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

void AddAssetSource(AssetSource* source) { sources->added.push_back(source); }

void RemoveAssetSource(AssetSource* source) {
  if (sources.Exists()) std::erase(sources->added, source);
}

void AddAsset(std::string_view typeName, std::string_view name, Ptr<Asset> asset) {
  asset->name = name;
  sources->loose[std::string(typeName)][std::string(name)] = std::move(asset);
}

Ref<Asset> FindAsset(std::string_view name, std::string_view typeName) {
  if (const auto ofType = sources->loose.find(typeName); ofType != sources->loose.end()) {
    if (const auto found = ofType->second.find(name); found != ofType->second.end()) return found->second;
  }
  for (size_t i = sources->added.size(); i-- > 0;) {
    if (const Ref<Asset> found = sources->added[i]->Find(name, typeName)) return found;
  }
  return {};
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
