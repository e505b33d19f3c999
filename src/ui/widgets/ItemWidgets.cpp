/*
 * Fills small display widgets: item icons with owned and needed counts, head panels with
 * coordinates, and resource, reward and attribute rows. `UIItem` first completes its own parts,
 * then hands itself to an `ItemShowControler` that draws the item. The other widgets write what
 * they are given straight into their views, and skip optional views that are null.
 */
#include "ui/widgets/ItemWidgets.h"

#include "items/ItemManager.h"
#include "network/GameDocument.h"

#include "assets/AC_UI.h"
#include "common/text/Format.h"
#include "config/items/Items.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "ui/framework/PointerHelpers.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/helpers/Navigation.h"
#include "ui/items/ItemShowControler.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ColorUtils.h"
#include "ui/widgets/UISelectGroup.h"

namespace game {
namespace {

constexpr Vec2 kIconSize{72, 72}, kHeroIconSize{85, 85};
constexpr std::string_view kQuestMarks = "???";
constexpr int kWin = 1, kLose = 2;
constexpr int kNotDone = 1, kClaimable = 2, kReceived = 4;

// Ids from the server are 64 bits; those of items fit 32.
int ItemId(int64_t configId) { return static_cast<int>(std::clamp<int64_t>(configId, INT32_MIN, INT32_MAX)); }

// A copy where the original stands, beside it so that no layout moves it; hidden until the icon controller shows
// the hero parts for a hero.
Ref<Node> CopyBeside(const Ref<Node>& original) {
  const Ref<Node> copy = original->Instantiate(original->Parent());
  copy->SetLocalScale(original->LocalScale());
  copy->SetLocalPosition(original->LocalPosition());
  copy->SetActive(false);
  return copy;
}

}  // namespace

COMPONENT(UIItem, Component, FIELDS(viewIcon, viewName, viewNumber),
          OPTIONAL(viewHeroIcon, ItemBG, HeroBG, ActionButton, LongPressEventTrigger, EquipStrenthText,
                   hideWhenEnglish));
COMPONENT(UIHeadItem, Component, OPTIONAL(HeadIcon, NameLbl, PartyLbl, FightLbl, cord, cordBtn, state),
          ACTIONS(GoToCord));
COMPONENT(UIKeyValueItem, Component, FIELDS(title, num));
COMPONENT(UIResourceItem, Component, OPTIONAL(IconImg, NumTxt, NameTxt));
COMPONENT(UIRewardItemBase, Component,
          OPTIONAL(gotBtn, unCompleteBtn, valueLbl, selectGroup, stateSelect, completeObj));
COMPONENT(UpStarAddAttr, Component, FIELDS(attrName, oldVal, addVal), OPTIONAL(arraw));
COMPONENT(ImageAndText, Component, OPTIONAL(img, txt));
COMPONENT(RadarView, Component);

// ---- UIItem

void UIItem::SetData(int64_t configID, int needNumber) {
  // Comes first because the controller at the end draws into parts that this call may have to
  // create.
  ReBuildView();
  ItemConfigID = configID;
  itemNeedNum = needNumber;
  const int owned = UIUtils::GetItemNumByConfigId(ItemId(configID));
  // Owning exactly the needed number is enough: 5 of 5 is green, 4 of 5 red.
  enaugh = owned >= needNumber;
  viewNumber->SetColor(owned < needNumber ? ColorUtils::RED : ColorUtils::GREEN);
  viewNumber->SetText(Concat(UIUtils::ResourceFormatByInt(owned), "/", UIUtils::ResourceFormatByInt(needNumber)));
  ItemShowControler::GetNewItemShowControler(configID, true)
      ->SetConfigID(ItemId(configID), owned)
      ->ShowItemToView(*this);
}

Ref<Node> UIItem::GetEquipStrenthText() { return EquipStrenthText ? EquipStrenthText->node : Ref<Node>(); }

// Can run on every `SetData`: a part is looked up or created only while its reference is null, so
// a reused widget doesn't pile up copies or extra components.
void UIItem::ReBuildView() {
  ViewBuilded = true;
  if (!LongPressEventTrigger) LongPressEventTrigger = node->GetOrAdd<game::LongPressEventTrigger>();
  if (!ActionButton) ActionButton = node->GetOrAdd<Button>();
  if (!ItemBG) {
    if (const Ref<Node> frame = node->FindDeep("TY059_IconBg01")) ItemBG = frame->Get<Image>();
  }
  // The hero frame is copied from the item frame, so without `ItemBG` none is made and the later
  // uses of `HeroBG` are skipped.
  if (!HeroBG && ItemBG) {
    HeroBG = CopyBeside(ItemBG->node)->Get<Image>();
    HeroBG->node->SetName("HeroBG");
    LoadAddSetImg(HeroBG);
  }
  viewIcon->node->SetSize(kIconSize);
  if (!viewHeroIcon) {
    viewHeroIcon = CopyBeside(viewIcon->node)->Get<Image>();
    viewHeroIcon->node->SetName("viewHeroIcon");
    viewHeroIcon->node->SetSize(kIconSize);
    ItemShowControler::SetHeroHeadCut(viewHeroIcon);
    // The pivot goes first, since the anchored position places the pivot and the change from 72 to
    // 85 then grows away from it.
    viewHeroIcon->node->SetPivot({0, 1});
    viewHeroIcon->node->SetAnchoredPosition({0, -7});
    viewHeroIcon->node->SetSize(kHeroIconSize);
  }
  if (HeroBG) HeroBG->SetSprite(AC_UI::GetAsset<Sprite>(AC_UI::Items::TY273_HeadJigsawBg, {}, true));
}

Task<> UIItem::LoadAddSetImg(Ref<Image> image) {
  const Ref<Sprite> sprite = co_await AC_UI::GetAssetAsync<Sprite>(AC_UI::Items::TY040_Head01BG, {}, true);
  // Both are tested after the wait: the image may have gone while the sprite loaded, and the load
  // may have brought none.
  if (image && sprite) image->SetSprite(sprite);
}

// ---- UIHeadItem

void UIHeadItem::OnCreate() {
  // Until `SetCord` gives real coordinates, a tap on the button does nothing, because `GoToCord`
  // checks for this value.
  x = y = kUnset;
  if (cordBtn) cordBtn->onClick.Add(this, &UIHeadItem::GoToCord);
}

void UIHeadItem::OnDestroy() {
  if (cordBtn) cordBtn->onClick.Remove(this, &UIHeadItem::GoToCord);
}

void UIHeadItem::SetData(std::optional<std::string> headIcon, std::string_view name, std::string_view party,
                         std::string_view fight, bool questLabel) {
  // No icon given means the picture stays as it is, so a reused panel keeps its last one.
  if (headIcon && HeadIcon) HeadIcon->SetSprite(AC_UI::GetAssetFromUI<Sprite>(*headIcon));
  const auto fill = [&](const Ref<Text>& label, std::string_view value, std::string_view empty) {
    if (!label) return;
    label->SetText(!value.empty() ? value : questLabel ? kQuestMarks : empty);
  };
  fill(NameLbl, name, "");
  fill(PartyLbl, party, "");
  fill(FightLbl, fight, "0");
}

void UIHeadItem::SetCord(int cordX, int cordY, bool enable) {
  // The coordinates are stored even when `enable` is false; the label then hides them behind
  // question marks and `GoToCord` refuses to travel.
  x = cordX;
  y = cordY;
  enableCord = enable;
  if (cord) cord->SetText(enable ? Format("({0},{1})", x, y) : Concat("(", kQuestMarks, ")"));
}

void UIHeadItem::SetHeadState(bool win) {
  if (state) state->Show(win ? kWin : kLose);
}

void UIHeadItem::GoToCord() {
  if (!enableCord || x == kUnset || y == kUnset) return;
  UIUtils::EnterWorldMap(x, y, true);
}

// ---- Small rows

void UIKeyValueItem::ShowData(std::string_view titleText, std::string_view count) {
  // An empty title leaves the one already shown, while the number is written each time, even when
  // empty.
  if (!titleText.empty()) title->SetText(titleText);
  num->SetText(count);
}

void UIResourceItem::SetData(int id, int count) {
  SetIconImg(id);
  // This overload formats the count as a resource amount; the one taking a string shows its text
  // unchanged.
  SetItemNumByInt(count);
  SetItemName(id);
}

void UIResourceItem::SetData(int id, std::string_view count) {
  SetIconImg(id);
  SetItemNumByString(count);
  SetItemName(id);
}

void UIResourceItem::SetIconImg(int itemId) {
  if (IconImg) IconImg->SetSprite(GameDocument::Instance()->ItemManager->GetSpriteByConfigID(itemId));
}

void UIResourceItem::SetItemName(int itemId) {
  if (!NameTxt) return;
  const auto row = ToItemDefine(itemId);
  // An id without a table row clears the label, so a reused row doesn't keep the previous item's
  // name.
  NameTxt->SetText(row ? ToLanguage(row->NameId) : "");
}

void UIResourceItem::SetItemNumByInt(int count) {
  if (NumTxt) NumTxt->SetText(UIUtils::ResourceFormat(count));
}

void UIResourceItem::SetItemNumByString(std::string_view count) {
  if (NumTxt) NumTxt->SetText(count);
}

// ---- Reward rows

void UIRewardItemBase::OnCreate() {
  // These handlers are lambdas, so they can't be named again for removal; `OnDestroy` takes them
  // off by their owner instead.
  if (gotBtn) gotBtn->onClick.Add(this, [this] { GotBtn(); });
  if (unCompleteBtn) unCompleteBtn->onClick.Add(this, [this] { UnCompleteBtn(); });
}

void UIRewardItemBase::OnDestroy() {
  if (gotBtn) gotBtn->onClick.RemoveAll(this);
  if (unCompleteBtn) unCompleteBtn->onClick.RemoveAll(this);
}

void UIRewardItemBase::SetState(int current, int max, bool recieved) {
  // Received overrides the counts: the complete mark is hidden even at 5 of 5.
  if (recieved) {
    if (completeObj) completeObj->SetActive(false);
    if (selectGroup) selectGroup->Show(kReceived);
    return;
  }
  // 3 of 5 shows the not-done state without the mark; 5 of 5 or more shows the claimable state
  // with it. A `max` of 0 is claimable from the start.
  if (completeObj) completeObj->SetActive(current >= max);
  if (selectGroup) selectGroup->Show(current < max ? kNotDone : kClaimable);
}

void UIRewardItemBase::GotBtn() {}
void UIRewardItemBase::UnCompleteBtn() {}

// ---- Attribute rows

void UpStarAddAttr::Show(std::string_view name, std::string_view oldValue, std::string_view addval) {
  SetActive(true);
  attrName->SetText(name);
  oldVal->SetText(oldValue);
  // With "120" and "135" the row shows both values and the arrow. With "120" and an empty gain,
  // 120 moves into the `addVal` label, and the old value and arrow are hidden, so one number
  // remains.
  addVal->SetText(addval.empty() ? oldValue : addval);
  oldVal->SetActive(!addval.empty());
  if (arraw) arraw->SetActive(!addval.empty());
}

}  // namespace game
