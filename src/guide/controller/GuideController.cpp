/*
 * Plays tutorial groups one chain at a time as coroutines that advance by frame waits. A starter
 * waits for the saved progress, picks the table rows of one type, takes a number from `BeginRun`
 * and passes both to `RunGroups`, which builds a `GuideGroup` per row, polls its conditions, plays
 * its steps and clears the overlay. Stopping does not cancel a coroutine that is waiting: it sets
 * `stop`, and a newer chain raises `run_`, so code after a wait has to compare its own number
 * before it touches the group, the overlay or the HUD's mask.
 */
#include "guide/controller/GuideController.h"

#include "app/AppSettings.h"
#include "app/GameController.h"
#include "city/hud/BtnUnlockController.h"
#include "city/hud/MainCityWindow.h"
#include "common/text/Format.h"
#include "config/app/Global.h"
#include "config/guide/Guide.h"
#include "config/store/TableLoader.h"
#include "engine/core/ScopeExit.h"
#include "engine/tasks/Waits.h"
#include "guide/controller/GuideGroup.h"
#include "guide/events/GlobalEventDispatcher.h"
#include "guide/overlay/GuideOverlay.h"
#include "guide/progress/GuideManager.h"
#include "guide/steps/GuideStep.h"
#include "login/LoginManager.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "platform/analytics/AdjustManager.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/GuideLogs.h"
#include "ui/helpers/PlatformEvents.h"
#include "ui/localisation/LanguageManager.h"

namespace game {
namespace {

constexpr int kInvalidGroupLog = 10637, kTimedOutTip = 10636;

Resettable<Ptr<GuideController>> instance;

Ref<GuideManager> Progress() {
  const Ref<GameDocument> document = GameDocument::Instance();
  return document ? document->GuideManager : nullptr;
}

// The HUD is playing the unlock of newly met features: their buttons grow in and their notice is about to open.
bool NoticesPlaying() { return BtnUnlockController::IsPlayingNotices(); }

// `Logout` clears `isMustStart`, so a chain started afterwards does not go by the progress of the
// account that left.
bool HasProgress() {
  const Ref<GuideManager> manager = Progress();
  return manager && manager->isMustStart;
}

// Rows keep the table's order, which is the order the groups play in; ids are not sorted.
List<Maybe<const GuideGroupDefine>> RowsOfType(int32_t type) {
  List<Maybe<const GuideGroupDefine>> rows;
  for (const auto row : TableLoader::Config().GuideGroup()) {
    if (row->Type == type) rows.push_back(row);
  }
  return rows;
}

std::string Named(const GuideGroupDefine& row, std::string_view what) {
  return fmt::format("{0} {1}:{2}", row.Id, row.Desc, what);
}

// Called before the group's conditions are read, so a group that is then skipped as no longer
// needed still reports its milestone.
void ReportMilestone(const GuideGroupDefine& row) {
  const auto& global = TableLoader::GlobalConfig();
  if (row.Id == global.GuidStartId) UIUtils::GameEvent(GameEventId::tutorial_start);
  if (row.Id == global.GuidEndId) UIUtils::GameEvent(GameEventId::tutorial_end);
}

}  // namespace

Ref<GuideController> GuideController::Instance() {
  if (*instance) return *instance;
  const Ptr<GuideController> controller = *instance = New<GuideController>();
  // A reply that a waiting step needs and that timed out sends the player back to log in.
  if (AppSettings::IsInited() && AppSettings::Value()->BuildEventMsgIdRelationship && ServerConnector::Instance()) {
    ServerConnector::GameSvrMsgSender().AddTimeoutCallback(
        {controller, [self = controller.Get()](const MessagePromise& promise) {
           self->MsgTimeoutCallback(promise.ExpectedMsgId);
         }});
  }
  return controller;
}

void GuideController::Reset() {
  if (*instance) (*instance)->Stop();
  *instance = nullptr;
}

// `GuideGroup::Release` empties `define`, so a released group counts as stopped here even while
// `stop` is false.
bool GuideController::IsCurrentStop() const { return stop || !group || !group->define; }

bool GuideController::Runs(uint64_t run) {
  const Ptr<GuideController>& controller = *instance;
  return controller && controller->IsStillRunning(run);
}

// Differs from `Runs` after a stop, which leaves `run_` as it is. With run 4 stopped, `Runs(4)` is
// false and `Owns(4)` true; once `BeginRun` returns 5, both are false for 4.
bool GuideController::Owns(uint64_t run) {
  const Ptr<GuideController>& controller = *instance;
  return controller && run == controller->run_;
}

// The number is raised before it is returned, so the first run is 1 and 0 stays free to mean none
// in `runningGroupOf_`. Clearing `stop` does not revive an older run, because `IsStillRunning`
// compares the number as well.
uint64_t GuideController::BeginRun() {
  stop = false;
  return ++run_;
}

void GuideController::Stop() {
  stop = true;
  EndOverlay();
  if (group) group->Stop();
  group = nullptr;
}

// Fills just the references that are still empty, and is called for each group, so a root canvas
// that was not there for one group can be found for the next.
void GuideController::FindOverlay() {
  const Ref<UICanvasRoot> root = UICanvasRoot::Instance();
  const Ref<GuideView> view = root ? root->GuideView : nullptr;
  if (!view) return;
  if (!mask) mask = view->mask;
  if (!guideEvent) guideEvent = view->guideEvent;
  if (!guidePointDown) guidePointDown = view->guidePointDown;
}

void GuideController::EndOverlay() {
  if (mask) mask->DoEnd();
  if (guideEvent) guideEvent->DoEnd();
}

void GuideController::Logout() {
  Stop();
  // Otherwise the next entry into the city would restart a chain left by the previous session.
  mainChainLeft_ = false;
  if (const Ref<GuideManager> manager = Progress()) manager->isMustStart = false;
}

void GuideController::EnterBattle() {
  // A group still waiting for its start conditions does not count as running, so a battle leaves
  // that chain alone. `group` is tested too because `runningGroupOf_` stays set after a stop until
  // the stopped coroutine leaves its scope.
  if (!IsGroupRunning() || !group) return;
  if (group->currentStep && group->currentStep->isInBattle) return;  // the tutorial's own battle
  const Ptr<GuideGroup> left = group;
  UIUtils::GuideLog(left->define ? Named(*left->define, "a battle took the player away; Stop!") : "Stop!");
  // Read before `Stop`, which releases the group and with it the row.
  const bool mainChain = left->define && left->define->Type == kMainChain;
  Stop();
  // Kept when already true, so that a battle stopping a chain of another type does not make the
  // city forget the main one.
  mainChainLeft_ = mainChainLeft_ || mainChain;
}

void GuideController::EnterCity() {
  // The flag is taken and cleared in one step: one stop by a battle gives one restart.
  if (!std::exchange(mainChainLeft_, false)) return;
  RunMainChain();
}

void GuideController::SetMainCityWindowMask(bool enable) {
  if (const auto hud = UIManager::Instance().FindWindow<MainCityWindow>()) hud->ShowEventMask(enable);
}

void GuideController::StartGuide() { RunMainChain(); }

// With false, only a progress ends the wait. With true, it also ends as soon as `stop` is false,
// even if no progress has come.
Task<> GuideController::WaitForProgress(bool orUntilNotStopped) {
  while (!HasProgress() && (!orUntilNotStopped || stop)) co_await NextFrame(this);
}

Task<> GuideController::RunMainChain() {
  co_await WaitForProgress(true);
  group = nullptr;
  // A missing or negative progress counts as 0. With `mustId` 5, rows 3, 5 and 8 leave just 8.
  const int32_t above = std::max(Progress() ? Progress()->mustId : 0, 0);
  List<Maybe<const GuideGroupDefine>> rows;
  for (const auto row : RowsOfType(kMainChain)) {
    if (row->Id > above) rows.push_back(row);
  }
  // The HUD's mask is the main chain's: it goes however the chain ends, unless a newer chain holds it by then.
  const uint64_t run = BeginRun();
  const ScopeExit unmask([this, run] {
    if (run == run_) SetMainCityWindowMask(false);
  });
  // The rows are copied in because the last one is needed afterwards. An empty list also yields
  // true, hence the emptiness test before `rows.back()`.
  const bool finished = co_await RunGroups(run, rows);
  // Taken down here as well as in the guard, so that the mask is gone before `DoSpecial` can start
  // another chain.
  if (run == run_) SetMainCityWindowMask(false);
  // Log-out stops the chain; what follows it belongs to a chain that ran to its end.
  if (!rows.empty() && finished) DoSpecial(rows.back());
}

Task<> GuideController::StartGuideByType(int32_t type) { return RunChain(type, 0); }

Task<> GuideController::StartGuideByTypeAndStepId(int32_t type, int32_t startGuideGroupId) {
  return RunChain(type, startGuideGroupId);
}

Task<> GuideController::RunChain(int32_t type, int32_t startGuideGroupId) {
  co_await WaitForProgress(false);
  if (group) {
    // A chain of the same type that is still going is left to go on. One that has finished does
    // not block a repeat, since its group lost its row in `Release`.
    if (group->define && group->define->Type == type) co_return;
    co_await NextFrame(this);
    Stop();
    co_await NextFrame(this);
  }
  List<Maybe<const GuideGroupDefine>> rows = RowsOfType(type);
  // The given id itself is kept, unlike the saved progress in `RunMainChain`: a start of 7 plays
  // 7, a progress of 7 does not.
  std::erase_if(rows, [&](const auto& row) { return row->Id < startGuideGroupId; });
  const uint64_t run = BeginRun();
  const ScopeExit unmask([this, run] {
    if (run == run_) SetMainCityWindowMask(false);
  });
  co_await RunGroups(run, rows);
}

void GuideController::DoSpecial(Maybe<const GuideGroupDefine> define) {
  if (define && define->Special == kSpecialAfterMainChain) StartGuideByType(kAfterMainChain);
}

Task<bool> GuideController::DoExcuteGroup(List<Maybe<const GuideGroupDefine>> groups) {
  // The new number is taken at once, so an older chain finds itself replaced at its next check.
  return RunGroups(BeginRun(), std::move(groups));
}

Task<bool> GuideController::RunGroups(uint64_t run, List<Maybe<const GuideGroupDefine>> groups) {
  // A chain dropped with a wait of one of its steps leaves nothing over the screen; a newer chain owns the overlay.
  const ScopeExit left([this, run] {
    if (run == run_) EndOverlay();
  });
  for (const auto& row : groups) {
    group = New<GuideGroup>(row);
    group->run = run;
    // Holds the group across the waits below, during which `Stop` or a newer chain may replace the
    // member.
    const Ptr<GuideGroup> current = group;
    ReportMilestone(*row);
    // The main chain is exempt from stop conditions, both here and in `GuideGroup::IsStop`.
    if (row->Type != kMainChain && current->IsStopConTrue()) {
      UIUtils::GuideLog(Named(*row, "失效 Stop!"));
      Stop();
      co_return false;
    }
    const bool invalid = current->IsInvalidConTrue();
    FindOverlay();
    // Until the group starts, presses go where the player puts them: a group that waits for a window to close would
    // otherwise hold the presses that could close it.
    if (guideEvent) guideEvent->DoEnd();
    if (invalid) {
      if (UIUtils::IsGuideLogOn())
        UIUtils::GuideLog(Format(LanguageManager::ToLanguage(kInvalidGroupLog), row->Id, row->Desc));
      // Saved although nothing was played, so that a main-chain row marked for saving is not met
      // again at the next start.
      co_await current->SaveGuideToServer();
    } else {
      UIUtils::GuideLog(Named(*row, "开始前提条件判定！"));
      bool start = false;
      // One pass takes three frames: the conditions are read, the frames go by, and the start
      // conditions must hold a second time.
      while (IsStillRunning(run) && !IsCurrentStop() && !start) {
        if (row->Type != kMainChain && current->IsStopConTrue()) {
          UIUtils::GuideLog(Named(*row, "失效 Stop!"));
          Stop();
          co_return false;
        }
        if (current->IsInvalidConTrue()) {
          UIUtils::GuideLog(Named(*row, "失效 break!"));
          co_await current->SaveGuideToServer();
          // Control still reaches `Excute` after this, which reads the invalid conditions itself
          // and plays no step while they hold.
          break;
        }
        start = current->IsPreAndConTrue() && !NoticesPlaying();
        for (int frame = 0; frame < 3; ++frame) co_await NextFrame(this);
        // What the group waits for is read again as it starts: a window that opened in those frames (the reply to a
        // tap) or a notice that began would lie over what the group points at.
        start = start && !NoticesPlaying() && current->IsPreAndConTrue();
      }
      // Tells a stopped or replaced chain from a group that may go on, as the loop ends in either
      // case.
      if (!IsStillRunning(run) || IsCurrentStop()) co_return false;
      UIUtils::GuideLog(Named(*row, "Excute!"));
      if (guideEvent && row->ForceGuide == 1) guideEvent->DoStart();
      runningGroupOf_ = run;
      const ScopeExit ended([this, run] {
        // The comparison keeps an older run that unwinds late from clearing the mark of a newer
        // one.
        if (runningGroupOf_ == run) runningGroupOf_ = 0;
      });
      co_await current->Excute(mask, guideEvent, guidePointDown);
    }
    // A newer chain owns the overlay by now: this one takes nothing of it down.
    if (run != run_) co_return false;
    EndOverlay();
    // Must come before `Release`, after which `IsCurrentStop` would read true for a group that
    // ended normally. A group that stopped itself inside `Excute` has already lost its row and
    // ends the chain here.
    if (!IsStillRunning(run) || IsCurrentStop()) co_return false;
    // A row with `LastGuide` 1 ends the chain even if more rows follow it in the list.
    if (!current->define || current->define->LastGuide != 1) {
      current->Release();
      continue;
    }
    UIUtils::GuideLog(Named(*row, "Finish all!"));
    current->Release();
    EndOverlay();
    co_return true;
  }
  co_return true;
}

void GuideController::JumpToLast() { RunToLast(); }

Task<> GuideController::RunToLast() {
  co_await WaitForProgress(false);
  int32_t last = 0;
  bool any = false;
  // The highest id counts, not the last row: 3, 9, 5 gives 9. `any` tells an empty table from a
  // highest id of 0.
  for (const auto& row : RowsOfType(kMainChain)) {
    last = any ? std::max(last, row->Id) : row->Id;
    any = true;
  }
  const Ref<GuideManager> manager = Progress();
  // Keeps the saved progress from being moved backwards.
  if (!any || !manager || manager->mustId >= last) co_return;
  if (co_await manager->MustGuide(last)) UIUtils::GuideLogError("你没打开新手引导开关，你已永远跳过了新手引导！");
}

Task<> GuideController::MsgTimeoutCallback(int16_t expectedMsgId) {
  if (!group || !group->currentStep || !group->currentStep->define) co_return;
  const GlobalEventType waited = ParseGlobalEventType(group->currentStep->define->WaitEvent);
  // A timeout of a reply that the current step does not wait for is ignored here.
  if (!GlobalEventDispatcher::CheckMsgRelationship(waited, expectedMsgId)) co_return;
  UIUtils::GuideLog(
      fmt::format("当前处于新手引导，等待事件{0} 消息超时{1}，将强制退回主界面!", NameOf(waited), expectedMsgId));
  const Ref<GameController> game = GameController::Instance();
  if (!game) co_return;
  co_await game->ShowCriticalTips(ToLanguage(kTimedOutTip));
  // Fetched only after the wait for the tip, since the document may have changed while it was
  // shown.
  if (const Ref<GameDocument> document = GameDocument::Instance(); document && document->LoginManager) {
    co_await document->LoginManager->Logout();
  }
}

}  // namespace game
