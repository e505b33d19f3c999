#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/tablec/ContentCompiler.h"
#include "tools/tablec/Encoding.h"

namespace tools {

// Gathers the rows of one table from any number of files. A faulty row is noted in `errors`; a faulty file throws.
class TableBuilder {
 public:
  TableBuilder(const MessageSchema& row, std::vector<std::string>& errors);

  void AddCsv(const std::string& path, const std::string& text);
  void AddJson(const std::string& path, const std::string& text);
  CompiledTable Finish() const;

 private:
  using Cells = std::map<int, std::string>;  // The encoded field by its number; empty for a default value.

  void AddRow(const Place& place, Cells cells);
  void FillSingleRow(const Place& place, const Cells& cells);

  const MessageSchema& row_;
  std::vector<std::string>& errors_;
  CompiledTable table_;
  std::map<std::string, Place> keys_;
  Cells singleRow_;
  std::map<int, Place> singleRowPlaces_;
};

}  // namespace tools
