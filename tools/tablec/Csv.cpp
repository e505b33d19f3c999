/*
 * Splits CSV text into rows of cells, each row with the line on which it starts. ParseCsv walks
 * through the text once, and the helpers shorten the same view from the front as they consume it,
 * so each step starts where the last one stopped.
 */
#include "tools/tablec/Csv.h"

#include <algorithm>

namespace tools {
namespace {

// The stop character itself stays in the text for the caller to inspect. Without one, the whole
// rest is taken.
std::string_view TakeUntil(std::string_view& text, std::string_view stops) {
  const std::string_view taken = text.substr(0, text.find_first_of(stops));
  text.remove_prefix(taken.size());
  return taken;
}

std::string TakeCell(std::string_view& text, Place& place) {
  while (text.starts_with(' ') || text.starts_with('\t')) text.remove_prefix(1);
  if (!text.starts_with('"')) return std::string(Trim(TakeUntil(text, ",\n")));

  std::string cell;
  while (true) {
    // Drops the opening quote on the first pass and the second quote of a pair on later ones:
    // "a""b" takes a, adds a quote, then takes b.
    text.remove_prefix(1);
    cell += TakeUntil(text, "\"");
    if (text.empty()) throw SourceError(place, "a quote is not closed");
    text.remove_prefix(1);
    if (!text.starts_with('"')) break;
    cell += '"';
  }
  // Keeps the numbers of later rows right. The current row copied its place before its cells were
  // read, so it keeps its first line.
  place.line += static_cast<int>(std::ranges::count(cell, '\n'));
  if (!Trim(TakeUntil(text, ",\n")).empty()) throw SourceError(place, "text after a closing quote");
  return cell;
}

}  // namespace

std::vector<CsvRow> ParseCsv(const std::string& path, std::string_view text) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());

  std::vector<CsvRow> rows;
  for (Place place{path, 1}; !text.empty(); ++place.line) {
    const std::string_view line = Trim(text.substr(0, text.find('\n')));
    if (line.empty() || line.starts_with('#')) {
      TakeUntil(text, "\n");
    } else {
      CsvRow& row = rows.emplace_back(place);
      row.cells.push_back(TakeCell(text, place));
      // A comma always announces another cell, so "a," gives two cells, the second one empty.
      while (text.starts_with(',')) {
        text.remove_prefix(1);
        row.cells.push_back(TakeCell(text, place));
      }
    }
    if (!text.empty()) text.remove_prefix(1);
  }
  return rows;
}

}  // namespace tools
