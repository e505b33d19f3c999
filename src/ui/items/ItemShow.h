/*
 * Joins a list row with the view that an item controller draws into. The row owns the references
 * to its parts, and the controller reaches them through the getters, skipping the empty ones. Data
 * comes in through SetData or one of the show methods, which pass the row itself to the
 * controller.
 */
#pragma once

#include "ui/items/IItemShowView.h"
#include "ui/lists/ListView.h"

namespace game {

class ItemBase;

/// A row of the item picker list. It builds the parts its template lacks (hero-style icon and frame, label, press
/// trigger) the first time it is filled; a long press opens the item's details, a tap does not.
class ItemShow : public BaseListViewItem, public IItemShowView {
  REFLECTED;

  // Switched off by the controller's HideName when the game language is English.
  List<Ref<Node>> hideWhenEnglish;
  Ref<Text> viewNum, viewName, viewDec, vItemLevel;
  Ref<Image> selectImg, viewIcon, HeroIcon, ItemBG, HeroBg;
  Ref<LongPressEventTrigger> ItemButton;
  Ref<Button> ViewButton;
  Ref<Node> VItemLevelGameObject;
  Ref<Text> ItemIconHead;
  Ref<Image> ItemIconHeadImg;
  Ref<Node> EquipStrenthText;
  // The item that Selected redraws and a long press opens.
  int ItemConfigID = 0;
  // Set by SetData and showItemByConfigID; a direct call of show leaves it unchanged.
  int itemNum = 0;
  /// The owned item a list entry gave, if any.
  Ptr<ItemBase> itemBase;
  Action OnItemClickedAction, OnItemLongPressedAction;

  void SetData(const std::any& data, Ref<ListView> listView) override;
  void show(int configID, int num);
  void showItemByConfigID(int itemConfigID, int itemNum);
  void showItemByID(int64_t id);
  void Selected();
  void ShowNumber(int number);
  void ReBuildView();
  void AddLongPressListner();
  bool ViewBuilded() const { return viewBuilded_; }

  Ref<Image> GetNomalItemImageView() override { return viewIcon; }
  Ref<Image> GetHeroItemImageView() override { return HeroIcon; }
  Ref<Image> GetNomalItemImageViewBG() override { return ItemBG; }
  Ref<Image> GetHeroItemImageViewBG() override { return HeroBg; }
  Ref<Text> GetItemNameText() override { return viewName; }
  Ref<Text> GetItemNumText() override { return viewNum; }
  Ref<Text> GetItemDecText() override { return viewDec; }
  Ref<Text> GetItemLevelText() override { return vItemLevel; }
  Ref<Node> GetItemLevelGameObject() override { return VItemLevelGameObject; }
  Ref<Button> GetItemActionButton() override { return ViewButton; }
  Ref<LongPressEventTrigger> GetLongPressEventTrigger() override { return ItemButton; }
  Ref<Node> GetEquipStrenthText() override { return EquipStrenthText; }
  // Empty on purpose of the interface: SetImgHide ignores a missing image.
  Ref<Image> GetHeroSlectedImg() override { return {}; }
  Ref<Image> GetItemSelectedImg() override { return selectImg; }
  Ref<Text> GetHeadText() override { return ItemIconHead; }
  Ref<Image> GetHeadTextBG() override { return ItemIconHeadImg; }
  Ref<Node> GetTransform() override { return node; }
  Ref<Image> GetBgEffect() override { return {}; }
  Ptr<ItemShowControler> GetControler() override { return _con; }
  // ShowItemToView calls this at its end, so a controller from elsewhere that draws into the row
  // becomes the row's own.
  void SetControler(Ptr<ItemShowControler> controler) override { _con = std::move(controler); }
  void TryInitView() override {}
  // Makes ShowItemToView turn off BothClick on the trigger.
  bool IsClickShowDetail() override { return false; }
  const List<Ref<Node>>& GetHideWhenEnglish() override { return hideWhenEnglish; }
  Ref<Node> GetViewTransform() override { return node; }

 private:
  void OnCreate() override;
  Ref<Image> CloneImage(Ref<Image> source, std::string_view name);

  // Made in OnCreate and used without a null check, so the row must be created before it is shown.
  Ptr<ItemShowControler> _con;
  // Set at the end of ReBuildView; the show methods build only while it is false.
  bool viewBuilded_ = false;
};

}  // namespace game
