#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"
#include "ui/tabs/TabPageHub.h"

namespace engine {
class Text;
}

namespace game {

class RedPointItem;

/// A tab of a `CommonTabPageWindow`: a page's own, or the expandable button of a group of pages.
class TabPageWindowButton : public Component {
  REFLECTED;

  enum class ParentSymbolState { Disable = 0, Normal = 1, Expand = 2 };

  Ref<Text> ButtonLabel;
  Ref<Node> Highlight;
  Color ColorHighlight{1, 1, 1, 1};
  Color ColorNormal{1, 1, 1, 1};
  Ref<Node> TopLine, BottomLine;
  /// Shown in place of the label on the lucky wheel's tab.
  Ref<Node> DialSymbol;
  /// The expand arrow of a group's button.
  Ref<Node> ParentSymbol;
  int PageCode = 0;
  TabCaseCodeEnum CoseCode = TabCaseCodeEnum::None;
  Ref<RedPointItem> redPoint;

  void SetPageCode(int pageCode, int nameId, TabCaseCodeEnum caseCode);
  void SetHighlight(bool b);
  void SetParentSymbolState(ParentSymbolState state);
  void ShowLine(int index, int count);
  void ShowRedPoint(int type);
  void SetOnClick(Callback<void(int)> action);
  void OnClick();

 private:
  Callback<void(int)> _onClick;
};

}  // namespace game
