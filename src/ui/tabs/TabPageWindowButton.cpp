/*
 * Draws one tab and passes its click on with its page code. The window calls `SetPageCode` once
 * when it makes the tab, then sets highlight, lines, badge and arrow anew on each
 * `UpdateButtonState`.
 */
#include "ui/tabs/TabPageWindowButton.h"

#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/reddot/RedPointItem.h"

namespace game {

COMPONENT(TabPageWindowButton, Component, FIELDS(ButtonLabel, Highlight, TopLine, BottomLine, redPoint),
          OPTIONAL(ColorHighlight, ColorNormal, DialSymbol, ParentSymbol), ACTIONS(OnClick));

void TabPageWindowButton::SetPageCode(int pageCode, int nameId, TabCaseCodeEnum caseCode) {
  PageCode = pageCode;
  CoseCode = caseCode;
  ButtonLabel->SetText(ToLanguage(nameId));
  ButtonLabel->SetActive(true);
  if (DialSymbol) {
    const bool dial = caseCode == TabCaseCodeEnum::Dial;
    DialSymbol->SetActive(dial);
    if (dial) ButtonLabel->SetActive(false);
  }
}

void TabPageWindowButton::SetHighlight(bool b) {
  Highlight->SetActive(b);
  ButtonLabel->SetColor(b ? ColorHighlight : ColorNormal);
}

void TabPageWindowButton::SetParentSymbolState(ParentSymbolState state) {
  if (!ParentSymbol) return;
  ParentSymbol->SetActive(state != ParentSymbolState::Disable);
  // The arrow is turned 90 degrees while the group is folded and 0 once it is expanded.
  ParentSymbol->SetLocalEuler({0, 0, state == ParentSymbolState::Normal ? 90.f : 0.f});
}

void TabPageWindowButton::ShowLine(int index, int count) {
  // Of three tabs, the first shows both lines, the second only its bottom line and the last
  // neither.
  TopLine->SetActive(index == 0);
  BottomLine->SetActive(index + 1 != count);
}

void TabPageWindowButton::ShowRedPoint(int type) {
  redPoint->SetRedPointType(type, false);
  // Reads `PageCode`, so `SetPageCode` has to come first.
  redPoint->UpdateEverySecond = PageCode == BusinessActivity::PrayCode;
}

void TabPageWindowButton::SetOnClick(Callback<void(int)> action) { _onClick = std::move(action); }

void TabPageWindowButton::OnClick() {
  if (_onClick) _onClick(PageCode);
}

}  // namespace game
