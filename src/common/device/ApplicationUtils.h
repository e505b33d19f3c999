#pragma once

#include <string>

namespace game {

enum class RuntimePlatform { Android, IOS, Windows, MacOS };

namespace ApplicationUtils {

// Always Android, whatever the host: the addresses of patches are made from it.
RuntimePlatform Platform();
// The folder of the files that ship with the client.
std::string StreamingAssetsPath();
// Returns at once; the application quits half a second later.
void Quit();

}  // namespace ApplicationUtils
}  // namespace game
