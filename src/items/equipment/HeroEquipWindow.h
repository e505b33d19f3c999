#pragma once

#include <memory>

#include "common/Prelude.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/ListView.h"
#include "ui/lists/UIGridCount.h"
#include "ui/widgets/BindableProperty.h"

namespace game {

class EquipAttrNameAndNum;
class EquipInfoPanel;
class EquipLvUpPanel;
class EquipMagicPanel;
class EquipStengthenPanel;
class Hero;
class Hero2EquipUiitem;
class HeroEquipWindow;
class ItemBase;
class ItemShowView;
class RenderTextureTool;
class UIToggleGroup;

/// One hero of the list: icon, frame, name and level, and a mark while it is the chosen one.
class HeroEquipHead : public BaseListViewItem {
  REFLECTED;

 public:
  Ref<ItemShowView> heroView;
  Ref<HeroEquipWindow> equipWindow;
  Ref<Node> selectItem;

  void SetData(const std::any& data, Ref<ListView> listView) override;
  void OnLeftHeadClick();
  int32_t HeroId() const { return _heroId; }

 private:
  int32_t _heroId = 0;
};

/// The chosen hero's listed attributes, the attributes of one piece, and the unworn pieces that fit the chosen
/// position.
class HeroEquipAttribute : public Component {
  REFLECTED;

 public:
  Ref<EquipAttrNameAndNum> heroAttrNameAndNumMod;
  Ref<ItemShowView> equipSelectMod;
  Ref<EquipAttrNameAndNum> surtAttrNameAndNumMod;
  Ref<HeroEquipWindow> window;
  /// Attribute ids, separated by ",".
  std::string heroPropertyIdList;
  Ref<Node> selectedEquip;

  void Show();
  void ShowEquipAttribute(const Ptr<ItemBase>& item);
  Ptr<ItemBase> GetSelectedEquip() const;
  void OnEquipSelectClick(Ref<Node> icon);
  void OnChangeEquipClicked();
  void OnRemoveEquip();

 private:
  std::unique_ptr<GoPool<EquipAttrNameAndNum>> heroAtrriAndName;
  std::unique_ptr<GoPool<ItemShowView>> equipSelectPool;
  std::unique_ptr<GoPool<EquipAttrNameAndNum>> surtAtrriAndName;
};

/// Every hero's equipment in one place: the heroes on the left, the chosen one's figure and six slots in the
/// middle, and a page for the piece on the chosen position on the right.
class HeroEquipWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<ListView> heroListView;
  Ref<UIToggleGroup> rightToggle;
  Ref<RenderTextureTool> renderTextureTool;
  List<Ref<Hero2EquipUiitem>> EquipUiitems;
  Ref<EquipLvUpPanel> equipLvUpPanel;
  Ref<EquipInfoPanel> equipInfoPanel;
  Ref<EquipMagicPanel> equipMagicPanel;
  Ref<EquipStengthenPanel> equipStengthenPanel;
  Ref<HeroEquipAttribute> heroEquipAttribute;

  BindableProperty<int32_t> SelectedHeroId;
  BindableProperty<int32_t> SelectedEquipPos;
  BindableProperty<int32_t> SelectedRightToggle;

  void OnAwake() override;
  void DoEnable() override;
  void DoDisable() override;
  void OnDestroy() override;
  void Show();
  void Init();
  void RefreshAll();
  void RefreshListView();
  void ShowHeroInfo(Ptr<Hero> hero);
  void ShowRight();
  Ptr<Hero> GetSelectedHero() const;
  void CloseWindow();

 private:
  Task<> LoadModel(std::string model);
  void OnItemChange();

  bool _inited = false;
  Ref<Node> _stage;
};

}  // namespace game
