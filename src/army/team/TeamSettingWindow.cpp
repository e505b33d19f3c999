/*
 * Edits one number that a text and an input field both show. Typed text goes through ParseLimit
 * into SetNum, which stores the number and brings both in line with it; SetPower hands the stored
 * number to the callback given to ShowData.
 */
#include "army/team/TeamSettingWindow.h"

#include <charconv>

#include "common/text/Format.h"
#include "engine/scene/Reflect.h"
#include "engine/text/InputField.h"
#include "engine/text/Text.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"

namespace game {

RECORD(TeamSettingWindow::TransformData, FIELDS(power, content, input));
COMPONENT(TeamSettingWindow, WindowBase, FIELDS(data), ACTIONS(SetPower));

void TeamSettingWindow::DoEnable() {
  WindowBase::DoEnable();
  data.input->onValueChanged.Add(this, &TeamSettingWindow::OnValueChanged);
}

void TeamSettingWindow::DoDisable() {
  WindowBase::DoDisable();
  data.input->onValueChanged.RemoveAll(this);
}

void TeamSettingWindow::ShowData(int64_t limit, Callback<void(int64_t)> onChange) {
  OnChange = std::move(onChange);
  SetNum(limit);
  data.content->SetText(UIUtils::ToTipsContent(TipID));
}

void TeamSettingWindow::SetNum(int64_t limit) {
  power = limit;
  const std::string shown = Format("{0}", power);
  data.power->SetText(shown);
  // Rewritten without notifying, so OnValueChanged doesn't run again. Typing "007" stores 7 and
  // the field turns to "7".
  if (data.input->Text() != shown) data.input->SetTextWithoutNotify(shown);
}

int64_t TeamSettingWindow::ParseLimit(std::string_view text) {
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing stops at the first unusable character, so "12a" fails the end test; empty or
  // overflowing text sets the error.
  if (error != std::errc() || end != text.data() + text.size()) return 0;
  return std::max<int64_t>(0, value);
}

void TeamSettingWindow::OnValueChanged(std::string value) { SetNum(ParseLimit(value)); }

void TeamSettingWindow::SetPower() {
  if (OnChange) OnChange(power);
}

}  // namespace game
