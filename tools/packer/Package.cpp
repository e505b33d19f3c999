/*
 * Sorts items into named bundles in memory, writes the bundles that changed, and publishes the
 * difference between two packages as a patch. The constructor turns items into entries whose bytes
 * are recipes, each with a key; AddCatalog and AddManifest then add bundles made of tables. Both
 * must run before Write, which takes `bundles_` as it finds it and compares it with the keys that
 * the last run left in the state file. PublishPatch reads folders that are already written and
 * shares no state with the class.
 */
#include "packer/Package.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <regex>

#include "engine/bundle/BundleFormat.h"
#include "packer/art/Atlas.h"

namespace tools {
namespace {

namespace format = engine::bundle_format;

const std::string kBundleFolder = "AssetBundles";
const std::string kBundleExtension = ".bundle";

fs::path FileOf(const fs::path& folder, const std::string& bundle) {
  return bundle == kBuiltInBundle ? folder / format::kBuiltInFile
                                  : folder / kBundleFolder / (bundle + kBundleExtension);
}

// Slots count y from the top of the page, the record from the bottom: on a page 128 high, a sprite
// 60 high at slot.y 4 gets 128 - 4 - 60 = 64. Borders and `unitsPerMetre` are multiplied by the
// density, so that they count the page's pixels too.
format::SpriteRecord RecordOf(const AtlasPage& page, const AtlasPage::Slot& slot, std::string texture) {
  const PictureInfo& info = *slot.item->picture;
  auto pixels = [](int count) { return static_cast<float>(count); };
  return {std::move(texture),
          pixels(slot.x),
          pixels(page.height - slot.y - info.pixelHeight),
          pixels(info.pixelWidth),
          pixels(info.pixelHeight),
          info.pivot[0],
          info.pivot[1],
          info.border[0] * info.density,
          info.border[1] * info.density,
          info.border[2] * info.density,
          info.border[3] * info.density,
          info.unitsPerMetre * info.density};
}

}  // namespace

Package::Package(const std::vector<Item>& items, const Cache& cache) : items_(items), cache_(cache) {
  // Creates this bundle even when no item is placed in it, so that Write considers it as well.
  bundles_[std::string(kBuiltInBundle)];
  std::map<std::pair<std::string, std::string>, std::vector<const Item*>> atlases;
  for (const Item& item : items) {
    const Placement& place = item.placement;
    Bundle& bundle = bundles_[place.bundle];
    std::string source(item.where.file);
    if (item.type == "Sprite") {
      // Sprites wait until the loop is over, because a page's layout depends on the whole group.
      // The bundle is part of the key: one atlas path used in two bundles makes two separate
      // atlases.
      atlases[{place.bundle, place.atlas}].push_back(&item);
    } else if (item.type == "Texture") {
      AddTexture(bundle, item.name, place.path, source, AtlasPage::Alone(item));
    } else {
      bundle.push_back({item.name, item.type, place.path, source, item.bytes});
    }
  }
  for (const auto& [key, sprites] : atlases) AddAtlas(bundles_[key.first], sprites);
}

// Adds two entries: the pixels, and a small record that holds their size and finds them by path.
// The record is built first, since `path` is moved away in the last statement.
void Package::AddTexture(Bundle& bundle, std::string name, std::string path, std::string source,
                         const AtlasPage& page) {
  format::TextureRecord record{path + ".pixels", static_cast<uint32_t>(page.width), static_cast<uint32_t>(page.height),
                               page.repeat};
  bundle.push_back({"", "Pixels", record.pixels, "", page.Pixels(cache_)});
  bundle.push_back(
      {std::move(name), "Texture", std::move(path), std::move(source), Recipe::Of(format::EncodeTexture(record))});
}

// `sprites` must not be empty, because the first one speaks for the whole atlas. The constructor
// creates a group only when it has a sprite to put in.
void Package::AddAtlas(Bundle& bundle, const std::vector<const Item*>& sprites) {
  const Placement& atlas = sprites.front()->placement;
  format::Rows members;
  int number = 0;
  for (const AtlasPage& page : LayOutAtlas(sprites)) {
    // Pages are numbered from 0 in layout order: the atlas "ui.atlas" gets "ui.atlas#0", then
    // "ui.atlas#1". The sprites' records refer to their page by this same text.
    std::string texture = fmt::format("{}#{}", atlas.atlas, number++);
    AddTexture(bundle, "", texture, "", page);
    for (const AtlasPage::Slot& slot : page.slots) {
      const Item& item = *slot.item;
      bundle.push_back({item.name, item.type, item.placement.path, std::string(item.where.file),
                        Recipe::Of(format::EncodeSprite(RecordOf(page, slot, texture)))});
      members.push_back({item.placement.path});
    }
  }
  if (atlas.listAtlas)
    bundle.push_back(
        {fs::path(atlas.atlas).stem(), "SpriteAtlas", atlas.atlas, "", Recipe::Of(format::EncodeRows(members))});
}

void Package::AddCatalog(const std::string& container, const std::vector<std::string>& names) {
  std::map<std::string_view, size_t> ranks;
  // A name's rank counts from 1 and belongs to its first occurrence; repeats change nothing. The
  // names b, a, b, c give b 1, a 2 and c 3.
  for (const std::string& name : names) ranks.emplace(name, ranks.size() + 1);
  std::multimap<size_t, const Item*> ordered;
  // For a name without a rank, `ranks[...]` yields 0, which sorts the item to the front. Items of
  // equal rank keep their order in `items_`, because a multimap inserts behind its equals.
  for (const Item& item : items_)
    if (item.placement.container == container && item.IsListed()) ordered.emplace(ranks[item.name], &item);

  format::Rows rows;
  for (const auto& [rank, item] : ordered) {
    const Placement& place = item->placement;
    rows.push_back({item->name, place.path, place.bundle, item->type == "Sprite" ? place.atlas : "", item->type});
  }
  // This assigns the whole bundle, so a second call for the same container replaces the first
  // catalog.
  bundles_["assetcontainer_" + Lower(container)] = {{container, "AssetItemConfig",
                                                     "Assets/Etc/AssetContainer_Auto/" + container + ".asset", "",
                                                     Recipe::Of(format::EncodeRows(rows))}};
}

void Package::AddManifest(const Dependencies& dependencies) {
  format::Rows rows;
  for (const auto& [bundle, needs] : dependencies) {
    rows.push_back({bundle});
    rows.back().insert(rows.back().end(), needs.begin(), needs.end());
    // A bundle that has a row but no entries yet is created empty here, so that Write makes a file
    // for it.
    bundles_[bundle];
  }
  const std::string name = "AssetBundleManifest";
  bundles_[kBundleFolder] = {{name, name, name, "", Recipe::Of(format::EncodeRows(rows))}};
}

std::string Package::Encode(const std::string& name, const Bundle& bundle) const {
  format::Index index{name, {}};
  std::string blocks;
  for (const Entry& entry : bundle) {
    std::string block = cache_.Block(entry.bytes);
    // The index gets each block's size but no offset, so the blocks must follow in exactly the
    // order of the entries. Size and checksum describe the block as stored.
    index.entries.push_back({entry.name, entry.type, entry.path, entry.source, static_cast<uint32_t>(block.size()),
                             format::Checksum(block)});
    blocks += block;
  }
  return format::EncodeHead(index) + blocks;
}

size_t Package::Write(const fs::path& folder, const fs::path& stateFile) const {
  std::set<std::string> before, after;
  // Without a state file `before` stays empty, and every bundle counts as stale.
  if (fs::exists(stateFile))
    for (std::string& key : Split(ReadFile(stateFile))) before.insert(std::move(key));

  std::vector<std::string> stale;
  for (const auto& [name, bundle] : bundles_) {
    // This text stands for the bundle without producing any bytes: each entry contributes its
    // recipe's key instead. A new salt makes all bundles stale, and the name keeps two bundles
    // with equal entries apart.
    std::string contents = cache_.Salt() + name;
    for (const Entry& entry : bundle)
      contents += fmt::format("\n{}|{}|{}|{}|{}", entry.name, entry.type, entry.path, entry.source, entry.bytes.key);
    std::string key = *after.insert(Md5(contents)).first;
    if (!before.contains(key) || !fs::exists(FileOf(folder, name))) stale.push_back(name);
  }

  // First the sprites, then the pages made of them and everything else: each step keeps every core busy.
  std::map<std::string_view, const Recipe*> steps[2];
  // The binary search works because `stale` was filled in the order of `bundles_`, which is
  // sorted. The maps hold each recipe key once, so pictures with equal keys are prepared a single
  // time per step.
  for (const Item& item : items_)
    if (item.picture && std::ranges::binary_search(stale, item.placement.bundle))
      steps[0].emplace(item.bytes.key, &item.bytes);
  for (const std::string& name : stale)
    for (const Entry& entry : bundles_.at(name)) steps[1].emplace(entry.bytes.key, &entry.bytes);
  for (const auto& step : steps) {
    std::vector<std::pair<std::string_view, const Recipe*>> recipes(step.begin(), step.end());
    ParallelFor(recipes.size(), [&](size_t i) { cache_.Prepare(*recipes[i].second); });
  }

  // If writing is interrupted, no bundle may pass for one that it is not.
  fs::remove(stateFile);
  ParallelFor(stale.size(), [&](size_t i) {
    WriteFileAtomically(FileOf(folder, stale[i]), Encode(stale[i], bundles_.at(stale[i])));
  });
  for (const SourceFile& file : ListFiles(folder / kBundleFolder))
    if (file.path.extension() == kBundleExtension && !bundles_.contains(file.path.stem())) fs::remove(file.path);
  // Comes after all writing and removing. If a step before it throws, there is no state file, and
  // the next run writes everything again.
  WriteFileAtomically(stateFile, fmt::format("{}\n", fmt::join(after, "\n")));
  return stale.size();
}

void PublishPatch(const fs::path& package, const fs::path& base, const std::string& version, const fs::path& target) {
  if (!std::regex_match(version, std::regex(R"(\d+(\.\d+){3})"))) Fail("a version is four numbers, as in 1.0.2.0");
  nlohmann::ordered_json items = nlohmann::ordered_json::array();
  for (const SourceFile& file : ListFiles(package / kBundleFolder)) {
    if (file.path.extension() != kBundleExtension) continue;
    std::string bytes = ReadFile(file.path);
    fs::path name = file.path.filename(), old = base / kBundleFolder / name;
    // A bundle without an earlier file is compared with empty text, so its full size becomes the
    // delta.
    std::string oldBytes = !base.empty() && fs::exists(old) ? ReadFile(old) : "";
    if (bytes == oldBytes) continue;
    WriteFileAtomically(target / version / name, bytes);
    // The delta is signed: a bundle that shrinks from 1000 to 900 bytes gets -100.
    items.push_back({{"FileName", name.string()},
                     {"Hash", Md5(bytes)},
                     {"SizeInByte", bytes.size()},
                     {"IsBundle", true},
                     {"SizeDeltaInByte", std::ssize(bytes) - std::ssize(oldBytes)},
                     {"Info", ""}});
  }
  nlohmann::ordered_json list = {{"Version", version}, {"Items", items}};
  WriteFileAtomically(target / version / "Patch.json", list.dump(2));
  // Last, so that no client hears of a patch that is not complete. Clients compare the text, so it has no line break.
  WriteFileAtomically(target / "version.txt", version);
}

}  // namespace tools
