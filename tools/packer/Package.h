#pragma once

#include "packer/Cache.h"
#include "packer/Layout.h"

namespace tools {

struct AtlasPage;

// The files that the client reads: the bundles, with their atlas pages, catalogs and manifest.
class Package {
 public:
  // The items and the cache must outlive it.
  Package(const std::vector<Item>& items, const Cache& cache);

  // Lists the container's items in the order of `names`, after any that `names` lacks.
  void AddCatalog(const std::string& container, const std::vector<std::string>& names);
  void AddManifest(const Dependencies& dependencies);

  // Writes the bundles that differ from those in `folder`, and removes the ones that are gone. Returns how many it
  // wrote.
  size_t Write(const fs::path& folder, const fs::path& stateFile) const;

 private:
  struct Entry {
    std::string name, type, path, source;
    Recipe bytes;
  };
  using Bundle = std::vector<Entry>;

  void AddTexture(Bundle& bundle, std::string name, std::string path, std::string source, const AtlasPage& page);
  void AddAtlas(Bundle& bundle, const std::vector<const Item*>& sprites);
  std::string Encode(const std::string& name, const Bundle& bundle) const;

  const std::vector<Item>& items_;
  const Cache& cache_;
  std::map<std::string, Bundle> bundles_;
};

// Writes version.txt and <version>/ (Patch.json, and the bundles that differ from `base`) into `target`, the folder of
// one channel and platform on the content server. Without a base, the patch has every bundle.
void PublishPatch(const fs::path& package, const fs::path& base, const std::string& version, const fs::path& target);

}  // namespace tools
