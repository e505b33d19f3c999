#pragma once

#include "ui/framework/WindowBase.h"
#include "ui/helpers/Dialogs.h"

namespace engine {
class Image;
class InputField;
class Text;
}  // namespace engine

namespace game {

/// The one-field text box: a title, a description, the text with a mark that says whether it fits the pattern, and an
/// optional item cost. Configured anew by every `Show`; opened through `UIUtils::OpenTextInputWindow`.
class ChangeNameWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<engine::InputField> Input;
  Ref<Node> OkObj, NotOkObj, CostItemObj;
  Ref<Text> TittleText, TextDescriptonText, CostNum, ConfirmButtonText;
  Ref<Image> CostItem;

  void Show(std::string_view tittle, std::string_view textDescripton, std::string regexPatten,
            UIUtils::TextInputCallback onConfirm, int itemConfigID, UIUtils::TextInputCallback onByItemConfirm,
            bool isLine, std::string delfutString, int itemNum);
  void Regix();
  void OnChangeButtonClicked();
  void OnClose();

  /// Whether the pattern matches somewhere in the text. `\uXXXX` escapes take exactly four hex digits.
  static bool Matches(std::string_view pattern, std::string_view text);

  bool IsTextOk() const { return _isTextOk; }
  bool IsItemEnough() const { return _isItemEnough; }

 protected:
  void OnAwake() override;

 private:
  bool _isTextOk = false;
  bool _isItemEnough = true;
  int _itemConfigId = 0;
  float _lineHeight = 0;
  std::string RegexPatten, defaultString;
  UIUtils::TextInputCallback OnConfirm, OnByItemConfim;
};

}  // namespace game
