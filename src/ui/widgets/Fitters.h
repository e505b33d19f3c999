#pragma once

#include "common/Prelude.h"
#include "engine/canvas/layout/Layout.h"
#include "engine/scene/Component.h"

namespace engine {
class Column;
class Grid;
class Text;
}  // namespace engine

namespace game {

/// Sizes its rectangle to the children of a grid or a column at once, without waiting for the next layout pass.
class UIContentHeightFitter : public Component {
  REFLECTED;

  Ref<Column> vertical;
  Ref<Grid> grid;
  List<Ref<Node>> rects;
  Ref<Node> rect;

  void SetHeight();
  void SetRects();
  /// A child that is a text takes the height its words need.
  void SetText(Ref<Node> child);

 protected:
  void OnCreate() override;
};

/// Fits the node to its content at the next layout pass, when asked.
class UIContentSizeFitter : public ContentFitter {
  REFLECTED;

  void Change();
};

/// Base of list rows of varying height: a date, a text, and a fitter that tells the list when the height changes.
class UIHeightFitterListItem : public Component {
  REFLECTED;

  Ref<Text> time;
  Ref<Text> content;
  Ref<UIContentHeightFitter> fitter;
  int index = 0;
  /// The row at that index changed its height, and the rows after it move.
  Event<int> OnSizeChanged;

  void InitData();
  void SetDateTime(int64_t timeStramp);
  void AnalysisContent();
};

/// Takes its parent's width, and its height when asked, a frame after it is shown.
class UiSetWidthFromPrent : public Component {
  REFLECTED;

  bool width = true;
  bool height = false;

  Task<> Refresh();

 protected:
  void OnEnable() override;
};

/// Sizes a rectangle to its text and margins.
class UITextSiziFitter : public Component {
  REFLECTED;

  /// Left, right, top, bottom.
  Vec4 padding{0};
  Ref<Node> rect;
  Ref<Text> text;

  void ChangeHeight();
  void ChangeWidth();
  void ChangeRect();

 protected:
  void OnCreate() override;
};

}  // namespace game
