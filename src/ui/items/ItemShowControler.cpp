/*
 * Draws an item into whatever parts a view offers. A caller first names the item by config id or
 * uuid, then ShowItemToView binds the view and draws, and the setters can refine the result
 * afterwards. ShowItem reads the item's table row and picks between the ordinary and the
 * hero-style parts by kind. The view is kept as a plain pointer next to the lifetime of its node,
 * and methods that use it later check both, since the view may go first.
 */
#include "ui/items/ItemShowControler.h"

#include "items/model/ItemBase.h"
#include "ui/widgets/ColorUtils.h"

#include "assets/AC_UI.h"
#include "common/pool/MaterialPool.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/value/Numbers.h"
#include "config/heroes/Heroes.h"
#include "config/items/Items.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/text/Text.h"
#include "items/ItemManager.h"
#include "network/GameDocument.h"
#include "player/GameSettingManager.h"
#include "protocol/app/Language.h"
#include "protocol/items/Items.h"
#include "ui/effects/UISpecialEffect.h"
#include "ui/framework/PointerHelpers.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/helpers/Navigation.h"
#include "ui/items/IItemShowView.h"
#include "ui/localisation/LanguageManager.h"

namespace game {
namespace {

constexpr TextId kItemLevel{10460};
constexpr std::string_view kButtonMask = "TY037_Masking";

void SetActive(const Ref<Node>& node, bool active) {
  if (node) node->SetActive(active);
}

}  // namespace

// Needs a controller already held by a shared pointer, as New returns it; one made on the stack
// cannot be chained.
Ptr<ItemShowControler> ItemShowControler::Self() {
  return Ptr<ItemShowControler>(std::static_pointer_cast<ItemShowControler>(shared_from_this()));
}

Ptr<ItemShowControler> ItemShowControler::GetNewItemShowControler(int64_t configIdOrUuid, bool isConfigID) {
  const Ptr<ItemShowControler> controler = New<ItemShowControler>();
  if (isConfigID) {
    const int id = SaturateCast<int>(static_cast<double>(configIdOrUuid));
    // A config id has no owned item behind it, so its count is looked up, while a uuid takes the
    // count from the item itself.
    return controler->SetConfigID(id, UIUtils::GetItemNumByConfigId(id));
  }
  return controler->SetItemUUID(configIdOrUuid);
}

Ptr<ItemShowControler> ItemShowControler::SetConfigID(int itemConfigId, int itemNum) {
  itemNum_ = itemNum;
  ConfigID = itemConfigId;
  // Dropped so that a reused controller does not show the level of the owned equipment it drew
  // before.
  _itemData = nullptr;
  // An unknown id is logged but kept; ShowItem then returns early and leaves the view as it was.
  if (!IsItemExsists(itemConfigId)) Log::Error("该物品在表中不存在,ConfigID={}", itemConfigId);
  return Self();
}

Ptr<ItemShowControler> ItemShowControler::SetItemUUID(int64_t uuid) {
  Uuid = uuid;
  const auto document = GameDocument::Instance();
  const Ptr<ItemBase> item = document && document->ItemManager ? document->ItemManager->GetItemBaseByID(uuid) : nullptr;
  if (!item) {
    Log::Error("ItemShowControler 没有此物品");
    // Only Uuid has changed at this point: the config id, count and item data of the previous item
    // remain.
    return Self();
  }
  ConfigID = static_cast<int>(item->ModelID());
  itemNum_ = item->ItemNumer();
  _itemData = item;
  return Self();
}

Ptr<ItemShowControler> ItemShowControler::ShowItemToView(IItemShowView& view) {
  // Both must be set before ShowItem, which returns at once without a living view.
  view_ = &view;
  viewLife_ = Owner(view.GetTransform()).Lifetime();
  if (const Ref<LongPressEventTrigger> trigger = view.GetLongPressEventTrigger())
    trigger->BothClick = view.IsClickShowDetail();
  view.TryInitView();
  ShowItem(ConfigID);
  view.SetControler(Self());
  return Self();
}

void ItemShowControler::ShowItem(int configID) {
  if (!view_ || !viewLife_.Alive() || !IsItemExsists(configID)) return;
  IItemShowView& view = *view_;
  // The existence check above is what allows this dereference.
  const ItemDefine& row = *ToItemDefine(configID);
  const auto kind = static_cast<ItemType>(row.Kind);
  if (kind == ItemType::ItemHero) {
    // For a hero item the data column is the hero's id, and text that is no number is looked up as
    // 0.
    const Maybe<const HeroDefine> hero = ToHeroDefine(TryParseInt(row.Data).value_or(0));
    if (hero) {
      UIUtils::ShowHeroToItemShow(*hero, view, -1);
    } else {
      Log::Error("id 为{}的道具的类型是武将,但是其打他字段并没有配置存在于Hero表的武将id", configID);
    }
    // The hero drawing replaces everything below, including the long-press listener, the level and
    // the name hiding.
    return;
  }
  const Ref<Image> heroFrame = view.GetHeroItemImageViewBG();
  const Ref<Image> frame = view.GetNomalItemImageViewBG();
  const Ref<Image> heroIcon = view.GetHeroItemImageView();
  const Ref<Image> icon = view.GetNomalItemImageView();
  // Both frames get a sprite whatever the kind; the scaling further down decides which one is
  // seen.
  if (heroFrame) heroFrame->SetSprite(UIUtils::GetItemIconBgByQuatity(row.Grade, UIUtils::ItemIconType::ItemFrag));
  if (frame) frame->SetSprite(UIUtils::GetItemIconBgByQuatity(row.Grade, UIUtils::ItemIconType::Item));
  if (const Ref<Text> name = view.GetItemNameText())
    name->SetText(ColorUtils::withColor(ToLanguage(row.NameId), row.Grade));
  if (const Ref<Text> count = view.GetItemNumText()) {
    // A count below 1 leaves the label blank here, whereas SetItemNum writes zero and negative
    // numbers out.
    count->SetText(itemNum_ < 1 ? std::string() : UIUtils::GetItemNumStringByConfigId(configID, itemNum_));
  }
  if (const Ref<Text> description = view.GetItemDecText()) description->SetText(ToLanguage(row.DescId));

  // These two kinds use the hero-style icon and frame. Both pairs are set each time, because a
  // reused view may last have shown the other style.
  const bool heroStyle = kind == ItemType::ItemHerosp || kind == ItemType::ItemFrag;
  SetImgHide(icon, heroStyle);
  SetImgHide(frame, heroStyle);
  SetImgHide(heroIcon, !heroStyle);
  SetImgHide(heroFrame, !heroStyle);
  SetImgHide(view.GetHeroSlectedImg(), true);
  SetImgHide(view.GetItemSelectedImg(), true);

  Ref<Image> target;
  if (kind == ItemType::ItemHerosp) {
    const std::string_view data = row.Data;
    if (heroIcon)
      heroIcon->SetSprite(UIUtils::GetHeroHeadIcon(TryParseInt(data.substr(0, data.find(':'))).value_or(0)));
    target = heroIcon;
  } else if (kind == ItemType::ItemFrag) {
    if (heroIcon) heroIcon->SetSprite(UIUtils::GetItemIconByConfigID(configID));
  } else {
    if (icon) icon->SetSprite(UIUtils::GetItemIconByConfigID(configID));
    target = icon;
  }
  // Comes after the marks were hidden above, otherwise the selection would be lost on each redraw.
  if (isSelected_) SetImgHide(view.GetItemSelectedImg(), false);
  if (const Ref<Button> button = view.GetItemActionButton()) {
    button->targetGraphic = target;
    if (const Ref<Image> own = button->node->Get<Image>()) {
      own->SetSprite(AC_UI::GetAssetFromUI<Sprite>(kButtonMask));
    }
  }
  if (const Ref<LongPressEventTrigger> trigger = view.GetLongPressEventTrigger()) {
    // Without the clear, each redraw would add another listener and one press would open the
    // details several times. It also drops listeners the view added itself.
    trigger->onLongPress.Clear();
    // The captured pointer keeps the controller alive as long as the listener, and IsShowTips is
    // read at the press, so it can still change after drawing.
    trigger->onLongPress.Add(trigger, [self = Self(), id = ConfigID] {
      if (self->IsShowTips) UIUtils::OpenItemDetailWindow(id, false);
    });
  }
  if (const Ref<Text> label = view.GetHeadText()) {
    label->SetActive(true);
    const std::string words = row.IconNameExId != 0 ? ToLanguage(row.IconNameExId) : std::string();
    label->SetText(words);
    if (const Ref<Image> banner = view.GetHeadTextBG()) {
      banner->SetActive(!words.empty());
      SetImgHide(banner, words.empty());
    }
  }
  // Off by default, since the view may have shown equipment before; the setters below turn them on
  // again for an owned outfit with equipment data.
  SetActive(view.GetItemLevelGameObject(), false);
  SetActive(view.GetEquipStrenthText(), false);
  if (_itemData && row.Kind == static_cast<int>(ItemType::ItemOutfit) && _itemData->itemData->Equip) {
    SetItemLevel(_itemData->itemData->Equip->Level);
    SetItemStrenth(_itemData->itemData->Equip->QhLevel);
  }
  ShowParticularEffect(row.Grade);
  HideName();
}

// Only stores the flag; the mark changes at the next ShowItem.
void ItemShowControler::SetSelected(bool selected) { isSelected_ = selected; }

void ItemShowControler::SetItemNum(int number) {
  // Stored before the view check, so the number is kept for a later draw even when there is no
  // view now.
  itemNum_ = number;
  if (!view_ || !viewLife_.Alive()) {
    Log::Error("需要先设置ItemShowView");
    return;
  }
  if (const Ref<Text> count = view_->GetItemNumText()) {
    count->SetText(ToText(number));
    // Negative numbers are red, zero and above white; the colour is set both ways so that red does
    // not stick.
    count->SetColor(number < 0 ? Color{1, 0, 0, 1} : Color{1, 1, 1, 1});
  }
}

void ItemShowControler::SetItemLevel(int level) {
  if (!view_ || !viewLife_.Alive()) return;
  const Ref<Node> holder = view_->GetItemLevelGameObject();
  const Ref<Text> text = view_->GetItemLevelText();
  if (!holder || !text) return;
  text->SetText(FormatText(kItemLevel, level));
  holder->SetActive(true);
}

void ItemShowControler::SetItemStrenth(int strenth) {
  if (!view_ || !viewLife_.Alive()) return;
  const Ref<Node> mark = view_->GetEquipStrenthText();
  if (!mark) return;
  if (const Ref<Node> text = mark->Find("Text")) text->Get<Text>()->SetText(Concat("x", strenth));
  // A strength of 3 shows "x3", and 0 hides the whole mark.
  mark->SetActive(strenth != 0);
}

void ItemShowControler::ShowParticularEffect(int quatity) {
  if (!view_ || !viewLife_.Alive()) return;
  const Ref<Node> root = view_->GetViewTransform();
  const Ref<Node> effects = root ? root->Find("Effects") : nullptr;
  if (!effects) return;
  // The child's index is the grade it belongs to: grade 2 shows the third child alone, and a grade
  // without a child hides them all.
  for (int i = 0; i < effects->ChildCount(); ++i) effects->Child(i)->SetActive(i == quatity);
}

void ItemShowControler::HideName() {
  if (!view_ || !viewLife_.Alive()) return;
  if (GameSettingManager::GetInstance().Languange() != LanguageType::En) return;
  // Nothing here switches these nodes back on for another language.
  for (const Ref<Node>& hidden : view_->GetHideWhenEnglish()) SetActive(hidden, false);
}

void ItemShowControler::SetImgHide(Ref<Image> img, bool isHide) {
  // Scale leaves the active and enabled states to others, so an image is seen only when all of
  // them allow it. Showing sets the scale to 1, whatever it was before.
  if (img) img->node->SetLocalScale(isHide ? 0.f : 1.f);
}

void ItemShowControler::SetHeroHeadCut(Ref<Image> img) {
  if (!img) return;
  const Ref<GameDocument> document = GameDocument::Instance();
  MaterialPool* const pool = document && document->ItemManager ? document->ItemManager->itemMatPool.get() : nullptr;
  UISpecialEffectExtension::SetMultiplyTex(img, AC_UI::GetAsset<Texture>(AC_UI::Items::TY273_HeadJigsaw2), pool);
}

Vec2 ItemShowControler::LocalScale() const {
  // A zero scale is also the answer when no view is bound or it is gone.
  if (!view_ || !viewLife_.Alive()) return {};
  const Vec3 scale = view_->GetTransform()->LocalScale();
  return {scale.x, scale.y};
}

void ItemShowControler::SetLocalScale(Vec2 scale) {
  if (view_ && viewLife_.Alive()) view_->GetTransform()->SetLocalScale(Vec3{scale.x, scale.y, 0});
}

}  // namespace game
