#pragma once

#include <memory>

#include "config/store/RowList.h"
#include "config/store/TableFiles.h"

namespace game {

struct ParsedTable;

// Every table, parsed once. Each has an accessor of its own name that gives its rows in file order:
// `TableLoader::Config().Hero()`.
class ConfigFacade {
 public:
  // Throws KeyError for a table that `files` lacks, and the parser's error for a damaged one. Ignores other files.
  explicit ConfigFacade(const TableFiles& files);

#define TABLE(Name) const RowList<tables::Name##Define>& Name() const;
#include "config/Tables.inc"
#undef TABLE

 private:
  std::vector<std::shared_ptr<const ParsedTable>> slots_;
};

// Parses the hero table alone.
class GonfigAdapter {
 public:
  explicit GonfigAdapter(const TableFiles& files);

  const RowList<tables::HeroDefine>& Hero() const;

 private:
  std::shared_ptr<const ParsedTable> hero_;
};

}  // namespace game
