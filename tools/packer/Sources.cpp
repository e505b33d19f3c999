/*
 * Turns the files of a content folder into items, choosing a reader by what follows the first dot
 * of the file name. ReadSources works in three passes: it reads and parses all files in parallel,
 * then gathers the palette and the shared parts on one thread, then makes the items in parallel.
 * The middle pass must be complete before the last, because any drawing or model may use a colour
 * or part from another file. Results stay at the index of their file throughout.
 */
#include "packer/Sources.h"

#include <algorithm>
#include <set>

#include "packer/art/Pictures.h"
#include "packer/art/Svg.h"
#include "packer/model/Models.h"
#include "packer/sound/Sounds.h"

namespace tools {
namespace {

// Files that are stored as they are, and their asset types.
const std::map<std::string_view, std::string_view> kStoredTypes = {
    {".txt", "TextAsset"}, {".json", "TextAsset"}, {".csv", "TextAsset"},      {".bytes", "TextAsset"},
    {".wav", "AudioClip"}, {".ogg", "AudioClip"},  {".text.xml", "TextAsset"}, {".shader", "Shader"},
    {".mp4", "VideoClip"}, {".webm", "VideoClip"}, {".avi", "VideoClip"},      {".ttf", "Font"},
    {".otf", "Font"},      {".ttc", "Font"},       {".font", "Font"}};

// The root elements of XML files that are no templates, and their asset types.
const std::map<std::string_view, std::string_view> kDocumentTypes = {
    {"Scene", "Scene"}, {"Theme", "Theme"}, {"Material", "Material"}, {"Clip", "AnimationClip"}};

// "Wall.settings.xml" is the asset "Wall" of the kind ".settings.xml".
struct FileName {
  std::string stem, kind;

  explicit FileName(const fs::path& path) {
    std::string name = path.filename().string();
    // The first dot divides the name, not the last: "Notes.text.xml" has the kind ".text.xml" and
    // is stored as text, not read as a document. Without a dot the whole name is the stem and the
    // kind is empty.
    stem = name.substr(0, name.find('.'));
    kind = Lower(name.substr(stem.size()));
  }
  bool IsDocument() const { return kind == ".xml" || kind == ".settings.xml"; }
  // ReadSources parses only these kinds. A reader that needs `root` must have its kind listed
  // here, or it receives an empty element.
  bool IsMarkup() const { return IsDocument() || kind == ".svg" || kind == ".models" || kind == ".film"; }
};

// Gathers, from the whole tree, the words that might name other assets. Tags count as certain, and
// so do words in the attributes listed below; other words are only possible mentions. The set
// drops repeats.
void CollectMentions(const Element& element, std::set<Mention>& mentions) {
  auto addWords = [&](std::string_view text, bool certain) {
    // Brackets and "=" separate too, so "icon(Wall)|Door" gives "icon", "Wall" and "Door". A slash
    // does not, which keeps paths whole.
    for (std::string& word : Split(text, " \t\r\n,;:|=()")) mentions.insert({std::move(word), false, certain});
  };
  if (!element.tag.empty()) mentions.insert({element.tag, true, true});
  addWords(element.text, false);
  for (const auto& [name, value] : element.attributes) {
    // These name nodes, classes, fields and methods, which are often called like an asset.
    if (name == "name" || name == "bind" || name == "component" || name == "style" || name == "text") continue;
    addWords(value, name == "sprite" || name == "texture" || name == "font");
  }
  for (const Element& child : element.children) CollectMentions(child, mentions);
}

// The kind ".settings.xml" decides before the root's tag does, and a tag that is not in
// `kDocumentTypes` makes a template. The item stores the file's text as it was; the parsed tree
// serves only to find the type and the mentions.
Item ReadDocument(const FileName& name, const Element& root, std::string text) {
  auto special = kDocumentTypes.find(root.tag);
  std::string type(name.kind == ".settings.xml"      ? "Settings"
                   : special != kDocumentTypes.end() ? special->second
                                                     : "Template");
  Item item{name.stem, type, {root.where.file}, Recipe::Of(std::move(text))};
  std::set<Mention> mentions;
  CollectMentions(root, mentions);
  item.mentions.assign(mentions.begin(), mentions.end());
  return item;
}

Scope ReadPalette(const std::vector<Element>& roots) {
  Scope palette;
  for (const Element& root : roots) {
    if (root.tag != "Theme") continue;
    for (const Element& color : root.children) {
      if (color.tag != "Color") continue;
      // A value may be the name of a colour read before it: after "wall" with "#fff", a colour
      // "door" with the value "wall" becomes "#fff" as well. Anything not found is kept as
      // written, so the order of files and elements matters.
      const std::string* earlier = palette.Find(color.Require("value"));
      palette.values[color.Require("name")] = earlier ? *earlier : color.Require("value");
    }
  }
  return palette;
}

std::vector<Item> ReadItems(const SourceFile& file, std::string bytes, const Element& root, const Macros& drawing,
                            const Macros& modelling) {
  FileName name(file.path);
  // Points into `file`, as do the items made with it, so the list of files must outlive them.
  Location where{file.shownAs};
  const std::string& kind = name.kind;
  if (name.IsDocument()) return {ReadDocument(name, root, std::move(bytes))};
  if (kind == ".svg") return ReadSvg(root, name.stem, drawing);
  if (kind == ".icons") return ReadIcons(file.shownAs, bytes, drawing);
  if (kind == ".film") return {ReadFilm(root, name.stem, drawing)};
  if (kind == ".models") return ReadModels(root, modelling);
  if (kind == ".sounds") return ReadSounds(file.shownAs, bytes);
  if (kind == ".png" || kind == ".jpg") return {ReadBitmap(name.stem, where, std::move(bytes))};
  if (kind == ".gltf" || kind == ".glb") return {ReadGltf(name.stem, where, std::move(bytes), file.path.parent_path())};
  if (kind == ".bin" || kind == ".md") return {};  // a .gltf file's buffer; notes
  auto stored = kStoredTypes.find(kind);
  // Fail throws, so `stored` is valid below.
  if (stored == kStoredTypes.end()) where.Fail("no asset is made from '{}' files", kind);
  bool replacesRecipes = stored->second == "AudioClip" || stored->second == "VideoClip";
  return {{name.stem, std::string(stored->second), where, Recipe::Of(std::move(bytes)), std::nullopt, replacesRecipes}};
}

}  // namespace

std::vector<SourceFile> ListFiles(const fs::path& folder, const fs::path& place) {
  std::vector<SourceFile> files;
  // The canonical path has a proper last component even if `folder` is "." and throws if the
  // folder does not exist.
  fs::path root = fs::canonical(folder);
  // Counts the slash too: for "/work/content" it is 14, which leaves "city/Wall.svg" of
  // "/work/content/city/Wall.svg".
  size_t rootLength = root.native().size() + 1;
  for (auto entry = fs::recursive_directory_iterator(root); entry != fs::end(entry); ++entry) {
    if (entry->path().filename().native().starts_with('.')) {
      // Keeps the iterator out of a hidden folder, so nothing below it is listed.
      entry.disable_recursion_pending();
    } else if (entry->is_regular_file()) {
      std::string inside = entry->path().native().substr(rootLength);
      files.push_back({entry->path(), (root.filename() / inside).string(), place / inside});
    }
  }
  // Directory order is unspecified. Sorting makes the palette and everything else that depends on
  // file order repeatable.
  std::ranges::sort(files, {}, &SourceFile::shownAs);
  return files;
}

std::vector<std::vector<Item>> ReadSources(const std::vector<SourceFile>& files) {
  std::vector<std::string> contents(files.size());
  std::vector<Element> roots(files.size());
  // Each call touches only the elements at its own index, so the vectors need no lock.
  ParallelFor(files.size(), [&](size_t i) {
    contents[i] = ReadFile(files[i].path);
    if (FileName(files[i].path).IsMarkup()) roots[i] = Element::Parse(files[i].shownAs, contents[i]);
  });

  Scope palette = ReadPalette(roots);
  // Both keep a reference to `palette`, which therefore has to be complete and stay in place while
  // they are used.
  Macros drawing(palette, std::string(kSvgPlacement)), modelling(palette, std::string(kModelPlacement));
  for (size_t i = 0; i < files.size(); ++i) {
    std::string kind = FileName(files[i].path).kind;
    // Changes both the root and the shared Macros, hence one thread. From here on the Macros are
    // only read.
    if (kind == ".svg" || kind == ".film") drawing.Collect(roots[i]);
    if (kind == ".models") modelling.Collect(roots[i]);
  }

  std::vector<std::vector<Item>> items(files.size());
  ParallelFor(files.size(), [&](size_t i) {
    items[i] = Location{files[i].shownAs}.Blame(
        [&] { return ReadItems(files[i], std::move(contents[i]), roots[i], drawing, modelling); });
  });
  return items;
}

}  // namespace tools
