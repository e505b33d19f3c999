/*
 * Shows one mail in its own window: MailUtils finds the view for it, and all three view methods
 * pass it the same mailWins map, so what Report shows is also what GetWindow and SetWindowVisible
 * work on.
 */
#include "social/mail/PopMailWindow.h"

#include "engine/scene/Reflect.h"
#include "protocol/social/Mail.h"
#include "protocol/social/Reports.h"
#include "social/mail/MailBaseWindow.h"
#include "social/mail/MailUtils.h"

namespace game {

COMPONENT(PopMailWindow, WindowBase, FIELDS(mailViewParent), ACTIONS(CloseBtn));

void PopMailWindow::Report(const Ptr<MailInfo>& data, bool ShowBtn) {
  MailUtils::ShowMailIn(mailWins, mailViewParent, data, ShowBtn);
}

Ref<MailBaseWindow> PopMailWindow::GetWindow(const std::string& item) {
  return MailUtils::GetMailView(mailWins, item, mailViewParent);
}

void PopMailWindow::SetWindowVisible(const std::string& item) { MailUtils::ShowOnlyMailView(mailWins, item); }

void PopMailWindow::CloseBtn() { FinishWindow(); }

}  // namespace game
