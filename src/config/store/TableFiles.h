#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/io/Bytes.h"

namespace game {

struct TableFile {
  std::string name;
  engine::Bytes bytes;
};

using TableFiles = std::vector<TableFile>;
using TableFileProvider = std::function<TableFiles()>;

// Every "<name>.bytes" of a folder, as the table compiler writes them. For programs that have no asset containers.
TableFiles ReadTableFolder(const std::string& folder);

}  // namespace game
