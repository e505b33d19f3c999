#pragma once

#include <string>
#include <vector>

#include "tools/schemac/SourceFile.h"

namespace tools {

struct CsvRow {
  Place place;
  std::vector<std::string> cells;
};

// Skips blank lines and lines that start with '#'. A cell that starts with a quote is kept exactly and may hold
// commas, line breaks and doubled quotes; any other cell is trimmed. Throws SourceError.
std::vector<CsvRow> ParseCsv(const std::string& path, std::string_view text);

}  // namespace tools
