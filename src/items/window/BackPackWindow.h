#pragma once

#include <stdexcept>

#include "common/Prelude.h"
#include "config/Fwd.h"
#include "items/model/BackPack.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/ListView.h"
#include "ui/widgets/BindableProperty.h"

namespace engine {
class Image;
class InputField;
class Slider;
class Sprite;
class Text;
}  // namespace engine

namespace game {

class BackPackWindow;
class EquipInfoPanel;
class LongPressEventTrigger;
class ItemShowControler;
class MsgWindow;
class ItemShowView;

/// One entry of the bag's grid.
struct BackPackItemListViewData {
  int32_t index = 0;
  BackPackCell cell;
  Ref<BackPackWindow> backPackWindow;
  Ptr<ItemShowControler> controler;
};

/// A cell of the bag's grid: the item's icon, and a red dot while it is new and not selected.
class BackPackCellListViewItem : public BaseListViewItem {
  REFLECTED;

 public:
  Ref<ItemShowView> ItemShowView;
  Ref<Node> RedPoint;
  Ref<BackPackWindow> BackPackWindow;
  /// The hold on the cell's tap area, which opens the item's details.
  Ref<LongPressEventTrigger> Hold;
  Ptr<BackPackItemListViewData> itemData;

  int64_t ItemID() const { return itemID_; }
  const BackPackCell& backPackCell() const { return cell_; }

  void SetData(const std::any& data, Ref<ListView> listView) override;
  void OnClick();

 private:
  int64_t itemID_ = -1;
  BackPackCell cell_;
};

/// The amount of the bag's inline use panel, kept in step with its slider and its input field. An amount is taken only
/// from 1 to the count of the item in use.
class ItemUseDialogViewModel {
 public:
  explicit ItemUseDialogViewModel(Ref<BackPackWindow> view);

  Ref<BackPackWindow> view;
  Ptr<ItemBase> itemInUse;
  BindableProperty<int> toUseItemNumber;

  /// Throws for an amount out of range, which then stays as it was.
  void chageNum(int n);
  /// For the bag's chosen item: the range, the amount at the whole stack, the icon and the texts.
  void refreshDialog();

 private:
  void OnInputChanged(const std::string& text);
};

class BackPackWindowEcxeption : public std::runtime_error {
 public:
  explicit BackPackWindowEcxeption(std::string message) : std::runtime_error(message), Message(std::move(message)) {}
  std::string Message;
};

/// The bag: a tab of all items and one per big kind, a grid of the unworn items, and the selected item with the actions
/// that fit it. New items carry red dots until they are selected, their tab is left or the bag is closed by its back
/// button. Rebuilds itself on every change of the item store while it is shown.
class BackPackWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<ListView> BackPackListView;
  List<Ref<Node>> ViewKindImgs;
  List<Ref<Node>> KindRedPointImg;
  Ref<class ItemShowView> RightItemShowView;
  /// The chosen item's name across the panel, in place of the narrow one under its icon.
  Ref<engine::Text> RightItemName;
  Ref<Node> RightAnimationTransform;
  List<Ref<Node>> rightNormnalItems, rightTreasureItems, rightEquipItems;
  /// A piece's attributes, enchantments and sockets.
  Ref<EquipInfoPanel> equipPanel;
  /// What a chosen divine weapon gives.
  Ref<class TreasureInfoView> treasurePanel;
  Ref<Node> viewUseButton, ViewFragTakeApartButton, viewOneKeyTakePartBtn, ViewFragComposeButton, ViewSkillButton,
      viewGemComposeBtn;
  Ref<Node> EmptyNotice;
  List<Ref<Node>> EmptyHideList;
  Ref<Node> ArrowObj;
  Ref<Node> itemShow;
  Ref<Node> itemUseDialog;
  Ref<engine::InputField> itemUseNumberInput;
  Ref<engine::Slider> itemUseNumberSlider;
  Ref<engine::Text> itemUseMaxText, itemUseDialogItemName, itemUseDialogItemDescribt;
  Ref<engine::Image> itemUseDialogIcon;
  /// Only `OnUIItem` draws into it.
  Ref<class ItemShowView> TestItemView;
  bool TestBool = false;
  Ref<class BoxItemView> BoxView;

  int32_t ItemViewKind() const { return _itemViewType; }
  void SetItemViewKind(int32_t kind) { _itemViewType = kind; }
  int64_t ChosenItemId() const { return _chosenItemId; }
  void SetChosenItemId(int64_t id);
  const List<BackPackCell>& Cells() const { return cells; }

  void SelectBigType(int32_t type);
  /// The tab buttons are named after their numbers.
  void OnItemKindButtonClicked(int32_t type);
  void OnReload();
  void OnItemSelected(int64_t id);
  void ReKindViewRefresh();
  void SetKindRedPoint();
  void upadtaItems();
  void fixCell();
  static int32_t GetHeroFragNumNeed(const ItemDefine& item);
  void OnBackButtonClicked();
  Ref<engine::Sprite> getIconSpritByID(int64_t configId) const;

  // Actions of the chosen item.
  void OnItemUseClicked();
  /// A box that asked is closed first, and the next box waits until it has gone.
  Task<> BackPackUseItem(Ptr<ItemBase> item, int32_t n, Ref<MsgWindow> box);
  Task<> UseItemSendMes(Ptr<ItemBase> item, int32_t n);
  void OnItemTakeApartButtonClicked();
  Task<> TakeApartFrag(Ptr<ItemBase> item, int32_t n);
  void OnItemConposeHeroItemClick();
  void ComposeHero(Ptr<ItemBase> item);
  void OnOneKeyTakePartHeroClick();
  void OnSkillBookCompose();
  void OnGemMakeClick();

  // The inline use panel, which nothing opens: uses go through the amount dialog.
  void toggleItemUseDiaLog(bool show);
  void OnDialogItemUseButtonClicked();
  void OnItemUseNumberChangeClicked(int step);
  void OnItemUseMaskClicked();
  Ptr<ItemUseDialogViewModel> ItemUseViewModel() const { return itemUseDialogViewModel; }
  /// Draws an item by configuration id, with the owned count, into `TestItemView`.
  void OnUIItem(int configId);

 protected:
  void OnAwake() override;
  void OnStart() override;
  void DoEnable() override;
  void DoDisable() override;
  /// The list, filled before the window was laid out, draws its rows once it has its height.
  void OnUpdate() override;

 private:
  void HideActionButtons();
  void SlideListIn();
  void PopRightPanelIn();
  void OnListSlidIn();
  /// The chosen item, or none after the tip that nothing is chosen.
  Ptr<ItemBase> ChosenItem() const;
  void OnRightPanelPoppedIn();

  int32_t _itemViewType = 0;
  int32_t lastSelectedBigType = 0;
  int32_t _oldKind = -5;
  int64_t _chosenItemId = -1;
  List<BackPackCell> cells;
  Ptr<List<Ptr<BackPackItemListViewData>>> _backPackDataList = New<List<Ptr<BackPackItemListViewData>>>();
  bool _isMidItemsAnimationPlaying = false;
  bool isRightItemAnimationShowing = false;
  Ptr<ItemUseDialogViewModel> itemUseDialogViewModel;
};

}  // namespace game
