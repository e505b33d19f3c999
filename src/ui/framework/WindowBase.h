#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/Prelude.h"
#include "engine/scene/Component.h"
#include "ui/widgets/BindableProperty.h"

namespace engine {
class Button;
class Canvas;
class CanvasRaycaster;
}  // namespace engine

namespace game {

class PagedListView;

enum class WindowStatus { Start, Active, End, Hide, Destroyed };

/// What becomes of a window that leaves the stack.
enum class UICacheType {
  LRU,      ///< Cached until too many are.
  Fixed,    ///< Cached for good.
  NoCache,  ///< Destroyed.
};

/// All but `None` play the same opening bounce.
enum class GUIAnimType {
  None,
  PunchScale,
  OutBounce,
  alphainout,
  alphain,
  linedownback,
  scaleoutback,
  LeftInRightOut,
  RightInLeftOut,
  LeftIn,
  RightIn,
  LeftInLeftOut,
  RightInRightOut,
};

/// Base of every window. Its template bears the class's name, and `UIManager` opens it. Override the hooks; a window
/// that overrides one of the engine's steps instead replaces all that this class does in that step.
class WindowBase : public Component {
  REFLECTED;

  Ref<Node> mainRoot;
  Ref<Node> maskLayer;
  WindowStatus winStatus = WindowStatus::Start;
  GUIAnimType windowAnimType = GUIAnimType::None;
  UICacheType CacheType = UICacheType::LRU;
  /// A part of a screen (a form of the sign-in, a bar over a battle or the map): only that screen opens and closes it,
  /// so a link or notice that names it opens nothing.
  bool PartOfScreen = false;
  Ref<Canvas> canvas;
  Ref<CanvasRaycaster> graphicRaycaster;
  /// The lowest sorting order it takes, whatever its place in the stack: a window that lies over the whole game and
  /// the root canvas's layers (the store's sheet) stays there when other windows open.
  int LeastOrder = 0;
  /// It hides the windows below it while it stands shown in the stack (a screen with a scene of its own behind it):
  /// set through `UIManager::CoverWindowsBelow`, which decides again at every change of the stack what is drawn.
  bool CoversWindowsBelow = false;
  /// The sorting order that its place in the stack gives it.
  BindableProperty<int> Order;
  /// Counts its openings among all windows', so that two openings of one cached instance tell apart.
  uint64_t Opening = 0;
  /// What its last opening gave it when its name and parameters were all (a link, a notice, a plain opening): opened
  /// so again it shows what it shows afresh. None when its opener set it up by code.
  std::optional<List<std::string>> OpenedWith;

  virtual std::string_view WinName() const;

  /// Once per instance, before the first `DoEnable`.
  virtual void OnAwake();
  /// Once per instance, in its first frame.
  virtual void OnStart();
  /// Each time it is shown: opened, taken from the cache or restored.
  virtual void DoEnable();
  virtual void DoDisable();
  /// It is the top window again.
  virtual void DoReactive();
  /// Another window opened above it.
  virtual void DoDisactive();
  /// Closes it. An override calls this one first.
  virtual void FinishWindow();
  /// Reads what it shows again, as its opening read it, while it is open: the line came back, a reply came after its
  /// wait gave up, or a day turned. A re-read asks for data only: what an opening does once (a mark, a tutorial step,
  /// a greeting, an unlock's notice) checks `IsReadingAgain()` and is left to a real opening.
  void ReadAgain();
  /// True while `ReadAgain` runs its hooks.
  bool IsReadingAgain() const;
  /// Where the call that opens it asks for what it shows (its parameters by name, its opener's `Show(id)`), not its
  /// showing: that call says here how to ask again, and read again it asks so once shown again. Each opening forgets
  /// the last opening's.
  void AsksOnOpening(Callback<void()> ask);
  /// True while what it shows is out of date and it asks again by itself within moments (a count-down that ran out
  /// and waits its grace before it asks): what it shows then is about to change, as a reply awaited would change it.
  virtual bool WillAskAgain() const { return false; }
  /// Receives the parameters of an opening by name.
  virtual void DynamicCall(const List<std::string>& param);
  /// Drops the floating tips that still wait; runs first whenever it is shown. The two HUD windows let them run on.
  virtual void CloseTipsItem();
  virtual void CloseTouchEffect();

  void HideWindow();
  void RestoreWindow();
  /// Scales its framed root, or the whole window when it has none.
  void ScaleWindow(float scale);

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// What `ReadAgain` runs, with `IsReadingAgain()` true throughout: by default it is shown again (`DoDisable`, then
  /// `DoEnable`) and asks as its opening asked (`AsksOnOpening`), each of its tab groups is given again the tab the
  /// player had chosen where that tab still stands, and each page that the player turned to is turned to again
  /// (`TurnedPage`), and each pager stands again at the page it stood at; a window that keeps another part as the
  /// player left it overrides it to read that part.
  virtual void ReadWhatItShows();

  bool _awakeCalled = false;
  bool _enableCalled = false;

 private:
  /// A press of one of its buttons that sent nothing, then or after a wait, and opened or closed no window but showed
  /// or hid parts of it (a page, a panel): what those parts were before it. Shown again, a window starts at its first
  /// page, and where one of those parts is back as it was, the button's handlers run again, in the order the player
  /// last pressed them.
  struct TurnedPage {
    uint64_t opening = 0;
    Ref<Button> button;
    uint64_t claims = 0;  // what its presses had sent by the end of the press
    std::vector<std::pair<Ref<Node>, bool>> before;
  };
  friend struct PagesTurned;
  void TurnThePagesAgain();
  /// Puts each pager back on the page it stood at before the re-read, once what the re-read drew at the frame's end
  /// is in place: a page that the player's drag turned, which no press runs again.
  Task<> KeepThePagers(std::vector<std::pair<Ref<PagedListView>, int>> pages);

  bool readingAgain_ = false;
  Callback<void()> openingAsks_;
  std::vector<TurnedPage> turned_;
};

}  // namespace game
