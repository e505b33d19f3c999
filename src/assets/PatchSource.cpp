/*
 * Gives the hot-fix layer a callback that fetches the patch item when called and returns its own
 * copy of the bytes.
 */
#include "assets/PatchSource.h"

#include "assets/AC_ILAssembly.h"
#include "hotfix/HotMgr.h"

namespace game::PatchSource {

void Install() {
  HotMgr::SetPatchSource([] {
    const std::string& bytes = AC_ILAssembly::GetAssetFromILAssembly<TextAsset>(HotMgr::kPatchItem)->bytes;
    return Bytes(bytes.begin(), bytes.end());
  });
}

}  // namespace game::PatchSource
