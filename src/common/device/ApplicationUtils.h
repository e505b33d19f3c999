#pragma once

#include <string>

namespace game {

enum class RuntimePlatform { Android, IOS, Windows, MacOS };

namespace ApplicationUtils {

// Always Android, whatever the host: the addresses of patches are made from it.
RuntimePlatform Platform();
// The package's path and "!assets": how a phone's package names its files. A desktop has `Folders::Package()`.
std::string StreamingAssetsPath();
// Returns at once; the application quits half a second later.
void Quit();

}  // namespace ApplicationUtils
}  // namespace game
