/*
 * Readies the parts of an item icon's template, adds the head label and upgrade mark where they
 * are missing, and keeps the name inside a list row. Setup runs once, on whichever comes first of
 * enabling, a frame update, SetConfigId or ShowCountAsWord, because each goes through TryInitView.
 * The drawing itself is left to a controler, which SetConfigId makes anew on each call. Setup also
 * records the count's font size and alignment, which ShowCountAsWord needs to turn a word back
 * into a number.
 */
#include "ui/items/ItemShowView.h"

#include <algorithm>

#include "assets/AC_UI.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "engine/text/TextEffects.h"
#include "ui/framework/PointerHelpers.h"
#include "ui/items/ItemShowControler.h"
#include "ui/lists/ListView.h"
#include "ui/widgets/ColorUtils.h"

namespace game {

COMPONENT(ItemShowView, Component,
          OPTIONAL(clickShowDetail, hideWhenEnglish, vNum, vItemName, vItemDec, vItemLevel, vNomalItemImg,
                   vNomalItemImgBG, vHeroItemImg, vHeroItemImgBG, VItemLevelGameObject, vItemActionButton,
                   vLongPressEventTrigger, BgEffect, ItemSelect, HeroSelect, ItemIconHead, ItemIconHeadBg, IsBigUi,
                   ShowStrenthTxt, EquipStrenthText, vNumBadge, wordFontSize));

void ItemShowView::OnEnable() { TryInitView(); }

void ItemShowView::OnUpdate() {
  TryInitView();
  FitNameInRow();
}

namespace {
// What a row's frame takes of its foot.
constexpr float kRowFoot = 4;

Ref<Node> RowAround(const Ref<Node>& node) {
  for (Ref<Node> at = node->Parent(); at; at = at->Parent())
    if (at->Get<BaseListViewItem>()) return at;
  return {};
}
}  // namespace

// Runs every frame, so it returns early unless the icon or its row has moved or the row's size has
// changed. Each fit starts again from the template's offsets, so repeated fits do not add up.
void ItemShowView::FitNameInRow() {
  if (!vItemName) return;
  const Ref<Node> row = RowAround(node);
  if (!row && !nameOffsets_) return;
  if (row && node->WorldVersion() == fittedAt_ && row->WorldVersion() == rowFittedAt_ && row->Size() == rowSize_)
    return;
  Node& label = *vItemName->node;
  if (!nameOffsets_) nameOffsets_.emplace(label.OffsetMin(), label.OffsetMax());
  if (label.OffsetMin() != nameOffsets_->first || label.OffsetMax() != nameOffsets_->second)
    label.SetOffsets(nameOffsets_->first, nameOffsets_->second);
  // The icon has left its row: the label is back at its template offsets, and forgetting them lets
  // later frames return at once.
  if (!row) {
    nameOffsets_.reset();
    return;
  }
  fittedAt_ = node->WorldVersion();
  rowFittedAt_ = row->WorldVersion();
  rowSize_ = row->Size();
  const auto rowCorners = row->WorldCorners();
  const float rowHeight = rowCorners[1].y - rowCorners[0].y;
  // Turns the foot from row units into world units: a row 100 units high that measures 50 in the
  // world gives 4 * 50 / 100 = 2.
  const float foot = rowCorners[0].y + (row->Size().y > 0 ? kRowFoot * rowHeight / row->Size().y : 0);
  const auto corners = label.WorldCorners();
  const float height = corners[1].y - corners[0].y;
  if (corners[0].y >= foot || height <= 0 || label.Size().y <= 0) return;
  // The overhang goes back from world to label units: 5 below the foot, on a label 30 units high
  // that measures 15, raises the lower edge by 5 * 30 / 15 = 10. The cap at the label's height
  // keeps the lower edge from passing the upper one.
  const float over = std::min(foot - corners[0].y, height) * label.Size().y / height;
  label.SetOffsets({nameOffsets_->first.x, nameOffsets_->first.y + over}, nameOffsets_->second);
}

void ItemShowView::TryInitView() {
  if (!inited) InitView();
}

Ptr<ItemShowControler> ItemShowView::SetConfigId(int configId, int num, bool longPressTip) {
  // Setup comes first so that the parts it makes exist when the controler asks for them.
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
    // Cloned before the count gets its black outline below, so only an outline from the template
    // has to be switched off here.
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
  // A word size of 0 means none was given, and the word keeps the number's size.
  vNum->SetFontSize(word && wordFontSize > 0 ? wordFontSize : numberFontSize);
  vNum->SetAlignment(word ? TextAlign::Center : numberAlign);
}

void ItemShowView::AddStrenthText() {
  // A mark that already exists is kept, so a repeated call does not add a second one.
  if (!ShowStrenthTxt || EquipStrenthText || !vNomalItemImgBG || !vNomalItemImgBG->node->ActiveInHierarchy()) return;
  const Ref<Node> mark = AC_UI::GetAssetFromUI<Node>("equipStarItem", vNomalItemImgBG->node->Parent());
  // Its template places it in a corner of the icon.
  mark->SetLocalScale(1);
  EquipStrenthText = mark;
  mark->SetActive(false);
}

}  // namespace game
