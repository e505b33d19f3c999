#pragma once

#include <set>

#include "assets/AC_Scenes.h"
#include "common/Prelude.h"
#include "protocol/Fwd.h"
#include "support/ScreenTest.h"

namespace sandbox {
class GameServer;
}

namespace test {

class FreshWindows;

/// Starts watching what the stand-in keeps of the lord signed in, and gives what tells whether anything there changed
/// since, beyond what follows the clock and the records that a first use begins.
std::function<bool()> WatchWhatItKeeps(sandbox::GameServer& server);
/// The same, but of what the lord holds: the client's own marks of what it has shown (a feature's unlock seen) aside.
std::function<bool()> WatchWhatTheLordHolds(sandbox::GameServer& server);

/// The client with the sample content and no server: containers, settings, sound, language (English), tables and the
/// root canvas. SCREEN_SIZE=2400x1080 changes the screen.
class ClientTest : public ScreenTest {
 public:
  ClientTest();
  ~ClientTest() override;

  /// What the label at that path reads, or the first label below it.
  std::string TextOf(std::string_view path) const;
  /// Whether any active label contains the words.
  bool Shows(std::string_view words) const;
  /// Every active label, one a line, for a failure's message.
  std::string AllTexts() const;
  /// The active labels at or below that path whose words do not all fit their box (cut, or ending in "…"), as they
  /// read; empty when everything reads whole.
  std::vector<std::string> CutTexts(std::string_view path) const;
  /// The active labels at or below that path that take a new line inside a word of letters or digits, as they read,
  /// with "|" where the line breaks; empty when every word stays on one line.
  std::vector<std::string> BrokenWords(std::string_view path) const;
  /// Plays until the condition holds, or fails the test saying what did not come and every label shown.
  bool Comes(std::string_view what, const std::function<bool()>& condition, Seconds limit = 20s);
  /// The day passes while the player stays in the game: the clock jumps to two seconds before the next midnight and the
  /// four seconds across it are played, so that what falls due at midnight happens as it would online.
  void PlayOnToMidnight();
  /// The clock jumps on as far while the player stays in the game; nothing between is played.
  void PlayOnFor(std::chrono::milliseconds jump);
  /// The server's clock goes on a day while the client's estimate of it, learnt as it logged in, stays on its day: the
  /// server's word of its new day is all that tells the client of it.
  void TurnTheServersDayAheadOfTheClientsClock(sandbox::GameServer& server);
  /// Taps with the server late: what the tap asks is answered 10 s on, and the tap's wait, which gives up after 8 s,
  /// has given up when this returns, the answer still to come.
  void TapAndOutlastTheWait(sandbox::GameServer& server, const Spot& spot);
  /// The window on top, closed and opened again as its opening opened it (`WindowBase::OpenedWith`) on the same state
  /// once what each asked for has come: the controls whose state differs, one a line with both values, and empty when
  /// they agree; what lies in a scrolling list is left out. A window that its opener set up by code, or that does not
  /// open again, is a failure of the test. With `open`, the top is closed and `open` opens it afresh as the player
  /// does.
  std::string TopAgainstAfresh(const std::function<void()>& open = {});

  /// Opens the bundle and what it depends on, as a load through the bundle manager does.
  void OpenBundle(const std::string& bundle);
  /// Opens the scene's bundle and loads it alone, as entering it does, so that windows are seen over what a player sees
  /// behind them.
  void LoadScene(game::AC_Scenes::Items scene);
  /// Loads the city scene, as entering the city after log-in does, and closes the notices that its HUD opens with; the
  /// managers must be logged in.
  void EnterCity();
  /// The HUD announces the features the player has reached, one notice at a time; each covers the city until it is
  /// closed.
  void DismissNotices();
  /// Lets opening animations end and, when PICTURE_DIR is set, writes the screen to "<name>.png" there.
  void Picture(std::string_view name);
  /// The same without letting anything move first: a state that passes within a few frames, such as a cover part way.
  void PictureOfThisFrame(std::string_view name);
  /// Switches the client's language at once, as a stored choice would at start-up, without the asking and log-out of
  /// the settings window.
  static void Speak(game::LanguageType language);

  /// Whether a button of that name is a window's own close or back.
  static bool IsCloser(std::string_view name);
  /// Whether the button's own click, as its window's template binds it, finishes that window: the Confirm that a
  /// result closes by, whatever it is named.
  static bool FinishesItsWindow(const engine::Ref<engine::Node>& button);
  /// Why a press would not come to the window on top now: to its own close or back, or else to one of its buttons (a
  /// box's first); while the tutorial's press layer is up, to the control that its step points at. Empty when it
  /// would, or when nothing stands on top to be pressed. What lies over it is named.
  std::string WhyTheTopDoesNotAnswer();
  /// A blocker that this test holds over the window on top on purpose, named by a part of what the check says lies
  /// over it (such as "WaitingView"), as `AllowError` names an error.
  void AllowBlocker(std::string what);
  /// A window that this test leaves showing what it was told on purpose (one that the server did not answer, or that
  /// a refused line left as it was), by its name, which the comparison at the test's end then skips.
  void AllowStale(std::string window);

 protected:
  /// For a fixture that starts the client itself: only the package, clock, screen and language are prepared.
  struct Unbooted {};
  explicit ClientTest(Unbooted);

  /// What start-up does before the managers exist, without its screens.
  void BootServices();
  /// After each frame: once the window stack has stood still for a moment and no request is pending, the window on
  /// top must answer (`WhyTheTopDoesNotAnswer`).
  void Step(float seconds) override;
  /// A frame of the client alone: the clock followed and the screen stepped, a server left as it is, without the
  /// checks and the window comparison that `Step` makes after it, which are the harness's work and not the client's
  /// (what a benchmark counts).
  void ClientFrame(float seconds);
  /// The window on top does not answer, for a reason that no `AllowBlocker` names: fails the test, once for each
  /// reason. A journey that reports its findings its own way overrides it.
  virtual void TopDoesNotAnswer(const std::string& why);
  /// A button sent while an earlier request of its own was out, or took a press that had just come under the
  /// pointer (`PressHold`): fails the test, naming the button and both requests.
  virtual void PressHoldBroken(const std::string& what);
  /// A cover, greyed control or busy mark that a press's flow keeps up is still held though a wait of that press gave
  /// up at its time-out (`engine::HeldWhileWaiting`): fails the test, naming the press.
  virtual void HeldPastItsWait(const std::string& what);
  /// Glides the city's camera, where there is one, until the point is in the middle of the screen.
  bool PanToward(engine::Vec2 point) override;

  /// At the end of the test, once it has passed: each window of the stack, from the top down, that no press has chosen
  /// anything in and that opens again as the player opened it, against the same window opened afresh on the same
  /// state (`FreshWindows`); a difference fails the test, naming the window and each control with both values.
  void TearDown() override;
  /// Each gesture is an action of the player, until the next one begins: what it pressed, and what its tap opened.
  void Gesturing(const engine::InputEvent& event, const Spot* tap) override;
  /// The path that finds the tapped control alone, which a fresh copy is given the tap at; empty where none does.
  std::string PathOf(const Spot& tap);
  /// Whether the server holds back its answers now (refuses, keeps silent, answers late): a window open meanwhile may
  /// not have been told what a fresh one is.
  virtual bool ServerHoldsBack() const { return false; }
  /// Whether a web server holds a request unanswered now: a wait that the request raised may stand meanwhile.
  virtual bool WebHoldsARequest() const { return false; }
  /// Where there is a server: starts watching what it keeps of the lord and gives what tells whether anything there
  /// changed since, beyond what follows the clock; none without a server.
  virtual std::function<bool()> WatchWhatTheServerKeeps() { return {}; }
  /// The same, of what the lord holds, the client's own marks of what it has shown aside; none without a server.
  virtual std::function<bool()> WatchWhatTheLordHolds() { return {}; }
  /// Where there is a server: how many times the client has signed in to it; none without one.
  virtual int LinesMade() const { return 0; }

  /// What the comparison with a fresh window knows of each opening (`FreshWindows`).
  FreshWindows& Fresh() { return *fresh_; }
  /// Whether gestures drive `fresh` and the stack is compared at the end; a journey that keeps its own schedule of
  /// actions and comparisons (the monkey) switches it off.
  bool comparesFreshness = true;

 private:
  /// What the check watches stand still: the window on top, the stack, the blockers and what the tutorial points at.
  struct StackState {
    const void* top = nullptr;
    int status = -1, windows = 0, waiting = 0;
    bool masked = false, layer = false, critical = false;
    const void* pointedAt = nullptr;
    bool operator==(const StackState&) const = default;
  };
  static StackState StackNow();
  static bool RequestPending();
  void WatchTheTop(float seconds);

  StackState stack_;
  double played_ = 0, stillSince_ = 0, checkedAt_ = -1;
  int stillFrames_ = 0, quietFrames_ = 0;
  std::string suspect_;  // what stopped a press at the last check
  std::vector<std::string> allowedBlockers_;
  std::set<std::string> reportedBlockers_;
  std::set<std::string> allowedStale_;
  std::optional<Spot> tapped_;  // the control that the action under way tapped
  bool tapComing_ = false;      // its tap is on its way: its button is the one where it lands
  std::unique_ptr<FreshWindows> fresh_;
};

}  // namespace test
