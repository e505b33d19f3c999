/*
 * Works out the absolute folders of the program, its package and the player's data. The getters
 * for the last two return an override if a setter stored one, and otherwise compute the default
 * anew on each call, so a later change of the application name still counts. These settings are
 * plain globals without a lock, so a setter must not overlap with other uses on another thread.
 */
#include "engine/io/Folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Error.h"

namespace engine::Folders {
namespace {

namespace fs = std::filesystem;

std::string packageOverride;
std::string dataOverride;
std::string applicationName = "k47";

std::string Normalised(const std::string& path) {
  // Empty has to stay empty, because the getters read it as "no override".
  if (path.empty()) return {};
  // "/opt/bin/../content/" becomes "/opt/content/" here and loses its final slash below; the root
  // "/" keeps it.
  std::string text = fs::absolute(path).lexically_normal().string();
  if (text.size() > 1 && text.ends_with('/')) text.pop_back();
  return text;
}

// The XDG convention has relative paths in its variables ignored.
const char* AbsolutePathVariable(const char* name) {
  const char* value = std::getenv(name);
  return value && value[0] == '/' ? value : nullptr;
}

fs::path DataHome() {
  if (const char* home = AbsolutePathVariable("XDG_DATA_HOME")) return home;
  if (const char* home = AbsolutePathVariable("HOME")) return fs::path(home) / ".local/share";
  if (const passwd* user = getpwuid(getuid())) return fs::path(user->pw_dir) / ".local/share";
  throw IoError("There is no folder for the player's data: set HOME or XDG_DATA_HOME");
}

}  // namespace

std::string Program() { return fs::read_symlink("/proc/self/exe").parent_path().string(); }

std::string Package() { return packageOverride.empty() ? Normalised(Program() + "/../content") : packageOverride; }

void SetPackage(const std::string& path) { packageOverride = Normalised(path); }

std::string PersistentData() {
  return dataOverride.empty() ? Normalised((DataHome() / applicationName).string()) : dataOverride;
}

void SetPersistentData(const std::string& path) { dataOverride = Normalised(path); }

void SetApplicationName(const std::string& name) { applicationName = name; }

}  // namespace engine::Folders
