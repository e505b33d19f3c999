/*
 * Carries the player's answer from the identity-card window to the coroutine that waits for it.
 * `StartBindIdCard` makes sure the window is open and polls a flag once a frame; the window's
 * buttons store `Result` in the installed handler and raise that flag. The other dialogs show a
 * short tip or wait on a confirm box.
 */
#include "platform/ui/AntiAddictWindow.h"

#include "common/text/TextId.h"
#include "common/text/Utf8.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Reflect.h"
#include "engine/tasks/Waits.h"
#include "engine/text/InputField.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/localisation/LanguageManager.h"

namespace game {
namespace {

constexpr TextId kBoundText{14459}, kGuestNotice{14453}, kMinorNotice{14454};

void Tip(std::string_view text) { UIUtils::SimpleTips(text, 0.6f, 1.2f); }

}  // namespace

COMPONENT(AntiAddictWindow, WindowBase, FIELDS(IdInput, RealNameInput), ACTIONS(OnBind, OnCancel));
COMPONENT(AntiAddictLogo, Component);

Ptr<AntiAddictHandler> AntiAddictHandler::Installed() {
  return AntiAddictController::AntiAddictHandler().As<AntiAddictHandler>();
}

Task<BindIdCardResult> AntiAddictHandler::StartBindIdCard() {
  // Lowered before the wait: it stays raised after an answer, and would end the next wait at once
  // with the old `Result`.
  HasAntiAddictInput = false;
  // After a refused binding the window is still open, and asks again.
  if (!UIManager::Instance().FindWindow<AntiAddictWindow>())
    UIManager::Instance().OpenWindow<AntiAddictWindow>(kFullScreen);
  while (!HasAntiAddictInput) co_await NextFrame();
  co_return Result;
}

void AntiAddictHandler::ShowBindCardTip(const EmptyOutput& reply) {
  // The window stays open either way: entering the game closes every window.
  Tip(PlatformInterface::IsSuccess(reply) ? ToLanguage(kBoundText) : reply.RetDesc());
}

Task<> AntiAddictHandler::ShowAntiAddictTouristBox() { co_await ConfirmBox(kGuestNotice); }
Task<> AntiAddictHandler::ShowAntiAddictEffectBox() { co_await ConfirmBox(kMinorNotice); }

Task<> AntiAddictHandler::ConfirmBox(TextId text) { co_await UIUtils::MsgWindowConfirmAwait(ToLanguage(text), {}); }

void AntiAddictWindow::OnBind() {
  const Ptr<AntiAddictHandler> handler = AntiAddictHandler::Installed();
  const std::string id = IdInput->Text(), name = RealNameInput->Text();
  const int length = Utf8::Length(id);
  // Tested before the length, which is 0 for an empty id and would bring the wrong-number tip
  // instead. A length of 17 is refused; 15 and 18 pass.
  if (id.empty()) {
    Tip("请填写身份号码!");
  } else if (length != 18 && length != 15) {
    Tip("请填写正确的身份号码!");
  } else if (name.empty()) {
    Tip("请填写真实姓名!");
  } else if (handler) {
    // `Result` is filled before the flag is raised, because the flag tells the waiting coroutine
    // that it may read it.
    handler->Result = {.CancelBind = false, .IdCard = id, .RealName = name};
    handler->HasAntiAddictInput = true;
  }
}

void AntiAddictWindow::OnCancel() {
  if (const Ptr<AntiAddictHandler> handler = AntiAddictHandler::Installed()) {
    // `IdCard` and `RealName` are left out, so a cancel carries nothing from an earlier attempt.
    handler->Result = {.CancelBind = true};
    handler->HasAntiAddictInput = true;
  }
  FinishWindow();
}

void AntiAddictLogo::OnCreate() {
  if (const Ref<Image> image = node->Get<Image>()) image->SetEnabled(AntiAddictController::Enabled());
}

}  // namespace game
