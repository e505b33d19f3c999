#pragma once

#include <string>

/// Where the client finds its package and keeps the player's files. Paths are absolute, without a final slash.
/// The setters are for the command line and for tests; what they set outlives a reset, and an empty path undoes it.
namespace engine::Folders {

/// The folder of the running program.
std::string Program();

/// The installed package: read-only, and never touched by a download. By default "content" beside the program's folder.
std::string Package();
void SetPackage(const std::string& path);

/// Preferences, local documents and downloaded patches. By default `$XDG_DATA_HOME/<application name>`.
std::string PersistentData();
void SetPersistentData(const std::string& path);

/// Names the default data folder.
void SetApplicationName(const std::string& name);

}  // namespace engine::Folders
