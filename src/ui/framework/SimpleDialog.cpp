/*
 * Shows the dialog and suspends the caller's task until a button handler writes an answer into the
 * shared result, then hides the dialog and returns that answer.
 */
#include "ui/framework/SimpleDialog.h"

#include "engine/scene/Reflect.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Text.h"

namespace game {

COMPONENT(SimpleDialog, Component, FIELDS(TxtInfo, CancelButton), ACTIONS(OnClickOK, OnClickCancel));

Task<SimpleDialog::Result> SimpleDialog::Show(std::string info, bool showCancel) {
  CancelButton->SetActive(showCancel);
  SetActive(true);
  // Cleared before the wait, or the answer of an earlier showing would end it at once.
  result_ = Result::Pending;
  TxtInfo->SetText(info);
  co_await WaitUntil({this, [this] { return result_ != Result::Pending; }});
  SetActive(false);
  co_return result_;
}

void SimpleDialog::OnClickOK() { result_ = Result::Ok; }
void SimpleDialog::OnClickCancel() { result_ = Result::Cancel; }

}  // namespace game
