/*
 * Merges texts from CSV files by their id and encodes them in ascending order of id. A header maps
 * the cells of a file to languages, and AddRow uses that mapping to fill the entry of each text.
 * Different files may supply different languages for the same id, so gaps are filled with English
 * only in Finish, once all rows are known.
 */
#include "tools/tablec/TextBuilder.h"

#include <algorithm>
#include <span>

#include "tools/tablec/Encoding.h"

namespace tools {
namespace {

std::string WithLineBreaks(std::string text) {
  // Replaces a backslash followed by an n, as typed in the source, with one real line break.
  for (size_t at = 0; (at = text.find("\\n", at)) != std::string::npos;) text.replace(at, 2, "\n");
  return text;
}

}  // namespace

TextBuilder::TextBuilder(std::vector<std::string>& errors) : errors_(errors) {}

void TextBuilder::AddCsv(const std::string& path, const std::string& text) {
  const std::vector<CsvRow> rows = ParseCsv(path, text);
  if (rows.empty()) return;

  const CsvRow& header = rows.front();
  if (header.cells.size() < 2 || header.cells[0] != "id" || header.cells[1] != "en") {
    throw SourceError(header.place, "the header must start with id,en");
  }
  // Holds the language index of each cell after the id: the header id,en,ko gives {1, 4}.
  std::vector<size_t> languages;
  for (const std::string& name : std::span(header.cells).subspan(1)) {
    const auto language = std::ranges::find(kLanguages, name);
    if (language == kLanguages.end()) throw SourceError(header.place, "unknown language '" + name + "'");
    languages.push_back(language - kLanguages.begin());
  }
  for (const CsvRow& row : std::span(rows).subspan(1)) Collect(errors_, [&] { AddRow(row, languages); });
}

void TextBuilder::AddRow(const CsvRow& row, const std::vector<size_t>& languages) {
  const auto id = ParseNumber<int32_t>(row.cells[0]);
  // A row always has a first cell, so the id can be parsed before the count is checked.
  if (!id || row.cells.size() < 2) throw SourceError(row.place, "expected a text id and a text");
  // Fewer cells than languages are allowed; the missing ones count as not translated.
  if (row.cells.size() > languages.size() + 1) {
    throw SourceError(row.place, "more cells than languages (quote a text that holds a comma)");
  }

  // For a known id this returns the existing entry, which keeps the place where the text first
  // occurred.
  const auto [entry, added] = texts_.try_emplace(*id, row.place);
  for (size_t i = 1; i < row.cells.size(); ++i) {
    const size_t language = languages[i - 1];
    const std::string given = WithLineBreaks(row.cells[i]);
    std::string& held = entry->second.content[language];
    // An empty translation says nothing and leaves an earlier one alone. English is always
    // compared, even if empty.
    if (language != kEnglish && given.empty()) continue;
    // Rows that share an id must repeat the English text exactly. A translation may fill an empty
    // slot or repeat what is there, but not replace it.
    if (!added && held != given && (language == kEnglish || !held.empty())) {
      throw SourceError(row.place,
                        "text " + row.cells[0] + " is \"" + held + "\" in " + entry->second.place.ToString());
    }
    held = given;
  }
}

std::string TextBuilder::Finish() const {
  std::string table;
  for (const auto& [id, text] : texts_) {
    // 0 is the default of the id field and is left out, as in the tables.
    std::string info = id == 0 ? "" : VarintTag(1) + EncodeInteger(id);
    for (const std::string& content : text.content) {
      // Every language gets an element, in the order of kLanguages. Skipping an empty one would
      // move the later languages forward, so English takes its place.
      info += TextTag(2) + EncodeText(content.empty() ? text.content[kEnglish] : content);
    }
    table += TextTag(1) + EncodeText(info);
  }
  return table;
}

std::map<int32_t, Place> TextBuilder::Places() const {
  std::map<int32_t, Place> places;
  for (const auto& [id, text] : texts_) places[id] = text.place;
  return places;
}

}  // namespace tools
