/*
 * Draws a county's garrison and lets the player compose an army to dispatch. InitWindow rebuilds
 * the armies from a message, keeps or picks the current one, and fills the army list and the slot
 * grid; SwitchPanel shows one of four panels. A composition goes from the hero panel, where
 * SelectHero fills selectedList and tempArmyInfoList together, to the soldier panel, where
 * curArmyInfoItem is the group being edited, and ends in OnClick_Confirm. Clickable rows hold a
 * link back to the window, set before their list is filled, and pass clicks to it. Requests leave
 * through CountyManager.
 */
#include "worldmap/county/WorldCountyWindow.h"

#include <algorithm>
#include <cmath>

#include "city/troops/Soldier.h"
#include "city/troops/SoldierManager.h"
#include "config/app/Global.h"
#include "config/army/Armies.h"
#include "config/heroes/Heroes.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "config/worldmap/Garrison.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroShow.h"
#include "heroes/model/HeroTrainManager.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/player/Player.h"
#include "protocol/worldmap/SystemArmies.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Icons.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ButtonEffect.h"
#include "ui/widgets/ColorUtils.h"
#include "ui/widgets/Sliders.h"
#include "worldmap/county/CountyManager.h"

namespace game {

COMPONENT(CountyArmyListItem, EasyGridItem, FIELDS(name, power, icon, iconBg, addObj, armyObj, selectedObj),
          OPTIONAL(win), ACTIONS(OnClick));
COMPONENT(CountyArmyListInfoItem, EasyGridItem,
          FIELDS(heroShow, soldierName, soldierCount, workObj, idleObj, selectBtn), OPTIONAL(win));
COMPONENT(CountyPowerListItem, EasyGridItem, FIELDS(name, leftLv, rightLv, maxLv));
COMPONENT(CountyHeroListItem, EasyGridItem, FIELDS(heroShow, selectObj), OPTIONAL(win), ACTIONS(OnClick));
COMPONENT(CountySoldierListItem, EasyGridItem, FIELDS(name, count, icon, iconBg), OPTIONAL(win, toggle),
          ACTIONS(OnClick));
RECORD(WorldCountyWindow::UI, FIELDS(btnPanel, infoPanel, heroPanel, soldierPanel, listView, armyGrid, toggleGroup));
RECORD(WorldCountyWindow::ButtonPanel, FIELDS(btnGroup1, btnGroup2));
RECORD(WorldCountyWindow::InfoPanel, FIELDS(listView, cdBtnEffect, wood, food, iron, stone, soldierUpCD),
       OPTIONAL(powerUpCD));
RECORD(WorldCountyWindow::HeroPanel, FIELDS(listView));
RECORD(WorldCountyWindow::SoldierPanel, FIELDS(listView, toggleGroup, tabGroup, sliderPro, curSoldierName));
COMPONENT(WorldCountyWindow, WindowBase, FIELDS(ui, buttonPanel, infoPanel, heroPanel, soldierPanel),
          ACTIONS(OnClick_SwitchPanel, OnClick_RecallArmy, OnClick_Recruit, OnClcik_GoldRecruit, OnClick_PowerUP,
                  OnClick_Next, OnClick_Back, OnClick_SoldierTab, OnClick_Confirm, OnClick_Close));

namespace {

// These numbers are positions in the panels array of SwitchPanel and also what OnClick_SwitchPanel
// receives, so the two must change together.
constexpr int kButtons = 0, kInfo = 1, kHeroes = 2, kSoldiers = 3;
constexpr int kWood = 14, kFood = 13, kIron = 16, kStone = 15;
constexpr TextId kAllFull{15803}, kGroupWithoutSoldiers{15879}, kLeader{15882};
constexpr std::string_view kUnassigned = "未分配";

Ref<GameDocument> Document() { return GameDocument::Instance(); }

Ptr<Hero> HeroOf(int32_t heroId) {
  const Ref<GameDocument> document = Document();
  return document && document->HeroTrainManager ? document->HeroTrainManager->GetHeroById(heroId) : nullptr;
}

std::string HeroName(int32_t heroId) {
  const Maybe<const HeroDefine> row = ToHeroDefine(heroId);
  return row ? ColorUtils::withColor(ToLanguage(row->NameId), row->Grade) : std::string();
}

std::string SoldierName(int32_t soldierId) {
  const Maybe<const SoldierDefine> row = ToSoldierDefine(soldierId);
  return row ? ToLanguage(row->NameId) : std::string();
}

// "0" stands both for an item that is not among the costs and for a list shorter than atLeast,
// where the search is skipped.
std::string CostOf(const CountyArmyData& army, int32_t itemId, int atLeast) {
  if (army.xiaohao.Count() < atLeast) return "0";
  const Ptr<Xiaohao> cost = army.xiaohao.Find([&](const Ptr<Xiaohao>& c) { return c && c->ItemId == itemId; });
  return fmt::format("{0}", cost ? cost->ItemNum : 0);
}

}  // namespace

// ---- Rows

void CountyArmyListItem::SetData(const std::any& entry) {
  // The pointer form of any_cast yields null for an entry of another type instead of throwing, so
  // a wrong entry leaves the row without data.
  const auto* army = std::any_cast<Ptr<CountyArmyData>>(&entry);
  data = army ? *army : nullptr;
  if (!data) return;
  // The first group stands for the whole army. A free slot has no groups and a list of fillers
  // starts with null, so either one shows addObj instead of a leader.
  const Ptr<SysArmyGroupInfo> first = data->soldierInfo.empty() ? nullptr : data->soldierInfo[0];
  if (armyObj) armyObj->SetActive(first != nullptr);
  if (addObj) addObj->SetActive(first == nullptr);
  // Set before the early return, because a free slot can be selected as well.
  if (selectedObj) selectedObj->SetActive(data->selected);
  if (!first) return;
  const Maybe<const HeroDefine> row = ToHeroDefine(first->HeroId);
  if (name) name->SetText(HeroName(first->HeroId) + "  " + ToLanguage(kLeader));
  if (power) power->SetText(fmt::format("{0}", data->power));
  if (icon) icon->SetSprite(row ? UIUtils::GetIconByString(row->HeadIcon) : nullptr);
  if (iconBg)
    iconBg->SetSprite(row ? UIUtils::GetItemIconBgByQuatity(row->Grade, UIUtils::ItemIconType::Hero) : nullptr);
}

void CountyArmyListItem::OnClick() {
  if (win && data) win->SelectArmyData(data);
}

void CountyArmyListInfoItem::OnEnable() {
  if (selectBtn) selectBtn->onValueChanged.Add(this, &CountyArmyListInfoItem::OnSelected);
}

void CountyArmyListInfoItem::OnDisable() {
  if (selectBtn) selectBtn->onValueChanged.Remove(this, &CountyArmyListInfoItem::OnSelected);
}

void CountyArmyListInfoItem::SetData(const std::any& entry) {
  const auto* group = std::any_cast<Ptr<SysArmyGroupInfo>>(&entry);
  data = group ? *group : nullptr;
  if (workObj) workObj->SetActive(data != nullptr);
  if (idleObj) idleObj->SetActive(data == nullptr);
  // Read from the window at the moment the row is filled, so a change of tempEditFlag shows only
  // after the slots are drawn again.
  if (selectBtn) selectBtn->SetInteractable(data != nullptr && win && win->tempEditFlag);
  if (!data) return;
  if (heroShow) heroShow->SetHero(data->HeroId, data->Level);
  // A hero just chosen has SoldId 0 until SelectSoldier gives the group a kind.
  if (data->SoldId == 0) {
    if (soldierName) soldierName->SetText(kUnassigned);
    if (soldierCount) soldierCount->SetText("");
  } else {
    if (soldierName) soldierName->SetText(SoldierName(data->SoldId));
    if (soldierCount) soldierCount->SetText(fmt::format("{0}/{1}", data->SoldNum, data->SoldNumMax));
  }
}

void CountyArmyListInfoItem::OnSelected(bool on) {
  // The toggle also reports being switched off, and the row may still be interactable from an
  // earlier drawing; both are filtered here.
  if (on && win && data && win->tempEditFlag) win->SelectArmyInfoItem(data);
}

void CountyPowerListItem::SetData(const std::any& entry) {
  const auto* group = std::any_cast<Ptr<SysArmyGroupInfo>>(&entry);
  if (!group || !*group) return;
  const SysArmyGroupInfo& info = **group;
  const Ref<GameDocument> document = Document();
  const Ptr<PlayerData> player =
      document && document->PlayerManager ? document->PlayerManager->mPlayerData : Ptr<PlayerData>();
  if (name) name->SetText(HeroName(info.HeroId));
  if (leftLv) leftLv->SetText(fmt::format("Lv{0}", info.Level));
  if (rightLv) rightLv->SetText(fmt::format("Lv{0}", info.Level + 1));
  if (maxLv) maxLv->SetText(fmt::format("{0}", garrison::PowerUpTop(player ? player->PlayerLevel : 0)));
}

void CountyHeroListItem::SetData(const std::any& entry) {
  const auto* hero = std::any_cast<Ptr<Hero>>(&entry);
  data = hero ? *hero : nullptr;
  if (!data) return;
  const Ptr<HeroInfoOne> info = data->dynamicData();
  if (heroShow) heroShow->SetHero(data->Id(), info ? info->Level : 1);
  if (selectObj) selectObj->SetActive(win && win->IsJoin(data));
}

void CountyHeroListItem::OnClick() {
  if (win && data) win->SelectHero(data);
}

void CountySoldierListItem::SetData(const std::any& entry) {
  const auto* soldier = std::any_cast<Ptr<Soldier>>(&entry);
  data = soldier ? *soldier : nullptr;
  if (!data) return;
  const Maybe<const SoldierDefine> row = ToSoldierDefine(data->soldierId);
  if (name) name->SetText(SoldierName(data->soldierId));
  if (count) count->SetText(fmt::format("{0}", data->num));
  if (icon) icon->SetSprite(row ? UIUtils::GetIconByString(row->IconName) : nullptr);
  if (iconBg) iconBg->SetSprite(row ? UIUtils::GetSoldierIconBgByConfig(*row) : nullptr);
}

void CountySoldierListItem::OnClick() {
  if (win && data) win->SelectSoldier(data);
}

// ---- Showing a garrison

void WorldCountyWindow::DoEnable() {
  WindowBase::DoEnable();
  if (soldierPanel.sliderPro && soldierPanel.sliderPro->slider) {
    soldierPanel.sliderPro->slider->onValueChanged.Add(this, &WorldCountyWindow::OnChange_SoldierNum);
  }
}

void WorldCountyWindow::DoDisable() {
  WindowBase::DoDisable();
  if (soldierPanel.sliderPro && soldierPanel.sliderPro->slider) {
    soldierPanel.sliderPro->slider->onValueChanged.Remove(this, &WorldCountyWindow::OnChange_SoldierNum);
  }
}

void WorldCountyWindow::InitWindow(const Ptr<SC_SysArmyDef>& message) {
  if (!message) return;
  data = message;
  armyDatas = CountyArmyData::Build(*message, TableLoader::GlobalConfig().XianchArmyDispatchNum);
  // The army shown before stays shown while the garrison still has one of its id.
  Ptr<CountyArmyData> current;
  if (curArmyData) {
    current = armyDatas.Find([&](const Ptr<CountyArmyData>& army) { return army->armyId == curArmyData->armyId; });
  }
  if (!current && !armyDatas.empty()) current = armyDatas[0];
  // The current army must be in place before SwitchPanel, since the info panel reads it.
  curArmyData = current;
  for (const Ptr<CountyArmyData>& army : armyDatas) army->selected = army == current;
  // Free slots carry the default type Player, so they open the button panel like a dispatched
  // army. With no army at all the panels stay as they were.
  if (current) SwitchPanel(current->dataType == CountyArmyData::DataType::Player ? kButtons : kInfo);
  RefreshArmyList();
  ShowSlots(current ? current->soldierInfo : List<Ptr<SysArmyGroupInfo>>());
}

void WorldCountyWindow::SelectArmyData(const Ptr<CountyArmyData>& army) {
  if (!army) return;
  curArmyData = army;
  for (const Ptr<CountyArmyData>& entry : armyDatas) entry->selected = entry->armyId == army->armyId;
  RefreshArmyList();
  ShowSlots(army->soldierInfo);
  SwitchPanel(army->dataType == CountyArmyData::DataType::Player ? kButtons : kInfo);
}

void WorldCountyWindow::RefreshArmyList() {
  // A new list of armies or another choice discards the heroes and groups picked so far.
  selectedList.clear();
  tempArmyInfoList.clear();
  if (ui.toggleGroup) ui.toggleGroup->SetAllOff();
  if (!ui.listView) return;
  for (const Ref<EasyGridItem>& item : ui.listView->ui.list) {
    if (const Ref<CountyArmyListItem> row = item.As<CountyArmyListItem>()) row->win = this;
  }
  ui.listView->UpdateList(armyDatas);
}

void WorldCountyWindow::ShowSlots(const List<Ptr<SysArmyGroupInfo>>& groups) {
  if (!ui.armyGrid) return;
  // The fillers go into a copy: tempArmyInfoList is often the argument, and OnClick_Next relies on
  // it being empty while no hero is chosen.
  List<Ptr<SysArmyGroupInfo>> slots = groups;
  while (slots.Count() < kGroups) slots.push_back(nullptr);
  for (const Ref<EasyGridItem>& item : ui.armyGrid->ui.list) {
    // SetData of a slot asks win for tempEditFlag, so the link has to be there before UpdateList.
    if (const Ref<CountyArmyListInfoItem> row = item.As<CountyArmyListInfoItem>()) row->win = this;
  }
  ui.armyGrid->UpdateList(slots);
}

void WorldCountyWindow::OnClick_SwitchPanel(int32_t panelId) { SwitchPanel(panelId); }

void WorldCountyWindow::SwitchPanel(int32_t panelId) {
  const std::array<Ref<Node>, 4> panels{ui.btnPanel, ui.infoPanel, ui.heroPanel, ui.soldierPanel};
  for (size_t i = 0; i < panels.size(); ++i) {
    if (panels[i]) panels[i]->SetActive(static_cast<int32_t>(i) == panelId);
  }
  // Slots can be picked only while soldiers are given out. Set before the switch because the
  // soldier branch redraws the slots.
  tempEditFlag = panelId == kSoldiers;
  switch (panelId) {
    case kButtons:
      if (buttonPanel.btnGroup1) buttonPanel.btnGroup1->SetActive(true);
      if (buttonPanel.btnGroup2) buttonPanel.btnGroup2->SetActive(false);
      break;
    case kInfo: ShowInfoPanel(); break;
    // True takes the army's present heroes into the choice, so changing an army starts from what
    // it already has.
    case kHeroes: ShowHeroList(true); break;
    case kSoldiers:
      // The pool comes first: it empties useSoldiers, and ShowSoldierList then selects a kind and
      // enters it there.
      BuildSoldierPool();
      ShowSoldierList();
      break;
    default: break;
  }
}

void WorldCountyWindow::ShowInfoPanel() {
  if (!curArmyData) return;
  const CountyArmyData& army = *curArmyData;
  if (infoPanel.wood) infoPanel.wood->SetText(CostOf(army, kWood, 1));
  if (infoPanel.food) infoPanel.food->SetText(CostOf(army, kFood, 2));
  if (infoPanel.iron) infoPanel.iron->SetText(CostOf(army, kIron, 3));
  if (infoPanel.stone) infoPanel.stone->SetText(CostOf(army, kStone, 4));
  const Ref<ButtonEffect> effect = infoPanel.cdBtnEffect ? infoPanel.cdBtnEffect->Get<ButtonEffect>() : nullptr;
  // Switched on before the countdown starts; if the end were reported at once, doing it afterwards
  // would cover up the callback's switching off.
  if (infoPanel.soldierUpCD) infoPanel.soldierUpCD->SetActive(true);
  if (effect) effect->SetStatus(true, true);
  UIUtils::SetCountDownTimeWithEnd(infoPanel.soldierUpCD, army.time,
                                   {this, [this] {
                                      if (infoPanel.soldierUpCD) infoPanel.soldierUpCD->SetActive(false);
                                      const Ref<ButtonEffect> button =
                                          infoPanel.cdBtnEffect ? infoPanel.cdBtnEffect->Get<ButtonEffect>() : nullptr;
                                      if (button) button->SetStatus(false, false);
                                    }});
  List<Ptr<SysArmyGroupInfo>> groups;
  for (const Ptr<SysArmyGroupInfo>& group : army.soldierInfo) {
    // A power row given null would keep its former text, so empty entries are dropped before the
    // list is filled.
    if (group) groups.push_back(group);
  }
  if (infoPanel.listView) infoPanel.listView->UpdateList(groups);
}

// ---- Orders

void WorldCountyWindow::OnClick_RecallArmy() {
  const Ref<GameDocument> document = Document();
  if (curArmyData && document && document->CountyManager) document->CountyManager->Send_Dispatch(curArmyData->armyId);
}

void WorldCountyWindow::OnClick_Recruit() {
  const Ref<GameDocument> document = Document();
  // The check for full groups stands last because it shows a tip; a click that cannot lead to a
  // request stays silent.
  if (!curArmyData || !document || !document->CountyManager || Check_SoldierIsFull()) return;
  document->CountyManager->Send_Order(curArmyData->armyId, 0);
}

void WorldCountyWindow::OnClcik_GoldRecruit() {
  const Ref<GameDocument> document = Document();
  if (!curArmyData || !document || !document->CountyManager || Check_SoldierIsFull()) return;
  document->CountyManager->Send_Order(curArmyData->armyId, 1);
}

void WorldCountyWindow::OnClick_PowerUP() {
  const Ref<GameDocument> document = Document();
  if (curArmyData && document && document->CountyManager) document->CountyManager->Send_Order(curArmyData->armyId, 2);
}

// Full means no group can take a single soldier more. Groups of 300/300 and 120/200 are not full,
// while empty entries do not count and an army without groups passes as full.
bool WorldCountyWindow::Check_SoldierIsFull() const {
  if (!curArmyData) return false;
  const bool full = std::ranges::all_of(curArmyData->soldierInfo, [](const Ptr<SysArmyGroupInfo>& group) {
    return !group || group->SoldNum >= group->SoldNumMax;
  });
  if (full) UIUtils::SimpleTips(ToLanguage(kAllFull));
  return full;
}

// ---- Composing a dispatch

bool WorldCountyWindow::IsJoin(const Ptr<Hero>& hero) const {
  if (!hero) return false;
  const int id = hero->Id();
  return selectedList.Find([&](const Ptr<Hero>& chosen) { return chosen->Id() == id; }) != nullptr;
}

void WorldCountyWindow::ShowHeroList(bool initPanel) {
  const Ref<GameDocument> document = Document();
  List<Ptr<Hero>> heroes;
  if (document && document->HeroTrainManager) {
    for (const Ptr<Hero>& hero : document->HeroTrainManager->heroList) {
      const Ptr<HeroInfoOne> info = hero ? hero->dynamicData() : nullptr;
      // Only idle heroes are offered from the whole roster; the army's own are added below
      // whatever their State, or they could not be taken out.
      if (info && info->State == HeroState::Idle) heroes.push_back(hero);
    }
  }
  if (curArmyData) {
    for (const Ptr<SysArmyGroupInfo>& group : curArmyData->soldierInfo) {
      if (!group) continue;
      const Ptr<Hero> hero = HeroOf(group->HeroId);
      if (!hero) continue;
      heroes.push_back(hero);
      // The guard matters when the player comes back from the soldier panel: heroes still chosen
      // are not entered a second time.
      if (initPanel && !IsJoin(hero)) {
        selectedList.push_back(hero);
        // The army's own group object goes in, not a copy, so soldiers set later are written to
        // that object.
        tempArmyInfoList.push_back(group);
      }
    }
  }
  if (!heroPanel.listView) return;
  for (const Ref<EasyGridItem>& item : heroPanel.listView->ui.list) {
    if (const Ref<CountyHeroListItem> row = item.As<CountyHeroListItem>()) row->win = this;
  }
  heroPanel.listView->UpdateList(heroes);
}

void WorldCountyWindow::SelectHero(const Ptr<Hero>& hero) {
  if (!hero) return;
  if (IsJoin(hero)) {
    const int id = hero->Id();
    // Both lists drop the hero, found by id, so that each chosen hero keeps exactly one group.
    selectedList.RemoveWhere([&](const Ptr<Hero>& chosen) { return chosen->Id() == id; });
    const int at = tempArmyInfoList.IndexWhere([&](const Ptr<SysArmyGroupInfo>& g) { return g && g->HeroId == id; });
    if (at >= 0) tempArmyInfoList.RemoveAt(at);
  } else if (selectedList.Count() < kGroups) {
    // Once kGroups heroes are chosen a further one is ignored. The new group starts without
    // soldiers, and its upper bound is the hero's Troop.
    const Ptr<HeroInfoOne> info = hero->dynamicData();
    selectedList.push_back(hero);
    tempArmyInfoList.push_back(New<SysArmyGroupInfo>(SysArmyGroupInfo{.HeroId = hero->Id(),
                                                                      .SoldId = 0,
                                                                      .SoldNum = 0,
                                                                      .SoldNumMax = info ? info->Troop : 0,
                                                                      .Level = info ? info->Level : 1}));
  }
  // With true here, a hero of the shown army taken out a moment ago would be joined again at once.
  ShowHeroList(false);
  ShowSlots(tempArmyInfoList);
}

void WorldCountyWindow::OnClick_Next() {
  // Without a hero there is nothing to give soldiers to.
  if (tempArmyInfoList.empty()) return;
  // Set before SwitchPanel, which by way of ShowSoldierList selects a soldier kind for this very
  // group.
  curArmyInfoItem = tempArmyInfoList[0];
  SwitchPanel(kSoldiers);
  // Needed even though choosing a kind redraws the slots: a tab without soldiers gets no such
  // redraw, and the slots would stay unselectable.
  ShowSlots(tempArmyInfoList);
  if (ui.armyGrid && !ui.armyGrid->ui.list.empty()) {
    if (const Ref<CountyArmyListInfoItem> first = ui.armyGrid->ui.list[0].As<CountyArmyListInfoItem>()) {
      // A notification would run OnSelected and choose the same group's soldiers a second time.
      if (first->selectBtn) first->selectBtn->SetOnWithoutNotify(true);
    }
  }
}

void WorldCountyWindow::OnClick_Back() {
  // SwitchPanel clears tempEditFlag first, so the slots are then drawn as not selectable.
  SwitchPanel(kHeroes);
  ShowSlots(tempArmyInfoList);
  if (ui.toggleGroup) ui.toggleGroup->SetAllOff();
}

void WorldCountyWindow::BuildSoldierPool() {
  idleSoldiers.clear();
  useSoldiers.clear();
  // Kinds the player may train are entered with 0 first, so they are listed even when none stand
  // idle.
  for (const auto& [id, trainable] : Soldier::GetSoldierUnlockState()) {
    if (trainable) idleSoldiers.push_back(New<Soldier>(id, 0));
  }
  const Ref<GameDocument> document = Document();
  if (!document || !document->SoldierManager) return;
  for (const Ptr<Soldier>& stack : document->SoldierManager->GetIdleSoldier()) {
    if (!stack) continue;
    const Ptr<Soldier> entry =
        idleSoldiers.Find([&](const Ptr<Soldier>& s) { return s->soldierId == stack->soldierId; });
    if (entry) {
      // Stacks of one kind are summed: 100 and 50 give one row of 150. The entries are the
      // window's own objects, so the manager's stacks keep their counts.
      entry->num += stack->num;
    } else {
      idleSoldiers.push_back(New<Soldier>(stack->soldierId, stack->num));
    }
  }
}

void WorldCountyWindow::ShowSoldierList() {
  // Each call starts from the untouched pool and takes off what is given out, so repeated calls do
  // not subtract twice. A pool of 500 with 200 and 100 assigned to two heroes shows 200.
  List<Ptr<Soldier>> copies;
  for (const Ptr<Soldier>& entry : idleSoldiers) {
    const Maybe<const SoldierDefine> row = ToSoldierDefine(entry->soldierId);
    if (!row || row->Type != soldierType) continue;
    copies.push_back(New<Soldier>(entry->soldierId, entry->num));
  }
  for (const auto& [heroId, used] : useSoldiers) {
    const Ptr<Soldier> copy = copies.Find([&](const Ptr<Soldier>& s) { return s->soldierId == used->soldierId; });
    if (copy) copy->num -= used->num;
  }
  if (soldierPanel.listView) {
    for (const Ref<EasyGridItem>& item : soldierPanel.listView->ui.list) {
      if (const Ref<CountySoldierListItem> row = item.As<CountySoldierListItem>()) row->win = this;
    }
    soldierPanel.listView->UpdateList(copies);
  }
  // A tab without a soldier kind leaves the group as it is.
  if (copies.empty()) return;
  SelectSoldier(copies[0]);
  if (soldierPanel.listView && !soldierPanel.listView->ui.list.empty()) {
    const Ref<CountySoldierListItem> first = soldierPanel.listView->ui.list[0].As<CountySoldierListItem>();
    if (first && first->toggle) first->toggle->SetOnWithoutNotify(true);
  }
}

void WorldCountyWindow::OnClick_SoldierTab(int32_t typeId) {
  soldierType = typeId;
  ShowSoldierList();
}

void WorldCountyWindow::SelectSoldier(const Ptr<Soldier>& soldier) {
  if (!soldier || !curArmyInfoItem) return;
  curSoldier = soldier;
  curArmyInfoItem->SoldId = soldier->soldierId;
  const int32_t heroId = curArmyInfoItem->HeroId;
  // One record per hero: a change of kind reuses it, so the former kind is no longer charged. It
  // must exist before OnChange_SoldierNum, which writes the number into it.
  if (const auto found = useSoldiers.find(heroId); found != useSoldiers.end()) {
    found->second->soldierId = soldier->soldierId;
  } else {
    useSoldiers[heroId] = New<Soldier>(soldier->soldierId, 0);
  }
  // Bounded by what is left and by what the group can hold: 80 left with a bound of 200 gives 80,
  // and the slider starts at 1.
  const int32_t most = std::min(soldier->num, curArmyInfoItem->SoldNumMax);
  const float start = most > 1 ? 1.f : 0.f;
  if (soldierPanel.sliderPro) {
    // num comes out of a subtraction and nothing keeps it above 0, so the range is held there.
    soldierPanel.sliderPro->Init(0, 0, static_cast<float>(std::max(most, 0)));
    soldierPanel.sliderPro->SetValue(start, false);
  }
  // Called directly, so the group gets its number even when there is no slider.
  OnChange_SoldierNum(start);
  if (soldierPanel.curSoldierName) soldierPanel.curSoldierName->SetText(SoldierName(soldier->soldierId));
}

void WorldCountyWindow::SelectArmyInfoItem(const Ptr<SysArmyGroupInfo>& group) {
  if (!group) return;
  curArmyInfoItem = group;
  // The last chosen kind is given first and stands if the tab lists nothing; otherwise
  // ShowSoldierList replaces it with the tab's first row.
  SelectSoldier(curSoldier);
  ShowSoldierList();
}

void WorldCountyWindow::OnChange_SoldierNum(float value) {
  if (!curArmyInfoItem) return;
  // The slider works in floats; 12.9 becomes 12.
  curArmyInfoItem->SoldNum = static_cast<int32_t>(std::trunc(value));
  ShowSlots(tempArmyInfoList);
  if (const auto found = useSoldiers.find(curArmyInfoItem->HeroId); found != useSoldiers.end()) {
    // Kept in step with the group, because ShowSoldierList subtracts this number for the hero.
    found->second->num = curArmyInfoItem->SoldNum;
  }
}

void WorldCountyWindow::OnClick_Confirm() {
  if (!curArmyData) return;
  curArmyData->soldierInfo = tempArmyInfoList;
  // One group below 1 soldier stops the whole dispatch: 200 and 0 is refused with a tip.
  const bool empty = std::ranges::any_of(
      curArmyData->soldierInfo, [](const Ptr<SysArmyGroupInfo>& group) { return group && group->SoldNum < 1; });
  if (empty) {
    UIUtils::SimpleTips(ToLanguage(kGroupWithoutSoldiers));
    return;
  }
  const Ref<GameDocument> document = Document();
  if (document && document->CountyManager) {
    document->CountyManager->Send_Dispatch(curArmyData->armyId, &curArmyData->soldierInfo);
  }
}

void WorldCountyWindow::OnClick_Close() {
  // Without a remembered army the next InitWindow starts at the first one instead of looking for
  // the old id.
  curArmyData = nullptr;
  FinishWindow();
}

}  // namespace game
