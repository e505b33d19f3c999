/*
 * Cuts and joins paths as plain text; apart from the file search and the lookup of the working
 * directory, nothing here touches the disk. Forms based on the project take the process's working
 * directory, read at each call, as the project folder.
 */
#include "common/device/FilePathUtils.h"

#include <filesystem>

#include "common/Prelude.h"
#include "common/containers/Sort.h"
#include "common/text/Strings.h"

namespace game::FilePathUtils {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSeparators = "/\\";

std::string WithSlashes(std::string_view path) { return Replace(path, "\\", "/"); }

[[noreturn]] void ThrowNotContained(std::string_view path, std::string_view folder) {
  throw ArgumentError(Concat(path, " not contain ", folder));
}

}  // namespace

std::string ToOrloResPath(std::string_view path) {
  constexpr std::string_view kFolder = "Resources";
  const size_t at = path.find(kFolder);
  if (at == path.npos) ThrowNotContained(path, kFolder);
  // Skips the folder name and the separator after it. The limit matters when the path ends in
  // "Resources", since removing more characters than there are is undefined.
  path.remove_prefix(std::min(at + kFolder.size() + 1, path.size()));
  // Cuts at the first dot of what remains, so "UI/gold.hd.png" also gives "UI/gold". Without a dot
  // the whole rest is kept.
  return WithSlashes(path.substr(0, path.find('.')));
}

std::string ToOrloAssetsPath(std::string_view path) {
  const size_t at = path.find("Assets");
  return at == path.npos ? "" : WithSlashes(path.substr(at));
}

std::string ToOrloProjRelativePath(std::string_view filePath) {
  return GetRelativePath(filePath, fs::current_path().string(), "/");
}

std::string GetRelativePath(std::string_view filePath, std::string_view folder, std::string_view separator) {
  // Ending the prefix in a separator keeps "a/bc" from counting as inside "a/b".
  const std::string prefix = Concat(folder, folder.ends_with(separator) ? "" : separator);
  // The folder itself may lack the final separator and so fail the prefix test; it is answered
  // first.
  if (filePath == folder) return "";
  if (!filePath.starts_with(prefix)) ThrowNotContained(filePath, folder);
  return std::string(filePath.substr(prefix.size()));
}

std::string ToAbsolutePath(std::string_view path) {
  return path.empty() ? "" : Concat(WithSlashes(fs::current_path().string()), "/", path);
}

std::string GetParentFolderName(std::string_view path) {
  const auto parts = SplitAny(path, kSeparators);
  // The last part but one: "a/b/c.png" gives "b", and a lone name gives nothing.
  return parts.size() < 2 ? "" : parts[parts.size() - 2];
}

std::string GetParentFolderPath(std::string_view path, std::string_view separator) {
  auto parts = SplitAny(path, kSeparators);
  parts.pop_back();
  return Join(separator, parts);
}

List<std::string> GetAllParentFolderPath(std::string_view path, std::string_view separator) {
  List<std::string> parents;
  // Each turn shortens the previous result by one part, so "a/b/c" gives "a/b", then "a", and
  // stops at the empty text.
  for (std::string parent(path); !(parent = GetParentFolderPath(parent, separator)).empty();) parents.push_back(parent);
  return parents;
}

List<std::string> SearchFiles(std::string_view folder, std::string_view patterns, Files::Depth depth) {
  List<std::string> files;
  for (const std::string& pattern : Split(patterns, '|'))
    files.Append(Files::ListFiles(std::string(folder), pattern, depth));
  // Sorted after all patterns are merged, so the order of the patterns does not group the result.
  StableSort(files, CompareText);
  return files;
}

}  // namespace game::FilePathUtils
