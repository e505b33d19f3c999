#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

struct Place {
  std::string file;
  int line = 0;

  std::string ToString() const;
};

// A mistake in an input file. Its text is "file:line: reason".
class SourceError : public std::runtime_error {
 public:
  SourceError(const Place& place, const std::string& reason);
};

std::string ReadSource(const std::filesystem::path& path);

// Leaves an identical file untouched, so that nothing that depends on it is rebuilt.
void WriteIfChanged(const std::filesystem::path& path, std::string_view content);

// The files below `folder` with that extension, sorted. A missing folder has none.
std::vector<std::filesystem::path> FindSources(const std::filesystem::path& folder, std::string_view extension);

std::string_view Trim(std::string_view text);
std::vector<std::string> Split(std::string_view text, char separator);

}  // namespace tools
