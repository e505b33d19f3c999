#pragma once

#include "ui/framework/WindowBase.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class GameObjectPool;

/// One dot of a page row; its mark shows on the current page.
class PageNodePoint : public Component {
  REFLECTED;

  Ref<Node> SelectedSymbol;
};

/// The row of page dots, pooled so that paging only adds or removes the difference.
class PageNodes : public Component {
  REFLECTED;

  void Refresh(int selectedIndex, int count);

 protected:
  void OnDestroy() override;

 private:
  Ref<GameObjectPool> _pool;
};

/// A help screen of pictures: a title over pages of one or two pictures with their texts, paged by two arrows. Paging
/// past either end closes it. It sends nothing and reports nothing to its opener.
class PPTTutorialWindow : public WindowBase {
  REFLECTED;

 public:
  struct Item {
    std::string Img;
    std::string Info;
  };
  struct Page {
    std::string SubTitle;
    List<Item> Items;
  };
  /// Pages are numbered from 0 without gaps: the first page number without rows ends the tutorial.
  struct TutorialObj {
    int Kind = 0;
    std::string Title;
    List<Page> Pages;
  };

  Ref<Text> Title, SubTitle;
  Ref<Image> StepImgLeft, StepImgRight;
  Ref<Text> InfoLeft, InfoRight;
  Ref<Node> leftObj, rightObj;
  Ref<Node> LeftArrow, RightArrow;
  Ref<PageNodes> PageNodes;

  static TutorialObj ParsePPTCofig(int kindId);
  void Display(int kindId);
  /// `pageIndex` must lie inside the pages.
  void ShowPage(int pageIndex);
  void OnClickRight();
  void OnClickLeft();
  /// The picture for the player's language when the pack has one, else the common one.
  static std::string GetName(std::string_view imageName);

  int CurPageIndex() const { return _curPageIndex; }
  const TutorialObj& Tutorial() const { return _tutorialObj; }

 private:
  int _curPageIndex = 0;
  TutorialObj _tutorialObj;
};

}  // namespace game
