#include <cstdio>
#include <cstdlib>

#include "LoggedInJourney.h"
#include "PackWindows.h"
#include "assets/AC_UI.h"
#include "battle/logic/GameplayContext.h"
#include "battle/view/GameplayController.h"
#include "common/time/TimerManager.h"
#include "engine/core/EventStats.h"
#include "engine/scene/Template.h"
#include "engine/tasks/Task.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/WindowBase.h"

namespace game {
namespace {

// What a leak grows: nodes, running tasks, timers and the handlers added to events. The nodes leave out the templates'
// prototypes: a template builds its prototype at its first use and keeps it while it is loaded, which a mail or a
// critical hit that comes only in a later round decides, so that they grow with the templates used and not with the
// rounds. A prototype copied or kept elsewhere still counts.
struct Counts {
  int nodes, tasks, timers, handlers;
  bool operator==(const Counts&) const = default;
};

void PrintTo(const Counts& counts, std::ostream* out) {
  *out << fmt::format("{} nodes, {} tasks, {} timers, {} handlers", counts.nodes, counts.tasks, counts.timers,
                      counts.handlers);
}

class LifetimeJourney : public LoggedInJourney {
 protected:
  // Past the first in-game version check, five minutes in, which sets up what it keeps for the next ones.
  void PastTheFirstVersionCheck() { Advance(310s); }

  // Once what the last step started has run down: the counts no longer change from one second to the next.
  Counts Settled() {
    Counts last = Now();
    for (int second = 0; second < 60; ++second) {
      Advance(1s);
      const Counts now = Now();
      if (now == last) return now;
      last = now;
    }
    ADD_FAILURE() << "the counts did not settle";
    return last;
  }
  // What is kept for reuse holds as many as were last in use at once, which the order of events decides: closed windows
  // kept for a quick reopening and pooled copies such as a battle's damage numbers.
  static void DropWhatIsKeptForReuse() {
    UIManager::Instance().ClearAllCachedWindow();
    AC_UI::Container().ClearGameObjectPool();
  }
  static Counts Now() {
    return {Node::LiveCount() - Template::PrototypeNodeCount(), engine::detail::Flow::Count(),
            static_cast<int>(TimerManager::Instance()->GetCurrentList().size()), LiveEventHandlers()};
  }
};

TEST_F(LifetimeJourney, LoggingOutAndInAgainLeavesNothingBehind) {
  // The first sessions show, one a session, the buttons that the new role has unlocked, in a box that waits for the
  // player; once the server has heard of them all, every session is like the next.
  BootIntoTheCity();
  PastTheFirstVersionCheck();
  LogOutAndIn();
  for (int session = 0; session < 10; ++session) {
    Settled();
    if (UIManager::Instance().WindowCount() == 1) break;  // the main screen alone: no box waits
    LogOutAndIn();
  }
  const Counts first = Settled();
  const int rounds = Rounds("LIFETIME_LOGINS", 200);
  for (int round = 1; round < rounds; ++round) {
    LogOutAndIn();
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ(Settled(), first) << "after " << rounds << " log-ins";
}

// Every window, opened as a pop-up with no arguments and closed again: one that needs what it was not given may refuse
// or show nothing, but none may crash, keep an input mask up or leave something running once closed.
TEST_F(LifetimeJourney, OpeningAndClosingEveryWindowLeavesNothingBehind) {
  AllowError("");  // a window opened without its arguments may log that it lacks them
  // Opened by its name alone, as no link opens it, the notice of what opened shows the notices waiting, which its
  // showing takes.
  AllowStale("UnlockBtnWindow");
  BootIntoTheCity();
  std::vector<std::string> windows = EveryWindow();
  ASSERT_GT(windows.size(), 100u);
  if (const char* only = std::getenv("LIFETIME_WINDOW")) windows = {only};
  // A long run in pieces side by side: LIFETIME_WINDOW_SHARD=k/n keeps every n-th window from the k-th on.
  if (const char* shard = std::getenv("LIFETIME_WINDOW_SHARD")) {
    int piece = 0, pieces = 0;
    ASSERT_EQ(std::sscanf(shard, "%d/%d", &piece, &pieces), 2) << "LIFETIME_WINDOW_SHARD is k/n, not " << shard;
    ASSERT_TRUE(pieces > 0 && piece >= 0 && piece < pieces) << "LIFETIME_WINDOW_SHARD " << shard;
    std::vector<std::string> kept;
    for (size_t index = static_cast<size_t>(piece); index < windows.size(); index += static_cast<size_t>(pieces)) {
      kept.push_back(windows[index]);
    }
    windows = std::move(kept);
  }
  const auto openAndClose = [&](const std::string& name) {
    const int before = UIManager::Instance().WindowCount();
    try {
      UIManager::Instance().OpenWindowByStrAndParam(name, {}, kPopUp);
    } catch (const std::exception& error) {
      ADD_FAILURE() << name << " threw on opening: " << error.what();
    }
    Frame(2);
    // What it opened on top of itself goes too.
    for (int tries = 0; tries < 10 && UIManager::Instance().WindowCount() > before; ++tries) {
      if (const Ref<WindowBase> top = UIManager::Instance().ReturnPeekWin()) top->FinishWindow();
      Frame(2);
    }
    EXPECT_EQ(UIManager::Instance().WindowCount(), before) << name << " left windows open";
    const Ref<UICanvasRoot> root = UICanvasRoot::Instance();
    EXPECT_FALSE(root && root->MaskGo && root->MaskGo->ActiveInHierarchy()) << name << " left the input mask up";
    EXPECT_TRUE(InCity()) << "after " << name;
  };
  PastTheFirstVersionCheck();
  for (const std::string& name : windows) {
    openAndClose(name);
    if (HasFatalFailure()) return;
  }
  DropWhatIsKeptForReuse();
  const Counts first = Settled();
  const int rounds = Rounds("LIFETIME_WINDOW_ROUNDS", 2);
  for (int round = 1; round < rounds; ++round) {
    for (const std::string& name : windows) openAndClose(name);
  }
  DropWhatIsKeptForReuse();
  EXPECT_EQ(Settled(), first) << "after " << rounds << " rounds of " << windows.size() << " windows";
  EXPECT_TRUE(InCity());
}

// A live battle that the player leaves by the battle's own exit, back to the city, time after time.
TEST_F(LifetimeJourney, EnteringAndLeavingABattleLeavesNothingBehind) {
  BootIntoTheCity();
  PastTheFirstVersionCheck();
  const auto enterAndLeave = [&] {
    server->RunCommand("battle");
    ASSERT_TRUE(RunUntil([] { return GameplayController::IsUpdating() && GameplayContext::IsInit; }, 30s))
        << AllTexts();
    Advance(2s);
    ASSERT_TRUE(RunUntil([this] { return CanTap("GameplayHud/exit"); }, 10s)) << WhyNotTappable("GameplayHud/exit");
    Tap("GameplayHud/exit");
    ASSERT_TRUE(RunUntil([this] { return CanTap("MsgWindow/ConfirmBtn"); }, 10s)) << AllTexts();
    Tap("MsgWindow/ConfirmBtn");
    ASSERT_TRUE(RunUntil([] { return !GameplayController::IsInBattle() && InCity(); }, 60s)) << AllTexts();
    EXPECT_EQ(UIManager::Instance().WindowCount(), 1) << AllTexts();
  };
  enterAndLeave();
  if (HasFatalFailure()) return;
  DropWhatIsKeptForReuse();
  const Counts first = Settled();
  const int battles = Rounds("LIFETIME_BATTLES", 13);
  for (int battle = 1; battle < battles; ++battle) {
    enterAndLeave();
    if (HasFatalFailure()) return;
  }
  DropWhatIsKeptForReuse();
  EXPECT_EQ(Settled(), first) << "after " << battles << " battles";
}

}  // namespace
}  // namespace game
