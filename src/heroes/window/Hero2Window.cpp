/*
 * Drives a hero screen made of a scrolling list of owned heroes or hero fragments, a figure of the
 * picked hero and a set of tabbed views about it. Opening and the list toggles go through Show to
 * Refresh, which builds, sorts and numbers the entries and hands the pick to SetSelectedId, and
 * that redraws rows, details, state, red points and the right side. The pick is a hero id in the
 * hero lists but an item id in the fragment list, so GetHeroIdByAnyId translates it. OnUpdate
 * turns the wanted hero into a loaded figure and keeps the state's countdown running. Hero and
 * item events, bound between DoEnable and DoDisable, run Refresh again and keep the pick.
 */
#include "heroes/window/Hero2Window.h"

#include <utility>

#include "army/window/DrillGroundWindow.h"
#include "assets/AC_UI.h"
#include "common/pool/GameObjectPool.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/RowAssets.h"
#include "config/app/Global.h"
#include "config/app/Notices.h"
#include "config/heroes/Heroes.h"
#include "config/items/Items.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "court/captive/HeroReBirthWindow.h"
#include "engine/anim/Tween.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "heroes/bonds/Hero2JibanView.h"
#include "heroes/bonds/HeroTraitWindow.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroShow.h"
#include "heroes/model/HeroTrainManager.h"
#include "heroes/skills/Hero2SkillView.h"
#include "heroes/treasure/Hero2treasureView.h"
#include "heroes/window/Hero2StarView.h"
#include "heroes/window/HeroBaseAttributHaveHeroView.h"
#include "heroes/window/HeroBaseAttributView.h"
#include "heroes/window/HeroCaptiveActions.h"
#include "heroes/window/HeroResetWindow.h"
#include "items/ItemManager.h"
#include "items/equipment/Hero2EquipView.h"
#include "items/model/ItemBase.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "network/ServerConnector.h"
#include "protocol/app/Session.h"
#include "protocol/city/Captives.h"
#include "protocol/heroes/Heroes.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/items/ItemShowControler.h"
#include "ui/items/ItemShowView.h"
#include "ui/items/TipPanelWindow.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ModelContainers.h"
#include "ui/widgets/ModelStage.h"
#include "ui/widgets/TextEffects.h"
#include "ui/widgets/ToggleGroups.h"

namespace game {

COMPONENT(Hero2ListViewItem, BaseListViewItem, FIELDS(ItemView, HeroShow, Win, RedPoint, CanStarObj, CanComposeObj),
          ACTIONS(OnClicked));
// Code here tests the optional fields it uses for null, through ShowIf or an explicit check, and a
// new use of one needs the same test.
COMPONENT(Hero2Window, WindowBase,
          FIELDS(LeftToggle, SortToggle, SortToggle2, listView, NotEmptyObjs, EmptyObjs, ViewsWhenSelectHero, HeroShow,
                 HeroOnRightParent, HeroOnLeftParent, renderTextureTool, BgImg, ShowHeroDetailBtnObj,
                 ShowHeroDetailBtnObj2, LeftSideHeroAndFrag, HeroList, HeroFightTxt, HeroNameTxt, HeroStateText,
                 stateUI, HeroStateAndStateNameProfile, Hero2WindowObjBindStates, ShowDetalRedPoint, ChangeHeroLeftBtn,
                 ChangeHeroRightBtn, TraitImgMod, TraitParent, ComposeBtnObj, HeroBaseAttributHaveHeroView,
                 RighyViewsParentTran, RightViewToggle, MidUpToggle, Hero2StarView, Hero2SkillView, Hero2JibanView,
                 HeroBaseAttributView, tipMsgPanel, tipMsgPanelText, tipMsgPanelTitleText),
          OPTIONAL(startUpEffct, Hero2treasureView, Hero2EquipView, EquipRedPoint, maskObj, RebirthBtnObj),
          ACTIONS(OnShowHeroDetailBtnClicked, OnBackButtonClicked, OnChangeHeroBtnClicked, OnComposeHeroBtnClick,
                  OnHeroDesBtn, OnHeroRansomButtonClicked, OnAttakButtonClicked, OnHeroResetClick, OnHeroRebirthClicked,
                  OnHeroSaveClicked, TipMsgShow, HideTipMsg));

namespace {

// Item rows of this kind make up the fragment list, and their Data starts with the id of the hero
// they compose.
constexpr int kFragmentKind = 4;
constexpr TextId kComposeAsk{11417};
constexpr TextId kNoFragments{11461}, kTooFewFragments{10681}, kComposeHeroAsk{10683};
constexpr TextId kInNoArmy{10987}, kArmyAway{10985}, kLevelMark{10660};
constexpr std::string_view kModelStage = "HeroModelStage";
// Where a figure or view slides in from, and how long it takes.
constexpr float kSlideFrom = 500, kSlideSeconds = 0.3f;

// Both accessors dereference the document and its manager unchecked, so they may be called only
// while those exist. DoDisable tests the pointers itself instead of using them.
HeroTrainManager& Roster() { return *GameDocument::Instance()->HeroTrainManager; }
ItemManager& Items() { return *GameDocument::Instance()->ItemManager; }

// Reads the hero id in front of the first colon: Data of "1003:50" would give 1003. Without a
// colon, find returns npos and substr keeps the whole text, so a bare "1003" gives the same id.
int HeroOfFragments(const ItemDefine& item) {
  const std::string_view data = item.Data;
  return ParseInt(data.substr(0, data.find(':')));
}

void ShowAll(const List<Ref<Node>>& objects, bool shown) {
  for (const auto& object : objects) {
    if (object) object->SetActive(shown);
  }
}

void ShowIf(const Ref<Node>& object, bool shown) {
  if (object) object->SetActive(shown);
}

// The fragments' own question, then the compose request.
void AskToCompose(const Ptr<ItemBase>& stack, const ItemDefine& item) {
  // A fragment whose hero has no table row raises no question, since there would be no name to put
  // in it.
  const auto hero = ToHeroDefine(HeroOfFragments(*stack->GetItemDefine()));
  if (!hero) return;
  UIUtils::MsgWindowAsk(FormatText(kComposeAsk, ToLanguage(item.NameId), HeroNameWithColor(*hero)),
                        {kNoOwner, [stack] { ItemBase::ComposeHero(stack); }}, {});
}

}  // namespace

// ---- Rows

void Hero2ListViewItem::SetData(const std::any& data, Ref<ListView> list) {
  BaseListViewItem::SetData(data, list);
  node->SetActive(true);
  // The window's inShowItems is what FirstRow searches. A row adds itself once however often it is
  // filled, and Refresh empties the collection before the list is updated.
  if (Win && std::ranges::find(Win->inShowItems, Ref<Hero2ListViewItem>(this)) == Win->inShowItems.end()) {
    Win->inShowItems.push_back(this);
  }
  _data = *DataAs<Ptr<Hero2ListViewData>>(data);
  index = _data->index;
  const bool selected = Win && Win->SelectedId() == _data->Id();
  // A row holds both an item view and a portrait, and IsHero decides which one shows.
  ShowIf(ItemView ? ItemView->node : nullptr, !_data->IsHero);
  ShowIf(HeroShow ? HeroShow->node : nullptr, _data->IsHero);
  ShowIf(CanComposeObj, false);
  ShowIf(CanStarObj, false);
  ShowIf(RedPoint, false);
  if (_data->IsHero) {
    auto& hero = *_data->Hero;
    // The portrait names the hero in its grade's colour, followed by its level.
    HeroShow->Show(hero, selected);
    if (HeroShow->nameTxt) {
      HeroShow->nameTxt->SetText(
          Concat(HeroNameWithColor(*hero.staticData()), " ", hero.dynamicData()->Level, ToLanguage(kLevelMark)));
    }
    ShowIf(CanStarObj, hero.CanStar());
    ShowIf(RedPoint, Win && Win->RedPointHeros.contains(hero.Id()));
  } else {
    auto shown = ItemShowControler::GetNewItemShowControler(_data->Item->Id, true);
    shown->SetConfigID(_data->Item->Id, _data->FragNum());
    shown->SetSelected(selected);
    shown->ShowItemToView(*ItemView);
    if (const auto button = ItemView->GetItemActionButton()) {
      // SetData can meet the same button many times. Without the Clear, each refill would add
      // another handler and one click would run OnClicked several times.
      button->onClick.Clear();
      button->onClick.Add(this, &Hero2ListViewItem::OnClicked);
    }
    ShowIf(CanComposeObj, _data->ItemBase && _data->ItemBase->CanCompseHero());
  }
}

// Picks the row first, so the window already shows this entry when the compose question appears.
// The question comes only for a held stack that can compose its hero; other rows are just picked.
void Hero2ListViewItem::OnClicked() {
  if (!_data || !Win) return;
  Win->SetSelectedId(_data->Id());
  if (_data->ItemBase && _data->ItemBase->CanCompseHero()) AskToCompose(_data->ItemBase, *_data->Item);
}

bool Hero2ListViewItem::canStar() const { return _data && _data->Hero && _data->Hero->CanStar(); }

bool Hero2ListViewItem::canEquipUp() const { return _data && _data->Hero && !_data->Hero->CanDress().empty(); }

// True when the hero wears at least one item. The enchant, strengthen and gem finders also use
// this test as their fallback.
bool Hero2ListViewItem::canEquipOff() const {
  return _data && _data->Hero && !Items().GetItemOnHero(_data->Hero->Id()).empty();
}

// The mark replaces the hero's name until the next SetData on a hero entry writes the name back.
void Hero2ListViewItem::HighLight() {
  if (HeroShow && HeroShow->nameTxt) HeroShow->nameTxt->SetText("==");
}

// ---- Opening and closing

void Hero2Window::OnAwake() {
  WindowBase::OnAwake();
  // The figure's stage stands in the world, where only the window's picture sees it.
  stage_ = OpenModelStage(kModelStage, renderTextureTool);
  // Loading hangs on this value changing. Zero, or an id without a table row, returns early and
  // leaves the stage as it is, which lets ResetHeroModSelect write zero merely to force a later
  // reload.
  _inShowModelHeroId.OnValueChanged.Add(this, [this](int, int heroId) {
    const auto row = heroId != 0 ? ToHeroDefine(heroId) : nullptr;
    if (!row) return;
    // A hero drawn only as a portrait has no figure: the stage stays empty rather than showing the last one.
    if (row->Model.empty()) {
      renderTextureTool->node->SetActive(false);
    } else {
      LoadHeroByName(row->Model);
    }
  });
  // A negative count means the state has no time left to show, so the label stands alone; zero and
  // above put the formatted time after it. The label comes from stateLabel_, which ShowState must
  // set before this runs.
  _waidiTineCountDown.OnValueChanged.Add(this, [this](int, int seconds) {
    HeroStateText->SetText(seconds < 0 ? stateLabel_
                                       : stateLabel_ + "  " + UIUtils::ToTimespanFormatStr(seconds, false));
  });
}

void Hero2Window::OnDestroy() {
  // The stage stands in the world rather than under this window's node, so it has to be destroyed
  // explicitly.
  if (stage_) stage_->Destroy();
  WindowBase::OnDestroy();
}

// An opening passes true and starts from the default list, sort and tab; the toggles pass false
// and keep what they have just set. The layout is switched before Refresh because SetSelectedId
// and RefreshRight read IsInSelectHeroView.
void Hero2Window::Show(bool isOpen) {
  if (isOpen) ResetStates();
  ShowHeroSelectView(true);
  Refresh();
}

void Hero2Window::DynamicCall(const List<std::string>&) { Show(true); }

void Hero2Window::DoEnable() {
  WindowBase::DoEnable();
  BindToggles(true);
  ShowIf(startUpEffct, false);
  Roster().oneHeroEvent.Add(this, &Hero2Window::OnHeroChange);
  Items().OnItemChangeAction.Add(this, &Hero2Window::OnItemChange);
  // Shown again from under a window that covered it, or read again, it missed the changes told meanwhile. An opening
  // reads through `Show` instead.
  if (std::exchange(hiddenInStack_, false) || IsReadingAgain()) Refresh();
  // Gains announced over the figure would cover it; those already on their way still show.
  UIUtils::PauseItemTips(false);
}

void Hero2Window::DoDisable() {
  // Remembers that the window was hidden rather than closed, so the next DoEnable knows it must
  // read the data again.
  hiddenInStack_ = winStatus == WindowStatus::Hide;
  // Zero makes the wanted hero differ from the shown one, so the figure is loaded again once the
  // window is enabled and updating.
  _inShowModelHeroId.SetValue(0);
  UIUtils::ResumeItemTips();
  BindToggles(false);
  // The document or its managers may already be gone when the window is disabled, for instance
  // during shutdown, so each is tested before its handler is removed.
  if (const auto document = GameDocument::Instance()) {
    if (document->HeroTrainManager) document->HeroTrainManager->oneHeroEvent.Remove(this, &Hero2Window::OnHeroChange);
    if (document->ItemManager) document->ItemManager->OnItemChangeAction.Remove(this, &Hero2Window::OnItemChange);
  }
  WindowBase::DoDisable();
}

void Hero2Window::OnUpdate() {
  // The list fills what the layout leaves it, known only once the window is laid out and again at each new shape of
  // the screen: rows that now fit are drawn.
  if (const float height = listView->node->Size().y; height != listHeight_) {
    listHeight_ = height;
    // Setting the scroll to its own value moves nothing for the player; it makes the list work out
    // again which rows are in view.
    listView->SetScrollPercent(listView->ScrollPercent());
  }
  UpdateTime();
  UpdateLoadHeroModel();
}

// Connects the five toggle groups to their handlers or cuts them off. The groups pass their value
// as text, which is parsed here, except for the fragment sort, which compares the text itself.
void Hero2Window::BindToggles(bool bind) {
  if (!bind) {
    for (const auto& group : {LeftToggle, MidUpToggle, SortToggle, SortToggle2, RightViewToggle}) {
      if (group) group->OnSelect = {};
    }
    return;
  }
  LeftToggle->OnSelect = {this, [this](std::string value) { OnLeftToggle(ParseInt(value)); }};
  MidUpToggle->OnSelect = {this, [this](std::string value) { OnHeroTypeToggle(ParseInt(value)); }};
  SortToggle->OnSelect = {this, [this](std::string value) { OnSortType(ParseInt(value)); }};
  SortToggle2->OnSelect = {this, [this](std::string value) { OnFragSort(std::move(value)); }};
  RightViewToggle->OnSelect = {this, [this](std::string value) { OnRightViewType(ParseInt(value)); }};
}

// Puts the pick, the list kind, the hero sort and the tab back to their starting values. The pick
// becomes zero, so the Refresh that follows in Show takes the first entry.
void Hero2Window::ResetStates() {
  _selectedId = 0;
  ResetHeroModSelect();
  LeftType = LeftToggleEnum::Hero;
  SortTyoe = SortToggleEnum::Level;
  RightViewType = RightViewEnum::Attri;
  // The groups go back to their first toggles without telling the window, which sets its own state above.
  BindToggles(false);
  for (const auto& group : {LeftToggle, MidUpToggle, SortToggle, SortToggle2, RightViewToggle}) {
    group->SelectWithoutCallback(0);
  }
  // The window starts on the hero list, so the hero sort shows and the fragment sort is hidden,
  // the same pairing OnLeftToggle keeps.
  ShowIf(SortToggle->node, true);
  ShowIf(SortToggle2->node, false);
  BindToggles(true);
  HeroBaseAttributHaveHeroView->Reset();
  HeroBaseAttributView->Reset();
  Hero2StarView->Reset();
  if (Hero2treasureView) Hero2treasureView->Reset();
}

// Makes the current figure count as not shown. The wanted hero in toShowheroModelHeroId is left
// alone, so the next UpdateLoadHeroModel outside a load asks for it again.
void Hero2Window::ResetHeroModSelect() { _inShowModelHeroId.SetValue(0); }

// Reading the flag also clears it, so one change of list or sort sends the scroll to the top once,
// and later updates leave the player's position alone.
bool Hero2Window::SholdResetScroll() { return std::exchange(_sholdResetScroll, false); }

// ---- Toggles

void Hero2Window::OnLeftToggle(int type) {
  ResetHeroModSelect();
  const auto left = static_cast<LeftToggleEnum>(type);
  if (left != LeftType) {
    LeftType = left;
    // Zero tells Refresh to pick the first entry of the new list.
    _selectedId = 0;
    _sholdResetScroll = true;
    ShowIf(SortToggle->node, left != LeftToggleEnum::Frag);
    ShowIf(SortToggle2->node, left == LeftToggleEnum::Frag);
  }
  Show(false);
}

void Hero2Window::OnSortType(int type) {
  ResetHeroModSelect();
  if (static_cast<SortToggleEnum>(type) != SortTyoe) {
    SortTyoe = static_cast<SortToggleEnum>(type);
    _selectedId = 0;
    _sholdResetScroll = true;
  }
  Show(false);
}

// The value "0" sorts by grade and anything else by number of fragments. As with the other sort, a
// real change drops the pick and asks for a scroll to the top.
void Hero2Window::OnFragSort(std::string i) {
  ResetHeroModSelect();
  const bool byGrade = i == "0";
  if (byGrade != IsFageSortByGrad) {
    IsFageSortByGrad = byGrade;
    _selectedId = 0;
    _sholdResetScroll = true;
  }
  Show(false);
}

void Hero2Window::OnHeroTypeToggle(int) {}

// ---- The list

void Hero2Window::Refresh() {
  auto entries = New<List<Ptr<Hero2ListViewData>>>();
  RedPointHeros = Roster().GetAllNewHero();
  const bool fragments = LeftType == LeftToggleEnum::Frag;
  if (fragments) {
    // Fragments in the bag come first, with their stack. The set of their item ids then keeps the
    // table pass from listing the same fragment a second time as one the player lacks.
    std::set<int> owned;
    for (const auto& stack : Items().GetItemsInBag()) {
      const auto row = stack->GetItemDefine();
      if (row->Kind != kFragmentKind) continue;
      entries->push_back(New<Hero2ListViewData>(
          Hero2ListViewData{.Item = row, .ItemBase = stack, .CanCompose = stack->CanCompseHero()}));
      owned.insert(row->Id);
    }
    for (const auto row : TableLoader::Config().Item()) {
      if (row->Kind == kFragmentKind && !owned.contains(row->Id)) {
        // These entries have no ItemBase. That null is how a row click and the compose button tell
        // that the player holds none.
        entries->push_back(New<Hero2ListViewData>(Hero2ListViewData{.Item = row}));
      }
    }
  } else {
    for (const auto& hero : Roster().heroList)
      entries->push_back(New<Hero2ListViewData>(Hero2ListViewData{.Hero = hero}));
  }
  for (const auto& entry : *entries) entry->IsHero = !fragments;
  ShowIf(ComposeBtnObj, fragments);
  if (fragments) {
    SortFragments(*entries);
  } else {
    SortHeroes(*entries);
  }
  // The two range lists are the hero list cut down by Leixing: 2 for far, 1 for near. Entries here
  // are heroes, so Hero can be read without a test.
  if (LeftType == LeftToggleEnum::far || LeftType == LeftToggleEnum::near) {
    const int range = LeftType == LeftToggleEnum::far ? 2 : 1;
    std::erase_if(*entries, [&](const auto& entry) { return entry->Hero->staticData()->Leixing != range; });
  }
  // Numbering comes after sorting and filtering, so an index equals the entry's place in the final
  // list. If five heroes are cut to three, they carry 0, 1 and 2. FirstRow depends on this order.
  for (int i = 0; i < entries->Count(); ++i) (*entries)[i]->index = i;
  _listViewDatas = entries;
  // Must come before SetSelectedId, whose list update makes the rows register themselves again.
  inShowItems.clear();
  SetSelectedId(_listViewDatas->empty() ? 0 : _selectedId != 0 ? _selectedId : _listViewDatas->front()->Id());
}

void Hero2Window::SortHeroes(List<Ptr<Hero2ListViewData>>& entries) const {
  // The chosen key weighs 100; of the others, in the order power, grade, level, the first weighs 10 and the second 50,
  // so the sort is by the chosen key and then by the others, every key highest first.
  std::map<SortToggleEnum, int> weights{{SortTyoe, 100}};
  int next = 10;
  for (const auto key : {SortToggleEnum::fight, SortToggleEnum::Grade, SortToggleEnum::Level}) {
    if (key == SortTyoe) continue;
    weights[key] = next;
    next = 50;
  }
  const std::map<int, float> unused;
  std::ranges::sort(entries, [&](const auto& x, const auto& y) {
    return Hero2ListViewData::ComparerNum(*x, *y, weights, unused) > 0;
  });
}

// Gives each fragment one number and sorts highest first. The chosen criterion is multiplied by
// 1000 and the other by 1, so the second mostly decides among entries equal in the first.
void Hero2Window::SortFragments(List<Ptr<Hero2ListViewData>>& entries) const {
  // Heroes earlier in the table win ties, by a small default that grows along it.
  std::map<int, float> defaults;
  float d = 0.1f;
  for (const auto row : TableLoader::Config().Hero()) {
    defaults.try_emplace(row->Id, d);
    d += 0.001f;
  }
  // Starting at 1 keeps the division in the key valid when the player holds no fragments at all.
  int maxNum = 1;
  for (const auto& entry : entries) maxNum = std::max(maxNum, entry->FragNum());
  const float w1 = IsFageSortByGrad ? 1000.f : 1.f, w2 = IsFageSortByGrad ? 1.f : 1000.f;
  const auto key = [&](const Hero2ListViewData& entry) {
    const auto found = defaults.find(HeroOfFragments(*entry.Item));
    const float fallback = found == defaults.end() ? 0.f : found->second;
    // Take 20 fragments where the largest stack is 40, grade 3 and a default of 0.1. By grade the
    // key is 1.5 + 3000 - 0.1 = 3001.4; by number it is 1500 + 3 - 0.1 = 1502.9. The default is
    // subtracted, so a hero later in the table, with a larger one, falls behind in a tie.
    return (static_cast<float>(entry.FragNum()) / static_cast<float>(maxNum) + 1) * w2 +
           static_cast<float>(entry.Item->Grade) * w1 - fallback;
  };
  std::ranges::stable_sort(entries, [&](const auto& x, const auto& y) { return key(*x) > key(*y); });
}

// In the hero lists the id is already a hero's. In the fragment list it is an item row's, and the
// hero is read from that row's Data. Zero comes back for an unknown item, and callers treat it as
// no hero.
int Hero2Window::GetHeroIdByAnyId(int64_t id) const {
  if (LeftType != LeftToggleEnum::Frag) return static_cast<int>(id);
  const auto row = ToItemDefine(static_cast<int>(id));
  return row ? HeroOfFragments(*row) : 0;
}

// Falls back to 0 when the pick is not in the list, so callers get a usable index unless the list
// is empty.
int Hero2Window::GetHeroIndex() const {
  for (int i = 0; i < _listViewDatas->Count(); ++i) {
    if ((*_listViewDatas)[i]->Id() == _selectedId) return i;
  }
  return 0;
}

// Null has two meanings: nothing is picked, or the picked hero or fragment belongs to a hero the
// player does not own. RefreshRight and OnRightViewType show the plain attributes in that case.
Ptr<Hero> Hero2Window::PickedHero() const {
  return _selectedId == 0 ? nullptr : Roster().GetHeroById(GetHeroIdByAnyId(_selectedId));
}

// ---- The pick

void Hero2Window::SetSelectedId(int64_t value) {
  const bool changed = value != _selectedId;
  _sholdRightAnimation = changed;
  _selectedId = value;
  // The rows compare themselves with SelectedId while they are filled, so _selectedId must be set
  // before this update.
  listView->UpdateList(_listViewDatas);
  // The scroll moves after the update, when the list already has its new entries.
  if (SholdResetScroll()) listView->SetScrollPercent(0);
  const bool empty = value == 0;
  ShowAll(EmptyObjs, empty);
  ShowAll(NotEmptyObjs, !empty);
  ShowIf(ShowHeroDetailBtnObj, !empty && IsInSelectHeroView);
  ShowIf(ShowHeroDetailBtnObj2, !empty && IsInSelectHeroView);
  if (!empty) {
    ShowHeroDetail(changed);
    RefreshRight();
  }
  ShowChangeHeroIndexBtn();
}

// Hides the arrow that would leave the list. With five entries, index 0 has no left arrow and
// index 4 no right one; a single entry has neither.
void Hero2Window::ShowChangeHeroIndexBtn() {
  const int i = GetHeroIndex();
  ShowIf(ChangeHeroLeftBtn, i != 0);
  ShowIf(ChangeHeroRightBtn, !_listViewDatas->empty() && i != _listViewDatas->Count() - 1);
}

void Hero2Window::OnChangeHeroBtnClicked(bool isLeft) {
  try {
    // A step past either end makes at throw before the pick is changed, so the current hero stays
    // selected and the error is logged.
    SetSelectedId(_listViewDatas->at(GetHeroIndex() + (isLeft ? -1 : 1))->Id());
  } catch (...) {
    LogCaught("Hero2Window::OnChangeHeroBtnClicked");
  }
}

void Hero2Window::ShowHeroDetail(bool isNew) {
  const int heroId = GetHeroIdByAnyId(_selectedId);
  const auto heroDef = ToHeroDefine(heroId);
  // This only records the wish. UpdateLoadHeroModel picks it up on a later frame, once no other
  // figure is loading.
  if (isNew) toShowheroModelHeroId = heroId;
  if (heroDef) ShowTraits(*heroDef);
  // The points are cleared first and lit again only for an owned hero outside the fragment list.
  // The one on the detail button lights when any of the other three does.
  for (const auto& dot : {ShowDetalRedPoint, StarRedPoint, EquipRedPoint, LvRedPoint}) ShowIf(dot, false);
  const auto hero = Roster().GetHeroById(heroId);
  if (hero && LeftType != LeftToggleEnum::Frag) {
    const bool dress = !hero->CanDress().empty(), exp = hero->CanExpUp(), star = hero->CanStar();
    ShowIf(ShowDetalRedPoint, dress || exp || star);
    ShowIf(EquipRedPoint, dress);
    ShowIf(StarRedPoint, star);
    ShowIf(LvRedPoint, exp);
  }
  if (HeroNameTxt) HeroNameTxt->SetText(heroDef ? HeroNameWithColor(*heroDef) : std::string());
  ShowState(hero);
  const auto state = hero && hero->dynamicData() ? hero->dynamicData()->State : HeroState{};
  ShowIf(RebirthBtnObj, LeftType != LeftToggleEnum::Frag && (state == HeroState::Exile || state == HeroState::Cuthead));
  if (heroDef) HeroFightTxt->SetNum(Roster().GetFight(*heroDef, hero), !isNew);
  if (IsInSelectHeroView) {
    HeroShow->SetLocalPosition({kSlideFrom, 0, 0});
    Tweens::LocalMove(HeroShow, {0, 0, 0}, kSlideSeconds);
    if (OnHeroDetailRefresh) OnHeroDetailRefresh();
  }
}

void Hero2Window::ShowTraits(const HeroDefine& heroDef) {
  // The pool is made on first use and kept, so changing heroes reuses the icons instead of
  // building them anew.
  if (!_traitPool) _traitPool = GameObjectPool::CreateSetActivePool("traitPool", node);
  List<Maybe<const HeroTeXinDefine>> traits;
  for (const int texin : heroDef.Texin) {
    for (const auto row : TableLoader::Config().HeroTeXin()) {
      if (row->Texin == texin) {
        // The first table row with the trait's id is taken. An id without a row is left out, so
        // there can be fewer icons than ids in Texin.
        traits.push_back(row);
        break;
      }
    }
  }
  _traitPool->ConstrainAndGetList<Image>(TraitImgMod, TraitParent, traits.Count(), [&](Ref<Image> icon, int i) {
    // A language's own picture when the pack has one, else the common one.
    std::string name = LanguageManager::ToLanguageAssetName(traits[i]->Icon, false);
    if (!AC_UI::IsIn_AC_UI(name)) name = traits[i]->Icon;
    if (AC_UI::IsIn_AC_UI(name)) icon->SetSprite(AC_UI::GetAssetFromUI<Sprite>(name));
    if (const auto button = icon->node->Get<Button>()) {
      // The id is copied for the click, because the traits list is local and gone by then.
      // Clearing the button first removes the handler of the trait this icon showed before.
      const int texin = traits[i]->Texin;
      button->onClick.Clear();
      button->onClick.Add(this, [this, texin] { ShowTraitHeros(texin); });
    }
  });
}

// The window opens only when at least one hero in the table carries the trait, so the player does
// not meet an empty list.
void Hero2Window::ShowTraitHeros(int id) {
  const auto carried = std::ranges::any_of(TableLoader::Config().Hero(), [&](const auto& row) {
    return std::ranges::find(row->Texin, id) != row->Texin.end();
  });
  if (!carried) return;
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<HeroTraitWindow>(kPopUp)) window->ShowHeros(id);
}

// Writes the state label and starts its countdown. The time is switched off first, so with no hero
// UpdateTime does nothing and the objects bound to a state are hidden.
void Hero2Window::ShowState(const Ptr<Hero>& hero) {
  ShowIf(stateUI, hero && !IsInSelectHeroView);
  isTimeShow = false;
  _hero = hero;
  if (!hero) {
    AdapterUiObjects(hero);
    return;
  }
  const HeroInfoOne& record = *hero->dynamicData();
  const auto profile = HeroStateAndStateNameProfile.Get();
  const HeroStateAndStateName* entry = profile ? profile->Find(record.State) : nullptr;
  std::string text = entry ? ToLanguage(TextId{entry->StateNameId}) : std::string();
  // A hero with an army needs a finer text than its state gives: 0 from IsInWar replaces it with
  // the text for no army, 2 with the one for an army away, and any other value keeps the profile's
  // text.
  if (record.State == HeroState::JoinWar) {
    const int inWar = hero->IsInWar();
    if (inWar == 0) text = ToLanguage(kInNoArmy);
    if (inWar == 2) text = ToLanguage(kArmyAway);
  }
  stateLabel_ = "[" + text + "]";  // the English texts take plain brackets
  if (entry) HeroStateText->SetColor(entry->Color);
  HeroStateText->SetText(stateLabel_);
  isTimeShow = true;
  // Runs the countdown's handler with the stored number so that it uses the new label even if the
  // seconds turn out the same. UpdateTime then puts in this hero's own time, so the order of the
  // two matters.
  _waidiTineCountDown.invokeThisValue();
  UpdateTime();
  AdapterUiObjects(hero);
}

void Hero2Window::UpdateTime() {
  if (!isTimeShow || !_hero) return;
  const int64_t now = ServerConnector::GameSvrTime().ClientTimeMillisecond();
  // Milliseconds become whole seconds, cut toward zero: 90500 left gives 90, and 500 past the end
  // still gives 0. From a full second past the end the count is -1 and the time disappears from
  // the label.
  _waidiTineCountDown.SetValue(static_cast<int>((_hero->dynamicData()->StateTimeEnd - now) / 1000));
}

// Each bound object follows the hero's state. Without a hero there is no state to apply, so they
// are all switched off.
void Hero2Window::AdapterUiObjects(const Ptr<Hero>& hero) {
  for (const auto& bound : Hero2WindowObjBindStates) {
    if (hero) {
      bound.Apply(hero->dynamicData()->State);
    } else if (bound.Obj) {
      bound.Obj->SetActive(false);
    }
  }
}

// ---- The figure

void Hero2Window::UpdateLoadHeroModel() {
  // Runs every frame but waits while a figure loads. If the player steps through several heroes
  // meanwhile, only the last wish is loaded next.
  if (!_inLoading) _inShowModelHeroId.SetValue(toShowheroModelHeroId);
}

// The flag is raised before the wait and lowered after it, whether or not a figure came back,
// since UpdateLoadHeroModel asks for nothing while it is up. The stage is switched on here because
// a hero without a model may have switched it off.
Task<> Hero2Window::LoadHeroByName(std::string model) {
  _inLoading = true;
  renderTextureTool->node->SetActive(true);
  const Ref<Node> figure = co_await renderTextureTool->SetModelAsync(std::move(model), 1, true, false);
  if (figure) figure->SetLocalRotation({});
  _inLoading = false;
}

// ---- Layouts

void Hero2Window::ShowHeroSelectView(bool isSelectView) {
  BgImg->SetLocalScale(Vec3{isSelectView ? 1.f : -1.f, 1, 1});
  IsInSelectHeroView = isSelectView;
  const bool picked = _selectedId != 0;
  ShowIf(ShowHeroDetailBtnObj, isSelectView && picked);
  ShowIf(ShowHeroDetailBtnObj2, isSelectView && picked);
  ShowIf(LeftSideHeroAndFrag, isSelectView);
  ShowIf(HeroList, isSelectView);
  ShowAll(ViewsWhenSelectHero, isSelectView);
  ShowIf(stateUI, !isSelectView && PickedHero());
  // The tabs need an owned hero; for others RefreshRight shows the plain attributes without them.
  ShowIf(RightViewToggle->node, !isSelectView && PickedHero());
  HeroShow->SetParent(isSelectView ? HeroOnRightParent : HeroOnLeftParent, true);
  Tweens::LocalMove(HeroShow, {0, 0, 0}, kSlideSeconds);
  listView->UpdateList();
  RefreshRight();
}

void Hero2Window::RefreshRight() {
  // The selection layout has no right side, so the views are only hidden and the remembered tab is
  // not touched.
  if (IsInSelectHeroView) return HideRightViews();
  // The range and fragment lists always open on the attributes; the group tells OnRightViewType.
  const auto shown = LeftType == LeftToggleEnum::Hero ? RightViewType : RightViewEnum::Attri;
  // A hero the player does not own has no tabs, which stay hidden and tell nothing: its attributes show at once.
  if (!PickedHero()) return OnRightViewType(static_cast<int>(RightViewEnum::Attri));
  // Views still to come have no tab yet, so the tab is found by its value.
  const auto& tabs = RightViewToggle->lists;
  // A tab's place and its value can differ: with tabs valued "0", "1" and "4", view 4 is found at
  // place 2. If no tab has the value, the first is selected.
  const auto tab = std::ranges::find_if(
      tabs, [&](const auto& item) { return item && item->value == std::to_string(static_cast<int>(shown)); });
  RightViewToggle->Select(tab == tabs.end() ? 0 : static_cast<int>(tab - tabs.begin()));
}

void Hero2Window::HideRightViews() {
  HeroBaseAttributHaveHeroView->node->SetActive(false);
  Hero2StarView->node->SetActive(false);
  Hero2SkillView->node->SetActive(false);
  Hero2JibanView->node->SetActive(false);
  HeroBaseAttributView->node->SetActive(false);
  if (Hero2treasureView) Hero2treasureView->node->SetActive(false);
  if (Hero2EquipView) Hero2EquipView->node->SetActive(false);
}

// Shows one view for the pick after hiding them all, so two never overlap. Without an owned hero
// only the attributes have something to show; any other type leaves the side empty. The type is
// remembered and is what RefreshRight reopens in the hero list.
void Hero2Window::OnRightViewType(int type) {
  RightViewType = static_cast<RightViewEnum>(type);
  const auto hero = PickedHero();
  HideRightViews();
  if (RightViewType == RightViewEnum::Attri && hero) HeroBaseAttributHaveHeroView->Show(hero);
  if (RightViewType == RightViewEnum::Attri && !hero) {
    HeroBaseAttributView->node->SetActive(true);
    HeroBaseAttributView->Show(nullptr, ToHeroDefine(GetHeroIdByAnyId(_selectedId)));
  }
  if (RightViewType == RightViewEnum::Star && hero) {
    Hero2StarView->ResetHero();
    Hero2StarView->node->SetActive(true);
    Hero2StarView->Show(hero);
  }
  if (RightViewType == RightViewEnum::Skill && hero) {
    Hero2SkillView->node->SetActive(true);
    Hero2SkillView->Show(hero);
  }
  if (RightViewType == RightViewEnum::jiban && hero) {
    Hero2JibanView->node->SetActive(true);
    Hero2JibanView->Show(hero);
  }
  if (RightViewType == RightViewEnum::Equip && hero && Hero2EquipView) {
    // The equipment view gets its window before Show runs, so it is already there while the view
    // fills itself.
    Hero2EquipView->Win = this;
    Hero2EquipView->node->SetActive(true);
    Hero2EquipView->Show(hero);
  }
  if (RightViewType == RightViewEnum::treasure && hero && Hero2treasureView) {
    Hero2treasureView->node->SetActive(true);
    Hero2treasureView->Show(hero);
  }
  // The flag was set by the last SetSelectedId and stays until the next one, so tabs opened after
  // a new pick slide in too.
  if (_sholdRightAnimation) {
    RighyViewsParentTran->SetLocalPosition({kSlideFrom, 0, 0});
    Tweens::LocalMoveX(RighyViewsParentTran, 0, kSlideSeconds);
  } else {
    // Where the slide ends: a view shown without it stands there too, not where the layout first put it.
    RighyViewsParentTran->SetLocalPosition({0, 0, 0});
  }
}

void Hero2Window::OnShowHeroDetailBtnClicked() { ShowHeroSelectView(false); }

// Goes back one step at a time: from the details to the list, and from the list out of the window.
void Hero2Window::OnBackButtonClicked() {
  if (IsInSelectHeroView) {
    FinishWindow();
  } else {
    ShowHeroSelectView(true);
  }
}

// ---- Actions on the pick

void Hero2Window::OnComposeHeroBtnClick() {
  // The picked entry holds its own stack; the pick itself is the fragment's item row, not a stack.
  Ptr<ItemBase> stack;
  Maybe<const ItemDefine> row;
  for (const auto& entry : *_listViewDatas) {
    if (entry->Id() == _selectedId && !entry->IsHero) {
      stack = entry->ItemBase;
      row = entry->Item;
    }
  }
  // A fragment listed from the item table alone has no stack, so the player is told there are
  // none. Past this point row is set too, because both are taken from the same entry.
  if (!stack) {
    UIUtils::SimpleTips(ToLanguage(kNoFragments), 0.6f, 1.2f);
    return;
  }
  if (stack->ItemNumer() < 1) return;
  // The need belongs to the fragment's row. If it were 30, a stack of 29 would get the tip and one
  // of 30 the question.
  const int need = ItemBase::GetHeroFragNumNeed(*row);
  if (stack->ItemNumer() < need) {
    UIUtils::SimpleTips(ToLanguage(kTooFewFragments), 0.6f, 1.2f);
    return;
  }
  UIUtils::MsgWindowAsk(FormatText(kComposeHeroAsk, need, ToLanguage(row->NameId)),
                        {kNoOwner, [stack] { ItemBase::ComposeHero(stack); }}, {});
}

void Hero2Window::OnHeroDesBtn() {
  const auto row = ToHeroDefine(GetHeroIdByAnyId(_selectedId));
  if (!row) return;
  if (const auto tip = UIManager::Instance().OpenWindowReturnWin<TipPanelColorWindow>(kPopUp)) {
    tip->Show(ToLanguage(TextId{row->BiographyId}), ToLanguage(TextId{row->NameId}));
  }
}

void Hero2Window::TipMsgShow(int msgId) {
  tipMsgPanel->SetActive(true);
  const auto row = UIUtils::GetTipMsgDefineById(msgId);
  // A missing message clears both texts, so the panel does not keep the ones from the message
  // before.
  tipMsgPanelText->SetText(row ? ToLanguage(row->ContentId) : std::string());
  tipMsgPanelTitleText->SetText(row ? ToLanguage(row->TitleId) : std::string());
}

void Hero2Window::HideTipMsg() { tipMsgPanel->SetActive(false); }

void Hero2Window::OnHeroRansomButtonClicked() {
  HeroCaptiveActions::AskRansom(Roster().GetHeroById(static_cast<int>(_selectedId)));
}

void Hero2Window::OnAttakButtonClicked(std::string kind) {
  if (!Roster().GetHeroById(static_cast<int>(_selectedId))) return;
  // The id is fixed before the army picker opens, so the attack concerns this hero even if the
  // pick changes while the player chooses an army.
  const int heroId = static_cast<int>(_selectedId);
  DrillGroundWindow::OpenPicker({this, [this, heroId](int armyId) { Attak(armyId, heroId); }},
                                HeroCaptiveActions::AttackCaption(kind), true, true);
}

Task<> Hero2Window::Attak(int armyId, int heroId) {
  // The pushes that follow bring the outcome; the reply itself changes nothing here.
  co_await SendWithAwaiter<SC_OperState>(this, CS_Revenge{.HeroId = heroId, .ArmyId = armyId}, true);
}

void Hero2Window::OnHeroRebirthClicked() {
  HeroCaptiveActions::OpenRevive(Roster().GetHeroById(static_cast<int>(_selectedId)), 1);
}

void Hero2Window::OnHeroSaveClicked() {
  HeroCaptiveActions::OpenRevive(Roster().GetHeroById(static_cast<int>(_selectedId)), 2);
}

Task<> Hero2Window::OnHeroResetClick() {
  // Read before the request and used again after it, so the reset window gets the hero that was
  // asked about, not one picked while the reply was on its way.
  const int heroId = GetHeroIdByAnyId(_selectedId);
  if (heroId == 0) co_return;
  const auto reply =
      co_await SendWithAwaiter<SC_HeroRsestView>(this, CS_HeroRsest{.IsView = 0, .HeroId = heroId}, true);
  // A failed reply opens nothing, as there would be no result to show.
  if (!reply.IsSuccess()) co_return;
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<HeroResetWindow>(kPopUp)) {
    window->Show(reply.Result, heroId);
  }
}

// ---- Pushes

void Hero2Window::OnHeroChange(Ptr<Hero>) { Refresh(); }

// Items feed the fragment counts and the red points for equipment and stars, so the hero lists are
// refreshed as well.
void Hero2Window::OnItemChange() { Refresh(); }

// ---- Tutorial finders

Ref<Hero2ListViewItem> Hero2Window::FirstRow(const std::function<bool(Hero2ListViewItem&)>& test) const {
  List<Ref<Hero2ListViewItem>> rows;
  for (const auto& row : inShowItems) {
    if (row) rows.push_back(row);
  }
  std::ranges::stable_sort(rows, [](const auto& a, const auto& b) { return a->index < b->index; });
  for (const auto& row : rows) {
    if (row->node->ActiveInHierarchy() && row->Data() && row->Data()->Hero && test(*row)) return row;
  }
  return nullptr;
}

Ref<Hero2ListViewItem> Hero2Window::GetCanStarUpHeroItem() const {
  return FirstRow([](Hero2ListViewItem& row) { return row.canStar(); });
}

Ref<Hero2ListViewItem> Hero2Window::GetCanEquipUpHeroItem() const {
  return FirstRow([](Hero2ListViewItem& row) { return row.canEquipUp(); });
}

Ref<Hero2ListViewItem> Hero2Window::GetCanEquipOffHeroItem() const {
  return FirstRow([](Hero2ListViewItem& row) { return row.canEquipOff(); });
}

// If no visible hero passes CanFumo, the first one wearing an item is returned instead. The two
// finders below fall back in the same way with their own tests.
Ref<Hero2ListViewItem> Hero2Window::GetCanMagicHeroItem() const {
  const auto row = FirstRow([](Hero2ListViewItem& row) { return row.Data()->Hero->CanFumo(); });
  return row ? row : GetCanEquipOffHeroItem();
}

Ref<Hero2ListViewItem> Hero2Window::GetCanStrenthUpHeroItem() const {
  const auto row = FirstRow([](Hero2ListViewItem& row) { return row.Data()->Hero->CanStrenthUp(); });
  return row ? row : GetCanEquipOffHeroItem();
}

Ref<Hero2ListViewItem> Hero2Window::GetCanGemHeroItem() const {
  const auto row = FirstRow([](Hero2ListViewItem& row) { return row.Data()->Hero->CanGem(); });
  return row ? row : GetCanEquipOffHeroItem();
}

// Gives the node of the first fitting row, by the numbers 1 to 6. The result is null when the
// window is not found, the number is another one, or no visible row fits, so callers must test it.
Ref<Node> UIUtils::GetHeroWithType(int type) {
  const auto window = UIManager::Instance().FindWindow<Hero2Window>();
  if (!window) return nullptr;
  Ref<Hero2ListViewItem> row;
  switch (type) {
    case 1: row = window->GetCanEquipUpHeroItem(); break;
    case 2: row = window->GetCanStarUpHeroItem(); break;
    case 3: row = window->GetCanEquipOffHeroItem(); break;
    case 4: row = window->GetCanMagicHeroItem(); break;
    case 5: row = window->GetCanStrenthUpHeroItem(); break;
    case 6: row = window->GetCanGemHeroItem(); break;
    default: break;
  }
  return row ? row->node : nullptr;
}

}  // namespace game
