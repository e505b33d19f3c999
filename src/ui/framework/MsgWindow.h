#pragma once

#include "ui/framework/WindowBase.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

/// The confirmation box. Features reach it through `UIUtils::MsgWindowAsk` and its kin.
class MsgWindow : public WindowBase {
  REFLECTED;

  Ref<Text> TitleTxt, MsgTxt, ConfirmBtnLabel, CancelBtnLabel;
  Ref<Node> ConfirmBtn, CancelBtn;
  /// The tick, and the caption whose node is the whole tick box line.
  Ref<Node> checkObj;
  Ref<Text> checkTxt;

  static std::string DefaultTitleLabel();
  static std::string DefaultConfirmButtonLabel();
  static std::string DefaultCancelButtonLabel();

  void DoEnable() override;
  void DoDisable() override;

  /// Leaves the buttons and the title as they are. The tick box shows only with a caption.
  Ref<MsgWindow> Show(std::string_view msg, Action confirmCallback, std::string_view checkTextStr = {},
                      Callback<void(bool)> onCkeckClick = {});
  Ref<MsgWindow> ShowCancelButton(Action cancelCallback);
  Ref<MsgWindow> SetConfirmButtonLabel(std::string_view txt);
  Ref<MsgWindow> SetCancelButtonLabel(std::string_view txt);
  /// Closes the box after that long, unless it is hidden first.
  Task<> SetTimeOff(float time);

  void ConfirmBtnClick();
  void CancelCallbackBtnClick();
  void OnCheckClick();

 private:
  void Reset();
  void Answer(Action callback);

  Action confirmCallback_, cancelCallback_;
  Callback<void(bool)> onCheckClick_;
  /// Put out of sight under a window opened over it, still in the stack.
  bool hiddenInStack_ = false;
};

/// A title and a text.
class MessageBoxWindow : public WindowBase {
  REFLECTED;

  struct TransformData {
    REFLECTED;
    Ref<Button> closeBtn;
    Ref<Text> titleLbl, contentLbl;
  };

  TransformData data;

  void OnAwake() override;
  void Show(std::string_view title, std::string_view content);
  void CloseBtn();
};

/// Covers the screen while it is shown.
class MaskWindow : public WindowBase {
  REFLECTED;

  /// The one created last.
  static Ref<MaskWindow> Instance();
  static void Open();
  static void Hide();

  void OnAwake() override;
};

}  // namespace game
