#include "login/LoginTips.h"

#include "engine/tasks/Waits.h"
#include "ui/framework/MsgWindow.h"
#include "ui/framework/UIManager.h"

namespace game::LoginTips {

void Show(std::string_view text) {
  // TODO(ui): UIUtils::SimpleTips(text, 0.6, 1.2)
  Log::Info("tip: {}", text);
}

void Confirm(std::string_view text, Action onConfirm) {
  if (const Ref<MsgWindow> box = UIManager::Instance().OpenWindowReturnWin<MsgWindow>(kPopUp)) {
    box->Show(text, std::move(onConfirm));
  }
}

Task<> ConfirmAwait(std::string text) {
  const Ref<MsgWindow> box = UIManager::Instance().OpenWindowReturnWin<MsgWindow>(kPopUp);
  if (!box) co_return;
  auto answered = std::make_shared<bool>(false);
  box->Show(text, {kNoOwner, [answered] { *answered = true; }});
  co_await WaitUntil({kNoOwner, [answered, box] { return *answered || !box || !box->node->ActiveInHierarchy(); }});
}

void Ask(std::string_view text, Action onConfirm, Action onCancel, std::string_view confirmLabel,
         std::string_view cancelLabel) {
  if (const Ref<MsgWindow> box = UIManager::Instance().OpenWindowReturnWin<MsgWindow>(kPopUp)) {
    box->Show(text, std::move(onConfirm))->ShowCancelButton(std::move(onCancel));
    if (!confirmLabel.empty()) box->SetConfirmButtonLabel(confirmLabel);
    if (!cancelLabel.empty()) box->SetCancelButtonLabel(cancelLabel);
  }
}

}  // namespace game::LoginTips
