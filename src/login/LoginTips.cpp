/*
 * Passes the login windows' messages on to UIUtils: floating tips, which are logged first and
 * share one pair of show and fade times, and message boxes that run the caller's actions.
 */
#include "login/LoginTips.h"

#include "ui/framework/MsgWindow.h"
#include "ui/helpers/Dialogs.h"

namespace game::LoginTips {

void Show(std::string_view text) {
  Log::Info("tip: {}", text);
  UIUtils::SimpleTips(text, UIUtils::TipsShowTime, UIUtils::TipsFadeTime);
}

void ShowFor(std::string_view reason, std::string_view text) {
  Log::Info("tip: {}", text);
  UIUtils::SimpleTipsFor(reason, text, UIUtils::TipsShowTime, UIUtils::TipsFadeTime);
}

void Confirm(std::string_view text, Action onConfirm) { UIUtils::MsgWindowConfirm(std::string(text), onConfirm); }

Task<> ConfirmAwait(std::string text) { co_await UIUtils::MsgWindowConfirmAwait(text, {}); }

namespace {

Task<> AskWithLabels(std::string text, Action onConfirm, Action onCancel, std::string confirmLabel,
                     std::string cancelLabel) {
  const Ref<MsgWindow> box = co_await UIUtils::MsgWindowAsk(text, onConfirm, onCancel);
  if (!box) co_return;
  if (!confirmLabel.empty()) box->SetConfirmButtonLabel(confirmLabel);
  if (!cancelLabel.empty()) box->SetCancelButtonLabel(cancelLabel);
}

}  // namespace

void Ask(std::string_view text, Action onConfirm, Action onCancel, std::string_view confirmLabel,
         std::string_view cancelLabel) {
  // The task is not awaited, so Ask can return before the box exists. The views are copied into
  // strings because the caller's text may be gone when the coroutine resumes to set the labels.
  AskWithLabels(std::string(text), onConfirm, onCancel, std::string(confirmLabel), std::string(cancelLabel));
}

}  // namespace game::LoginTips
