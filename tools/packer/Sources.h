#pragma once

#include "packer/Item.h"

namespace tools {

struct SourceFile {
  fs::path path;
  std::string shownAs;  // in messages, and as an asset's source: "content/city/Wall.svg"
  fs::path place;       // what the layout goes by: "city/Wall.svg"
};

// The files below `folder` in name order, without hidden ones, as if the folder lay at `place` in the content folder.
std::vector<SourceFile> ListFiles(const fs::path& folder, const fs::path& place = {});

// The assets of each file. They point into `files`.
std::vector<std::vector<Item>> ReadSources(const std::vector<SourceFile>& files);

}  // namespace tools
