/*
 * Reads, writes and finds files, and cuts text into trimmed pieces. A file that cannot be opened
 * or written ends in a SourceError whose text starts with the place, so a caller can print or
 * collect it as it is.
 */
#include "tools/schemac/SourceFile.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace tools {

namespace fs = std::filesystem;

std::string Place::ToString() const { return line > 0 ? file + ":" + std::to_string(line) : file; }

SourceError::SourceError(const Place& place, const std::string& reason)
    : std::runtime_error(place.ToString() + ": " + reason) {}

std::string ReadSource(const fs::path& path) {
  // Binary mode keeps line ends as they are, so the content can be compared byte for byte with
  // what WriteIfChanged wrote.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SourceError({path.string()}, "cannot be read");
  std::ostringstream content;
  content << in.rdbuf();
  return std::move(content).str();
}

void WriteIfChanged(const fs::path& path, std::string_view content) {
  // The order matters: file_size throws for a missing file, and equal sizes are checked before the
  // file is read at all.
  if (fs::exists(path) && fs::file_size(path) == content.size() && ReadSource(path) == content) return;
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  // Closing flushes the buffer, so a failure of the last write shows in the test below.
  out.close();
  if (!out) throw SourceError({path.string()}, "cannot be written");
}

std::vector<fs::path> FindSources(const fs::path& folder, std::string_view extension) {
  std::vector<fs::path> found;
  if (!fs::is_directory(folder)) return found;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().extension() == extension) found.push_back(entry.path());
  }
  // Directory iteration has no fixed order; sorting gives the same result on every machine.
  std::ranges::sort(found);
  return found;
}

std::string_view Trim(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n";
  const size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  // Empty parts are kept: "a||b" gives "a", "" and "b". Even an empty text gives one empty part,
  // so front() of the result is valid.
  for (size_t end; (end = text.find(separator)) != std::string_view::npos; text.remove_prefix(end + 1)) {
    parts.emplace_back(text.substr(0, end));
  }
  parts.emplace_back(text);
  return parts;
}

}  // namespace tools
