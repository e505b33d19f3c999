#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

/// A segmented switch whose knob slides onto the chosen segment. Two segments flip at any tap; more pick the tapped
/// one. The change is told once the knob has arrived.
class ChoiceToggle : public Component {
  REFLECTED;

  struct ChoiceToggleItem {
    Ref<engine::Text> Text;
    Ref<Button> ActionButtonl;
    Ref<Image> Img;
    int Index = 0;
    Ref<Node> Transform;
  };

  Ref<Node> MoveHandle;
  Ref<Node> LeftItem, RightItem, MiddleItem;
  Callback<void(int)> OnToggled;
  int InitToggglePos = 0;
  Ref<engine::Text> MoveHandleText;

  /// A start of -1 keeps the one from before.
  void Setup(const List<std::string>& toggleNameList, Callback<void(int)> onToggleChange, int defualtPos);
  void ToggleTo(int index, bool invoke);
  int GetToggleIndex() const { return _toglledIndexPos; }
  void SampleSetUp();
  const List<ChoiceToggleItem>& Items() const { return _allItems; }

 private:
  Task<> PlaceAfterLayout();

  List<ChoiceToggleItem> _allItems;
  int _toglledIndexPos = 0;
};

class SlidDownUi;

/// An entry of a `SlidDownUi`.
class SlidDownUiItem : public Component {
  REFLECTED;

  Ref<engine::Text> Name;
  List<Ref<Node>> HighLisghtObg;
  Color NormalTextColor{1, 1, 1, 1};
  Color HighlightTextColor{1, 1, 1, 1};
  Ref<SlidDownUi> Slide;
  int Index = 0;
  bool IsSelected = false;

  void Selcted(bool isSelected);
  void OnClicked();
};

template <class T>
class GoPool;

/// A drop-down list: a head with the chosen label and a body of entries that opens and closes when the head is
/// tapped. In single-choice mode a tap marks the entry and closes the body; otherwise the owner marks entries.
class SlidDownUi : public Component {
  REFLECTED;

  Ref<engine::Text> MainLable;
  Ref<SlidDownUiItem> ItemMod;
  List<Ref<SlidDownUiItem>> Items;
  Ref<Node> Body;
  Callback<void(bool, Ref<SlidDownUi>)> OnOpenInvoke;

  SlidDownUi();
  ~SlidDownUi() override;

  void Show(const List<std::string>& itemList, Callback<void(int)> onItemClicked, int delfaultSelect, bool isOpen);
  void SetOpen(bool isOpen);
  void OnHeadClicked();
  void OnItemClicked(int id);
  Ref<SlidDownUi> SetSelctedOnlyOne(bool isSelectOnlyOne);
  Ref<SlidDownUi> SetAutoToggle(bool isAuto);
  GoPool<SlidDownUiItem>& GetPool();
  void TestSlid();
  bool IsOpen() const { return _isOpen; }

 private:
  void FitBody();

  std::unique_ptr<GoPool<SlidDownUiItem>> _pool;
  List<std::string> _labelList;
  Callback<void(int)> _itemSelectedAction;
  bool _autoToggle = true;
  bool _isSelectOnlyOne = true;
  bool _isOpen = false;
};

}  // namespace game
