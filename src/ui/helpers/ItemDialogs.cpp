/*
 * Looks up the bag's stack for a configuration id, opens the use dialog with the caller's layering
 * flags and hands it the stack, the count and both callbacks.
 */
#include "ui/helpers/ItemDialogs.h"

#include "items/ItemManager.h"
#include "items/window/ItemUseDialogWindow.h"
#include "network/GameDocument.h"
#include "ui/framework/UIManager.h"

namespace game::UIUtils {

Ref<ItemUseDialogWindow> OpenItemUseDialogByConfigID(int itemConfigID, int defaultNumber, Callback<void(int)> confirm,
                                                     Action cancel, bool loadMaskLayer, bool closeOld, bool hideOld) {
  const auto stack = GameDocument::Instance()->ItemManager->GetItemBaseByModelID(itemConfigID);
  // Thrown before the window is opened, so a missing item leaves the open windows as they were.
  if (!stack) throw StateError("该物品没有在背包之中");
  const auto dialog = UIManager::Instance().OpenWindowReturnWin<ItemUseDialogWindow>(
      {.loadMaskLayer = loadMaskLayer, .closeTop = closeOld, .hideTop = hideOld});
  if (dialog) dialog->Show(stack, std::move(confirm), std::move(cancel), defaultNumber, false);
  return dialog;
}

}  // namespace game::UIUtils
