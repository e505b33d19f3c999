/*
 * Passes the player's choice of chat channel back to whoever opened the picker, and keeps a badge
 * with the number of waiting mails. The picker holds one callback from ShowData until a button
 * spends it. The badge keeps no count of its own: while enabled, it asks MailManager afresh at
 * either mail event.
 */
#include "social/mail/MailShareSelectWindow.h"

#include "common/text/Format.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "protocol/social/Chat.h"
#include "social/mail/MailManager.h"
#include "ui/helpers/Dialogs.h"

namespace game {

COMPONENT(MailShareSelectWindow, WindowBase, OPTIONAL(root), ACTIONS(WorldClick, GangClick, NormalClick));
COMPONENT(ShowQuickMail, Component, OPTIONAL(mailObj, countText), ACTIONS(OnOpenMail));

// ---- The share picker

void MailShareSelectWindow::ShowData(Callback<void(ChatChanel)> onClick, Vec2 /*pos*/) { OnClick = std::move(onClick); }

void MailShareSelectWindow::WorldClick() { Choose(ChatChanel::WorldChanel); }

void MailShareSelectWindow::GangClick() { Choose(ChatChanel::GangChanel); }

void MailShareSelectWindow::NormalClick() { Choose(ChatChanel::GangChanel); }

// The callback is moved out of OnClick before it runs, so a second tap finds it empty and shares
// nothing. The window finishes even when no callback was set.
void MailShareSelectWindow::Choose(ChatChanel chanel) {
  if (const auto chosen = std::exchange(OnClick, {})) chosen(chanel);
  FinishWindow();
}

// ---- The quick-mail badge

void ShowQuickMail::OnEnable() {
  // Catches up with changes that came while the badge was disabled and not listening.
  Refresh();
  MailManager& mails = *GameDocument::Instance()->MailManager;
  mails.OnMailRecieveOrRead.Add(this, &ShowQuickMail::OnMailChange);
  // New and deleted mails change the count as much as a read does.
  mails.OnMailChange.Add(this, &ShowQuickMail::Refresh);
}

void ShowQuickMail::OnDisable() {
  // The document or its manager may already be gone here, and then there is nothing to unsubscribe
  // from.
  if (!GameDocument::Instance() || !GameDocument::Instance()->MailManager) return;
  MailManager& mails = *GameDocument::Instance()->MailManager;
  mails.OnMailRecieveOrRead.Remove(this, &ShowQuickMail::OnMailChange);
  mails.OnMailChange.Remove(this, &ShowQuickMail::Refresh);
}

void ShowQuickMail::OnMailChange(const List<Ptr<MailInfo>>& /*mails*/) { Refresh(); }

void ShowQuickMail::Refresh() {
  const int count = GameDocument::Instance()->MailManager->ShowMailCount();
  if (mailObj) mailObj->SetActive(count > 0);
  if (countText) countText->SetText(Format("{0}", count));
}

void ShowQuickMail::OnOpenMail() { UIUtils::ShowMail(static_cast<int>(ClientMailType::MESSAGE)); }

}  // namespace game
