/*
 * Registers a callback that pairs each config asset's name with a copy of its bytes. Installing
 * reads no asset; that happens when the callback is called.
 */
#include "config/ConfigInitRuntime.h"

#include "assets/AC_ConfigBytes.h"
#include "config/store/TableLoader.h"

namespace game::ConfigInitRuntime {

void Install() {
  TableLoader::SetBytesDicFunc([] {
    TableFiles files;
    for (const AC_ConfigBytes::Items item : AC_ConfigBytes::AllItems()) {
      const std::string& bytes = AC_ConfigBytes::GetAsset<TextAsset>(item)->bytes;
      files.push_back({std::string(AC_ConfigBytes::ToStringQuick(item)), Bytes(bytes.begin(), bytes.end())});
    }
    return files;
  });
}

}  // namespace game::ConfigInitRuntime
