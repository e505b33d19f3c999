#pragma once

#include <functional>
#include <map>

#include "ui/framework/WindowBase.h"

namespace game {

class GameObjectPool;
class UICanvasRoot;

/// How a window opens over the one that was on top.
struct OpenFlags {
  bool loadMaskLayer = false;
  bool closeTop = false;
  /// Ignored with `closeTop`.
  bool hideTop = false;
};

/// Over a mask, with the window below still showing.
inline constexpr OpenFlags kPopUp{.loadMaskLayer = true};
/// Over a mask, hiding the window below.
inline constexpr OpenFlags kFullScreen{.loadMaskLayer = true, .hideTop = true};
/// Over a mask, closing the window below.
inline constexpr OpenFlags kReplaceTop{.loadMaskLayer = true, .closeTop = true};

/// The stack of open windows. Opening gives none when the window's condition refuses or its template is faulty.
///
///     if (const auto box = UIManager::Instance().OpenWindowReturnWin<MessageBoxWindow>(kPopUp)) box->Show(title,
///     text);
class UIManager {
 public:
  static UIManager& Instance();

  UIManager();

  /// The parent of every window in the stack.
  Ref<Node> root;
  Ref<game::UICanvasRoot> UICanvasRoot;

  /// Creates the root canvas if there is none yet.
  void Init();

  /// The first condition registered for a name wins. It runs at every attempt and may show a tip itself.
  void RegisterWindowsOpenCondition(std::string_view winName, Callback<bool()> func);
  bool CheckWindowsCondition(std::string_view winName) const;

  Ref<WindowBase> OpenWindowReturnWin(std::string_view winName, OpenFlags flags);
  template <class T>
  Ref<T> OpenWindowReturnWin(OpenFlags flags) {
    const Ref<WindowBase> window = OpenWindowReturnWin(NameOf(T::Reflection()), flags);
    if (window && !window.template As<T>()) ThrowWrongClass(T::Reflection());
    return window.template As<T>();
  }
  /// Calls `onWindowAwake` at once, if the window opened.
  template <class T, class OnWindow>
  void OpenWindow(OnWindow onWindowAwake, OpenFlags flags) {
    if (const Ref<T> window = OpenWindowReturnWin<T>(flags)) onWindowAwake(window);
  }
  template <class T>
  void OpenWindow(OpenFlags flags) {
    NotePlainOpening(OpenWindowReturnWin<T>(flags));
  }
  /// As a link or a notice opens a window, by its name alone: a part of a screen (`PartOfScreen` in its template) is
  /// refused with an error and nothing opens.
  void OpenWindowByStrAndParam(std::string_view windowName, const List<std::string>& list, OpenFlags flags);
  /// Its name was all that the opening gave it (`WindowBase::OpenedWith`).
  void NotePlainOpening(const Ref<WindowBase>& window);
  /// Whether the window of that name opens only with its screen.
  bool IsPartOfScreen(std::string_view winName) const;

  /// Hidden and finished windows count while they are in the stack.
  Ref<WindowBase> FindWindow(std::string_view winName) const;
  template <class T>
  Ref<T> FindWindow() const {
    return FindWindow(NameOf(T::Reflection())).template As<T>();
  }
  template <class T>
  void FinishWindow() {
    if (const Ref<WindowBase> window = FindWindow<T>()) window->FinishWindow();
  }

  /// Finishes every window above that one and returns it; none when it is not open.
  Ref<WindowBase> BackToWindow(std::string_view winName);
  template <class T>
  Ref<T> BackToWindow() {
    return BackToWindow(NameOf(T::Reflection())).template As<T>();
  }

  /// Keeps the window over every window opened after it until it leaves the stack, as the box that ends the session
  /// must stand over whatever opens late. Meanwhile an opening of that window's own kind gives none, so that nothing
  /// refills it.
  void KeepOnTop(Ref<WindowBase> window);

  /// The window hides the windows below it in the stack, or stops hiding them. Only the stack's order decides what is
  /// covered: a window that comes over it, or is brought back over it, is drawn and takes presses.
  void CoverWindowsBelow(WindowBase& window, bool cover);

  /// Every open window reads what it shows again (`WindowBase::ReadAgain`), bottom first.
  void ReadAgain();
  /// Releases the finished windows at the top and reactivates the one that comes up.
  void OnBackPressed();
  /// Releases the finished windows at the top and returns the one that comes up.
  Ref<WindowBase> ReturnPeekWin();
  /// Empties the stack without running the windows' closing hooks.
  void FinishAllWindow();
  void ClearAllCachedWindow();
  int WindowCount() const;
  /// How many openings all windows have had: one more whenever a window opens, also one taken from the cache.
  static uint64_t OpeningsSoFar();

 private:
  static std::string_view NameOf(const TypeInfo& type);
  [[noreturn]] static void ThrowWrongClass(const TypeInfo& type);
  static bool CanWindowDestroy(Ref<WindowBase> win);

  Ref<WindowBase> Top() const;
  Ref<WindowBase> KeptOnTop() const;
  Ref<WindowBase> LoadWinBase(std::string_view name);
  void AddWindow(Ref<WindowBase> win);
  void NoteOpening(const Ref<WindowBase>& window);
  void HandleTopWindow(Ref<WindowBase> topWindow, bool closeTop, bool hideTop);
  void LoadMaskLayer(Ref<WindowBase> win);
  void ResetOrderLayer();
  void DrawUncovered();
  void HandleGameObjectDestroy(Ref<WindowBase> win);
  void ClearDestroyedWindow();

  /// Bottom first.
  List<Ref<WindowBase>> windowList_;
  Ref<WindowBase> keptOnTop_;
  Ref<GameObjectPool> windowsPool_;
  std::map<std::string, Callback<bool()>, std::less<>> winConditions_;
};

}  // namespace game
