#pragma once

#include "common/Prelude.h"

namespace game {
class ItemUseDialogWindow;
}

// The item-use dialog opened on an item of the bag by its configuration id.
namespace game::UIUtils {

/// The dialog for the first stack of the item, with `defaultNumber` as the count it offers; throws when the bag holds
/// no such item. None when the window is refused.
Ref<ItemUseDialogWindow> OpenItemUseDialogByConfigID(int itemConfigID, int defaultNumber, Callback<void(int)> confirm,
                                                     Action cancel, bool loadMaskLayer, bool closeOld, bool hideOld);

}  // namespace game::UIUtils
