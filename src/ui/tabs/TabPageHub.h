#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace engine {
class Text;
}

namespace game {

class CommonTabPageWindow;

/// How a page's openness and badge are found.
enum class TabCaseCodeEnum { None = 0, Dial = 1, WeeklyGoal = 2 };

/// Page codes of the business activities.
struct BusinessActivity {
  static constexpr int DialCode = 62;
  static constexpr int PrayCode = 63;
  static constexpr int SevenDayCode = 72;
  /// The parent of the ranked races' pages.
  static constexpr int RankListCode = 73;
};

/// Which host window shows each tab page, and how the page is added to it. Built from the tables at start-up.
class TabPageHub {
 public:
  struct Register {
    int PageCode = 0;
    std::string WinName;
    Callback<void(int pageCode, Ref<CommonTabPageWindow> win)> RegisterAction;
    float sortIndex = 0;
  };

  /// Pages that a patch adds; merged by `Init` with the order they were given.
  static List<Register>& HotRegisters();
  static Event<>& onRegistsChange();

  static void Init();
  static const List<Register>& Registers();

  /// Opens the page's host window at that page.
  static void Open(int pageCode);
  /// Opens the window at its first open page; nothing when none is open.
  template <class T>
  static void Open() {
    Open(T::Reflection().Name());
  }
  static void Open(std::string_view winName);
  static void AddPagesFromHub(Ref<CommonTabPageWindow> win);
  static bool IsOpen(int pageCode, TabCaseCodeEnum caseCode);
  /// The badge type of a page's tab; 0 for none.
  static int GetRedPoint(int pageCode, TabCaseCodeEnum caseCode);
  /// For the patch module: false unless it replaces the registers itself.
  static bool Refresh(const List<Register>& registers);
};

/// The layout of every tab window: title, tab buttons, page area and loading symbol.
class TabPageRoot : public Component {
  REFLECTED;

  Ref<Text> Title;
  Ref<Node> ButtonNode;
  Ref<Node> LoadingSymbol;
  Ref<Node> PageNode;
  Action ClickBackBtnAction;

  void OnClickBackBtn();
};

}  // namespace game
