#include <cstdlib>

#include "LoggedInJourney.h"
#include "common/time/TimerManager.h"
#include "engine/core/EventStats.h"
#include "engine/tasks/Task.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/WindowBase.h"

namespace game {
namespace {

// What a leak grows: nodes, running tasks, timers and the handlers added to events.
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
  static Counts Now() {
    return {Node::LiveCount(), engine::detail::Flow::Count(),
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

TEST_F(LifetimeJourney, OpeningAndClosingWindowsLeavesNothingBehind) {
  BootIntoTheCity();
  static std::vector<const char*> kWindows = {"BackPackWindow", "HospitalWindow", "FurnaceWindow",
                                              "AuxiliaryToolWindow", "SoldierCampWindow"};
  if (const char* only = std::getenv("LIFETIME_WINDOW")) kWindows = {only};
  const auto openAndClose = [&](const char* name) {
    UIManager::Instance().OpenWindowByStrAndParam(name, {}, kPopUp);
    Frame(2);
    if (const Ref<WindowBase> window = UIManager::Instance().FindWindow(name)) window->FinishWindow();
    Frame(2);
  };
  PastTheFirstVersionCheck();
  for (const char* name : kWindows) openAndClose(name);
  const Counts first = Settled();
  const int openings = Rounds("LIFETIME_WINDOWS", 1000);
  Counts half{};
  for (int i = std::ssize(kWindows); i < openings; ++i) {
    openAndClose(kWindows[i % kWindows.size()]);
    if (i == openings / 2) half = Settled();
  }
  const Counts last = Settled();
  EXPECT_EQ(half, first) << "after " << openings / 2 << " windows";
  EXPECT_EQ(last, first) << "after " << openings << " windows";
  EXPECT_TRUE(InCity());
}

}  // namespace
}  // namespace game
