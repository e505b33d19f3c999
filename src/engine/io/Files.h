#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/Bytes.h"

/// Whole-file access. Failures throw `IoError` with the path and the system's reason. Safe on any thread.
namespace engine::Files {

enum class Access { Default, OwnerOnly };
enum class Depth { TopFolderOnly, AllFolders };

bool Exists(const std::string& path);
bool FolderExists(const std::string& path);
std::int64_t Size(const std::string& path);

Bytes ReadAllBytes(const std::string& path);
std::string ReadAllText(const std::string& path);

/// Atomic: after a crash or a full disk the file holds its old content or the new, never a part. Creates the folder.
void WriteAllBytes(const std::string& path, ByteView bytes, Access access = Access::Default);
void WriteAllText(const std::string& path, std::string_view text, Access access = Access::Default);

/// With its parents; a folder that exists is no failure.
void CreateFolder(const std::string& path);
/// Replaces a file at `to`.
void Move(const std::string& from, const std::string& to);
/// Deleting what does not exist is no failure.
void Delete(const std::string& path);
void DeleteFolder(const std::string& path);

/// Full paths, sorted. `pattern` is matched against the file's name and may hold "*" and "?".
std::vector<std::string> ListFiles(const std::string& folder, const std::string& pattern = "*",
                                   Depth depth = Depth::TopFolderOnly);
std::vector<std::string> ListFolders(const std::string& folder);

}  // namespace engine::Files
