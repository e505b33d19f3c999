/*
 * Lets the player choose a figure and a name and sends both off as a new role. The figures are
 * made up front from the PlayerShow rows, and avator is the row index that the toggles, the arrow
 * buttons, the random name and the final request share. The name is checked as it changes and
 * again on Start, by the same test.
 */
#include "login/windows/CreateRoleWindow.h"

#include "assets/AC_UI.h"
#include "common/text/Strings.h"
#include "config/player/Player.h"
#include "config/store/TableLoader.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/scene/Reflect.h"
#include "engine/text/InputField.h"
#include "login/LoginManager.h"
#include "login/LoginTips.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "ui/helpers/PlatformEvents.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

RECORD(CreateRoleWindow::TransformData, FIELDS(toggles, nameInput, spineParent), OPTIONAL(toggleImgs));
COMPONENT(CreateRoleWindow, WindowBase, FIELDS(transformData),
          ACTIONS(Toggle, LeftBtn, RightBtn, RandomBtn, InputFiledChange, StartBtn, BackBtn));

namespace {

constexpr TextId kNameEmpty{11178}, kNameInvalid{11179};
constexpr int kLongestName = 7;
/// The name's check, which typing raises at each keystroke and Start once more: one tip at a time.
constexpr std::string_view kNameCheck = "CreateRoleWindow.name";

// These ranges mirror the pattern in GetNameMatchRegex, as kLongestName mirrors its {1,7}; change
// them together. Spaces and punctuation are refused.
bool IsNameCharacter(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') ||
         (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) ||
         (c >= 0x4E00 && c <= 0x9FA5);
}

}  // namespace

std::string CreateRoleWindow::GetNameMatchRegex() {
  return std::string("^[a-zA-Z0-9") + "\\uAC00-\\uD7AF\\u1100-\\u11FF\\u3130-\\u318F" + "\\u4e00-\\u9fa5]{1,7}$";
}

bool CreateRoleWindow::IsStrEnable(std::string_view str) {
  int count = 0;
  for (size_t i = 0; i < str.size();) {
    const auto byte = static_cast<unsigned char>(str[i]);
    const int length = byte < 0x80 ? 1 : byte >> 5 == 6 ? 2 : byte >> 4 == 14 ? 3 : byte >> 3 == 30 ? 4 : 0;
    // Rejects a stray continuation byte or a character cut off at the end, so the loop below never
    // reads past the text.
    if (length == 0 || i + length > str.size()) return false;
    // Keeps the lead byte's payload bits; the loop adds six bits per following byte. For U+AC00,
    // bytes EA B0 80: EA & 0F = A, then 2B0, then AC00.
    char32_t c = length == 1 ? byte : byte & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(str[i + k]);
      if (next >> 6 != 2) return false;
      c = (c << 6) | (next & 0x3F);
    }
    if (!IsNameCharacter(c)) return false;
    i += length;
    ++count;
  }
  // Counts characters, not bytes: seven Hangul syllables are 21 bytes and pass.
  return count >= 1 && count <= kLongestName;
}

void CreateRoleWindow::OnAwake() {
  WindowBase::OnAwake();
  const auto& rows = TableLoader::Config().PlayerShow();
  for (int i = 0; i < rows.Count(); ++i) {
    const Ref<Node> figure = AC_UI::Container().GetAsset<Node>(rows[i]->SpineName, transformData.spineParent);
    if (figure) {
      figure->SetActive(false);
      figure->SetAnchoredPosition({0, 0});
    }
    // Stored even when null, so that a position in spines_ stays equal to the row's index;
    // skipping one would shift the later figures.
    spines_.push_back(figure);
    const AssetRef<Sprite> icon(rows[i]->LoginSelectIcon);
    if (i < transformData.toggleImgs.Count() && AC_UI::IsIn_AC_UI(rows[i]->LoginSelectIcon)) {
      transformData.toggleImgs[i]->SetSprite(icon);
    }
  }
  if (!transformData.toggles.empty()) transformData.toggles[0]->SetOn(true);
  Toggle(0);
}

void CreateRoleWindow::OnStart() {
  WindowBase::OnStart();
  avator = 0;
}

void CreateRoleWindow::Toggle(int index) {
  // A toggle that is off is ignored, so the one being left cannot take the choice back. A row
  // beyond the toggles has none to ask and is accepted.
  if (index < transformData.toggles.Count() && !transformData.toggles[index]->IsOn()) return;
  avator = index;
  for (int j = 0; j < spines_.Count(); ++j) {
    if (spines_[j]) spines_[j]->SetActive(j == avator);
  }
}

void CreateRoleWindow::SwitchTo(int index) {
  const int count = std::max(spines_.Count(), 1);
  // Wraps both ways: with 3 figures, left from 0 gives -1 % 3 = -1, and adding 3 gives 2. count is
  // at least 1, which avoids a division by zero when there are no figures.
  index = (index % count + count) % count;
  if (index < transformData.toggles.Count()) {
    transformData.toggles[index]->SetOn(true);
  } else {
    Toggle(index);
  }
}

void CreateRoleWindow::LeftBtn() { SwitchTo(avator - 1); }
void CreateRoleWindow::RightBtn() { SwitchTo(avator + 1); }

void CreateRoleWindow::RandomBtn() {
  const auto& rows = TableLoader::Config().PlayerShow();
  const int sex = avator < rows.Count() ? rows[avator]->Sex : 0;
  // Without the change handler, so that a drawn name raises no tip.
  transformData.nameInput->SetTextWithoutNotify(
      LoginManager::GetRandomName(sex, static_cast<int>(LanguageManager::CurLanguageType())));
}

void CreateRoleWindow::InputFiledChange(std::string str) {
  // An empty field gets no tip while typing; StartBtn reports it.
  if (!str.empty() && !IsStrEnable(str)) LoginTips::ShowFor(kNameCheck, LanguageManager::ToLanguage(kNameInvalid));
}

void CreateRoleWindow::StartBtn() {
  const std::string name = transformData.nameInput->Text();
  if (name.empty()) return LoginTips::ShowFor(kNameCheck, LanguageManager::ToLanguage(kNameEmpty));
  if (!IsStrEnable(name)) return LoginTips::ShowFor(kNameCheck, LanguageManager::ToLanguage(kNameInvalid));
  GameDocument::Instance()->LoginManager->CreateRole(
      name, avator, {this, [](const Ptr<SC_CreateRole>&) { UIUtils::GameEvent("app_role"); }});
}

void CreateRoleWindow::BackBtn() {
  ServerConnector::Close();
  FinishWindow();
}

}  // namespace game
