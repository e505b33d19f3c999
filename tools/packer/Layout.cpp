/*
 * Decides where each asset goes and which bundles need which others. The constructor reads the
 * rules, Place applies them to the items of all files, merges artists' files into recipes and adds
 * templates for models, and Link then resolves the names that items mention. Link may still change
 * an item's bundle, so bundle names are final only after it has run. The dependencies it returns
 * are worked out from those final bundles.
 */
#include "packer/Layout.h"

#include <algorithm>
#include <unordered_map>

namespace tools {
namespace {

// Only a star at the end of a pattern is a wildcard: "icon_*" matches icon_sword, and "*" alone
// matches everything.
bool Matches(std::string_view patterns, std::string_view name) {
  return std::ranges::any_of(Split(patterns), [&](std::string_view pattern) {
    return pattern.ends_with('*') ? name.starts_with(pattern.substr(0, pattern.size() - 1)) : name == pattern;
  });
}

std::string BundleName(const Element& rule, std::string_view attribute, std::string_view name, const fs::path& place) {
  return rule.where.Blame([&] {
    return Lower(fmt::format(fmt::runtime(rule.Get(attribute)), fmt::arg("name", name),
                             fmt::arg("family", name.substr(0, name.find('_'))),
                             fmt::arg("feature", place.begin()->string())));
  });
}

// An artist's file takes the place of a recipe, and a picture keeps the recipe's size, border and pivot.
void Replace(Item& recipe, Item handMade) {
  if (recipe.picture) {
    PictureInfo& info = *recipe.picture;
    // Scales the density so that the size in design units stays: a recipe 100 pixels wide at
    // density 1, replaced by a file 300 pixels wide, gets density 3. This needs the old width, so
    // it comes before the assignment below.
    info.density *= static_cast<float>(handMade.picture->pixelWidth) / static_cast<float>(info.pixelWidth);
    info.pixelWidth = handMade.picture->pixelWidth;
    info.pixelHeight = handMade.picture->pixelHeight;
  }
  recipe.bytes = std::move(handMade.bytes);
  recipe.where = handMade.where;
  recipe.preview = nullptr;
  recipe.handMade = true;
}

// A catalog lists a name once. Outside the catalogs, assets of different types may share one.
std::vector<Item> WithoutNamesakes(std::vector<Item> all) {
  // False sorts before true, and equal keys keep their order, so a recipe is met before the
  // artist's file that replaces it, whatever the order of the source files.
  std::multimap<bool, Item*> recipesFirst;
  for (Item& item : all) recipesFirst.emplace(item.handMade, &item);
  std::vector<Item> kept;
  std::map<std::pair<std::string, std::string>, size_t> known;
  for (const auto& entry : recipesFirst) {
    Item& item = *entry.second;
    std::string group = item.placement.container;
    // A model is not listed itself, so it can share its name with a template in the same
    // container. All picture types form one group, which lets a Texture file meet a Sprite recipe.
    if (!item.IsListed()) group = item.placement.bundle + "/" + (item.picture ? "picture" : item.type);
    auto [slot, isNew] = known.try_emplace({group, item.name}, kept.size());
    if (isNew) {
      kept.push_back(std::move(item));
      continue;
    }
    Item& first = kept[slot->second];
    // Only a hand-made item may join an earlier recipe, and only if both have the same type or
    // both are pictures. Replace marks the result as hand-made, so a second artist's file of that
    // name fails here.
    if (first.handMade || !item.handMade || !(first.type == item.type || (first.picture && item.picture)))
      item.where.Fail("'{}' is already the name of an asset at {}", item.name, first.where.ToString());
    Replace(first, std::move(item));
  }
  return kept;
}

// A model that has no template of its own name gets one that just shows it.
void AddModelTemplates(std::vector<Item>& items) {
  std::set<std::pair<std::string, std::string>> listed;
  for (const Item& item : items)
    if (item.IsListed()) listed.emplace(item.placement.container, item.name);
  // The count is taken before the loop because the loop appends. Appending may also move the items
  // in memory, so the reference to the model must not be used after push_back.
  for (size_t i = 0, count = items.size(); i < count; ++i) {
    const Item& model = items[i];
    if (model.type != "Model" || model.placement.container.empty() ||
        listed.contains({model.placement.container, model.name}))
      continue;
    Item shown{model.name, "Template", model.where,
               Recipe::Of(fmt::format(R"(<ModelInstance model="{}"/>)", model.name))};
    // This mention lets Link tie the new template to its model like any written use.
    shown.mentions = {{model.name}};
    shown.placement = model.placement;
    shown.placement.path += ".template";
    items.push_back(std::move(shown));
  }
}

// A bundle is followed only when it is newly inserted, which ends the recursion on cycles. Each
// bundle that can be reached needs an entry in direct, or at throws.
void AddReachable(const Dependencies& direct, const std::string& bundle, std::set<std::string>& reached) {
  for (const std::string& next : direct.at(bundle))
    if (reached.insert(next).second) AddReachable(direct, next, reached);
}

}  // namespace

Layout::Layout(const Element& root) {
  root.AllowOnly("openedFirst");
  for (std::string& bundle : Split(root.Get("openedFirst"))) firstBundles_.insert(std::move(bundle));
  for (const Element& rule : root.children) {
    if (rule.tag == "Folder") {
      rule.AllowOnly("name container bundle templates shared atlas pageSide named");
      rule.Require("bundle");
      folders_[rule.Require("name")] = rule;
      if (const std::string* container = rule.Find("container")) containers_.insert(*container);
      // Link leaves the assets of these containers out of its name lookup.
      if (rule.Get("named") == "false") unnamedContainers_.insert(rule.Require("container"));
      // Devices draw textures of 4096 pixels a side nearly everywhere; the guaranteed least is 2048.
      if (const float side = rule.GetNumber("pageSide", 2048); side != 2048 && side != 4096)
        rule.where.Fail("pageSide is 2048 or 4096");
    } else if (rule.tag == "Asset") {
      rule.AllowOnly("folder name bundle path");
      exceptions_.push_back(rule);
    } else {
      rule.where.Fail("expected <Folder> or <Asset>");
    }
  }
  if (!folders_.contains("*")) root.where.Fail("there is no <Folder name=\"*\"> for all other files");
}

// Folders are tried from the outermost inwards, so for ui/icons/gear.svg a rule for "ui" wins over
// one for "icons". The constructor made sure that "*" exists.
const Element& Layout::FolderRule(const fs::path& place) const {
  for (const fs::path& folder : place.parent_path())
    if (auto rule = folders_.find(folder.string()); rule != folders_.end()) return rule->second;
  return folders_.at("*");
}

Placement Layout::PlaceOne(const Item& item, const fs::path& place, const std::set<std::string>& templates) const {
  const Element& rule = FolderRule(place);
  fs::path folder = place.parent_path();
  Placement placement;
  placement.container = rule.Get("container");
  placement.bundle = BundleName(rule, "bundle", item.name, place);
  placement.sharedBundle = BundleName(rule, "shared", item.name, place);
  placement.path = fmt::format("Assets/{}/{}.{}", folder.string(), item.name, Lower(item.type));
  // Only an atlas that the rule names becomes an asset; the default one below does not.
  placement.listAtlas = rule.Find("atlas");
  placement.atlas =
      rule.Get("atlas", placement.bundle == kBuiltInBundle ? "Assets/theme" : "Assets/" + folder.string());
  placement.atlasPageSide = static_cast<int>(rule.GetNumber("pageSide", static_cast<float>(placement.atlasPageSide)));

  // Items in a folder named after a template go into that template's bundle, with the rule's
  // ordinary bundle as the shared one. In town/orc, with a template orc and
  // templates="unit_{name}", a sprite goes to unit_orc. Without such a template, a template gets a
  // bundle of its own name and other items stay in the ordinary bundle.
  if (rule.Find("templates")) {
    std::string owner = folder.filename().string();
    // Must run before the bundle is overwritten below, since it keeps the ordinary name as the
    // fallback.
    if (item.type != "Template") placement.sharedBundle = templates.contains(owner) ? placement.bundle : "";
    if (!templates.contains(owner)) owner = item.type == "Template" ? item.name : "";
    if (!owner.empty()) placement.bundle = BundleName(rule, "templates", owner, place);
  }
  for (const Element& exception : exceptions_) {
    if (exception.Require("folder") != rule.Get("name") || !Matches(exception.Require("name"), item.name)) continue;
    // An exception fixes the bundle: with no shared bundle left, Link cannot move the item. If
    // several match, the last one wins.
    placement.bundle = exception.Require("bundle");
    placement.sharedBundle.clear();
    placement.path = exception.Get("path", placement.path);
  }
  return placement;
}

std::vector<Item> Layout::Place(const std::vector<SourceFile>& files,
                                std::vector<std::vector<Item>> itemsByFile) const {
  // Gathered from all files first, because a folder's template may be written in a file that comes
  // later.
  std::set<std::string> templates;
  for (const std::vector<Item>& items : itemsByFile)
    for (const Item& item : items)
      if (item.type == "Template") templates.insert(item.name);

  std::vector<Item> all;
  for (size_t i = 0; i < files.size(); ++i)
    for (Item& item : itemsByFile[i]) {
      // Names become parts of paths and are written unescaped into the XML of AddModelTemplates,
      // so separators and markup characters are refused.
      if (item.name.empty() || item.name.find_first_of("/\\.<>&\" ") != std::string::npos)
        item.where.Fail("'{}' cannot be an asset's name", item.name);
      item.placement = PlaceOne(item, files[i].place, templates);
      if (item.type == "Theme" && item.placement.bundle != kBuiltInBundle) {
        // Styles count for every template, wherever they are written.
        item.placement = {"", std::string(kBuiltInBundle), "", "", item.placement.path};
      }
      all.push_back(std::move(item));
    }
  // Merging comes first. Otherwise a recipe and an artist's file for the same model would each get
  // a template, and those two would clash as namesakes.
  all = WithoutNamesakes(std::move(all));
  AddModelTemplates(all);
  return all;
}

bool Layout::OpensFirst(const Item& item) const {
  return item.placement.bundle == kBuiltInBundle || firstBundles_.contains(item.placement.bundle);
}

// Returns the candidates at the smallest distance: the same bundle, then bundles that open first,
// then the same container, then the rest. An item never resolves to itself.
std::vector<Item*> Layout::Resolve(const Item& user, const Mention& mention,
                                   const std::vector<Item*>& namesakes) const {
  auto distance = [&](const Item* item) {
    if (item->placement.bundle == user.placement.bundle) return 0;
    if (OpensFirst(*item)) return 1;
    return item->placement.container == user.placement.container ? 2 : 3;
  };
  // The type that is meant is not known here, so all that are equally near count.
  std::vector<Item*> nearest;
  for (Item* item : namesakes) {
    if (item == &user || (mention.isElement && item->type != "Template")) continue;
    if (!nearest.empty() && distance(item) < distance(nearest[0])) nearest.clear();
    if (nearest.empty() || distance(item) == distance(nearest[0])) nearest.push_back(item);
  }
  // A user that opens first may only use what opens first as well. A certain mention of anything
  // else is an error; an uncertain one is taken for an ordinary word and dropped.
  if (nearest.empty() || !OpensFirst(user) || OpensFirst(*nearest[0])) return nearest;
  if (mention.isCertain)
    user.where.Fail("its bundle '{}' opens before a patch is installed, so it cannot use '{}' of {}",
                    user.placement.bundle, mention.name, nearest[0]->where.ToString());
  return {};
}

Dependencies Layout::Link(std::vector<Item>& items) const {
  // The keys and pointers refer into items, so the vector must not grow or be reordered while Link
  // runs.
  std::unordered_map<std::string_view, std::vector<Item*>> byName;
  for (Item& item : items)
    if (!unnamedContainers_.contains(item.placement.container)) byName[item.name].push_back(&item);

  std::vector<std::pair<const Item*, Item*>> uses;
  for (const Item& user : items)
    for (const Mention& mention : user.mentions)
      if (auto namesakes = byName.find(mention.name); namesakes != byName.end())
        for (Item* used : Resolve(user, mention, namesakes->second)) uses.emplace_back(&user, used);

  // What moves may itself use assets that it leaves behind.
  for (bool moved = true; std::exchange(moved, false);)
    for (auto [user, used] : uses) {
      Placement& placement = used->placement;
      if (placement.bundle == user->placement.bundle || placement.sharedBundle.empty()) continue;
      // Emptying the shared bundle lets an item move only once, so the loop ends. If model A moves
      // from unit_orc to common and uses texture B in unit_orc, the next use of B by A moves B
      // too, perhaps in another round.
      placement.bundle = std::exchange(placement.sharedBundle, "");
      moved = true;
    }

  Dependencies direct, all;
  // Gives every bundle an entry, even one without needs, as AddReachable requires.
  for (const Item& item : items) direct[item.placement.bundle];
  for (auto [user, used] : uses)
    if (!OpensFirst(*user) && used->placement.bundle != kBuiltInBundle)
      direct[user->placement.bundle].insert(used->placement.bundle);
  direct.erase(std::string(kBuiltInBundle));
  for (const auto& [bundle, needs] : direct) {
    AddReachable(direct, bundle, all[bundle]);
    // Items that use others in their own bundle, or a cycle of bundles, would otherwise make a
    // bundle depend on itself.
    all[bundle].erase(bundle);
  }
  return all;
}

}  // namespace tools
