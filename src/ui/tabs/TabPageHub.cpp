/*
 * Builds one ordered list of tab pages from the config tables and the hot registers, then uses it
 * to open host windows and fill them with tabs. `Init` has to run first: until then the list is
 * empty, so `Open` by code only logs an error and a window gets no pages. Opening passes the page
 * code to the window as text. The window calls `AddPagesFromHub` as it wakes, which runs the
 * stored action of each entry bearing its name. Its tabs later ask `IsOpen` and `GetRedPoint`
 * whether to show and with which badge.
 */
#include "ui/tabs/TabPageHub.h"

#include "app/AppSettings.h"
#include "assets/AC_UI.h"
#include "config/events/Activities.h"
#include "config/events/SignIn.h"
#include "config/pve/Arena.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "events/activities/ActivityManager.h"
#include "ui/framework/UIManager.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/tabs/CommonTabPageWindow.h"

namespace game {
namespace {

constexpr TextId kDialName{10474};
// Compared with the window's `WinName()` in `AddPagesFromHub`, so a name that differs leaves its
// window without pages.
constexpr std::string_view kDailyHost = "DailyActivityWindow", kOpeningHost = "OpeningActivityWindow",
                           kWeeklyHost = "WeeklyGoalWindow";

struct Hub {
  List<TabPageHub::Register> registers;
  List<TabPageHub::Register> hotRegisters;
  List<TabPageHub::Register> dynamicRegisters;
  Event<> onRegistsChange;
};
Resettable<Hub> hub;

// Locks nothing while the settings are not yet initialised or the `KoreanCbt` flag is off.
bool IsCbtLocked(int activityId) {
  if (!AppSettings::IsInited() || !AppSettings::Value()->KoreanCbt) return false;
  return AppSettings::Value()->CbtLockActivityId.Contains(activityId);
}

// The ranked races that have a name, one page each, also where two share their name.
List<Maybe<const RankFightDefine>> RankPages() {
  List<Maybe<const RankFightDefine>> ranks;
  // The name is looked up while `Init` runs, so the texts must be loaded by then: a race whose
  // text is empty at that moment gets no page.
  for (const auto row : TableLoader::Config().RankFight()) {
    if (row->NameId != 0 && !ToLanguage(row->NameId).empty()) ranks.push_back(row);
  }
  return ranks;
}

}  // namespace

COMPONENT(TabPageRoot, Component, FIELDS(Title, ButtonNode, LoadingSymbol, PageNode), ACTIONS(OnClickBackBtn));

List<TabPageHub::Register>& TabPageHub::HotRegisters() { return hub->hotRegisters; }
Event<>& TabPageHub::onRegistsChange() { return hub->onRegistsChange; }
const List<TabPageHub::Register>& TabPageHub::Registers() { return hub->registers; }

void TabPageHub::Init() {
  List<Register> registers;
  for (const auto row : TableLoader::Config().Activity()) {
    // Panel type 1 goes to the daily window and 2 to the opening window; rows of other types get
    // no tab.
    if (row->PanelType != 1 && row->PanelType != 2) continue;
    if (IsCbtLocked(row->Id)) continue;
    registers.push_back({.PageCode = row->Id,
                         .WinName = std::string(row->PanelType == 1 ? kDailyHost : kOpeningHost),
                         .RegisterAction = {kNoOwner, [row](int pageCode, Ref<CommonTabPageWindow> win) {
                                              Log::Info("{}{}{}", row->WindowName, row->Id, ToLanguage(row->NameId));
                                              win->AddPage(pageCode, 0, row->NameId,
                                                           AC_UI::ParseToUIItemQuick(row->WindowName), row->ClientData,
                                                           TabCaseCodeEnum::None);
                                            }}});
  }
  for (const auto row : TableLoader::Config().SevenDayConfig()) {
    registers.push_back({.PageCode = row->TitleId,
                         .WinName = std::string(kWeeklyHost),
                         .RegisterAction = {kNoOwner, [row](int pageCode, Ref<CommonTabPageWindow> win) {
                                              win->AddPageByCode(pageCode, 0, row->TitleId, "WeeklyGoalPage", row,
                                                                 TabCaseCodeEnum::WeeklyGoal);
                                            }}});
  }
  for (const auto& row : RankPages()) {
    registers.push_back({.PageCode = row->NameId,
                         .WinName = std::string(kOpeningHost),
                         .RegisterAction = {kNoOwner, [row](int pageCode, Ref<CommonTabPageWindow> win) {
                                              // The shared parent code puts the races under one
                                              // expandable button, which takes its label from the
                                              // first race added.
                                              win->AddPageByCode(pageCode, BusinessActivity::RankListCode, row->NameId,
                                                                 "RankActivitView", row, TabCaseCodeEnum::None);
                                            }}});
  }
  registers.push_back({.PageCode = BusinessActivity::DialCode,
                       .WinName = std::string(kDailyHost),
                       .RegisterAction = {kNoOwner, [](int pageCode, Ref<CommonTabPageWindow> win) {
                                            win->AddPageByCode(pageCode, 0, kDialName, "DialPage", {},
                                                               TabCaseCodeEnum::Dial);
                                          }}});
  // Built-in pages get 0, 1, 2 and so on. A hot register with 1.5 lands between the second and
  // third; one with 1 lands just after the second, since it is appended later and the sort is
  // stable.
  for (int i = 0; i < registers.Count(); ++i) registers[i].sortIndex = static_cast<float>(i);
  registers.insert(registers.end(), hub->hotRegisters.begin(), hub->hotRegisters.end());
  std::ranges::stable_sort(registers, std::less<>(), &Register::sortIndex);
  // Replaces the whole list, so a repeated `Init` doesn't double the entries; hot registers added
  // after it wait for the next one.
  hub->registers = std::move(registers);
}

void TabPageHub::Open(int pageCode) {
  const Register* found = nullptr;
  for (const Register& entry : hub->registers) {
    if (entry.PageCode == pageCode) {
      found = &entry;
      break;
    }
  }
  if (!found) {
    Log::Error("TabPageHub::Open pageCode:{} not found", pageCode);
    return;
  }
  UIManager::Instance().OpenWindowByStrAndParam(found->WinName, {std::to_string(pageCode)}, kFullScreen);
}

void TabPageHub::Open(std::string_view winName) {
  // An entry doesn't store its case, so it is derived from the window. `Dial` can pass as `None`
  // here because `IsOpen` treats only `WeeklyGoal` differently.
  const TabCaseCodeEnum caseCode = winName == kWeeklyHost ? TabCaseCodeEnum::WeeklyGoal : TabCaseCodeEnum::None;
  for (const Register& entry : auto(hub->registers)) {
    if (entry.WinName == winName && IsOpen(entry.PageCode, caseCode)) {
      UIManager::Instance().OpenWindowByStrAndParam(entry.WinName, {std::to_string(entry.PageCode)}, kFullScreen);
      return;
    }
  }
}

void TabPageHub::AddPagesFromHub(Ref<CommonTabPageWindow> win) {
  const std::string name(win->WinName());
  // Loops over a copy, so an action that changes the hub's list can't invalidate the iteration.
  // The list's order becomes the order of the tabs.
  for (const Register& entry : auto(hub->registers)) {
    if (entry.WinName == name) entry.RegisterAction(entry.PageCode, win);
  }
}

bool TabPageHub::IsOpen(int pageCode, TabCaseCodeEnum caseCode) {
  // Weekly pages carry title ids, not activity ids, so they all open and close with activity 72;
  // the dial page, code 62, asks for activity 62 itself.
  return ActivityManager::CheckActivityIsOpen(caseCode == TabCaseCodeEnum::WeeklyGoal ? BusinessActivity::SevenDayCode
                                                                                      : pageCode);
}

int TabPageHub::GetRedPoint(int pageCode, TabCaseCodeEnum caseCode) {
  // Weekly pages find their badge in their own table by title id; code 72 itself is an activity
  // and is looked up as one.
  if (caseCode != TabCaseCodeEnum::WeeklyGoal || pageCode == BusinessActivity::SevenDayCode) {
    const auto row = ToActivityDefine(pageCode);
    return row ? row->Redpoint : 0;
  }
  for (const auto row : TableLoader::Config().SevenDayConfig()) {
    if (row->TitleId == pageCode) return row->Redpoint;
  }
  return 0;
}

bool TabPageHub::Refresh(const List<Register>&) { return false; }

// `CommonTabPageWindow::OnAwake` points this action at its `OnClickClose`, which may refuse to
// close.
void TabPageRoot::OnClickBackBtn() { ClickBackBtnAction(); }

}  // namespace game
