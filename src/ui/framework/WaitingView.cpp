/*
 * Keeps the reasons to wait as bits of one integer, and shows the component while that integer is
 * not zero.
 */
#include "ui/framework/WaitingView.h"

#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"

namespace game {

COMPONENT(WaitingView, Component, FIELDS(WaitingTxt));

int WaitingView::IsWaiting() const { return isWaiting_; }

void WaitingView::SetIsWaiting(int flags) {
  const bool was = isWaiting_ != 0;
  isWaiting_ = flags;
  SetActive(flags != 0);
  // Going from 4 to 12 raises nothing, as it stays shown; going from 4 to 0 does.
  if (was != (flags != 0)) OnShownChanged.Raise();
}

void WaitingView::Set(WaitType waitType, bool open, std::string_view info) {
  if (IsDestroyed()) return;
  WaitingTxt->SetText(info);
  const int flag = std::to_underlying(waitType);
  SetIsWaiting(open ? isWaiting_ | flag : isWaiting_ & ~flag);
}

}  // namespace game
