#pragma once

#include "common/Prelude.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"

namespace game {

class ForceFlag;
class UGUICenterOnChild;

/// Picks a guild's flag: a colour, a pattern and a shape from three centring strips, with a preview and a random
/// draw. The confirmed flag goes to the opener's call-back; the window sends nothing.
class EditorFlagWindow : public WindowBase {
  REFLECTED;

 public:
  using FlagCallback = Callback<void(Ptr<FlagData>)>;

  Ref<UGUICenterOnChild> colorCenter, tuAnCenter, flagCenter;
  /// The item templates, inactive, and the rows the items are made in.
  Ref<Node> colorItem, tuAnItem, flagItem;
  Ref<Node> colorParent, tuAnParent, flagParent;
  Ref<ForceFlag> forceFlag;

  List<Ref<Node>> colorList, tuAnList, flagGoList;
  int32_t selectColorIndex = 0, selectIgnetteIndex = 0, selectFlagIndex = 0;
  int32_t currFlagId = 0, currDesignId = 0, currColorId = 0;
  FlagCallback CallBack;

  /// An empty flag opens nothing.
  void Show(Ptr<FlagData> flagData, FlagCallback callBack);
  void SelectColor(Ref<Node> item);
  void SelectTuAn(Ref<Node> item);
  void SelectFlag(Ref<Node> item);
  void RandomClick();
  void ConfirmClick();
  void CloseClick();

  void ShowList();
  void UpdateFlagUI();
  void CenterTarget(const Ref<UGUICenterOnChild>& center, int32_t index, const List<Ref<Node>>& items);

  /// An item's name is its place and its row id: "3_105".
  static int32_t PositionOf(std::string_view name);
  static int32_t RowIdOf(std::string_view name);

 private:
  /// The first item of the row, else the first.
  static int32_t IndexOfRow(const List<Ref<Node>>& items, int32_t rowId);
  void Clear(List<Ref<Node>>& items);
  Ref<Node> MakeItem(const Ref<Node>& itemTemplate, const Ref<Node>& parent, int index, int32_t rowId);
};

}  // namespace game
