#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "support/ScreenTest.h"

namespace engine {
class Button;
class Node;
}  // namespace engine
namespace game {
class WindowBase;
}

namespace test {

/// What a window shows a player, by each control's path under the window: every shown text, every button (shown,
/// greyed or not, what it reads) and every badge. Counts that run with the clock (a count-down) read as "#".
using ShownState = std::map<std::string, std::string>;

/// With `scrolled` false, what lies in a scrolling list is left out: which of its rows show follows where it was
/// scrolled to, which an opening afresh does not keep.
ShownState ShownStateOf(const engine::Ref<engine::Node>& window, bool scrolled = true);

/// The text with each count that runs with the clock read as "#": a clock (00:29:35), a count of seconds (1439s) and
/// a span in words ("4d 23h 59m"), which move between two readings a moment apart.
std::string WithoutRunningTime(const std::string& text);

/// The window that the player sees on top: the highest of the stack's windows that are shown and not finished.
engine::Ref<game::WindowBase> TopWindowShown();
/// While a reply is awaited, or the window is to ask again by itself within moments, what it shows is on its way.
bool AwaitsItsData(const engine::Ref<game::WindowBase>& window);

/// The controls whose state differs, one a line with both values; empty when the two agree.
std::string Differences(const ShownState& shown, const ShownState& afresh);

/// Whether the window on top shows what the same window shows opened afresh on the same state, and what it needs to
/// know for that, kept by each window's opening (`WindowBase::Opening`, so that a cached window opened again starts
/// afresh): which windows a press has chosen something in, the tap that opened a window set up by code, and the taps
/// that only moved about inside a window, which its fresh copy is given again.
///
/// A press chose something in a window where the window it went to changed without sending (a tab, a row, a field, a
/// slider, a back that steps back inside it): an opening afresh keeps none of that. A plain button that sent and left
/// its window as it was when the press was over asked the server, and once every request it sent has been answered
/// the window shows what the same window shows opened afresh with only the taps that navigated in it: a window that
/// keeps what it showed before its own answer is the fault this looks for. So does a window that the answer to a plain
/// button of another window changed. A tap at a control named by its path that left the same window on top
/// navigated, or chose with a question (a tab that asks for its page): it is given again to the fresh copy in the same
/// order, the question answered by the server, and the comparison is skipped where that tap no longer reaches its
/// control, sends where it sent nothing, or changes what the server keeps. Where what a tap sent changed what the
/// server keeps and the window (a claim, an upgrade), the window also shows what the tap did (the gains), which no
/// fresh copy shows; where it was a tap with no button or no tap, it may have chosen in a way no tap gives again;
/// neither is compared. Whatever a window shows changed in an action with a press that did not ask the server (a
/// picker's choice shown in the window under it) counts as chosen, since no tap of its own gives it again. A row
/// opens again what it opened while it shows what it showed. Waiting, a push, the line, a new day and an opening leave
/// a window as the player left it. A press's change that came only while a comparison waited for its window to settle
/// came before the next press in it; nothing is compared over a line that went down or was made again meanwhile.
///
/// What is no state of the window is left out: a running clock reads as "#"; a tween or an answer on its way is waited
/// out, each side read twice half a second apart and skipped where the two readings differ (a fresh copy given taps
/// again, until two readings agree within 2 s: a page that a tap slides in takes a moment more); a tap whose
/// window changed only after its action (a page that slides in), also as the window settles to be compared, is given
/// again as one that changed it at once, and such a press that no tap gives again chose in it; and a
/// control that differs
/// between two fresh openings and a read 3 s later (a tip or an offer drawn at random, an effect that plays) is a draw,
/// not what the window was told. An opening that adds to what the next one shows (the court logs a visit) is
/// remembered by name and not compared from then on. A list's window that picked its first entry itself as it opened
/// keeps that pick as its list is sorted again under it, where a fresh copy picks the new first: where no press chose
/// in the window, a tap at one of the fresh copy's rows that makes it show what the window shows agrees with it.
class FreshWindows {
 public:
  explicit FreshWindows(ScreenTest& test) : test_(test) {}

  /// An action of the player begins: what each window shows, what is on top and what went over the line, to tell
  /// at its end what the action changed.
  void BeginAction();
  /// The press of the action under way goes to the node (to what lies at the point): its window and each window that
  /// holds it (a tab's page in its window) are pressed. `path` names a tap's control, which a fresh copy can be given
  /// again.
  void Pressing(const engine::Ref<engine::Node>& node, const std::string& path = {});
  /// What lies at the point now takes a turn of the action under way (a wheel's).
  void Pressing(engine::Vec2 point, const std::string& path = {});
  /// A press of the action under way is on its way: it is noted where the frame delivers it (`Landed`), which may be
  /// another control than lies there now (the figure that a wait going down as the frame runs uncovers). `path` names
  /// a tap's control, which a fresh copy can be given again.
  void PressComing(const std::string& path = {});
  /// A press of the action under way landed on the node, none where it landed on nothing, as the input delivered it.
  void Landed(const engine::Ref<engine::Node>& node);
  /// The button that the last press of the action under way landed on, where it landed on one.
  engine::Ref<engine::Node> ButtonLandedOn() const { return landedButton_; }
  /// The action under way is a tap at the spot, whatever takes it: a tap that opens nothing of its own (a building
  /// that raises its menu) may be the first of a chain of taps that opens a window.
  void Tapping(const Spot& spot) { tapNow_ = spot; }
  /// A press of the action after its first (a quick tap's second): the action is no tap that a fresh copy is given.
  void NotOneTap() { tapNow_.reset(); }
  /// The presses at a point that the action under way has noted so far.
  int PressesInAction() const { return presses_; }
  /// Whether a tap that sent, given again to a fresh copy, may ask the server again: a run that plays on after the
  /// comparison (the monkey) gives none, so that no comparison asks or acts for the player.
  bool givesSentTapsAgain = true;
  /// A frame of the action under way has run: each window that it brought on top may be what its tap opened, also
  /// where another comes over it by the end of the action; one that a tap at the control does not open again is not
  /// compared.
  void Watch();
  /// The action ended; `tapped` is the control that it tapped once, which opens again what it opened on top.
  void EndAction(const std::optional<Spot>& tapped);
  /// A frame begins: a window that came on the stack since the last frame ended was opened by the test's code, not by
  /// anything that a frame ran (a tap, an answer, a push).
  void FrameBegins();
  void FrameEnded();
  /// Whether an action has begun and not ended.
  bool InAction() const { return inAction_; }

  /// The window's opening is not compared, for the reason given (open while the server refused).
  void Exclude(uint64_t opening, std::string why) { excluded_.try_emplace(opening, std::move(why)); }
  bool Touched(uint64_t opening) const { return touched_.contains(opening); }
  /// Why the opening counts as chosen in, where it does.
  std::string WhyTouched(uint64_t opening) const {
    const auto why = touched_.find(opening);
    return why == touched_.end() ? std::string() : why->second;
  }
  /// Opened by neither its name and parameters nor a tap that can be repeated.
  bool CannotOpenAgain(const game::WindowBase& window) const;

  /// The top window against a fresh opening of it as it was opened: empty when they agree, else each differing
  /// control with both values. Skipped (with the reason counted in `skipped`) where it cannot be compared; then the
  /// window is left open, else the fresh copy is.
  std::optional<std::string> CompareTheTop();

  /// What each window of the stack shows, by its opening.
  static std::map<uint64_t, ShownState> OpenWindows();

  /// Where there is a server: starts watching what it keeps of the lord, and gives what tells whether anything
  /// changed there since beyond what follows the clock. A tap that sent is given again to a fresh copy only so.
  std::function<std::function<bool()>()> watchTheServer;
  /// The same, of what the lord holds, the client's own marks of what it has shown aside. A window whose opening tap
  /// sent and changed what the lord holds (a wish's draw, a purchase's gains) opens again only by acting again: it is
  /// not opened again.
  std::function<std::function<bool()>()> watchWhatTheLordHolds;
  /// Where there is a server: how many times the client has signed in to it so far. A comparison over which the line
  /// went down or was made again is none: the fresh copy asked over a line that was gone, or was read again with it.
  std::function<int()> linesMade;
  /// Whether a tap given again to a fresh copy changed what the server keeps: what the windows below show was not
  /// what they were told, and they are not compared.
  bool ActedOnTheServer() const { return actedOnTheServer_; }

  int compared = 0;
  std::map<std::string, int> comparedByName, unsettled, drawn;
  std::map<std::string, int> skipped;  // "why: window" and how often

  void Skip(const std::string& name, const std::string& why) { ++skipped[why + ": " + name]; }

 private:
  // The game server's line as the client has it: its state and how often it was made.
  struct Line {
    int state = -1;
    int made = 0;
    bool operator==(const Line&) const = default;
  };
  Line LineNow() const;
  // `readings` more readings half a second apart may follow the first before two agree.
  std::optional<ShownState> Settled(const engine::Ref<game::WindowBase>& window, int readings = 1);
  engine::Ref<game::WindowBase> OpenAgain(const engine::Ref<game::WindowBase>& window);
  // What the row showed as the press of the action came to it, or shows now where the press went elsewhere.
  ShownState ShownAtThePress(const engine::Ref<engine::Node>& row) const;
  // Whether the row that opened it, where a row did, stands and shows the record that it showed then.
  bool RowStillShows(uint64_t opening) const;
  // How the opening came, for a reason it was not compared: by the test's code, a chain, a tap or its name.
  std::string HowOpened(uint64_t opening) const;
  // Gives the fresh copy the taps that navigated or chose in the window it stands for, in order; why not, where one
  // does not take, sends where it sent nothing, or changes what the server keeps. The copy, which stays open where
  // one does not take, counts as its own only the taps that it took.
  std::string GiveTheTapsAgain(uint64_t from, uint64_t to);
  // Opens the window afresh and gives it its taps: what differs, none with `why` where it cannot be compared, and
  // `settled` once a fresh copy was read.
  std::optional<std::string> AgainstAfresh(const engine::Ref<game::WindowBase>& window, const ShownState& shown,
                                           std::string& why, bool& settled);
  // Whether a tap at one of the fresh copy's rows makes it show what the window shows: the entry that the window
  // picked itself at its opening and kept as its list was sorted again.
  bool PickedItself(const engine::Ref<game::WindowBase>& copy, const ShownState& shown);
  // The taps that open the window again from what stands now: those that opened each window or menu it was opened
  // from that no longer stands, then its own opener's.
  std::vector<Spot> ChainOf(uint64_t opening, const std::map<uint64_t, ShownState>& open, int depth = 0) const;
  // Whether the taps that open it again from what stands now include one that changed what the server keeps.
  bool OpenedByAnAct(uint64_t opening, const std::map<uint64_t, ShownState>& open, int depth = 0) const;

  ScreenTest& test_;
  bool inAction_ = false;
  int presses_ = 0;
  int coming_ = 0;          // presses announced and not yet delivered
  std::string comingPath_;  // and the path of the tap that the next of them is
  engine::Ref<engine::Node> landedButton_;
  void Noted(const engine::Ref<engine::Node>& hit, const std::string& path);
  uint64_t topBefore_ = 0, sentBefore_ = 0;
  std::map<uint64_t, ShownState> before_;
  std::set<uint64_t> pressed_;                   // the openings that the action under way pressed
  std::map<uint64_t, std::string> tappedPaths_;  // and the path of its tap, where it was one by path
  std::map<uint64_t, std::string> touched_;      // openings that a press chose something in, and how
  struct Given {
    std::string path;                // the control by its path, or where no path names it alone,
    engine::Ref<engine::Node> node;  // the control itself
    ShownState row;                  // and what its row showed, where it is in one
    bool sent = false;               // a choice that asked the server (a tab that asks for its page)
  };
  std::map<uint64_t, std::vector<Given>> navigated_;  // the taps that navigated or chose, by opening
  struct Later {
    std::optional<Given> tap;  // none for a press that no path or control gives again
    ShownState shown;          // what its window showed as the press's action ended
  };
  std::map<uint64_t, Later> showsLater_;  // a press whose window had not changed by the end of its action, by opening
  std::map<uint64_t, Spot> openedBy_;     // the tap that opened a window, by its opening
  std::map<uint64_t, engine::Ref<engine::Node>> openerAtPoint_;  // and, for a tap at a point, the control it took
  engine::Ref<engine::Node> pressedAtPoint_;                     // the control that the last press at a point came to
  ShownState pressedLook_;                                       // and what it showed of its record then
  struct Look {
    engine::Ref<engine::Node> node;
    ShownState shown;
  };
  std::map<uint64_t, Look> openerLook_;  // the control that opened a window and what it showed as it was pressed
  struct Row {
    engine::Ref<engine::Node> node;
    ShownState shown;  // when it was pressed
  };
  engine::Ref<engine::Node> pressedRow_;          // the row that the press of the action under way came to
  ShownState pressedRowShown_;                    // and what it showed then
  std::map<uint64_t, Row> rows_;                  // the row that opened a window, by its opening
  std::map<uint64_t, std::vector<Spot>> chains_;  // the taps before it that opened nothing of their own
  std::map<uint64_t, uint64_t> openedFrom_;       // and the window on top when it was opened
  std::set<uint64_t> openedByAnAct_;              // openings whose tap changed what the server keeps
  std::optional<Spot> tapNow_;                    // the tap of the action under way
  std::set<uint64_t> cameOnTop_;                  // and the windows that it brought on top
  std::vector<Spot> chain_;  // taps since the top last changed that opened no window and sent nothing
  uint64_t chainFrom_ = 0;   // the top they were given on
  std::string whyNotAgain_;  // why the last opening again failed, where it is not that nothing opened
  // Openings that a press of a plain button sent from, and the button whose requests
  // must all have been answered before the window is compared with a fresh copy that is given none of its sends.
  std::map<uint64_t, engine::Ref<engine::Button>> answered_;
  std::map<uint64_t, ShownState> beforeItsAnswer_;  // what a window of answered_ showed as its press ended
  std::map<uint64_t, std::string>
      choseAndSent_;  // openings where what sent may also have chosen in the window, and why
  std::map<uint64_t, std::string> excluded_;
  std::set<std::string> addsOnOpening_;  // windows whose opening adds to what the next one shows
  std::set<uint64_t> atFrameEnd_;        // the openings on the stack when the last frame ended
  bool actedOnTheServer_ = false;
  std::function<bool()> serverWatch_;        // what the server kept when the action under way began
  std::function<bool()> holdsWatch_;         // and what the lord held
  std::set<uint64_t> byCode_;                // openings that the test's code made between frames
  std::map<uint64_t, std::string> setUpBy_;  // how a window that cannot be opened again came: by a row, by code
  void Touch(uint64_t opening, std::string why) { touched_.try_emplace(opening, std::move(why)); }
};

}  // namespace test
