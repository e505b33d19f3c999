/*
 * Fills the blacksmith window's parts: list rows, the selected piece, the running job and the
 * tabs. Rows and tabs hold no selection of their own; clicks go to the window, and a row reads the
 * selected index back in SetData. BlackSmithAttributes and BlackSmithLevel choose between the
 * item's own record and the level table for both the rows and the selected piece. The running
 * job's panel copies the entity it is given, counts down in OnUpdate and sends the player's
 * requests, while BlackSmithView resets the right-hand side before a layout is shown.
 */
#include "items/blacksmith/BlackSmithViews.h"

#include <cmath>

#include "assets/AC_Audio.h"
#include "assets/AudioManagerExtension.h"
#include "common/text/Format.h"
#include "config/items/Equipment.h"
#include "config/items/Items.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "items/blacksmith/BlackSmithWindow.h"
#include "items/blacksmith/GemSocketWindows.h"
#include "items/equipment/EquipAttrNameAndNum.h"
#include "items/model/ItemBase.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "protocol/app/Session.h"
#include "protocol/items/Crafting.h"
#include "protocol/items/Items.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Lookups.h"
#include "ui/items/ItemShowControler.h"
#include "ui/items/ItemShowView.h"
#include "ui/items/TipPanelWindow.h"
#include "ui/items/XmlTextUIReanderer.h"
#include "ui/lists/ListViewDragers.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ArcAndGraph.h"

namespace game {

COMPONENT(BlackSmithEquipListviewItem, BaseListViewItem, FIELDS(ItemShowView, SelectImg, Lv),
          OPTIONAL(MoreAttrButton, EquipAttrNameAndNums, EquipHoleViews), ACTIONS(OnSelected, OnMoreButtonClicked));
COMPONENT(BlackSmithEquipShow, Component, FIELDS(EquipName, Level, Des), OPTIONAL(AttList));
COMPONENT(BlackSmithInMakingItem, Component,
          FIELDS(ItemMakeTimeText, ItemMakeNameText, ItemMakeGetButton, ItemMakeSpeedUpButton, Slider));
COMPONENT(BlackSmithToggleView, Component, FIELDS(Text, SelectImg), OPTIONAL(NormalColor, SelectedColor),
          ACTIONS(OnClick));
COMPONENT(BlackSmithView, Component,
          FIELDS(ToggleMod, EquipListView, FragListView, listViewSlider, RightEmptyObj, RightNotEmptyObj, RightItems,
                 BlackSmithEquipShowTop, VSmithTypeTittle, VInMakeingEquip, VScrollItemMod, MakeNeedTime, MakeNeedGood,
                 MakeButton, MakeByGoldButton, BlackSmithInMakingItem, ComposeNeedRes, ComPoseAllNeedRes, ComposeButton,
                 ComposeAllButton, ComposeResIcon, ComposeAllResIcon, ComposeFragItemShowView, MakeArrow, ComposeArrow,
                 TakeApartArrow, TakeApartButton, OneKeyTakeApartButton, RecycleButton, OneKeyRecycleButton,
                 CanNotRecycleLabel, GemObj, GemHoleMod, HoleParent, NormPos, ComposePos, GemPos));

namespace {

constexpr TextId kLevelLine{10460}, kCollected{10779};
constexpr float kTipShown = 0.6f, kTipFade = 1.2f;
// More attributes than this fold the third line into the button that lists them all.
constexpr size_t kRowLines = 3;

BlackSmithManager& Smithy() { return *GameDocument::Instance()->BlackSmithManager; }

// Only equipment has level rows; a fragment's row shows level 0 and no attributes.
EquipBaseEntity* BaseLevel(const ItemDefine& define) {
  if (define.Kind != static_cast<int>(ItemType::ItemOutfit)) return nullptr;
  return Smithy().GetEquipBaseLvEntity(define.Position, define.Grade, UIUtils::GetEquipType(define));
}

// Yields null when the hierarchy is shorter than asked, which ShowNode accepts. Two levels mean
// the grandparent.
Ref<Node> Up(Ref<Node> node, int levels) {
  for (int i = 0; i < levels && node; ++i) node = node->Parent();
  return node;
}

void ShowNode(const Ref<Node>& node, bool on) {
  if (node) node->SetActive(on);
}

std::string WholeOrFraction(float value) {
  // Drops the decimals of whole numbers: 12.0 becomes "12", 12.5 stays "12.5".
  if (value == std::trunc(value)) return std::to_string(static_cast<int64_t>(value));
  return fmt::format("{}", value);
}

}  // namespace

OrderedMap<int32_t, float> BlackSmithAttributes(const Maybe<const ItemDefine>& define, const Ptr<ItemBase>& item,
                                                bool itemAlwaysCounts) {
  OrderedMap<int32_t, float> attributes;
  // The item's own record comes first. Without one, itemAlwaysCounts decides: when set, an
  // existing item shows no attributes at all; when not, the table's base level stands in. With no
  // item, the base level is used either way.
  const bool ownRecord = item && item->itemData && item->itemData->Equip;
  if (ownRecord || (itemAlwaysCounts && item)) {
    if (ownRecord) {
      for (const auto& prop : item->itemData->Equip->Props) attributes.Set(prop->Key, prop->Value);
    }
    return attributes;
  }
  if (!define) return attributes;
  // Assigns a copy, so callers can change the result without touching the entity's cached map.
  if (EquipBaseEntity* base = BaseLevel(*define)) attributes = base->EquiAtrrs();
  return attributes;
}

int32_t BlackSmithLevel(const Maybe<const ItemDefine>& define, const Ptr<ItemBase>& item, bool itemAlwaysCounts) {
  // Follows the same order of sources as BlackSmithAttributes, and the two must stay in step or a
  // level would be shown beside another source's attributes. A record of level 7 gives 7; with the
  // flag set, an item without a record gives 0; with no item, the base row's Lv is used.
  const bool ownRecord = item && item->itemData && item->itemData->Equip;
  if (ownRecord) return item->itemData->Equip->Level;
  if (itemAlwaysCounts && item) return 0;
  if (!define) return 0;
  const EquipBaseEntity* base = BaseLevel(*define);
  return base ? base->DefineData.Lv : 0;
}

// ---- list row ----

void BlackSmithEquipListviewItem::SetData(const std::any& data, Ref<ListView> listView) {
  BaseListViewItem::SetData(data, listView);
  const auto* entry = DataAs<BlackSmithEquipListData>(data);
  // Data of another type leaves the row's earlier content and _data in place.
  if (!entry) return;
  _data = *entry;
  SelectImg->node->SetActive(_data.Window && _data.Index == _data.Window->SelectedEquipIndex());
  if (_data.ItemShowControler) _data.ItemShowControler->ShowItemToView(*ItemShowView);
  Lv->SetText(FormatText(kLevelLine, BlackSmithLevel(_data.ItemDefine, _data.Item, false)));
  // A row can be filled more than once, so its optional parts are all hidden before the return
  // below; otherwise a gem row could keep the lines and sockets of the equipment it showed before.
  for (const auto& line : EquipAttrNameAndNums) line->node->SetActive(false);
  for (const auto& mark : EquipHoleViews) mark->node->SetActive(false);
  if (MoreAttrButton) MoreAttrButton->SetActive(false);
  if (_data.BlackSmithType == BlackSmithType::GemMake || !_data.ItemDefine) return;

  // The grade sets how many socket marks appear: with a Max of 2, marks 0 and 1 show and the rest
  // are hidden. A grade without a row shows none.
  const auto sockets = TableLoaderExtension::ToEquipGemDefine(_data.ItemDefine->Grade);
  for (size_t i = 0; i < EquipHoleViews.size(); ++i) {
    const auto index = static_cast<int32_t>(i);
    EquipHoleViews[i]->node->SetActive(sockets && index < sockets->Max);
    // A piece still to be forged has no record, so no socket of it holds a gem.
    if (sockets && index < sockets->Max) EquipHoleViews[i]->Show(_data.Item, index, true);
  }
  const auto attributes = BlackSmithAttributes(_data.ItemDefine, _data.Item, false);
  size_t line = 0;
  for (const auto& [key, value] : attributes) {
    // Attributes beyond the view's lines are left to the button. The cast below cuts decimals, so
    // 12.7 reads 12 here, while the full list keeps the fraction.
    if (line >= EquipAttrNameAndNums.size()) break;
    EquipAttrNameAndNums[line]->node->SetActive(true);
    EquipAttrNameAndNums[line]->Show(BlackSmithManager::GetAttrNameOfEquip(key).value_or(std::string{}),
                                     static_cast<int>(value));
    ++line;
  }
  if (MoreAttrButton) MoreAttrButton->SetActive(attributes.size() > kRowLines);
  // The button takes the third line's place. Three attributes fill three lines without a button;
  // four show two lines and the button.
  if (attributes.size() > kRowLines && EquipAttrNameAndNums.size() > 2) {
    EquipAttrNameAndNums[2]->node->SetActive(false);
  }
}

void BlackSmithEquipListviewItem::OnSelected() {
  AudioManagerExtension::PlaySound(AC_Audio::Items::yeqian_qiehuan);
  // The row only reports its index; its own SelectImg changes in SetData.
  if (_data.Window) _data.Window->SetSelectedEquipIndex(_data.Index);
}

std::string BlackSmithEquipListviewItem::AttributesXml(const OrderedMap<int32_t, float>& attributes) {
  std::string xml = " <xml> ";
  for (const auto& [key, value] : attributes) {
    // The name goes inside a single-quoted XML attribute, so a quote or angle bracket in a
    // translated text would break the markup if it were not escaped. The number needs no escaping.
    const std::string name = XmlTextUIReanderer::Escape(BlackSmithManager::GetAttrNameOfEquip(key).value_or(""));
    xml += "<node type = 'text' fontSize='22' color='0.4627,0.5843138,0.7372549,1' marginTop = '18' textValue = '" +
           name + "' />";
    xml += " <node type = 'text' fontSize='20' color='0.7568628,0.7647059,0.7647059,1' marginTop = '19' textValue = '" +
           WholeOrFraction(value) + "' /> ";
    // A blank text node follows every name and value to separate the pair from the next.
    xml +=
        " <node type = 'text' fontSize='22' color='0.4627,0.5843138,0.7372549,1' marginTop = '18' textValue = ' ' /> ";
  }
  return xml + "</xml>";
}

void BlackSmithEquipListviewItem::OnMoreButtonClicked() {
  Log::Info("more");
  if (!_data.ItemDefine) return;
  const std::string title = ToLanguage(TextId{_data.ItemDefine->NameId});
  const std::string xml = AttributesXml(BlackSmithAttributes(_data.ItemDefine, _data.Item, false));
  if (const auto tip = UIManager::Instance().OpenWindowReturnWin<TipPanelWindow>(kPopUp)) tip->RenderXml(xml, title);
}

// ---- the selected piece ----

void BlackSmithEquipShow::ShowEquip(Maybe<const ItemDefine> define, const Ptr<ItemBase>& item) {
  if (!define) return;
  Level->SetText(FormatText(kLevelLine, BlackSmithLevel(define, item, true)));
  Des->SetText(ToLanguage(TextId{define->DescId}));
  EquipName->SetText(ToLanguage(TextId{define->NameId}));
  // Passing true here and for the level makes an owned piece show only what its record says, never
  // the table's base values.
  const auto attributes = BlackSmithAttributes(define, item, true);
  // A surplus is logged and the loop below stops at the last line, so the extra attributes are not
  // drawn.
  if (attributes.size() > AttList.size()) {
    Log::Error("铁匠铺 装备展示，需要展示的属性数量超过了，视图里的属性数量");
    Log::Error("itemDefineId:{0}:", define->Id);
  }
  // Hides what the previous piece left, since the new one may have fewer attributes.
  for (const auto& line : AttList) line->node->SetActive(false);
  size_t line = 0;
  for (const auto& [key, value] : attributes) {
    if (line >= AttList.size()) break;
    AttList[line]->node->SetActive(true);
    AttList[line]->Show(BlackSmithManager::GetAttrNameOfEquip(key).value_or(std::string{}), static_cast<int>(value));
    ++line;
  }
}

// ---- the piece in the making ----

void BlackSmithInMakingItem::OnEnable() {
  // Enabling can happen repeatedly, so old subscriptions are removed first; otherwise one click
  // would send its request several times. Clear also drops click handlers added from elsewhere.
  _needTime.OnValueChanged.RemoveAll(this);
  _needTime.OnValueChanged.Add(this, &BlackSmithInMakingItem::OnNeedTimeChanged);
  ItemMakeGetButton->onClick.Clear();
  ItemMakeSpeedUpButton->onClick.Clear();
  ItemMakeGetButton->onClick.Add(this, [this] { GetEquip(); });
  ItemMakeSpeedUpButton->onClick.Add(this, &BlackSmithInMakingItem::SpeedUp);
}

void BlackSmithInMakingItem::OnNeedTimeChanged(int /*oldValue*/, int newValue) {
  ItemMakeTimeText->SetText(UIUtils::ToTimespanFormatStrInShort(newValue, false));
  // The bar fills as time runs down: of 60 seconds with 15 left, (60 - 15) / 60 = 0.75.
  Slider->SetNormalizedValue(static_cast<float>(_holeTime - newValue) / static_cast<float>(_holeTime));
}

void BlackSmithInMakingItem::Show(const ItemMakeEntity& entity, const BlackSmithEquipListData& data) {
  // Copies the entity, because the manager's own entry is destroyed by the next push while this
  // panel goes on counting.
  _itemMakeEntity = entity;
  _data = data;
  // This is the time left at the push, so the bar measures progress since that push, not since the
  // job began.
  _holeTime = entity.ItemMakeData->EndTime;
  const auto recipe = TableLoaderExtension::ToItemMakeDefine(entity.ItemMakeData->Index);
  const auto product = recipe ? TableLoaderExtension::ToItemDefine(recipe->ItemId) : nullptr;
  ItemMakeNameText->SetText(product ? ToLanguage(TextId{product->NameId}) : std::string{});
  // A job with no time left goes straight to the collect state, without a countdown.
  if (_holeTime < 1) {
    OnTimeFinishid();
    return;
  }
  _state = InMakeingState::InTiming;
  ShowNode(ItemMakeGetButton->node->Parent(), false);
  ShowNode(ItemMakeSpeedUpButton->node->Parent(), true);
  // Fills in the time at once instead of leaving the old text until the next update.
  OnUpdate();
}

void BlackSmithInMakingItem::OnUpdate() {
  // The state check stops the countdown after OnTimeFinishid, so finishing is not repeated on
  // later updates.
  if (_state != InMakeingState::InTiming || !_itemMakeEntity.ItemMakeData) return;
  const int32_t left = BlackSmithManager::GetNeedTimeSecond(_itemMakeEntity);
  // The panel runs two seconds behind the manager's count.
  if (left < -2) {
    OnTimeFinishid();
    return;
  }
  // With 10 seconds left the panel shows 12, at -2 it shows 0, and at -3 the branch above ends the
  // job.
  _needTime.SetValue(left + 2);
}

// Swaps the speed-up button for the collect button through their parent nodes. The state is the
// client's own count; the server has its say only when GetEquip asks for the piece.
void BlackSmithInMakingItem::OnTimeFinishid() {
  _needTime.SetValue(0);
  _holeTime = 1;
  _state = InMakeingState::ClientTimeOver;
  ShowNode(ItemMakeSpeedUpButton->node->Parent(), false);
  ShowNode(ItemMakeGetButton->node->Parent(), true);
  Smithy().OnItemMakeFinish();
  // Comes last because the change to 0 above may already have moved the slider through
  // OnNeedTimeChanged.
  Slider->SetNormalizedValue(1);
}

void BlackSmithInMakingItem::SpeedUp() {
  // The copied entity may be older than the queue; the manager takes only its GenerateId. The
  // empty callback is allowed, as it is tested before being called.
  if (_itemMakeEntity.ItemMakeData) Smithy().SpeedUp(_itemMakeEntity, {});
}

Task<> BlackSmithInMakingItem::GetEquip() {
  if (!_itemMakeEntity.ItemMakeData) co_return;
  // Success only shows a tip, and a refusal or failed send shows nothing here. The code after the
  // await uses no members, so it does not depend on the panel still being there.
  const auto reply = co_await SendWithAwaiter<SC_OperState>(
      this, CS_GetMakeItem{.GenerateId = _itemMakeEntity.ItemMakeData->GenerateId}, true);
  if (reply.IsSuccess() && reply.Result && reply.Result->State == 1) {
    UIUtils::SimpleTips(ToLanguage(kCollected), kTipShown, kTipFade);
  }
}

// ---- tab ----

void BlackSmithToggleView::OnClick() {
  if (!BlackSmithWindow) return;
  // The sound marks a real change of tab, while the selection below is passed on even for the tab
  // already open.
  if (BlackSmithWindow->SelectedBlackSmithType() != BlackSmithType) {
    AudioManagerExtension::PlaySound(AC_Audio::Items::yeqian_qiehuan);
  }
  BlackSmithWindow->SetSelectedBlackSmithType(BlackSmithType);
}

// ---- the window's parts ----

void BlackSmithView::ComposeResSprit(Ref<Sprite> sprite) {
  ComposeResIcon->SetSprite(sprite);
  ComposeAllResIcon->SetSprite(sprite);
}

// Relies on the scroll view's nesting: its root is four parents above VScrollItemMod, so a change
// to that layout must be matched here.
Ref<Node> BlackSmithView::ScrollObj() const { return Up(VScrollItemMod->node, 4); }

// Brings the right side to a blank state whichever tab was open before. Several parts are hidden
// through a parent or grandparent, so showing them again means activating that same node, not just
// the part itself.
void BlackSmithView::HideAllRightItems() {
  ShowNode(ScrollObj(), false);
  ShowNode(Up(MakeNeedTime->node, 2), false);
  ShowNode(BlackSmithInMakingItem->node, false);
  ShowNode(Up(ComposeNeedRes->node, 2), false);
  // Both the fragment view and its grandparent are switched off, so both must be switched on for
  // it to appear.
  ShowNode(ComposeFragItemShowView->node, false);
  ShowNode(Up(ComposeFragItemShowView->node, 2), false);
  ShowNode(GemObj, false);
  // Puts the product group back at NormPos, undoing a move to another tab's position.
  if (const auto group = Up(VInMakeingEquip->node, 2)) group->SetLocalPosition(NormPos->LocalPosition());
  ShowNode(MakeArrow, false);
  ShowNode(ComposeArrow, false);
  ShowNode(TakeApartArrow, false);
  for (const auto& button : {TakeApartButton, OneKeyTakeApartButton, RecycleButton, OneKeyRecycleButton}) {
    // The button's parent is hidden rather than the button, so activating the button's own node
    // would not bring it back.
    ShowNode(button->node->Parent(), false);
  }
}

}  // namespace game
