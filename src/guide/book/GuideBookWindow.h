#pragma once

#include "config/Fwd.h"
#include "ui/framework/WindowBase.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class DialogTyper;
class UIGridCount;

/// One page of the guide book: a picture and a text that types itself out.
class GuideBookItem : public Component {
  REFLECTED;

  Ref<Image> img;
  Ref<DialogTyper> dialog;
  Maybe<const PPTTutorialDefine> define;

  void ShowData(Maybe<const PPTTutorialDefine> row);
  /// Ends when the typing ends; once `onNext` says so, the whole text shows at once.
  Task<> ShowText(Callback<bool()> onNext);
};

/// The picture book of the tutorial: the rows of one PPTTutorial kind, page after page. A press on the next control
/// completes the typing and the next one turns the page; a skip closes the book at once. It closes itself at the end.
class GuideBookWindow : public WindowBase {
  REFLECTED;

  /// Pages past this one of the book of that kind are left out.
  static constexpr int kShortBook = 101, kShortBookLastPage = 2;

  Ref<UIGridCount> count;
  Ref<Node> top, down, left, right;
  Ref<Text> pageText;
  Ref<Node> content;
  List<Ref<GuideBookItem>> books;

  void ShowPPT(int type);
  void SetGrid(int type);
  /// Ends after the window has closed itself.
  Task<> PlayPPT();
  Task<> ShowDialog(Ref<GuideBookItem> item);
  void OnNext();
  void OnClick();
  void SetSize();

 private:
  bool TurnRequested() const { return _next || _clicked; }

  bool _clicked = false;
  bool _next = false;
};

}  // namespace game
