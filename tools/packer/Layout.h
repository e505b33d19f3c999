#pragma once

#include <map>
#include <set>

#include "packer/Element.h"
#include "packer/Sources.h"

namespace tools {

inline constexpr std::string_view kBuiltInBundle = "builtin";

// Every bundle's direct and indirect dependencies.
using Dependencies = std::map<std::string, std::set<std::string>>;

// The rules of content/pack.xml: which container, bundle, atlas and path an asset gets.
class Layout {
 public:
  explicit Layout(const Element& root);

  std::vector<Item> Place(const std::vector<SourceFile>& files, std::vector<std::vector<Item>> itemsByFile) const;

  // Finds which assets name which, and moves those that others need out of bundles that nobody may depend on.
  Dependencies Link(std::vector<Item>& items) const;

  const std::set<std::string>& Containers() const { return containers_; }

 private:
  const Element& FolderRule(const fs::path& place) const;
  Placement PlaceOne(const Item& item, const fs::path& place, const std::set<std::string>& templates) const;
  bool OpensFirst(const Item& item) const;
  std::vector<Item*> Resolve(const Item& user, const Mention& mention, const std::vector<Item*>& namesakes) const;

  std::map<std::string, Element> folders_;
  std::vector<Element> exceptions_;
  std::set<std::string> containers_, unnamedContainers_, firstBundles_;
};

}  // namespace tools
