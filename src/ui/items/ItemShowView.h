#pragma once

#include <optional>
#include <utility>

#include "engine/scene/Component.h"
#include "ui/items/IItemShowView.h"

namespace engine {
enum class TextAlign;
}  // namespace engine

namespace game {

/// The standard item icon: `view->SetConfigId(id, count, true)`. The template "ItemShowView" carries one.
class ItemShowView : public Component, public IItemShowView {
  REFLECTED;

  bool clickShowDetail = true;
  List<Ref<Node>> hideWhenEnglish;
  Ref<Text> vNum, vItemName, vItemDec, vItemLevel;
  Ref<Image> vNomalItemImg, vNomalItemImgBG, vHeroItemImg, vHeroItemImgBG;
  Ref<Node> VItemLevelGameObject;
  Ref<Button> vItemActionButton;
  Ref<LongPressEventTrigger> vLongPressEventTrigger;
  Ref<Image> BgEffect, ItemSelect, HeroSelect;
  /// A label and its banner over the icon; made at initialisation when the template has none.
  Ref<Text> ItemIconHead;
  Ref<Image> ItemIconHeadBg;
  /// A large icon: the banner sits higher.
  bool IsBigUi = false;
  bool ShowStrenthTxt = true;
  /// The upgrade mark, made at initialisation.
  Ref<Node> EquipStrenthText;
  /// The plate behind a count that is a word ("No limit"), and that word's size: a word is a small badge on the
  /// icon's foot, where a number stands large in its corner.
  Ref<Node> vNumBadge;
  int wordFontSize = 0;

  Ptr<ItemShowControler> SetConfigId(int configId, int num, bool longPressTip);
  void InitView();
  void AddStrenthText();
  /// Draws the count text, as set by the caller, as a word on its plate or as a number.
  void ShowCountAsWord(bool word);

  Ref<Image> GetNomalItemImageView() override { return vNomalItemImg; }
  Ref<Image> GetHeroItemImageView() override { return vHeroItemImg; }
  Ref<Image> GetNomalItemImageViewBG() override { return vNomalItemImgBG; }
  Ref<Image> GetHeroItemImageViewBG() override { return vHeroItemImgBG; }
  Ref<Text> GetItemNameText() override { return vItemName; }
  Ref<Text> GetItemNumText() override { return vNum; }
  Ref<Text> GetItemDecText() override { return vItemDec; }
  Ref<Text> GetItemLevelText() override { return vItemLevel; }
  Ref<Node> GetItemLevelGameObject() override { return VItemLevelGameObject; }
  Ref<Button> GetItemActionButton() override { return vItemActionButton; }
  Ref<LongPressEventTrigger> GetLongPressEventTrigger() override { return vLongPressEventTrigger; }
  Ref<Node> GetEquipStrenthText() override { return EquipStrenthText; }
  Ref<Image> GetHeroSlectedImg() override { return HeroSelect; }
  Ref<Image> GetItemSelectedImg() override { return ItemSelect; }
  Ref<Text> GetHeadText() override { return ItemIconHead; }
  Ref<Image> GetHeadTextBG() override { return ItemIconHeadBg; }
  Ref<Node> GetTransform() override { return node; }
  Ref<Image> GetBgEffect() override { return BgEffect; }
  Ptr<ItemShowControler> GetControler() override { return Controler; }
  void SetControler(Ptr<ItemShowControler> controler) override { Controler = std::move(controler); }
  void TryInitView() override;
  bool IsClickShowDetail() override { return clickShowDetail; }
  const List<Ref<Node>>& GetHideWhenEnglish() override { return hideWhenEnglish; }
  Ref<Node> GetViewTransform() override { return node; }

 private:
  void OnEnable() override;
  void OnUpdate() override;
  /// A name under an icon in a list's row keeps inside that row: the label gives up what lies past the row's foot and
  /// its own fitting shrinks the words into what is left.
  void FitNameInRow();

  Ptr<ItemShowControler> Controler;
  /// The name's offsets as the template gave them, and where the icon and its row stood when the name was last fitted.
  std::optional<std::pair<Vec2, Vec2>> nameOffsets_;
  uint32_t fittedAt_ = 0, rowFittedAt_ = 0;
  Vec2 rowSize_{};
  bool inited = false;
  int numberFontSize = 0;
  engine::TextAlign numberAlign{};
};

}  // namespace game
