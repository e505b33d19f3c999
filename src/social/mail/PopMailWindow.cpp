#include "social/mail/PopMailWindow.h"

#include "assets/AC_UI.h"
#include "engine/scene/Reflect.h"
#include "protocol/social/Mail.h"
#include "protocol/social/Reports.h"
#include "social/mail/MailBaseWindow.h"
#include "social/mail/MailUtils.h"

namespace game {

COMPONENT(PopMailWindow, WindowBase, FIELDS(mailViewParent), ACTIONS(CloseBtn));

void PopMailWindow::Report(const Ptr<MailInfo>& data, bool ShowBtn) {
  if (!data) return;
  const std::string item = MailUtils::GetMailWindowName(*data);
  const Ref<MailBaseWindow> view = GetWindow(item);
  SetWindowVisible(item);
  if (view) view->ShowData(data, MailUtils::ParseSpecial(*data), ShowBtn);
}

Ref<MailBaseWindow> PopMailWindow::GetWindow(const std::string& item) {
  if (const auto found = mailWins.find(item); found != mailWins.end() && found->second) return found->second;
  const Ref<Node> copy = AC_UI::GetAssetFromUI<Node>(item, mailViewParent);
  const Ref<MailBaseWindow> view = copy ? copy->Get<MailBaseWindow>() : nullptr;
  if (!view) {
    Log::Error("The mail view {0} is missing", item);
    return {};
  }
  mailWins[item] = view;
  return view;
}

void PopMailWindow::SetWindowVisible(const std::string& item) {
  for (const auto& [name, view] : mailWins) {
    if (view) view->node->SetActive(name == item);
  }
}

void PopMailWindow::CloseBtn() { FinishWindow(); }

}  // namespace game
