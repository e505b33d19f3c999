/*
 * Runs a window that lists the heroes, shows the selected one's model and worn pieces, and opens
 * one detail page for the chosen position. Its state is three observed values: hero, position and
 * page. Clicks on heads, slots and tabs only write these values, and the listeners set up in Init
 * do the redrawing. DoEnable runs Init before RefreshAll, so that selecting the first hero already
 * reaches the listeners and fills the window. Item changes redraw the slots and the right side
 * without loading the model again.
 */
#include "items/equipment/HeroEquipWindow.h"

#include "assets/AC_UI.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/heroes/Heroes.h"
#include "config/items/Items.h"
#include "config/player/Bonuses.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Camera.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroTrainManager.h"
#include "items/ItemManager.h"
#include "items/equipment/EquipAttrNameAndNum.h"
#include "items/equipment/EquipMagicPanel.h"
#include "items/equipment/EquipWindow.h"
#include "items/equipment/Hero2EquipView.h"
#include "items/model/ItemBase.h"
#include "network/GameDocument.h"
#include "protocol/items/Items.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/helpers/Lookups.h"
#include "ui/items/ItemShowControler.h"
#include "ui/items/ItemShowView.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ModelContainers.h"
#include "ui/widgets/ModelStage.h"
#include "ui/widgets/ToggleGroups.h"

namespace game {

COMPONENT(HeroEquipHead, BaseListViewItem, FIELDS(heroView, equipWindow, selectItem), ACTIONS(OnLeftHeadClick));
COMPONENT(HeroEquipAttribute, Component,
          FIELDS(heroAttrNameAndNumMod, equipSelectMod, surtAttrNameAndNumMod, window, heroPropertyIdList),
          ACTIONS(OnChangeEquipClicked, OnRemoveEquip));
COMPONENT(HeroEquipWindow, WindowBase,
          FIELDS(heroListView, rightToggle, renderTextureTool, EquipUiitems, equipLvUpPanel, equipInfoPanel,
                 equipMagicPanel, equipStengthenPanel),
          OPTIONAL(heroEquipAttribute), ACTIONS(CloseWindow));

namespace {

constexpr TextId kNameAndLevel{10459}, kChooseAPiece{11314};
constexpr float kTipShown = 0.6f, kTipFade = 1.2f;
// These numbers must agree with the values of the page tabs, which Init parses from text: a tab
// with the value "2" opens the strength page.
constexpr int32_t kInfoPage = 0, kLevelPage = 1, kStrengthPage = 2, kAttributePage = 3, kMagicPage = 4;
constexpr std::string_view kModelStage = "HeroModelStage";
constexpr Vec3 kStageOffset{40, 0, 0};

ItemManager& Items() { return *GameDocument::Instance()->ItemManager; }
HeroTrainManager& Heroes() { return *GameDocument::Instance()->HeroTrainManager; }

// Returns the first piece the hero wears at the position, or null when it is empty.
Ptr<ItemBase> WornAt(int32_t heroId, int32_t position) {
  for (const Ptr<ItemBase>& worn : Items().GetItemOnHero(heroId)) {
    if (worn->GetItemDefine()->Position == position) return worn;
  }
  return nullptr;
}

// An unknown key gives an empty name, so the row still appears with its value alone.
std::string AttributeName(int32_t key) {
  const auto property = TableLoaderExtension::ToPropertyDefine(static_cast<propKey>(key));
  return property ? ToLanguage(TextId{property->NameId}) : std::string{};
}

}  // namespace

// ---- A hero of the list ----

void HeroEquipHead::SetData(const std::any& data, Ref<ListView> listView) {
  BaseListViewItem::SetData(data, listView);
  // The pointer form of any_cast gives null for another type instead of throwing; such a row keeps
  // what it showed before.
  const auto* hero = std::any_cast<Ptr<Hero>>(&data);
  if (!hero || !*hero) return;
  _heroId = (*hero)->dynamicData()->HeroId;
  const auto define = (*hero)->staticData();
  UIUtils::ShowHeroToItemShow(*define, *heroView, -1);
  if (const Ref<Text> name = heroView->GetItemNameText()) {
    name->SetText(FormatText(kNameAndLevel, ToLanguage(TextId{define->NameId}), (*hero)->dynamicData()->Level));
  }
  // The selection mark is set nowhere else, which is why a change of hero updates the whole list
  // and not just the right side.
  selectItem->SetActive(_heroId == equipWindow->SelectedHeroId.Value());
}

// Only writes the value; the list, model, slots and page follow from the listener in the window.
void HeroEquipHead::OnLeftHeadClick() { equipWindow->SelectedHeroId.SetValue(_heroId); }

// ---- Attributes and the pieces that fit ----

void HeroEquipAttribute::Show() {
  // The pools are made together at the first call, so testing one of them is enough.
  if (!heroAtrriAndName) {
    heroAtrriAndName = std::make_unique<GoPool<EquipAttrNameAndNum>>(heroAttrNameAndNumMod);
    equipSelectPool = std::make_unique<GoPool<ItemShowView>>(equipSelectMod);
    surtAtrriAndName = std::make_unique<GoPool<EquipAttrNameAndNum>>(surtAttrNameAndNumMod);
  }
  heroAtrriAndName->RecycleAll();
  const Ptr<Hero> hero = window->GetSelectedHero();
  // Empty parts are dropped, so a stray comma does no harm. A part that is no number is logged and
  // skipped, and the ids after it still appear.
  for (const std::string& id : Split(heroPropertyIdList, ',', EmptyPieces::Drop)) {
    const auto key = TryParseInt(id);
    if (!key) {
      Log::Error("heroPropertyIdList holds {:?}, which is no attribute id", id);
      continue;
    }
    // Without a selected hero the rows stay in place and read 0.
    const int value = hero ? hero->GetCurrAttrVal(static_cast<propKey>(*key)) : 0;
    heroAtrriAndName->Get(true)->Show(AttributeName(*key), value);
  }
  const int32_t position = window->SelectedEquipPos.Value();
  // A piece chosen from the bag goes before the worn one. It is read through its pooled icon, so
  // this has to happen before equipSelectPool is recycled below and its icons are handed to other
  // pieces.
  Ptr<ItemBase> equipment = GetSelectedEquip();
  if (!equipment && hero) equipment = WornAt(hero->dynamicData()->HeroId, position);
  ShowEquipAttribute(equipment);

  equipSelectPool->RecycleAll();
  for (const Ptr<ItemBase>& item : Items().GetItemsInBag()) {
    if (item->GetItemDefine()->Position != position) continue;
    const Ref<ItemShowView> icon = equipSelectPool->Get(true);
    ItemShowControler::GetNewItemShowControler(item->id, false)->SetItemUUID(item->id)->ShowItemToView(*icon);
    if (const Ref<engine::Button> button = icon->vItemActionButton) {
      // Icons come back from the pool with their old handler; without the removal, one tap would
      // run it once for every earlier fill.
      button->onClick.RemoveAll(this);
      button->onClick.Add(this, [this, chosen = icon->node] { OnEquipSelectClick(chosen); });
    }
  }
}

// The list is emptied before the check, so no piece, or one without equipment data, leaves it
// blank. Values lose their fraction: 12.9 is shown as 12.
void HeroEquipAttribute::ShowEquipAttribute(const Ptr<ItemBase>& item) {
  surtAtrriAndName->RecycleAll();
  if (!item || !item->itemData->Equip) return;
  for (const auto& prop : item->itemData->Equip->Props) {
    surtAtrriAndName->Get(true)->Show(AttributeName(prop->Key), static_cast<int>(prop->Value));
  }
}

// Goes from the chosen icon through its controller to the item id, and asks the item manager for
// the piece at each call. Returns null when nothing is chosen or the icon has no view or
// controller.
Ptr<ItemBase> HeroEquipAttribute::GetSelectedEquip() const {
  if (!selectedEquip) return nullptr;
  const auto view = selectedEquip->Get<ItemShowView>();
  if (!view || !view->GetControler()) return nullptr;
  return Items().GetItemBaseByID(view->GetControler()->Uuid);
}

void HeroEquipAttribute::OnEquipSelectClick(Ref<Node> icon) { selectedEquip = std::move(icon); }

void HeroEquipAttribute::OnChangeEquipClicked() {
  if (!GetSelectedEquip()) UIUtils::SimpleTips(ToLanguage(kChooseAPiece), kTipShown, kTipFade);
}

// Taking the chosen piece off is not offered here: the slots and the information page do it.
void HeroEquipAttribute::OnRemoveEquip() {}

// ---- The window ----

void HeroEquipWindow::OnAwake() {
  WindowBase::OnAwake();
  // The figure stands on the hero window's stage, out of sight in the world, seen only by this window's picture.
  _stage = OpenModelStage(kModelStage, renderTextureTool);
  // Beside the hero window's own stage, which may stand open below this window.
  if (_stage) _stage->SetLocalPosition(_stage->LocalPosition() + kStageOffset);
}

void HeroEquipWindow::OnDestroy() {
  // The stage is this window's own, so it is removed with the window. It is null when OnAwake
  // could not open one.
  if (_stage) _stage->Destroy();
  WindowBase::OnDestroy();
}

void HeroEquipWindow::DoEnable() {
  WindowBase::DoEnable();
  // Subscribed before Show, and removed again in DoDisable, so a hidden window does not react to
  // items.
  Items().OnItemChangeAction.Add(this, &HeroEquipWindow::OnItemChange);
  Show();
}

void HeroEquipWindow::DoDisable() {
  // The document may already be gone when the window closes at shutdown. Items() dereferences it
  // without asking, so it is not used here.
  if (const auto document = GameDocument::Instance(); document && document->ItemManager) {
    document->ItemManager->OnItemChangeAction.Remove(this, &HeroEquipWindow::OnItemChange);
  }
  WindowBase::DoDisable();
}

// A piece put on, taken off or raised from this window's own slots and pages shows at once.
void HeroEquipWindow::OnItemChange() {
  const Ptr<Hero> hero = GetSelectedHero();
  // Before a hero is selected there is nothing to redraw.
  if (!hero) return;
  for (const Ref<Hero2EquipUiitem>& slot : EquipUiitems) slot->Show(hero);
  ShowRight();
}

void HeroEquipWindow::Show() {
  // The order matters: RefreshAll only writes the selected hero, and without the listeners from
  // Init that would draw nothing.
  Init();
  RefreshAll();
}

// Runs its body once for the window's lifetime, however often it is enabled. The starting values
// are written before the listeners are added, so they trigger no drawing of their own.
void HeroEquipWindow::Init() {
  if (_inited) return;
  renderTextureTool->node->SetActive(true);
  _inited = true;
  // Stands for no hero yet, so that the first real id written by RefreshAll is a change.
  SelectedHeroId.SetValue(-1);
  SelectedEquipPos.SetValue(1);
  SelectedRightToggle.SetValue(kInfoPage);
  SelectedHeroId.OnValueChanged.RemoveAll(this);
  // Refreshes the list first to move the mark, then the model and slots if the hero is found.
  // ShowRight runs in either case, so the panels of the previous hero do not stay open.
  SelectedHeroId.OnValueChanged.Add(this, [this](int32_t, int32_t) {
    RefreshListView();
    if (const Ptr<Hero> hero = GetSelectedHero()) ShowHeroInfo(hero);
    ShowRight();
  });
  SelectedEquipPos.OnValueChanged.RemoveAll(this);
  // The second argument is the new position; only the slot with that Pos keeps its mark.
  SelectedEquipPos.OnValueChanged.Add(this, [this](int32_t, int32_t position) {
    for (const Ref<Hero2EquipUiitem>& slot : EquipUiitems) {
      if (slot->selectBg) slot->selectBg->SetActive(slot->Pos == position);
    }
    ShowRight();
  });
  // The starting position was set before anyone listened: mark its slot now.
  for (const Ref<Hero2EquipUiitem>& slot : EquipUiitems) {
    if (slot->selectBg) slot->selectBg->SetActive(slot->Pos == SelectedEquipPos.Value());
  }
  SelectedRightToggle.OnValueChanged.RemoveAll(this);
  SelectedRightToggle.OnValueChanged.Add(this, [this](int32_t, int32_t) { ShowRight(); });
  rightToggle->OnSelect = {this, [this](std::string value) {
                             const auto page = TryParseInt(value);
                             // A tab value that is no number is logged, and the current page
                             // stays.
                             if (!page) return Log::Error("a page tab has the value {:?}", value);
                             SelectedRightToggle.SetValue(*page);
                           }};
  // A worn piece's slot chooses its position for the page; an empty one keeps its own action.
  for (const Ref<Hero2EquipUiitem>& slot : EquipUiitems) {
    slot->OnPick = {this, [this](int32_t position) { SelectedEquipPos.SetValue(position); }};
  }
}

// Always goes back to the first hero of the list. Without any hero the window has nothing to show
// and closes itself.
void HeroEquipWindow::RefreshAll() {
  const List<Ptr<Hero>>& heroes = Heroes().heroList;
  if (heroes.empty()) return FinishWindow();
  SelectedHeroId.SetValue(heroes.front()->dynamicData()->HeroId);
}

void HeroEquipWindow::RefreshListView() { heroListView->UpdateList(Heroes().heroList); }

void HeroEquipWindow::ShowHeroInfo(Ptr<Hero> hero) {
  // A hero without a model name starts no load; the slots are drawn either way, without waiting
  // for the model.
  if (const auto define = hero->staticData(); !define->Model.empty()) LoadModel(define->Model);
  for (const Ref<Hero2EquipUiitem>& slot : EquipUiitems) slot->Show(hero);
}

// Takes the name by value, so the coroutine has its own copy when the caller has long returned.
Task<> HeroEquipWindow::LoadModel(std::string model) {
  co_await renderTextureTool->SetModelAsync(std::move(model), 1, true, false);
}

// Hides all four item panels first, so at most one is open afterwards and an early return leaves
// none from the previous choice.
void HeroEquipWindow::ShowRight() {
  equipInfoPanel->node->SetActive(false);
  equipLvUpPanel->node->SetActive(false);
  equipStengthenPanel->node->SetActive(false);
  equipMagicPanel->node->SetActive(false);
  const Ptr<Hero> hero = GetSelectedHero();
  const int32_t page = SelectedRightToggle.Value();
  // Handled before the test for a worn piece, because the attribute page also works for an empty
  // position: it still lists the hero's attributes and the bag pieces that fit.
  if (heroEquipAttribute) {
    heroEquipAttribute->node->SetActive(page == kAttributePage);
    if (page == kAttributePage) heroEquipAttribute->Show();
  }
  const Ptr<ItemBase> item = hero ? WornAt(hero->dynamicData()->HeroId, SelectedEquipPos.Value()) : nullptr;
  // The remaining pages describe a worn piece, so with no hero or an empty position they stay
  // hidden.
  if (!item) return;
  switch (page) {
    case kInfoPage:
      equipInfoPanel->node->SetActive(true);
      equipInfoPanel->ShowData(item, hero);
      break;
    case kLevelPage:
      equipLvUpPanel->node->SetActive(true);
      equipLvUpPanel->ShowData(item);
      break;
    case kStrengthPage:
      equipStengthenPanel->node->SetActive(true);
      equipStengthenPanel->ShowData(item);
      break;
    case kMagicPage:
      equipMagicPanel->node->SetActive(true);
      equipMagicPanel->ShowData(item);
      break;
    // Reached by the attribute page, which was opened above, and by page numbers that have no
    // panel.
    default: break;
  }
}

// Looks the hero up by id at each call instead of keeping a pointer. The result can be null, for
// instance while the id is still -1, so callers test it.
Ptr<Hero> HeroEquipWindow::GetSelectedHero() const { return Heroes().GetHeroById(SelectedHeroId.Value()); }

void HeroEquipWindow::CloseWindow() { FinishWindow(); }

}  // namespace game
