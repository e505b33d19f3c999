/*
 * Turns the sources of all feature folders into the bytes of the table files and the language
 * file. Tables come first, then texts; each source file is handed to the builder for its kind, and
 * the builders give their bytes only after the last file. Mistakes from both steps gather in the
 * one error list of the result, so a single run shows as many as possible. Nothing is written to
 * disk until WriteContent is called.
 */
#include "tools/tablec/ContentCompiler.h"

#include <algorithm>

#include "tools/tablec/TableBuilder.h"
#include "tools/tablec/TextBuilder.h"

namespace tools {
namespace {

namespace fs = std::filesystem;

// Files that the client loads and leaves to the patch module. They have no row class; a source is shipped as it is.
constexpr std::string_view kOpaqueTables[] = {
    "CitySkinHotFix",       "ConfigTestHotFix",        "GlobalConfigHotFix", "HeroBookHotFix",    "HeroBookLvHotFix",
    "HeroLittleHotFix",     "HeroLittleLibHotFix",     "HotFixConfigTest",   "LoadingTipsHotFix", "LoginRewardHotFix",
    "ManageActivityHotFix", "OnlineActivityResHotFix", "OnlineRewardHotFix", "WarTowerHotFix",    "WarTowerItemHotFix",
    "WarTowerTypeHotFix",   "ConfigBytes_ugly"};

// The files of <content>/*/<kind>, in the order of their paths.
std::vector<fs::path> FeatureFiles(const fs::path& content, const std::string& kind) {
  std::vector<fs::path> files;
  for (const auto& feature : fs::directory_iterator(content)) {
    for (const char* extension : {".csv", ".json"}) {
      for (fs::path& file : FindSources(feature.path() / kind, extension)) files.push_back(std::move(file));
    }
  }
  // Sorts across features and both extensions. The order of the files decides the order of the
  // rows and which of two clashing entries counts as the earlier one.
  std::ranges::sort(files);
  return files;
}

void CompileTables(const fs::path& content, const Schema& schema, CompiledContent& compiled) {
  // The builders hold references to their message and to compiled.errors, so both must stay in
  // place until the last Finish.
  std::map<std::string, TableBuilder> builders;
  for (const SchemaFile& file : schema.Files()) {
    for (const MessageSchema& message : file.messages) {
      if (const auto name = message.TableName()) builders.try_emplace(*name, message, compiled.errors);
    }
  }
  // The lookup creates an empty entry. It marks the name as known for the search below and yields
  // an empty file if no source is found.
  for (const std::string_view name : kOpaqueTables) compiled.tables[std::string(name)];

  for (const fs::path& file : FeatureFiles(content, "tables")) {
    // Only the part before the first dot counts, so Hero.csv and Hero.event.json both feed the
    // table Hero.
    const std::string name = Split(file.filename().string(), '.').front();
    // One call per file: a SourceError ends the work on this file only, and the loop goes on with
    // the next.
    Collect(compiled.errors, [&] {
      if (const auto builder = builders.find(name); builder != builders.end()) {
        if (file.extension() == ".csv") return builder->second.AddCsv(file, ReadSource(file));
        return builder->second.AddJson(file, ReadSource(file));
      }
      const auto opaque = compiled.tables.find(name);
      if (opaque == compiled.tables.end()) throw SourceError({file}, "there is no table " + name);
      // An opaque table is taken whole from one file. Its single place in rows marks it as filled,
      // so a second source is refused even if the first was empty.
      if (!opaque->second.rows.empty()) throw SourceError({file}, "already given in " + opaque->second.rows[0].file);
      opaque->second = {ReadSource(file), {Place{file}}};
    });
  }
  // Covers tables without a source as well, so every table of the schema gets an entry.
  for (const auto& [name, builder] : builders) compiled.tables[name] = builder.Finish();
}

void CompileTexts(const fs::path& content, CompiledContent& compiled) {
  TextBuilder builder(compiled.errors);
  for (const fs::path& file : FeatureFiles(content, "texts")) {
    Collect(compiled.errors, [&] { builder.AddCsv(file, ReadSource(file)); });
  }
  compiled.language = builder.Finish();
  compiled.texts = builder.Places();
}

}  // namespace

CompiledContent CompileContent(const fs::path& content) {
  return CompileContent(content, Schema::Load(SCHEMA_ROOT, {"protocol", "config"}));
}

CompiledContent CompileContent(const fs::path& content, const Schema& schema) {
  CompiledContent compiled;
  CompileTables(content, schema, compiled);
  CompileTexts(content, compiled);
  return compiled;
}

void WriteContent(const CompiledContent& compiled, const fs::path& output) {
  // The errors are not looked at here; a caller that wants only complete content checks them
  // first.
  for (const auto& [name, table] : compiled.tables) WriteIfChanged(output / "tables" / (name + ".bytes"), table.bytes);
  WriteIfChanged(output / "language.bytes", compiled.language);
}

}  // namespace tools
