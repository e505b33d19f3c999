/*
 * Fills the bag's grid for the current tab, keeps one item chosen and offers the actions that fit
 * it. OnReload is the centre: it runs after a tab switch and on the item store's change event,
 * rebuilds the cells, and settles which item is chosen before the right panel is drawn. The window
 * owns the chosen id and cells compare themselves with it while they are bound, so it is set
 * before the list is redrawn. The use, take-apart and compose actions leave the grid alone,
 * because the store's change event brings the reload.
 */
#include "items/window/BackPackWindow.h"

#include "heroes/skills/SkillOperationWindow.h"
#include "ui/framework/PointerHelpers.h"
#include "ui/helpers/Navigation.h"

#include "assets/AudioManagerExtension.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/heroes/Heroes.h"
#include "config/items/Equipment.h"
#include "config/items/Items.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/anim/Tween.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/scene/Reflect.h"
#include "engine/tasks/Waits.h"
#include "engine/text/InputField.h"
#include "engine/text/Text.h"
#include "heroes/model/HeroTrainManager.h"
#include "heroes/recruit/HeroGainWindow.h"
#include "heroes/treasure/TreasureInfoView.h"
#include "items/ItemManager.h"
#include "items/blacksmith/EquipOneKeyWindow.h"
#include "items/blacksmith/GemMakeWindow.h"
#include "items/equipment/EquipWindow.h"
#include "items/window/BoxItemView.h"
#include "items/window/ItemUseDialogWindow.h"
#include "network/GameDocument.h"
#include "protocol/items/Items.h"
#include "ui/framework/MsgWindow.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Bounce.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/items/ItemShowControler.h"
#include "ui/items/ItemShowView.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(BackPackCellListViewItem, BaseListViewItem, FIELDS(ItemShowView, RedPoint), OPTIONAL(BackPackWindow, Hold),
          ACTIONS(OnClick));
COMPONENT(BackPackWindow, WindowBase,
          FIELDS(BackPackListView, ViewKindImgs, KindRedPointImg, RightItemShowView, RightAnimationTransform,
                 rightNormnalItems, rightTreasureItems, rightEquipItems, viewUseButton, ViewFragTakeApartButton,
                 viewOneKeyTakePartBtn, ViewFragComposeButton, ViewSkillButton, viewGemComposeBtn, EmptyNotice,
                 EmptyHideList, ArrowObj, itemShow, itemUseDialog, BoxView, itemUseNumberInput, itemUseNumberSlider,
                 itemUseMaxText, itemUseDialogIcon, itemUseDialogItemName, itemUseDialogItemDescribt),
          OPTIONAL(TestItemView, TestBool, treasurePanel, equipPanel, RightItemName),
          ACTIONS(OnItemKindButtonClicked, OnBackButtonClicked, OnItemUseClicked, OnItemTakeApartButtonClicked,
                  OnItemConposeHeroItemClick, OnOneKeyTakePartHeroClick, OnSkillBookCompose, OnGemMakeClick,
                  OnDialogItemUseButtonClicked, OnItemUseNumberChangeClicked, OnItemUseMaskClicked));

namespace {

// Ids below this are resources and points, which the all-items tab leaves out.
constexpr int64_t kFirstBagItemId = 100;
constexpr float kListSlideDistance = 20, kListSlideSeconds = 0.3f;
constexpr TextId kNoItemChosen{10669}, kAskUseOne{10671}, kCostHead{10672}, kCostLine{10673}, kCostCovered{10675},
    kCostShort{10676}, kAskTakeApartOne{10680}, kTakenApart{10489}, kTakeApartFailed{10390}, kTooFewFragments{10681},
    kAskCompose{10683};
constexpr float kPanelSlideDistance = 15, kPanelSlideSeconds = 0.3f, kPanelGrowSeconds = 0.2f;

// Dereferences without a check, so the document and its item store must exist. DoDisable tests for
// both itself instead of calling this, so it also works once they are gone.
ItemManager& Items() { return *GameDocument::Instance()->ItemManager; }

bool ByOrder(const Ptr<ItemBase>& a, const Ptr<ItemBase>& b) {
  return a->GetItemDefine()->Order < b->GetItemDefine()->Order;
}

void ShowAll(const List<Ref<Node>>& nodes, bool show) {
  for (const auto& node : nodes) {
    if (node) node->SetActive(show);
  }
}

void Show(const Ref<Node>& node, bool show) {
  if (node) node->SetActive(show);
}

}  // namespace

// ---- Cells

void BackPackCellListViewItem::SetData(const std::any& data, Ref<ListView> listView) {
  BaseListViewItem::SetData(data, listView);
  itemData = *DataAs<Ptr<BackPackItemListViewData>>(data);
  BackPackWindow = itemData->backPackWindow;
  cell_ = itemData->cell;
  itemID_ = cell_.item->id;
  // Selection goes by item id, not by row index, so when one item fills several cells they are all
  // marked together.
  const bool selected = BackPackWindow && itemID_ == BackPackWindow->ChosenItemId();
  itemData->controler->SetSelected(selected);
  itemData->controler->ShowItemToView(*ItemShowView);
  Show(RedPoint, !selected && cell_.item->IsNew);
  // The cell's tap area lies over the icon, so it also takes the icon's hold for the item's details.
  if (Hold) {
    // SetData can run again on the same cell; without the clearing, one hold would open the
    // details once per binding. The handler reads cell_ when it fires, so it follows the cell's
    // latest item.
    Hold->onLongPress.Clear();
    Hold->onLongPress.Add(this,
                          [this] { UIUtils::OpenItemDetailWindow(static_cast<int>(cell_.item->ModelID()), false); });
  }
}

void BackPackCellListViewItem::OnClick() {
  AudioManagerExtension::PlaySound(AC_Audio::Items::beibao_xuanzhong);
  if (BackPackWindow) BackPackWindow->SetChosenItemId(itemID_);
}

// ---- The window

void BackPackWindow::OnAwake() {
  WindowBase::OnAwake();
  // The inline amount panel is never used: uses go through the use dialog.
  Show(itemUseDialog, false);
}

void BackPackWindow::OnStart() {
  WindowBase::OnStart();
  itemUseDialogViewModel = New<ItemUseDialogViewModel>(this);
  OnReload();
}

void BackPackWindow::DoEnable() {
  WindowBase::DoEnable();
  // Done ahead of the reload so that the name is drawn into the wide text. The inequality test
  // matters on later enables: without it the wide text, by then installed as vItemName, would be
  // switched off here.
  if (RightItemName && RightItemShowView && RightItemShowView->vItemName != RightItemName) {
    if (RightItemShowView->vItemName) RightItemShowView->vItemName->node->SetActive(false);
    RightItemShowView->vItemName = RightItemName;
  }
  Items().OnItemChangeAction.Add(this, &BackPackWindow::OnReload);
  // While the status is Start the reload is left to OnStart. A later enable needs its own, since
  // changes that came while the window was disabled were not listened to.
  if (winStatus != WindowStatus::Start) OnReload();
}

void BackPackWindow::DoDisable() {
  if (const auto document = GameDocument::Instance(); document && document->ItemManager) {
    document->ItemManager->OnItemChangeAction.Remove(this, &BackPackWindow::OnReload);
  }
  WindowBase::DoDisable();
}

void BackPackWindow::OnUpdate() {
  if (BackPackListView) BackPackListView->RefreshWhenResized();
}

void BackPackWindow::OnReload() {
  // The buttons go off first because OnItemSelected returns early for -1 or an unknown id without
  // hiding them. The chosen id is read only after upadtaItems, which may have replaced it. The
  // selection is drawn again even if it was kept, since the item's count may have changed.
  HideActionButtons();
  ReKindViewRefresh();
  upadtaItems();
  OnItemSelected(_chosenItemId);
}

void BackPackWindow::HideActionButtons() {
  for (const auto& button : {viewUseButton, ViewFragTakeApartButton, viewOneKeyTakePartBtn, ViewFragComposeButton,
                             ViewSkillButton, viewGemComposeBtn}) {
    Show(button, false);
  }
}

void BackPackWindow::ReKindViewRefresh() {
  for (int i = 0; i < ViewKindImgs.Count(); ++i) {
    const Ref<Node>& tab = ViewKindImgs[i];
    if (!tab) continue;
    Show(tab->Child(0), i != _itemViewType);
    Show(tab->Child(1), i == _itemViewType);
  }
  SetKindRedPoint();
}

void BackPackWindow::SetKindRedPoint() {
  ShowAll(KindRedPointImg, false);
  // Kind 1 lights entry 0, as tab 0 has no dot in this list. With five entries, kind 5 lights
  // index 4, while kinds 0 and 6 are passed over.
  for (const int32_t kind : Items().NewItemKinds()) {
    if (kind >= 1 && kind <= KindRedPointImg.Count()) Show(KindRedPointImg[kind - 1], true);
  }
}

void BackPackWindow::fixCell() {
  // Items with a HeroId other than 0 are worn and stay out of both branches, while the lower id
  // limit applies only to tab 0. FixItemInCell returns a list, so one item may fill more than one
  // cell.
  cells.clear();
  if (_itemViewType == 0) {
    for (const auto& item : Items().backPack.SortItemByOrder()) {
      if (item->itemData->HeroId != 0 || item->ModelID() < kFirstBagItemId) continue;
      for (auto& cell : BackPackCell::FixItemInCell(item)) cells.push_back(std::move(cell));
    }
    return;
  }
  auto items = Items().backPack.getItemsByBigKind(_itemViewType).Where([](const Ptr<ItemBase>& item) {
    return item->itemData->HeroId == 0;
  });
  std::ranges::sort(items, ByOrder);
  for (const auto& item : items) {
    for (auto& cell : BackPackCell::FixItemInCell(item)) cells.push_back(std::move(cell));
  }
}

// Drops the list's parent by 20 and lets it rise to local y 0, so 0 has to be its resting height.
// The flag keeps upadtaItems from starting a second slide during the first.
void BackPackWindow::SlideListIn() {
  const Ref<Node> parent = BackPackListView ? BackPackListView->node->Parent() : nullptr;
  if (!parent) return;
  _isMidItemsAnimationPlaying = true;
  const Vec3 at = parent->LocalPosition();
  parent->SetLocalPosition(at - Vec3(0, kListSlideDistance, 0));
  Tweens::LocalMoveY(parent, 0, kListSlideSeconds).OnComplete({this, &BackPackWindow::OnListSlidIn});
}

void BackPackWindow::OnListSlidIn() { _isMidItemsAnimationPlaying = false; }

void BackPackWindow::OnRightPanelPoppedIn() { isRightItemAnimationShowing = false; }

void BackPackWindow::upadtaItems() {
  // _oldKind starts at -5, which matches no tab, so the first fill slides in too. A reload within
  // the same tab, such as after an item was used, does not slide.
  if (!_isMidItemsAnimationPlaying && _oldKind != _itemViewType) SlideListIn();
  _oldKind = _itemViewType;
  Show(itemShow, false);
  fixCell();
  _backPackDataList = New<List<Ptr<BackPackItemListViewData>>>();
  for (int i = 0; i < cells.Count(); ++i) {
    _backPackDataList->push_back(New<BackPackItemListViewData>(
        BackPackItemListViewData{.index = i,
                                 .cell = cells[i],
                                 .backPackWindow = this,
                                 .controler = New<ItemShowControler>()->SetItemUUID(cells[i].item->id)}));
  }
  const bool empty = _backPackDataList->empty();
  Show(ArrowObj, !empty);
  Show(EmptyNotice, empty);
  ShowAll(EmptyHideList, !empty);
  BackPackListView->UpdateList(_backPackDataList);
  // The list has its new entries by now, which matters because SetChosenItemId redraws it. A
  // chosen id that is no longer among the cells, for instance after its last piece was used, gives
  // way to the first entry: with cells for items 7 and 9 and a chosen 8, item 7 is chosen.
  if (empty) {
    SetChosenItemId(-1);
  } else if (!std::ranges::any_of(*_backPackDataList,
                                  [this](const auto& entry) { return entry->cell.item->id == _chosenItemId; })) {
    SetChosenItemId(_backPackDataList->front()->cell.item->id);
  }
}

void BackPackWindow::SetChosenItemId(int64_t id) {
  // Stored before the redraw, because each cell reads ChosenItemId while it is bound. With -1
  // there is no cell to mark, so the redraw is left out.
  _chosenItemId = id;
  if (id != -1) BackPackListView->UpdateList();
  OnItemSelected(id);
}

// Shifts the panel right by 15, shrinks it to half and lets both run back, so local x 0 is its
// resting place. One reload can call OnItemSelected twice; the flag makes the second call leave
// the running tweens alone.
void BackPackWindow::PopRightPanelIn() {
  if (!RightAnimationTransform || isRightItemAnimationShowing) return;
  isRightItemAnimationShowing = true;
  const Ref<Node> panel = RightAnimationTransform;
  panel->SetLocalPosition(panel->LocalPosition() + Vec3(kPanelSlideDistance, 0, 0));
  panel->SetLocalScale(0.5f);
  Tweens::LocalMoveX(panel, 0, kPanelSlideSeconds);
  Tweens::Scale(panel, 1.f, kPanelGrowSeconds).OnComplete({this, &BackPackWindow::OnRightPanelPoppedIn});
}

void BackPackWindow::OnItemSelected(int64_t id) {
  // All three groups go off first, so that only the one fitting the new item's kind comes back on.
  // An id with no item behind it leaves them all off.
  ShowAll(rightEquipItems, false);
  ShowAll(rightTreasureItems, false);
  ShowAll(rightNormnalItems, false);
  const Ref<Node> view = RightItemShowView ? RightItemShowView->node : nullptr;
  if (id == -1) {
    Show(view, false);
    return;
  }
  PopRightPanelIn();
  const Ptr<ItemBase> item = Items().GetItemBaseByID(id);
  if (!item) return;
  Show(view, true);
  New<ItemShowControler>()->SetItemUUID(id)->ShowItemToView(*RightItemShowView);
  const ItemDefine& row = *item->GetItemDefine();
  switch (static_cast<ItemType>(row.Kind)) {
    case ItemType::ItemOutfit:
      ShowAll(rightEquipItems, true);
      if (equipPanel) equipPanel->ShowData(item, nullptr);
      break;
    case ItemType::ItemOutfitonly:
      ShowAll(rightTreasureItems, true);
      if (treasurePanel) treasurePanel->Show(item);
      break;
    default: {
      ShowAll(rightNormnalItems, true);
      const bool fragment = row.Kind == static_cast<int>(ItemType::ItemHerosp);
      Show(ViewFragTakeApartButton, fragment);
      Show(viewOneKeyTakePartBtn, fragment);
      Show(ViewFragComposeButton, fragment && item->CanCompseHero());
      Show(ViewSkillButton, row.Kind == static_cast<int>(ItemType::ItemSkill));
      Show(viewUseButton, !fragment && row.UseInBag == 1);
    }
  }
  // Only a gem is made into the next gem: what is not one has no recipe to look for.
  const auto gem = row.Kind == static_cast<int>(ItemType::ItemGem) ? Items().HighGemIdByLowGemId(row.Id) : nullptr;
  // Set for every kind, so the button goes off again when something other than a gem is chosen. A
  // recipe with Num 3 shows it for a stack of 3 and hides it for 2.
  Show(viewGemComposeBtn, gem && item->ItemNumer() >= gem->Num);
  // Choosing an item counts as having seen it. The flag is cleared before the tab dots are
  // recomputed, so a tab's dot can go out with its last new item.
  item->IsNew = false;
  SetKindRedPoint();
}

void BackPackWindow::SelectBigType(int32_t type) {
  _itemViewType = type;
  // Leaving a tab marks its items as seen: going from tab 2 to tab 3 clears IsNew on items whose
  // BigKind is 2. The old tab number is therefore used before it is overwritten.
  if (type != lastSelectedBigType) {
    for (const auto& item : Items().GetItemsInBag()) {
      if (item->GetItemDefine()->BigKind == lastSelectedBigType) item->IsNew = false;
    }
    SetKindRedPoint();
    lastSelectedBigType = type;
  }
  AudioManagerExtension::PlaySound(AC_Audio::Items::yeqian_qiehuan);
  BackPackListView->SetScrollPercent(0);
  OnReload();
}

void BackPackWindow::OnItemKindButtonClicked(int32_t type) {
  if (type != _itemViewType) SelectBigType(type);
}

int32_t BackPackWindow::GetHeroFragNumNeed(const ItemDefine& item) { return ItemBase::GetHeroFragNumNeed(item); }

void BackPackWindow::OnBackButtonClicked() {
  for (const auto& item : Items().GetItemsInBag()) item->IsNew = false;
  FinishWindow();
}

Ref<engine::Sprite> BackPackWindow::getIconSpritByID(int64_t configId) const {
  return UIUtils::GetItemIconByConfigID(static_cast<int>(configId));
}

// ---- Actions

Ptr<ItemBase> BackPackWindow::ChosenItem() const {
  // Both 0 and -1 count as no choice and bring the tip. An id the store cannot resolve gives null
  // without a tip, so callers have to test the result.
  if (_chosenItemId == 0 || _chosenItemId == -1) {
    UIUtils::SimpleTips(ToLanguage(kNoItemChosen));
    return nullptr;
  }
  return Items().GetItemBaseByID(_chosenItemId);
}

void BackPackWindow::OnItemUseClicked() {
  const Ptr<ItemBase> item = ChosenItem();
  if (!item) return;
  const ItemDefine& row = *item->GetItemDefine();
  // The amount dialog needs both a batch item and more than one owned: IsBatch 10 with 4 owned
  // opens it, with 1 owned a plain question comes instead. The callbacks capture the item, not the
  // chosen id, so a later change of selection does not change what is used.
  if (row.IsBatch > 1 && item->ItemNumer() > 1) {
    AudioManagerExtension::PlaySound(AC_Audio::Items::tips_tanchu);
    UIManager::Instance().OpenWindow<ItemUseDialogWindow>(
        [&](Ref<ItemUseDialogWindow> dialog) {
          dialog->Show(item, {this, [this, item](int amount) { BackPackUseItem(item, amount, nullptr); }}, {},
                       row.IsBatch, false);
        },
        kPopUp);
    return;
  }
  UIUtils::MsgWindowAskWithWindow(FormatText(kAskUseOne, ToLanguage(row.NameId)),
                                  {this, [this, item](Ref<MsgWindow> box) { BackPackUseItem(item, 1, box); }}, {});
}

// The parameters are taken by value because the coroutine can outlive the call that started it:
// after the co_await, a reference to the caller's argument could be gone.
Task<> BackPackWindow::BackPackUseItem(Ptr<ItemBase> item, int32_t n, Ref<MsgWindow> box) {
  if (box) {
    box->FinishWindow();
    co_await NextFrame(this);
  }
  const ItemDefine& row = *item->GetItemDefine();
  // Data begins with the cost list, up to the first '#', as id:count pairs. A piece of 12:5 for
  // three uses needs 15 of item 12; with 14 owned, shortCount goes up by 1.
  if (row.Kind == static_cast<int>(ItemType::ItemDrop)) {
    // A cost list that cannot be read uses the item at once.
    std::optional<std::string> message;
    int shortCount = 0;
    try {
      std::string text = ToLanguage(kCostHead);
      for (const auto& piece : Split(Split(row.Data, '#').at(0), ',')) {
        const auto pair = Split(piece, ':');
        const int id = ParseInt(pair.at(0));
        const int need = ParseInt(pair.at(1)) * n;
        const auto costRow = TableLoaderExtension::ToItemDefine(id);
        const int owned = UIUtils::GetItemNumByConfigId(id);
        if (owned < need) ++shortCount;
        text = FormatText(kCostLine, text, UIUtils::ResourceFormatByInt(need), ToLanguage(costRow->NameId),
                          UIUtils::ResourceFormatByInt(owned));
      }
      // Assigned only after the last piece was read, so a bad piece midway cannot leave a
      // half-built text to be shown.
      message = text + ToLanguage(shortCount > 0 ? kCostShort : kCostCovered);
    } catch (const std::exception&) {
      message.reset();
    }
    if (!message) {
      UseItemSendMes(item, n);
    } else if (shortCount > 0) {
      // Nothing to send when a cost is short: the box only tells, so its one button closes it.
      UIUtils::MsgWindowConfirm(*message, {});
    } else {
      UIUtils::MsgWindowAsk(*message, {this, [this, item, n] { UseItemSendMes(item, n); }}, {});
    }
    co_return;
  }
  // A choice box is not sent from here: BoxView asks for the picks first and sends its own request
  // on confirmation.
  if (row.Kind == static_cast<int>(ItemType::ItemDxBox)) {
    BoxView->node->SetActive(true);
    UIUtils::OutBounce(BoxView->node);
    BoxView->Show(item, n);
    co_return;
  }
  UseItemSendMes(item, n);
}

Task<> BackPackWindow::UseItemSendMes(Ptr<ItemBase> item, int32_t n) {
  if (co_await Items().UseItemByID(item->id, n)) AudioManagerExtension::PlaySound(AC_Audio::Items::beibao_shiyong);
}

void BackPackWindow::OnItemTakeApartButtonClicked() {
  const Ptr<ItemBase> item = ChosenItem();
  if (!item) return;
  if (item->ItemNumer() > 1) {
    AudioManagerExtension::PlaySound(AC_Audio::Items::tips_tanchu);
    UIManager::Instance().OpenWindow<ItemUseDialogWindow>(
        [&](Ref<ItemUseDialogWindow> dialog) {
          dialog->Show(item, {this, [this, item](int amount) { TakeApartFrag(item, amount); }}, {}, item->ItemNumer(),
                       true);
        },
        kPopUp);
    return;
  }
  UIUtils::MsgWindowAsk(FormatText(kAskTakeApartOne, ToLanguage(item->GetItemDefine()->NameId)),
                        {this, [this, item] { TakeApartFrag(item, 1); }}, {});
}

Task<> BackPackWindow::TakeApartFrag(Ptr<ItemBase> item, int32_t n) {
  const bool done = co_await Items().TakeAppartItem(item, n);
  UIUtils::SimpleTips(ToLanguage(done ? kTakenApart : kTakeApartFailed));
}

void BackPackWindow::OnOneKeyTakePartHeroClick() {
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<EquipOneKeyWindow>(kPopUp))
    window->Show(true, true);
}

void BackPackWindow::OnSkillBookCompose() {
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<SkillOperationWindow>(kPopUp))
    window->ShowCompose();
}

// Like the skill and take-apart buttons, it asks for no choice first: the gem window tells what it cannot make.
void BackPackWindow::OnGemMakeClick() {
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<GemMakeWindow>(kPopUp)) {
    window->Show(_chosenItemId);
  }
}

void BackPackWindow::OnItemConposeHeroItemClick() {
  const Ptr<ItemBase> item = ChosenItem();
  if (!item || item->ItemNumer() < 1) return;
  const ItemDefine& row = *item->GetItemDefine();
  const int need = GetHeroFragNumNeed(row);
  // The stack has to reach need, not exceed it: with need 30, 29 fragments bring the tip and 30
  // bring the question.
  if (item->ItemNumer() < need) {
    UIUtils::SimpleTips(ToLanguage(kTooFewFragments));
    return;
  }
  UIUtils::MsgWindowAsk(FormatText(kAskCompose, need, ToLanguage(row.NameId)),
                        {this, [this, item] { ComposeHero(item); }}, {});
}

void BackPackWindow::ComposeHero(Ptr<ItemBase> item) {
  // The bag follows the store's change event, so the hero's arrival needs nothing of its own here.
  ItemBase::ComposeHero(std::move(item));
}

}  // namespace game
