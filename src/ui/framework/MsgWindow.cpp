/*
 * Runs a reusable question box, a plain notice and a shared mask window. The question box is reset
 * when it is enabled afresh, so its opener calls Show and the label and cancel setters after that;
 * these return the box so that calls can be chained. Either answer runs its stored callback and
 * then closes the box. The mask is reached through static calls that act on the instance that last
 * awoke.
 */
#include "ui/framework/MsgWindow.h"

#include "common/flow/ViewWaits.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "ui/framework/UIManager.h"
#include "ui/localisation/LanguageManager.h"

namespace game {
namespace {

constexpr TextId kTitle{10572}, kConfirm{10573}, kCancel{10574};

Ref<MaskWindow> maskWindow;

}  // namespace

COMPONENT(MsgWindow, WindowBase,
          FIELDS(TitleTxt, MsgTxt, ConfirmBtnLabel, CancelBtnLabel, ConfirmBtn, CancelBtn, checkObj, checkTxt),
          ACTIONS(ConfirmBtnClick, CancelCallbackBtnClick, OnCheckClick));

std::string MsgWindow::DefaultTitleLabel() { return ToLanguage(kTitle); }
std::string MsgWindow::DefaultConfirmButtonLabel() { return ToLanguage(kConfirm); }
std::string MsgWindow::DefaultCancelButtonLabel() { return ToLanguage(kCancel); }

// A box from the pool starts clean; a box shown again after a window over it has gone, or read again (the line back, a
// new day), still asks its question: what it asks is its opener's, not the server's.
void MsgWindow::DoEnable() {
  if (IsReadingAgain()) return;
  // The flag is read and cleared in one step, so it excuses a single enabling. Even then the box
  // is reset if the manager now knows another window by its name.
  if (!std::exchange(hiddenInStack_, false) || UIManager::Instance().FindWindow(WinName()).Get() != this) Reset();
}

// Records whether the box was only hidden; any other status makes the next enabling reset it.
void MsgWindow::DoDisable() { hiddenInStack_ = winStatus == WindowStatus::Hide; }

Ref<MsgWindow> MsgWindow::Show(std::string_view msg, Action confirmCallback, std::string_view checkTextStr,
                               Callback<void(bool)> onCkeckClick) {
  MsgTxt->SetText(msg);
  confirmCallback_ = std::move(confirmCallback);
  onCheckClick_ = std::move(onCkeckClick);
  // An empty check text hides that line.
  checkTxt->SetActive(!checkTextStr.empty());
  checkTxt->SetText(checkTextStr);
  return this;
}

// Reset hides the cancel button, so a box that needs one must ask for it after each fresh opening.
Ref<MsgWindow> MsgWindow::ShowCancelButton(Action cancelCallback) {
  cancelCallback_ = std::move(cancelCallback);
  CancelBtn->SetActive(true);
  return this;
}

Ref<MsgWindow> MsgWindow::SetConfirmButtonLabel(std::string_view txt) {
  ConfirmBtnLabel->SetText(txt);
  return this;
}

Ref<MsgWindow> MsgWindow::SetCancelButtonLabel(std::string_view txt) {
  CancelBtnLabel->SetText(txt);
  return this;
}

// Closes the box after the given seconds without running either callback.
Task<> MsgWindow::SetTimeOff(float time) {
  co_await WaitForSeconds(this, time);
  FinishWindow();
}

void MsgWindow::ConfirmBtnClick() { Answer(confirmCallback_); }
void MsgWindow::CancelCallbackBtnClick() { Answer(cancelCallback_); }

void MsgWindow::OnCheckClick() {
  // The mark flips first, so the callback hears the new state: true for the first tap after a
  // reset.
  checkObj->SetActive(!checkObj->ActiveSelf());
  onCheckClick_(checkObj->ActiveSelf());
}

void MsgWindow::Reset() {
  MsgTxt->SetText("");
  TitleTxt->SetText(DefaultTitleLabel());
  ConfirmBtnLabel->SetText(DefaultConfirmButtonLabel());
  CancelBtnLabel->SetText(DefaultCancelButtonLabel());
  ConfirmBtn->SetActive(true);
  CancelBtn->SetActive(false);
  checkObj->SetActive(false);
  // Drops the last opener's answers, so that a reused box cannot run them for a new question.
  confirmCallback_ = cancelCallback_ = {};
}

// A failing callback must not leave the player stuck behind the box.
void MsgWindow::Answer(Action callback) {
  Guard("MsgWindow", callback);
  FinishWindow();
}

RECORD(MessageBoxWindow::TransformData, FIELDS(closeBtn, titleLbl, contentLbl));
COMPONENT(MessageBoxWindow, WindowBase, FIELDS(data));

void MessageBoxWindow::OnAwake() { data.closeBtn->onClick.Add(this, &MessageBoxWindow::CloseBtn); }

void MessageBoxWindow::Show(std::string_view title, std::string_view content) {
  data.titleLbl->SetText(title);
  data.contentLbl->SetText(content);
}

void MessageBoxWindow::CloseBtn() { FinishWindow(); }

COMPONENT(MaskWindow, WindowBase);

Ref<MaskWindow> MaskWindow::Instance() { return maskWindow; }

// Does nothing until a mask window has awoken, as does Hide.
void MaskWindow::Open() {
  if (maskWindow) maskWindow->SetActive(true);
}

void MaskWindow::Hide() {
  if (maskWindow) maskWindow->SetActive(false);
}

// Registers on waking, so the mask can be found before it is first opened through Open; a later
// instance takes the place of an earlier one.
void MaskWindow::OnAwake() { maskWindow = this; }

}  // namespace game
