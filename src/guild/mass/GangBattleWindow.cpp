/*
 * Fetches rallies or help calls through their managers, draws them as rows with running clocks,
 * and repeats the request on a timer. Selecting a page sets currentType, from which Refresh picks
 * the request and CurrentList the matching list. ShowList passes that list on by reference, so
 * pruning and sorting change what the manager holds. Page changes, expired rows and OnUpdate share
 * updateState: while it is Updating, the frame timer starts no second request. A row whose time
 * runs out asks the window to reload its page.
 */
#include "guild/mass/GangBattleWindow.h"

#include "city/watchtower/WarningTowerManager.h"
#include "common/containers/Sort.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Text.h"
#include "guild/mass/MassInfoWindow.h"
#include "guild/mass/MassManager.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "network/connection/ServerTime.h"
#include "protocol/city/Warnings.h"
#include "protocol/worldmap/Rallies.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Navigation.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ItemWidgets.h"
#include "ui/widgets/TextEffects.h"
#include "ui/widgets/ToggleGroups.h"
#include "ui/widgets/UISelectGroup.h"

namespace game {

COMPONENT(GangBattleListView, Component, FIELDS(list));
COMPONENT(GangBattleListItem, BaseListViewItem,
          FIELDS(ownHead, otherHead, infoBtn, leaderMark, timeLbl, timeFill, btnLbl, attackState, captionLbl));
COMPONENT(GangBattleWindow, WindowBase, FIELDS(pageToggles, listView, noneObj), OPTIONAL(UpdateTime), ACTIONS(Close));

namespace {

constexpr TextId kCannotJoin{11009}, kJoin{11010}, kRallyCaption{11011}, kMassGone{11012}, kHelpCaption{8362};
// Page numbers as the toggles send them in text; ToggleGroup also takes 0 as the rally page.
constexpr int kMassPage = 1, kHelpPage = 2;

MassManager& Mass() { return *GameDocument::Instance()->MassManager; }
WarningTowerManager& Tower() { return *GameDocument::Instance()->WarningTowerManager; }
int64_t Now() { return ServerConnector::GameSvrTime().ClientTimeMillisecond(); }

void FillSide(UIHeadItem& head, const MassUnitHallInfo* side, std::string_view power) {
  const MassUnitHallInfo empty;
  // A missing side is drawn from a blank record, so a reused row keeps no name or position of its
  // former entry.
  const MassUnitHallInfo& info = side ? *side : empty;
  head.SetData(info.Head, info.Name, info.GangName, power, true);
  // Names that players chose are drawn as they stand.
  if (!info.Name.empty()) UIUtils::SetPlayerText(head.NameLbl, info.Name);
  if (!info.GangName.empty()) UIUtils::SetPlayerText(head.PartyLbl, info.GangName);
  head.SetCord(info.Posx, info.Posy, true);
}

}  // namespace

// ---- The list

void GangBattleListView::AnalysisMass(List<Ptr<MassUnitHall>>& data, int64_t now) {
  // Going backwards keeps the indices still to visit valid after RemoveAt. An entry ending exactly
  // at now counts as ended, and null entries go too.
  for (int i = data.Count() - 1; i >= 0; --i) {
    if (!data[i] || data[i]->EndTime <= now) data.RemoveAt(i);
  }
}

void GangBattleListView::Sort(List<Ptr<MassUnitHall>>& data) {
  // The comparison reads both entries unchecked, so nulls must be gone before. With (IsCanJion,
  // EndTime) of (0, 100), (1, 300) and (1, 200), the order becomes 200, 300, 100.
  StableSort(data, [](const Ptr<MassUnitHall>& a, const Ptr<MassUnitHall>& b) {
    const bool joinA = a->IsCanJion == 1, joinB = b->IsCanJion == 1;
    if (joinA != joinB) return joinA;
    return a->EndTime < b->EndTime;
  });
}

void GangBattleListView::ShowMass(List<Ptr<MassUnitHall>>& data, bool mass) {
  isMass = mass;
  if (isMass && !data.empty()) AnalysisMass(data, Now());
  // Help calls skip AnalysisMass, so their null entries are dropped here, ahead of Sort. A help
  // call past its end stays until the manager's list changes.
  std::erase_if(data, [](const Ptr<MassUnitHall>& entry) { return !entry; });
  Sort(data);
  // Copied after sorting, because the row callback looks up its index here and ShowList tests this
  // copy for emptiness.
  massDatas = data;
  list->UpdateList<Ptr<MassUnitHall>, GangBattleListItem>(
      New<List<Ptr<MassUnitHall>>>(massDatas),
      {this, [this](const Ptr<MassUnitHall>& entry, Ref<GangBattleListItem> row) {
         if (!row) return;
         const int index = massDatas.IndexOf(entry);
         if (isMass) {
           row->SetMass(entry, index);
         } else {
           row->SetHelp(entry, index);
         }
       }});
}

// ---- One row

void GangBattleListItem::OnEnable() {
  BaseListViewItem::OnEnable();
  infoBtn->onClick.Add(this, &GangBattleListItem::ActionBtn);
}

void GangBattleListItem::OnDisable() {
  BaseListViewItem::OnDisable();
  infoBtn->onClick.Remove(this, &GangBattleListItem::ActionBtn);
}

void GangBattleListItem::SetMass(Ptr<MassUnitHall> entry, int index) {
  (void)index;
  massData = std::move(entry);
  isMass = true;
  SetMassData();
}

void GangBattleListItem::SetHelp(Ptr<MassUnitHall> entry, int index) {
  (void)index;
  massData = std::move(entry);
  isMass = false;
  SetMassData();
}

void GangBattleListItem::SetMassData() {
  if (!massData) return;
  const MassUnitHall& entry = *massData;
  // The guild's leader attacks on the rally page; on the help page a member is attacked.
  UIHeadItem& attacker = isMass ? *ownHead : *otherHead;
  UIHeadItem& attacked = isMass ? *otherHead : *ownHead;
  const int64_t attPower = entry.AttInfo ? entry.AttInfo->Power : 0;
  // An attacker power of 0 or an absent attacker shows "0" on the rally page but an empty text on
  // the help page.
  FillSide(attacker, entry.AttInfo.Get(), isMass || attPower > 0 ? std::to_string(attPower) : std::string());
  FillSide(attacked, entry.DefInfo.Get(), std::to_string(entry.DefInfo ? entry.DefInfo->Power : 0));
  attackState->Show(isMass ? 1 : 2);

  const int64_t span = entry.EndTime - entry.StartTime;
  timeLbl->node->Get<UITextTime>()->SetTimeWithTarMilliTimestamp(
      entry.EndTime,
      {this, [this, span](int64_t t) {
         timeLbl->SetText(UIUtils::ToTimespanFormatStrInShort(static_cast<int>(t / 1000), false));
         // t is the time left in milliseconds, so the bar fills as it shrinks: a span of 60000
         // with 15000 left gives 45000 / 60000 = 0.75. A span below 1 shows a full bar and avoids
         // dividing by zero.
         timeFill->SetFillAmount(span < 1 ? 1.0f : static_cast<float>(span - t) / static_cast<float>(span));
         if (t < 1) UpdateList();
       }});
  btnLbl->SetText(ToLanguage(entry.IsCanJion != 0 ? kJoin : kCannotJoin));
  captionLbl->SetText(ToLanguage(isMass ? kRallyCaption : kHelpCaption));
  leaderMark->SetActive(isMass);
}

Task<> GangBattleListItem::UpdateList() {
  // The list is reloaded a second after the end, and only if the window can still be found by
  // then.
  co_await WaitSeconds(1, this);
  if (const auto window = UIManager::Instance().FindWindow<GangBattleWindow>()) window->UpdateLists();
}

void GangBattleListItem::ActionBtn() {
  if (isMass) {
    MassInfoBtn();
  } else {
    HelpInfoBtn();
  }
}

Task<> GangBattleListItem::MassInfoBtn() {
  if (!massData) co_return;
  const Ptr<MassUnitHall> entry = massData;
  // The details are fetched before any window opens, so a rally that is gone leaves only a tip.
  // HelpInfoBtn follows the same order but ends silently.
  const auto details = co_await Mass().GetMassInfo(entry->PlayerId, entry->ArmyId, entry->MassId);
  if (!details) {
    UIUtils::SimpleTips(ToLanguage(kMassGone));
    co_return;
  }
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<MassInfoWindow>(UIUtils::kMaskKeepTop)) {
    window->ShowMassData(details);
  }
}

Task<> GangBattleListItem::HelpInfoBtn() {
  if (!massData) co_return;
  const Ptr<MassUnitHall> entry = massData;
  const auto details = co_await Tower().GetHelpInfo(entry->PlayerId, entry->ArmyId);
  if (!details) co_return;
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<MassInfoWindow>(UIUtils::kMaskKeepTop)) {
    window->ShowHelpInfo(details);
  }
}

// ---- The window

Task<> GangBattleWindow::Open() {
  if (!co_await Mass().GetMassLists()) co_return;
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<GangBattleWindow>(UIUtils::kMaskHideTop)) {
    window->ShowData();
  }
}

void GangBattleWindow::DoEnable() {
  WindowBase::DoEnable();
  // None keeps OnUpdate idle until a first refresh has ended and set WaitStart.
  updateState = UpdateState::None;
  pageToggles->OnSelect = {this, [this](std::string value) { ToggleGroup(std::move(value)); }};
  Mass().OnMassListChange.Add(this, &GangBattleWindow::UpdateMassList);
}

void GangBattleWindow::DoDisable() {
  WindowBase::DoDisable();
  updateState = UpdateState::WaitStart;
  pageToggles->OnSelect = {};
  Mass().OnMassListChange.Remove(this, &GangBattleWindow::UpdateMassList);
}

void GangBattleWindow::ShowData() { pageToggles->Select(0); }

List<Ptr<MassUnitHall>>& GangBattleWindow::CurrentList() const {
  // Returns the manager's own list, not a copy; any page other than help reads the rallies.
  return currentType == kHelpPage ? Tower().helpLists : Mass().massLists;
}

Task<bool> GangBattleWindow::Refresh() const {
  if (currentType == kHelpPage) co_return co_await Tower().GetHelpList();
  co_return co_await Mass().GetMassLists();
}

Task<> GangBattleWindow::ToggleGroup(std::string value) {
  const int page = TryParseInt(value).value_or(0);
  // Text that is no number parses to 0 and so lands on the rally page.
  currentType = page == 0 ? kMassPage : page;
  // A page picked during a running refresh sends no request of its own and is drawn from the list
  // already held. The result of Refresh is not tested, so a failed one also draws the held list.
  if (updateState != UpdateState::Updating) {
    updateState = UpdateState::Updating;
    co_await Refresh();
    updateState = UpdateState::WaitStart;
  }
  if (node) ShowList();  // closed meanwhile: nothing to draw
}

void GangBattleWindow::ShowList() {
  auto& list = CurrentList();
  listView->ShowMass(list, currentType == kMassPage);
  // After pruning: the mark follows the rows shown.
  noneObj->SetActive(listView->massDatas.empty());
}

Task<> GangBattleWindow::UpdateLists() {
  updateState = UpdateState::Updating;
  const bool refreshed = co_await Refresh();
  // Opening or closing the window during the wait sets another state, which must not be
  // overwritten. A failed refresh still restarts the count-down but leaves the rows as they are.
  if (updateState == UpdateState::Updating) updateState = UpdateState::WaitStart;
  if (refreshed && node) UpdateData();
}

void GangBattleWindow::UpdateData() { ShowList(); }

void GangBattleWindow::UpdateMassList() {
  // The event concerns rallies only, so the help page has nothing to redraw.
  if (currentType == kHelpPage) return;
  ShowList();
}

void GangBattleWindow::OnUpdate() {
  switch (updateState) {
    case UpdateState::WaitStart:
      currentTime = 0;
      updateState = UpdateState::CountDown;
      break;
    case UpdateState::CountDown:
      currentTime += Time::UnscaledDelta();
      // The limit must be exceeded: with UpdateTime at 10, a sum of exactly 10 waits one more
      // frame. Counting resumes only after the reply, so the request's own duration is added to
      // the interval.
      if (currentTime > UpdateTime) {
        // Set before the call so that the next frame cannot start another refresh while this one
        // waits.
        updateState = UpdateState::Updating;
        UpdateLists();
        currentTime = 0;
      }
      break;
    case UpdateState::None:
    case UpdateState::Updating: break;
  }
}

void GangBattleWindow::Close() { FinishWindow(); }

}  // namespace game
