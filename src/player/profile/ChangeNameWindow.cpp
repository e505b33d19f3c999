/*
 * Runs a text box whose entry is tested against a caller's pattern before one of two callbacks
 * receives it. Show stores the pattern, the start text, the cost and the callbacks, and edits then
 * go through Regix, which switches the mark. OnChangeButtonClicked repeats the test, turns away
 * empty, unfit and unchanged text, closes the window and picks the callback by whether Show found
 * enough of the cost item.
 */
#include "player/profile/ChangeNameWindow.h"

#include <regex>

#include "common/text/Format.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/InputField.h"
#include "engine/text/Text.h"
#include "items/ItemManager.h"
#include "network/GameDocument.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ColorUtils.h"

namespace game {
namespace {

constexpr float kMultiLineHeight = 190;

constexpr TextId kConfirm{10847};
constexpr TextId kBuyAndConfirm{10849};
constexpr TextId kEmptyText{10851};
constexpr TextId kTextRefused{10852};
constexpr TextId kTextUnchanged{10854};

// Turns each UTF-8 sequence into one wide character, so that pattern ranges compare characters and
// not bytes. The lead byte gives the length and each later byte adds six bits: E4 B8 AD starts as
// 4, becomes 0x138 and ends as 0x4E2D. A byte that fits no lead form counts as a character of its
// own.
std::wstring Widen(std::string_view text) {
  std::wstring wide;
  for (size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const int length = byte < 0x80 ? 1 : byte >> 5 == 6 ? 2 : byte >> 4 == 14 ? 3 : byte >> 3 == 30 ? 4 : 1;
    char32_t c = length == 1 ? byte : byte & (0x7F >> length);
    for (int k = 1; k < length && i + k < text.size(); ++k) c = (c << 6) | (text[i + k] & 0x3F);
    wide.push_back(static_cast<wchar_t>(c));
    i += length;
  }
  return wide;
}

}  // namespace

COMPONENT(ChangeNameWindow, WindowBase,
          FIELDS(Input, OkObj, NotOkObj, CostItemObj, TittleText, TextDescriptonText, CostNum, ConfirmButtonText,
                 CostItem),
          ACTIONS(Regix, OnChangeButtonClicked, OnClose));

// The search accepts a hit anywhere, so a pattern that must cover the whole text needs its own ^
// and $. A pattern that cannot be read counts as no match, which makes the box refuse every entry.
bool ChangeNameWindow::Matches(std::string_view pattern, std::string_view text) {
  try {
    const std::wregex expression(Widen(pattern), std::regex::ECMAScript);
    return std::regex_search(Widen(text), expression);
  } catch (const std::regex_error& error) {
    Log::Error("the pattern {} cannot be read: {}", pattern, error.what());
    return false;
  }
}

void ChangeNameWindow::OnAwake() {
  WindowBase::OnAwake();
  // Taken before Show can set the same node to kMultiLineHeight; read later, it could hold the
  // tall height.
  _lineHeight = Input->node->Size().y;
  Input->onValueChanged.Add(this, &ChangeNameWindow::Regix);
}

void ChangeNameWindow::Show(std::string_view tittle, std::string_view textDescripton, std::string regexPatten,
                            UIUtils::TextInputCallback onConfirm, int itemConfigID,
                            UIUtils::TextInputCallback onByItemConfirm, bool isLine, std::string delfutString,
                            int itemNum) {
  // A cached box that was last used for several lines gets its one-line height back.
  Input->node->SetHeight(isLine ? _lineHeight : kMultiLineHeight);
  defaultString = std::move(delfutString);
  // With a notification, Regix would run here against the pattern of the previous use, which is
  // replaced only below.
  Input->SetTextWithoutNotify(defaultString);
  TittleText->SetText(tittle);
  TextDescriptonText->SetText(textDescripton);
  RegexPatten = std::move(regexPatten);
  OnConfirm = std::move(onConfirm);
  OnByItemConfim = std::move(onByItemConfirm);
  _itemConfigId = itemConfigID;
  // The mark stays hidden until Regix first runs, so the start text is not judged before the
  // player edits it or confirms.
  OkObj->Parent()->SetActive(false);

  // An id below 1 means that the entry costs nothing: the cost row is hidden and OnConfirm will be
  // the callback.
  if (_itemConfigId < 1) {
    CostItemObj->SetActive(false);
    _isItemEnough = true;
  } else {
    CostItemObj->SetActive(true);
    CostItem->SetSprite(GameDocument::Instance()->ItemManager->GetSpriteByConfigID(_itemConfigId));
    const int owned = UIUtils::GetItemNumByConfigId(_itemConfigId);
    if (owned != 0) {
      // The label reads needed/owned: with 1 needed and 3 owned it is a green 1/3, with none owned
      // a red 1/0.
      _isItemEnough = owned >= itemNum;
      CostNum->SetText(ColorUtils::withColor(
          Format("{0}/{1}", UIUtils::ResourceFormatByInt(itemNum), UIUtils::ResourceFormatByInt(owned)),
          _isItemEnough ? ColorUtils::GREEN : ColorUtils::RED));
    } else {
      _isItemEnough = false;
      CostNum->SetText(ColorUtils::withColor(Format("{0}/0", UIUtils::ResourceFormatByInt(itemNum)), ColorUtils::RED));
    }
  }
  ConfirmButtonText->SetText(ToLanguage(_itemConfigId >= 1 && !_isItemEnough ? kBuyAndConfirm : kConfirm));
}

void ChangeNameWindow::Regix() {
  _isTextOk = Matches(RegexPatten, Input->Text());
  OkObj->SetActive(_isTextOk);
  NotOkObj->SetActive(!_isTextOk);
  OkObj->Parent()->SetActive(true);
}

void ChangeNameWindow::OnChangeButtonClicked() {
  // Show does not reset _isTextOk, so the test is repeated here for text that was never edited.
  Regix();
  const std::string text = Input->Text();
  // Empty text is checked first, so that it gets its own message even when the pattern would
  // refuse it too.
  if (text.empty()) return UIUtils::SimpleTips(ToLanguage(kEmptyText));
  if (!_isTextOk) return UIUtils::SimpleTips(ToLanguage(kTextRefused));
  if (text == defaultString) return UIUtils::SimpleTips(ToLanguage(kTextUnchanged));
  // The window may be used again by the callback, so take what it needs first.
  const UIUtils::TextInputCallback call = _isItemEnough ? OnConfirm : OnByItemConfim;
  const bool matched = _isTextOk;
  // Closing after the call would also close a box that the callback had just opened again.
  FinishWindow();
  // A caller may pass an empty callback, as the signature editor does for the purchase.
  if (call) call(text, matched);
}

void ChangeNameWindow::OnClose() { FinishWindow(); }

}  // namespace game
