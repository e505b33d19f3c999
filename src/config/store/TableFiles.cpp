/*
 * Loads a folder's table files whole into memory and throws if one cannot be read, so a caller
 * gets all or none.
 */
#include "config/store/TableFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/Error.h"

namespace game {

TableFiles ReadTableFolder(const std::string& folder) {
  std::error_code failure;
  std::filesystem::directory_iterator entries(folder, failure);
  if (failure) throw engine::IoError("Cannot read the table folder " + folder + ": " + failure.message());

  TableFiles files;
  for (const auto& entry : entries) {
    if (entry.path().extension() != ".bytes") continue;
    // The name without its extension is what ConfigFacade looks for: Hero.bytes serves the table
    // Hero.
    TableFile& file = files.emplace_back(entry.path().stem().string(), engine::Bytes(entry.file_size()));
    std::ifstream input(entry.path(), std::ios::binary);
    if (!input.read(reinterpret_cast<char*>(file.bytes.data()), std::ssize(file.bytes))) {
      throw engine::IoError("Cannot read " + entry.path().string());
    }
  }
  // A folder lists its entries in no set order; sorting makes the result the same each time.
  std::ranges::sort(files, {}, &TableFile::name);
  return files;
}

}  // namespace game
