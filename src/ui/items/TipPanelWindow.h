#pragma once

#include "ui/framework/WindowBase.h"

namespace engine {
class Text;
}

namespace game {

/// A help document of text and picture blocks.
class TipPanelWindow : public WindowBase {
  REFLECTED;

  /// The document is built under it, as wide as the scroll view.
  Ref<Node> RenderView;
  Ref<Text> TittleText;
  Ref<Node> ScollView;

  /// A title of "提示" shows text 10682.
  void RenderXml(std::string_view xml, std::string_view tittle);
  /// Plain words, shown as they are.
  void RenderText(std::string_view text, std::string_view tittle);
  void OnClose();

 private:
  Ref<Node> _xmlNodeRoot;
};

/// A title and a body that may carry colour tags.
class TipPanelColorWindow : public WindowBase {
  REFLECTED;

  Ref<Text> text;
  Ref<Text> tittleTxt;

  void Show(std::string_view content, std::string_view tittle);
};

enum class HelpButonTexType { Text, TipMsgid, GameObject };

/// On a question-mark button: opens the help panel with a tip-table text or a text of its own, or shows an object.
class HelpButton : public Component {
  REFLECTED;

  int TipMssgId = 0;
  std::string Text;
  std::string Tittle;
  /// 0 is text 10682.
  int TittleId = 0;
  Ref<Node> GameObject;
  HelpButonTexType type = HelpButonTexType::TipMsgid;

  void OnButtonClick();
};

}  // namespace game
