/*
 * Shows the guild's honour, city and team tasks on one window, and hands resources or an idle hero
 * in through two others. The main window turns a toggle's text into a page number, and UpdateView
 * shows either the honour node or the quest view and fills it. Change events from the managers
 * redraw the pages, so subscriptions last only while a window or view is enabled. A claimed honour
 * stage passes from ShowReward through the popup to Recieve, which reads the stage kept in the
 * window. The two hand-in windows take the quest id as text in DynamicCall and close only once the
 * server call succeeds.
 */
#include "guild/quests/GangQuestsWindow.h"

#include "city/hud/MainCityWindow.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/heroes/Heroes.h"
#include "config/items/Items.h"
#include "config/player/Quests.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "events/honors/AchievementManager.h"
#include "events/honors/AchievementWindow.h"
#include "events/quests/QuestsManager.h"
#include "events/quests/QuestsWindow.h"
#include "guild/GangManager.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroTrainManager.h"
#include "items/drops/DropManager.h"
#include "network/GameDocument.h"
#include "protocol/heroes/Heroes.h"
#include "pve/invasion/EnemyHeroItem.h"
#include "ui/framework/RewardView.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/helpers/Navigation.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ToggleGroups.h"
#include "ui/widgets/UISelectGroup.h"

namespace game {

COMPONENT(GangQuestsView, Component, FIELDS(listView));
COMPONENT(GangQuestsWindow, WindowBase, FIELDS(toggleGroup, view, honorQuests, questsView), ACTIONS(OnClose));
COMPONENT(GangResourceItem, UIGridItemBase, FIELDS(icon, nameText, numText, enoughSelect));
COMPONENT(GangResourceWindow, WindowBase, FIELDS(submitBtn, cancleBtn, count));
COMPONENT(GangHeroWindow, WindowBase, FIELDS(submitBtn, count, noObj, group));

namespace {

constexpr TextId kRewardTitle{10639}, kNoHeroChosen{11353};
constexpr std::string_view kClaimWord = "领取";

QuestsManager& Quests() { return *GameDocument::Instance()->QuestsManager; }

}  // namespace

// ---- The quest pages

void GangQuestsView::OnEnable() { Quests().OnChange.Add(this, &GangQuestsView::UpdateData); }
void GangQuestsView::OnDisable() { Quests().OnChange.Remove(this, &GangQuestsView::UpdateData); }

// Keeps the type as well as drawing it, because OnChange calls UpdateData without arguments and
// the redraw must land on the same page.
void GangQuestsView::ShowData(QuestsType type) {
  questsType = type;
  UpdateData();
}

void GangQuestsView::UpdateData() {
  // With None there is no page to draw, so a change event leaves the list as it is.
  if (questsType != QuestsType::None) listView->SetData(questsType);
}

// ---- The window

void GangQuestsWindow::DoEnable() {
  WindowBase::DoEnable();
  // OnSelect holds one callback that is assigned, not a list that is added to, which is why
  // DoDisable clears it by assigning an empty one.
  toggleGroup->OnSelect = {this, [this](std::string value) { Select(value); }};
  // Kept in a field so that DoDisable removes the handler from the same object it was added to.
  _manager = GameDocument::Instance()->AchievementManager;
  _manager->OnHonorChange.Add(this, &GangQuestsWindow::OnOneDataChanged);
  GameDocument::Instance()->GangManager->OnBeKick.Add(this, &GangQuestsWindow::OnBeKicked);
}

void GangQuestsWindow::DoDisable() {
  WindowBase::DoDisable();
  toggleGroup->OnSelect = {};
  // The pointer is empty if DoEnable never ran, hence the test.
  if (_manager) _manager->OnHonorChange.Remove(this, &GangQuestsWindow::OnOneDataChanged);
  GameDocument::Instance()->GangManager->OnBeKick.Remove(this, &GangQuestsWindow::OnBeKicked);
}

// Redraws the page the player was on; currentType is left alone, unlike in ShowData, which goes
// back to the honour page.
void GangQuestsWindow::DoReactive() {
  WindowBase::DoReactive();
  UpdateView();
}

void GangQuestsWindow::ShowData() {
  currentType = kHonorPage;
  // Select takes a position in the group, not a page number: position 0 goes with the honour page,
  // whose number is 4.
  toggleGroup->Select(0);
}

void GangQuestsWindow::Select(const std::string& type) {
  // The toggle's text is the page number, so "5" opens the city quests. Text that is not a number
  // gives 0, which matches no page: UpdateView then shows the quest view without refilling it.
  currentType = TryParseInt(type).value_or(0);
  UpdateView();
}

void GangQuestsWindow::UpdateView() {
  // Visibility is settled before the data is set, so the quest view is already active when
  // ShowData fills it.
  ShowHonor(currentType == kHonorPage);
  if (currentType == kHonorPage) {
    view->ShowData(kHonorPage, {this, [this](Ptr<DropGroupData> drop, int32_t honor, int32_t stage, bool canGot) {
                                  ShowReward(std::move(drop), honor, stage, canGot);
                                }});
  } else if (currentType == kCityPage) {
    questsView->ShowData(QuestsType::GangCity);
  } else if (currentType == kTeamPage) {
    questsView->ShowData(QuestsType::GangTeam);
  }
}

// The honour node and the quest view are opposites: exactly one of them is switched on after this
// call. City and team quests share the same view and differ only in the type passed to it.
void GangQuestsWindow::ShowHonor(bool enable) {
  honorQuests->SetActive(enable);
  questsView->node->SetActive(!enable);
}

void GangQuestsWindow::ShowReward(Ptr<DropGroupData> drop, int32_t honor, int32_t stage, bool canGot) {
  // The popup's callback hands back only the items, so the honour and its stage are stored here
  // for Recieve to send.
  id = honor;
  score = stage;
  dropData = std::move(drop);
  RewardView::Items items;
  // A missing drop group still opens the popup, with an empty item list.
  if (dropData) {
    for (const IntPair& item : dropData->fixItems) items.emplace_back(item.x, item.y);
  }
  if (const auto popup = UIManager::Instance().OpenWindowReturnWin<RewardView>(UIUtils::kMaskKeepTop)) {
    // canGot is passed on to the popup, so a stage that cannot be claimed yet can still be looked
    // at.
    popup->SetItems(items, {this, [this](const RewardView::Items& shown) { Recieve(shown); }}, canGot, false,
                    ToLanguage(kRewardTitle), kClaimWord);
  }
}

// The items are taken by value because this is a coroutine: the popup's list is only lent to the
// callback, while this copy lives through the wait. A refused claim ends without showing any
// items. After the wait no field of the window is read.
Task<> GangQuestsWindow::Recieve(List<std::pair<int, int>> items) {
  if (!co_await GameDocument::Instance()->AchievementManager->HonorAward(id, score)) co_return;
  List<IntPair> granted;
  for (const auto& [item, count] : items) granted.push_back({item, count});
  UIUtils::SimpleItemTipsResList(granted);
}

// Runs on every honour change, whichever page is showing, so the honour list is up to date when
// the player turns back to it.
void GangQuestsWindow::OnOneDataChanged() { view->UpdateData(); }
void GangQuestsWindow::OnClose() { FinishWindow(); }
void GangQuestsWindow::OnBeKicked() { UIManager::Instance().BackToWindow<MainCityWindow>(); }

// ---- Handing resources in

void GangResourceItem::ShowData(const std::any& data) {
  // The pointer form of any_cast gives null on another type instead of throwing. The type must
  // match exactly: the grid's data is the std::pair<int, int> list that ParseResources builds.
  // Anything else clears the resource and hides the cell.
  const auto* pair = std::any_cast<std::pair<int, int>>(&data);
  resource = pair ? std::optional(*pair) : std::nullopt;
  InitData();
}

void GangResourceItem::InitData() {
  if (!resource) return node->SetActive(false);
  const auto [itemId, need] = *resource;
  const Maybe<const ItemDefine> item = ToItemDefine(itemId);
  // An item id without a config row leaves the icon and name blank, while the counts are still
  // shown.
  icon->SetSprite(item ? UIUtils::GetIconByString(item->IconName) : Ref<Sprite>());
  nameText->SetText(item ? ToLanguage(item->NameId) : std::string());
  const int owned = UIUtils::GetItemNumByConfigId(itemId);
  numText->SetText(Concat(UIUtils::GetItemNumNeedString(need, itemId, true), "/", UIUtils::ResourceFormatByInt(owned)));
  // Holding exactly the needed number is enough: with 5 needed, 5 owned shows state 1 and 4 owned
  // shows state 2.
  enoughSelect->Show(owned < need ? 2 : 1);
}

// For example "a_1001:5,b_1002:3" gives (1001, 5) and (1002, 3), in the order of the text.
// Duplicate items are not merged, and zero or negative amounts pass through as they are.
List<std::pair<int, int>> GangResourceWindow::ParseResources(std::string_view data) {
  List<std::pair<int, int>> resources;
  if (data.empty()) return resources;
  for (const std::string& entry : Split(data, ',')) {
    const List<std::string> parts = Split(entry, ':');
    // Parts beyond the second are ignored, so "a_12:3:9" still reads as (12, 3).
    if (parts.Count() < 2) continue;
    const size_t mark = parts[0].find('_');
    if (mark == std::string::npos) continue;
    // Everything after the first "_" must be the number; the text before it is not looked at.
    const auto item = TryParseInt(std::string_view(parts[0]).substr(mark + 1));
    const auto amount = TryParseInt(parts[1]);
    if (item && amount) resources.emplace_back(*item, *amount);
  }
  return resources;
}

void GangResourceWindow::DoEnable() {
  WindowBase::DoEnable();
  // The lambda drops the Task that SubmitBtn returns. As a lambda cannot be named again for a
  // single Remove, DoDisable uses RemoveAll with this window as the owner.
  submitBtn->onClick.Add(this, [this] { SubmitBtn(); });
  cancleBtn->onClick.Add(this, &GangResourceWindow::CancleBtn);
}

void GangResourceWindow::DoDisable() {
  WindowBase::DoDisable();
  submitBtn->onClick.RemoveAll(this);
  cancleBtn->onClick.RemoveAll(this);
}

void GangResourceWindow::DynamicCall(const List<std::string>& param) {
  WindowBase::DynamicCall(param);
  // A missing or unreadable parameter gives quest id 0 instead of failing.
  questId = param.empty() ? 0 : TryParseInt(param[0]).value_or(0);
  SetInfo();
}

void GangResourceWindow::SetInfo() {
  const Maybe<const QuestsDefine> quest = ToQuestsDefine(questId);
  // A quest without a config row is parsed as empty text, which yields no resources and therefore
  // an empty grid.
  count->SetCount(ParseResources(quest ? std::string_view(quest->Data) : std::string_view()));
}

Task<> GangResourceWindow::SubmitBtn() {
  // On failure the window stays open with the same quest, so the player can submit again.
  if (co_await Quests().GangDonateRecource(questId)) FinishWindow();
}

void GangResourceWindow::CancleBtn() { FinishWindow(); }

// ---- Sending a hero

void GangHeroWindow::DoEnable() {
  WindowBase::DoEnable();
  submitBtn->onClick.Add(this, [this] { SubmitBtn(); });
  GameDocument::Instance()->HeroTrainManager->oneHeroEvent.Add(this, &GangHeroWindow::OnHeroInfoChange);
  // Hidden under a full-screen window it heard no hero's change: shown again, it reads the roster again.
  SetItems(GameDocument::Instance()->HeroTrainManager->heroList);
}

void GangHeroWindow::DoDisable() {
  WindowBase::DoDisable();
  submitBtn->onClick.RemoveAll(this);
  GameDocument::Instance()->HeroTrainManager->oneHeroEvent.Remove(this, &GangHeroWindow::OnHeroInfoChange);
}

void GangHeroWindow::DynamicCall(const List<std::string>& param) {
  WindowBase::DynamicCall(param);
  questId = param.empty() ? 0 : TryParseInt(param[0]).value_or(0);
  // The list is built here as well as in DoEnable, so it is current whichever of the two runs
  // last.
  SetItems(GameDocument::Instance()->HeroTrainManager->heroList);
}

// Rebuilds the whole list from the heroes that are idle and puts the choice back on the first one.
// A player who had picked the third row is moved to row 0 by the next call, and this runs on every
// hero event.
void GangHeroWindow::SetItems(const List<Ptr<Hero>>& heroes) {
  // Entries that are null or have no dynamic data are dropped here, so the row callback and the
  // choice below need no null checks.
  const List<Ptr<Hero>> idle = heroes.Where(
      [](const Ptr<Hero>& h) { return h && h->dynamicData() && h->dynamicData()->State == HeroState::Idle; });
  noObj->SetActive(idle.empty());
  // The callback holds the local list by reference, so it may run only while SetCount is executing
  // and must not be kept for later.
  count->SetCount(idle.Count(), {this, [this, &idle](Ref<UIGridItemBase> item, int index) {
                                   const auto row = item.As<EnemyHeroItem>();
                                   if (!row) return;
                                   row->ShowData(idle[index], {this, &GangHeroWindow::OnHeroChange});
                                   if (row->toggle) {
                                     row->toggle->SetGroup(group);
                                     // Set without notifying, so building the rows does not call
                                     // OnHeroChange; the matching choice is made directly at the
                                     // end. Both must name the same row, index 0.
                                     row->toggle->SetOnWithoutNotify(index == 0);
                                   }
                                 }});
  // No idle hero leaves the choice null, which SubmitBtn answers with a tip.
  hero = idle.empty() ? nullptr : idle.front();
}

void GangHeroWindow::OnHeroChange(Ptr<Hero> chosen) { hero = std::move(chosen); }

void GangHeroWindow::OnHeroInfoChange(Ptr<Hero> changed) {
  (void)changed;  // any hero's change rebuilds the list
  SetItems(GameDocument::Instance()->HeroTrainManager->heroList);
}

Task<> GangHeroWindow::SubmitBtn() {
  const auto define = hero ? hero->staticData() : nullptr;
  // The active toggle is tested besides the hero because the field keeps its last value when a
  // toggle is switched off.
  if (!group || !group->ActiveToggle() || !define) {
    UIUtils::SimpleTips(ToLanguage(kNoHeroChosen));
    co_return;
  }
  // The quest is sent the hero's config id, not an id of the player's own copy.
  if (co_await Quests().GangHeroHelp(questId, define->Id)) FinishWindow();
}

}  // namespace game
