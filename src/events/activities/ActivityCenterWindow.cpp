/*
 * Shows the current activities as a grid of entries and lets the player open one. Enabling the
 * window sets up the entry pool and requests the list; once that succeeds, Show fills the entries
 * and hides them, and PopIn reveals the available ones in turn. An entry takes its texts, icon and
 * red point from the activity's config row, and its state, times and city parameter from the
 * activity's info record. A click checks the state and the unlock conditions before it opens the
 * window that the row names.
 */
#include "events/activities/ActivityCenterWindow.h"

#include "assets/AC_UI.h"
#include "assets/AudioManagerExtension.h"
#include "common/flow/ViewWaits.h"
#include "common/text/Strings.h"
#include "common/time/DateTimeUtils.h"
#include "config/events/Activities.h"
#include "config/worldmap/Map.h"
#include "engine/anim/Tween.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "protocol/events/Activities.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Lookups.h"
#include "ui/helpers/Unlocks.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/reddot/RedPointItem.h"

namespace game {

COMPONENT(ActivityCenterUIItem, UIGridItemBase, FIELDS(titleName, desc, time, bgIcon, city, cityType, btn),
          OPTIONAL(pointItem));
COMPONENT(ActivityCenterWindow, WindowBase, FIELDS(activityItemPoolParent));

namespace {

constexpr TextId kCityKind{4882}, kPrefectureSeatName{4883}, kAlwaysRunning{10640}, kOpensAt{10641}, kClosesAt{10642};
constexpr TextId kNotOpenUntil{10643}, kConditionsUnmet{10646};
constexpr std::string_view kTimePattern = "MM/dd HH:mm:ss";
constexpr float kPopInterval = 0.05f, kPopSeconds = 0.3f;

std::string Time(int64_t milliseconds) { return DateTimeUtils::ToMilliDateTimeStrFormat(milliseconds, kTimePattern); }

ActivityManager& Activities() { return *GameDocument::Instance()->ActivityManager; }

}  // namespace

// ---- One entry

void ActivityCenterUIItem::OnCreate() { btn->onClick.Add(this, &ActivityCenterUIItem::Click); }

void ActivityCenterUIItem::OnDestroy() {
  if (btn) btn->onClick.RemoveAll(this);
}

void ActivityCenterUIItem::Set(ActivityInstance data) {
  activityInstance = std::move(data);
  Refresh();
}

void ActivityCenterUIItem::Refresh() {
  if (!activityInstance) return;
  const auto row = activityInstance->activityDefine();
  if (!row) return node->SetActive(false);
  const bool isCity = IsCity();
  // Comes before SetName, which reads the `actType` that this sets to choose a city's title.
  AnalysisCityParam();
  SetName(ToLanguage(row->NameId), isCity);
  SetDesc(ToLanguage(row->RuleDescId), isCity);
  SetTime();
  SetIcon(row->Icon);
  // SetPoint works from `type`, so this must be set first.
  type = row->Redpoint;
  SetPoint();
  // Both results are kept for Click: whether the entry is unlocked, and the text to show when it
  // is not.
  _active = UIUtils::AnalysisAllUnlockLevel(*row, &_activeStr);
  node->SetActive(_active);
}

bool ActivityCenterUIItem::IsEqualActiveId(int id) const {
  const auto row = activityInstance ? activityInstance->activityDefine() : nullptr;
  return row && row->Id == id;
}

bool ActivityCenterUIItem::IsCity() const {
  return activityInstance && activityInstance->infoData->ActId == kCityActivity;
}

bool ActivityCenterUIItem::IsZhouFu() const { return actType == kPrefectureSeat; }

// Splits "a|b" into the type "a" and the cities "b". With fewer than two parts both are cleared,
// so that an entry filled again does not keep its former city's values.
void ActivityCenterUIItem::AnalysisCityParam() {
  const List<std::string> parts = Split(activityInstance ? activityInstance->infoData->Parm : std::string(), '|');
  if (parts.size() >= 2) {
    actType = parts[0];
    cityIds = parts[1];
  } else {
    actType.clear();
    cityIds.clear();
  }
}

// The two title nodes exclude each other. A city shows its kind, and `name` goes unused.
void ActivityCenterUIItem::SetName(std::string_view name, bool isCity) {
  titleName->SetActive(!isCity);
  city->SetActive(isCity);
  if (isCity) {
    cityType->SetText(ToLanguage(IsZhouFu() ? kPrefectureSeatName : kCityKind));
  } else {
    titleName->SetText(name);
  }
}

// For a city the description is the list of its towns' names; `name` stands in when none is found.
void ActivityCenterUIItem::SetDesc(std::string_view name, bool isCity) {
  if (!isCity) return desc->SetText(name);
  List<std::string> names;
  for (const auto& town : UIUtils::GetCurrentActivityCity(activityInstance->infoData->Parm)) {
    if (town) names.push_back(ToLanguage(town->NameId));
  }
  desc->SetText(names.empty() ? std::string(name) : Join("  ", names));
}

void ActivityCenterUIItem::SetTime() {
  const auto row = activityInstance->activityDefine();
  const ActivityInfo& info = *activityInstance->infoData;
  // Only activities with another BeginType show a time: the next opening if not yet open,
  // otherwise the closing.
  if (row->BeginType == 0) return time->SetText(ToLanguage(kAlwaysRunning));
  const bool notOpen = info.State == static_cast<int32_t>(ActivityState::NoOpen);
  // The colour tag ends after the colon, so the time itself keeps the text's own colour.
  time->SetText(Concat("<color=white>", ToLanguage(notOpen ? kOpensAt : kClosesAt), ":</color> ",
                       Time(notOpen ? info.NextOpenTime : info.CloseTime)));
}

void ActivityCenterUIItem::SetIcon(std::string_view iconName) {
  bgIcon->SetSprite(AC_UI::GetAssetFromUI<Sprite>(iconName));
}

void ActivityCenterUIItem::SetPoint() {
  if (!pointItem) return;
  // Comes before the return, so that an entry filled again without a red point has its item
  // switched off.
  pointItem->SetEnabled(type != 0);
  if (type == 0) return;
  pointItem->redType = type;
  pointItem->UpdateOrCreate();
}

// "Shop|3" gives the window "Shop" with the parameter "3". For a city the second part is ignored,
// and the server's parameter is passed whole unless it is blank.
UIUtils::JumpWindow ActivityCenterUIItem::WindowOf(const ActivityDefine& row, bool isCity,
                                                   std::string_view serverParam) {
  const List<std::string> parts = Split(row.WindowName, '|');
  UIUtils::JumpWindow window{.name = parts.empty() ? std::string() : parts[0]};
  if (isCity) {
    if (!IsWhiteSpace(serverParam)) window.params.emplace_back(serverParam);
  } else if (parts.size() >= 2) {
    window.params.push_back(parts[1]);
  }
  return window;
}

void ActivityCenterUIItem::Click() {
  if (!activityInstance) return;
  const auto row = activityInstance->activityDefine();
  if (!row) return;
  const ActivityInfo& info = *activityInstance->infoData;
  // The activity's own state comes before the unlock conditions, so an activity that has not
  // opened names its opening time even to a player who has not unlocked it.
  if (info.State == static_cast<int32_t>(ActivityState::NoOpen)) {
    return UIUtils::SimpleTips(FormatText(kNotOpenUntil, Time(info.NextOpenTime)));
  }
  if (info.State == static_cast<int32_t>(ActivityState::NoCond))
    return UIUtils::SimpleTips(ToLanguage(kConditionsUnmet));
  // A row without unlock conditions lets the click through whatever `_active` says. A locked entry
  // with no reason text ignores the click silently.
  if (!row->Unlock.empty() && !_active) {
    if (!_activeStr.empty()) UIUtils::SimpleTips(_activeStr);
    return;
  }
  if (!row->WindowName.empty()) {
    const UIUtils::JumpWindow window = WindowOf(*row, IsCity(), info.Parm);
    UIManager::Instance().OpenWindowByStrAndParam(window.name, window.params, kFullScreen);
  }
  // Also reached when the row names no window: the click then still sounds and still counts for
  // the red point.
  AudioManagerExtension::PlaySound(AC_Audio::Items::dianji);
  if (pointItem && type != 0) pointItem->Click();
}

void ActivityCenterUIItem::TurnOtherWindow() {}

// ---- The centre

void ActivityCenterWindow::DoEnable() {
  WindowBase::DoEnable();
  // The pool must be ready before Load, as Show draws its entries from it.
  activityItemPoolParent->InitPool();
  Load();
}

void ActivityCenterWindow::DoDisable() {
  WindowBase::DoDisable();
  activityItemPoolParent->Release();
  listGo.clear();
}

Task<> ActivityCenterWindow::Load() {
  // If the request does not succeed, the grid is left as it was.
  if (co_await Activities().RequestActivityList()) Show();
}

void ActivityCenterWindow::Show() {
  const List<ActivityInstance> list = Activities().GetAmazingActivity();
  activityItemPoolParent->SetCount(list.Count());
  listGo.clear();
  // Stops at the shorter of the two, in case the pool has fewer entries in use than the list has
  // activities.
  for (int i = 0; i < activityItemPoolParent->ItemUsed.Count() && i < list.Count(); ++i) {
    const auto entry = activityItemPoolParent->ItemUsed[i]->Get<ActivityCenterUIItem>();
    if (!entry) continue;
    entry->Set(list[i]);
    // Set may just have made the node visible; it is hidden again for PopIn to reveal.
    entry->node->SetActive(false);
    listGo.push_back(entry);
  }
  PopIn(listGo);
}

// The entries that the player may enter pop in one after another; the others stay hidden.
Task<> ActivityCenterWindow::PopIn(List<Ref<ActivityCenterUIItem>> entries) {
  // The list is this coroutine's own copy, so DoDisable or another Show can clear `listGo` while
  // it waits.
  for (const auto& entry : entries) {
    if (!entry || !entry->Active()) continue;
    // Entries passed over cost no wait: the third one shown starts after about 0.15 s. As each
    // takes 0.3 s to grow, neighbours overlap.
    co_await WaitForSeconds(this, kPopInterval);
    // Checked again, because the entry may have gone during the wait.
    if (!entry) continue;
    entry->node->SetLocalScale(0.5f);
    entry->node->SetActive(true);
    engine::Tweens::Scale(entry->node, 1.f, kPopSeconds);
  }
}

// Also finds entries that are still hidden or locked, since `listGo` holds them all; the result is
// empty if no entry has that id.
Ref<Node> ActivityCenterWindow::GetActiveItem(int activeId) const {
  for (const auto& entry : listGo) {
    if (entry && entry->IsEqualActiveId(activeId)) return entry->node;
  }
  return {};
}

}  // namespace game
