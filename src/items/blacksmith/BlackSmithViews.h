#pragma once

#include "common/Prelude.h"
#include "config/Fwd.h"
#include "items/blacksmith/BlackSmithManager.h"
#include "ui/lists/ListView.h"
#include "ui/widgets/BindableProperty.h"

namespace engine {
class Button;
class Image;
class Slider;
class Sprite;
class Text;
}  // namespace engine

namespace game {

class EquipHoleView;
class ListViewSlider;
class RoundUiItems;

class BlackSmithWindow;
class EquipAttrNameAndNum;
class ItemBase;
class ItemShowControler;
class ItemShowView;

/// One row of the blacksmith's left list: a recipe in the make tab, an owned item in the others.
struct BlackSmithEquipListData {
  int32_t Index = 0;
  Maybe<const ItemMakeDefine> ItemMake;
  Ptr<ItemBase> Item;
  Maybe<const ItemDefine> ItemDefine;
  Ptr<ItemShowControler> ItemShowControler;
  BlackSmithType BlackSmithType = BlackSmithType::Make;
  Ref<BlackSmithWindow> Window;
};

/// How an icon of the material strip shows its count.
enum class ScrollViewItemType : int32_t { ShowNumPlayerHave = 0, ShowNumhaveAndNeed = 1, ShowNumOfDeFinition = 2 };

/// One icon of the material strip.
struct ScrollItemData {
  Maybe<const ItemDefine> ItemDefine;
  int32_t Num = 0;
  int32_t NeedNum = 0;
  ScrollViewItemType ScrollViewItemType = ScrollViewItemType::ShowNumOfDeFinition;
};

/// The attributes a row or panel shows: the piece's own when it has an equipment record, else its base level's.
OrderedMap<int32_t, float> BlackSmithAttributes(const Maybe<const ItemDefine>& define, const Ptr<ItemBase>& item,
                                                bool itemAlwaysCounts);
/// The level line's number: the piece's level, else its base level row's, else 0.
int32_t BlackSmithLevel(const Maybe<const ItemDefine>& define, const Ptr<ItemBase>& item, bool itemAlwaysCounts);

/// One row of the equipment list: icon, level, up to three attribute lines and a button that lists them all.
class BlackSmithEquipListviewItem : public BaseListViewItem {
  REFLECTED;

 public:
  Ref<ItemShowView> ItemShowView;
  Ref<Image> SelectImg;
  Ref<Node> MoreAttrButton;
  Ref<Text> Lv;
  List<Ref<EquipAttrNameAndNum>> EquipAttrNameAndNums;
  List<Ref<EquipHoleView>> EquipHoleViews;

  void SetData(const std::any& data, Ref<ListView> listView) override;
  void OnSelected();
  void OnMoreButtonClicked();
  /// The tip panel's document for the attributes; names are escaped, so any text stays one attribute.
  static std::string AttributesXml(const OrderedMap<int32_t, float>& attributes);

 private:
  BlackSmithEquipListData _data;
};

/// The selected piece at the top of the right side: name, level, description and every attribute.
class BlackSmithEquipShow : public Component {
  REFLECTED;

 public:
  Ref<Text> EquipName, Level, Des;
  List<Ref<EquipAttrNameAndNum>> AttList;

  void ShowEquip(Maybe<const ItemDefine> define, const Ptr<ItemBase>& item);
};

enum class InMakeingState : int32_t { NotInited = 0, InTiming = 1, ClientTimeOver = 2, Geted = 3 };

/// The piece being made: its count-down, bar, speed-up and collect buttons.
class BlackSmithInMakingItem : public Component {
  REFLECTED;

 public:
  Ref<Text> ItemMakeTimeText, ItemMakeNameText;
  Ref<Button> ItemMakeGetButton, ItemMakeSpeedUpButton;
  Ref<Slider> Slider;

  void Show(const ItemMakeEntity& entity, const BlackSmithEquipListData& data);
  Task<> GetEquip();
  void OnTimeFinishid();
  void SpeedUp();
  InMakeingState State() const { return _state; }

 protected:
  void OnEnable() override;
  void OnUpdate() override;

 private:
  void OnNeedTimeChanged(int oldValue, int newValue);

  ItemMakeEntity _itemMakeEntity;
  BlackSmithEquipListData _data;
  InMakeingState _state = InMakeingState::NotInited;
  BindableProperty<int> _needTime;
  int32_t _holeTime = 1;
};

/// One tab of the blacksmith window.
class BlackSmithToggleView : public Component {
  REFLECTED;

 public:
  Ref<BlackSmithWindow> BlackSmithWindow;
  Color NormalColor{0.52f, 0.62f, 0.73f, 1};
  Color SelectedColor{1, 1, 1, 1};
  Ref<Text> Text;
  Ref<Image> SelectImg;
  BlackSmithType BlackSmithType = BlackSmithType::Make;

  void OnClick();
};

/// The blacksmith window's parts, as the template places them.
class BlackSmithView : public Component {
  REFLECTED;

 public:
  Ref<BlackSmithToggleView> ToggleMod;
  Ref<ListView> EquipListView, FragListView;
  Ref<ListViewSlider> listViewSlider;
  Ref<Node> RightEmptyObj, RightNotEmptyObj, RightItems;
  Ref<BlackSmithEquipShow> BlackSmithEquipShowTop;
  Ref<Text> VSmithTypeTittle;
  Ref<ItemShowView> VInMakeingEquip, VScrollItemMod;
  List<Ref<ItemShowView>> VScrollItems;
  Ref<Text> MakeNeedTime, MakeNeedGood;
  Ref<Button> MakeButton, MakeByGoldButton;
  Ref<BlackSmithInMakingItem> BlackSmithInMakingItem;
  Ref<Text> ComposeNeedRes, ComPoseAllNeedRes;
  Ref<Button> ComposeButton, ComposeAllButton;
  Ref<Image> ComposeResIcon, ComposeAllResIcon;
  Ref<ItemShowView> ComposeFragItemShowView;
  Ref<Node> MakeArrow, ComposeArrow, TakeApartArrow;
  Ref<Button> TakeApartButton, OneKeyTakeApartButton, RecycleButton, OneKeyRecycleButton;
  Ref<Node> CanNotRecycleLabel;
  Ref<Node> GemObj;
  /// A full socket, copied once per socket of the piece in the gem tab.
  Ref<EquipHoleView> GemHoleMod;
  Ref<RoundUiItems> HoleParent;
  Ref<Node> NormPos, ComposePos, GemPos;

  /// Sets the resource icon of both compose rows.
  void ComposeResSprit(Ref<Sprite> sprite);
  /// The whole cost strip: four levels above the icon template.
  Ref<Node> ScrollObj() const;
  void HideAllRightItems();
};

}  // namespace game
