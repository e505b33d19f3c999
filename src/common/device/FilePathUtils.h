#pragma once

#include <string>
#include <string_view>

#include "common/Prelude.h"
#include "engine/io/Files.h"

// Conversions between the path forms of the file system, the project and the resource loader.
// Both '/' and '\' separate folders. Where there is no answer, the result is the empty text.
namespace game::FilePathUtils {

// "Assets/Resources/UI/gold.png" gives "UI/gold". Throws when the path has no "Resources".
std::string ToOrloResPath(std::string_view path);
// The part from the first "Assets" on.
std::string ToOrloAssetsPath(std::string_view path);
std::string ToOrloProjRelativePath(std::string_view filePath);
// Throws unless the path begins with the folder.
std::string GetRelativePath(std::string_view filePath, std::string_view folder, std::string_view separator = "/");
std::string ToAbsolutePath(std::string_view path);

std::string GetParentFolderName(std::string_view path);
std::string GetParentFolderPath(std::string_view path, std::string_view separator = "/");
// From the nearest parent outwards.
List<std::string> GetAllParentFolderPath(std::string_view path, std::string_view separator = "/");

// Sorted paths of the files that match patterns such as "*.bundle|*.manifest", once for each pattern they match.
// Throws when the folder cannot be read.
List<std::string> SearchFiles(std::string_view folder, std::string_view patterns, Files::Depth depth);

}  // namespace game::FilePathUtils
