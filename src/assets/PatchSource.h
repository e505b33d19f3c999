#pragma once

// Has the hot-fix layer take its patch from the item "DyncDll_dll" of the container "ILAssembly", which a content
// patch may replace; the layer runs it only when the publisher's signature holds. Installed as the layer starts.
namespace game::PatchSource {

void Install();

}  // namespace game::PatchSource
