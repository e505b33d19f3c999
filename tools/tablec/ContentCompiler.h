#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/schemac/Schema.h"

namespace tools {

struct CompiledTable {
  std::string bytes;
  std::vector<Place> rows;  // Where each row was written.
};

struct CompiledContent {
  std::map<std::string, CompiledTable> tables;  // Every table file that the client loads, empty ones too.
  std::string language;
  std::map<int32_t, Place> texts;
  std::vector<std::string> errors;  // "file:line: reason". With any, the rest is incomplete.
};

// Compiles <content>/<feature>/tables and <content>/<feature>/texts; docs/tables-and-texts.md has the formats.
// The first form reads the schema from this repository.
CompiledContent CompileContent(const std::filesystem::path& content);
CompiledContent CompileContent(const std::filesystem::path& content, const Schema& schema);

// Writes tables/<Name>.bytes and language.bytes, each only if it changed.
void WriteContent(const CompiledContent& compiled, const std::filesystem::path& output);

}  // namespace tools
