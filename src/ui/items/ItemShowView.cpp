#include "ui/items/ItemShowView.h"

#include "assets/AC_UI.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "engine/text/TextEffects.h"
#include "ui/framework/PointerHelpers.h"
#include "ui/items/ItemShowControler.h"
#include "ui/widgets/ColorUtils.h"

namespace game {

COMPONENT(ItemShowView, Component,
          OPTIONAL(clickShowDetail, hideWhenEnglish, vNum, vItemName, vItemDec, vItemLevel, vNomalItemImg,
                   vNomalItemImgBG, vHeroItemImg, vHeroItemImgBG, VItemLevelGameObject, vItemActionButton,
                   vLongPressEventTrigger, BgEffect, ItemSelect, HeroSelect, ItemIconHead, ItemIconHeadBg, IsBigUi,
                   ShowStrenthTxt, EquipStrenthText, vNumBadge, wordFontSize));

void ItemShowView::OnEnable() { TryInitView(); }

void ItemShowView::OnUpdate() { TryInitView(); }

void ItemShowView::TryInitView() {
  if (!inited) InitView();
}

Ptr<ItemShowControler> ItemShowView::SetConfigId(int configId, int num, bool longPressTip) {
  TryInitView();
  const Ptr<ItemShowControler> controler = New<ItemShowControler>();
  controler->IsShowTips = longPressTip;
  controler->SetConfigID(configId, num);
  controler->ShowItemToView(*this);
  return controler;
}

void ItemShowView::InitView() {
  ItemShowControler::SetHeroHeadCut(vHeroItemImg);
  if (!ItemIconHead && vNomalItemImg && vNum) {
    const Ref<Node> parent = vNomalItemImg->node->Parent();
    const Ref<Node> banner = vNomalItemImg->node->Instantiate(parent);
    banner->SetName("IconHead");
    ItemIconHeadBg = banner->Get<Image>();
    ItemIconHeadBg->SetSprite(AC_UI::GetAssetFromUI<Sprite>("TY065_WujiangNameBG02"));
    banner->SetLocalPosition(IsBigUi ? Vec3{2.4f, 36.8f, 0} : Vec3{2.4f, 28.8f, 0});
    banner->SetLocalScale(0.8f);
    const Vec2 size = vNomalItemImg->node->Size();
    banner->SetSize({size.x, size.y / 3.5f});
    banner->SetActive(false);
    const Ref<Node> label = vNum->node->Instantiate(parent);
    label->SetName("IconHeadText");
    label->SetActive(true);
    label->SetLocalScale(vNum->node->LocalScale());
    label->SetLocalPosition(banner->LocalPosition());
    ItemIconHead = label->Get<Text>();
    ItemIconHead->SetText("");
    ItemIconHead->SetColor(ColorUtils::LightYellow);
    ItemIconHead->SetAlignment(TextAlign::Center);
    if (const Ref<Outline> outline = label->Get<Outline>()) outline->SetEnabled(false);
  }
  if (vNum) {
    vNum->node->GetOrAdd<Outline>()->SetColor(Color{0, 0, 0, 1});
    numberFontSize = vNum->FontSize();
    numberAlign = vNum->Alignment();
  }
  AddStrenthText();
  inited = true;
}

void ItemShowView::ShowCountAsWord(bool word) {
  TryInitView();
  if (vNumBadge) vNumBadge->SetActive(word && vNum);
  if (!vNum) return;
  vNum->SetFontSize(word && wordFontSize > 0 ? wordFontSize : numberFontSize);
  vNum->SetAlignment(word ? TextAlign::Center : numberAlign);
}

void ItemShowView::AddStrenthText() {
  if (!ShowStrenthTxt || EquipStrenthText || !vNomalItemImgBG || !vNomalItemImgBG->node->ActiveInHierarchy()) return;
  const Ref<Node> mark = AC_UI::GetAssetFromUI<Node>("equipStarItem", vNomalItemImgBG->node->Parent());
  // Its template places it in a corner of the icon.
  mark->SetLocalScale(1);
  EquipStrenthText = mark;
  mark->SetActive(false);
}

}  // namespace game
