#pragma once

#include <any>

#include "ui/framework/WindowBase.h"
#include "ui/tabs/TabPageHub.h"

namespace game {

class TabPageWindowButton;
namespace AC_UI {
enum class Items;
}

/// The base of the tabbed windows. Its pages come from `TabPageHub`; a page's content is made when it is first
/// shown, and waits until the page says it is ready. While a page loads, tabs and the back button do nothing.
class CommonTabPageWindow : public WindowBase {
  REFLECTED;

  /// What the root component of a page template implements.
  class ITabPagePrefab {
   public:
    virtual ~ITabPagePrefab() = default;
    /// Once, just after the content was made.
    virtual void OnAddPage(int pageCode, const std::any& param) = 0;
    /// Prepares the page; false stays on the page before.
    virtual Task<bool> WaitForShow() = 0;
    virtual bool AllowExit() = 0;
  };

  /// A page that reloads when its window comes back to the top while it is shown, as the task pages do.
  class IReactivePage {
   public:
    virtual ~IReactivePage() = default;
    virtual void OnReactive() = 0;
  };

  struct TabPage {
    int PageCode = 0;
    /// The group's code; 0 for a page of its own.
    int ParentCode = 0;
    Ref<Node> Content;
    Ref<TabPageWindowButton> Button;
    Ref<TabPageWindowButton> ParentButton;
    std::any param;
    std::string prefab;
  };

  /// The text id of the title.
  int TitleNameCode = 0;
  Ref<game::TabPageRoot> TabPageRoot;
  Event<> OnReactive;

  void OnAwake() override;
  void DoDisable() override;
  void DoReactive() override;
  void DoDisactive() override;
  void DynamicCall(const List<std::string>& param) override;
  /// The shown page prepares itself again, as it did when it was shown; the window and its tabs stay. Where the page
  /// that the opening asked for never came (its answer lost or late), it is shown now, as a fresh opening shows it.
  void ReadWhatItShows() override;

  void AddPageByCode(int pageCode, int parentCode, int nameId, std::string_view prefab, std::any param,
                     TabCaseCodeEnum caseCode);
  /// The template given by its catalog entry.
  void AddPage(int pageCode, int parentCode, int nameId, AC_UI::Items prefab, std::any param, TabCaseCodeEnum caseCode);
  Task<> ShowPage(int pageCode);
  void OnClickParentButton(int parentCode);
  void OnClickClose();
  bool CurrentPageIsAllowExit() const;
  template <class T>
  Ref<T> GetPage() const {
    for (const TabPage& page : _pages) {
      if (!page.Content) continue;
      if (const Ref<T> found = page.Content->Get<T>()) return found;
    }
    return {};
  }
  bool IsLoading() const { return _isLoading; }
  void SetIsLoading(bool loading);
  void ShowOrClosePageNode(bool show);
  void UpdateButtonState();
  /// Each top-level button with the buttons of its group (none for a page of its own), in the order of the pages.
  using ButtonTree = List<std::pair<Ref<TabPageWindowButton>, List<Ref<TabPageWindowButton>>>>;
  ButtonTree GetButtonTree() const;
  void AddContentToWindow(TabPage& page);
  void CallOnAddPage(int pageCode, Ref<Node> content, const std::any& param);

  int CurrentPageCode() const { return _curPageCode; }
  List<TabPage>& Pages() { return _pages; }

  void DoReactiveHot();
  void DoDisactiveHot();

 private:
  TabPage* FindPage(int pageCode);
  /// Whether the page has its content or the content pack has its template.
  static bool CanShow(const TabPage& page);
  /// Whether the page's tab (or its group's) is open.
  static bool IsOffered(const TabPage& page);
  void ShowRefusalTip() const;
  Task<> ReadThePageAgain(int pageCode);
  // The loading symbol shows while a page loads, unless the one waiting view of the screen shows already.
  void ShowLoadingSymbol();
  /// The page of that code, or the first that can show in its place; false where none can.
  bool ShowPageOrTheNext(int pageCode);
  /// With no page on show, the page being shown or else the opening's is shown as a fresh opening shows it; while a
  /// page loads, this waits for the load's end.
  void ShowWhatTheOpeningMeant();
  /// A re-read asked for while a page loaded is made now that the load has ended, whatever it brought.
  void ReadWhatWasHeld();
  /// Whether that page's content is the one on show.
  bool PageShows(int pageCode) const;

  int _curPageCode = 0;
  // The page whose content is on show: the tabs highlight it, not one that is still loading.
  int _shownPageCode = 0;
  int _openedAtCode = 0;  // the page that the opening asked for
  List<TabPage> _pages;
  bool _isLoading = false;
  bool _readWhenLoaded = false;
};

/// The daily activities. Adds nothing to its base.
class DailyActivityWindow : public CommonTabPageWindow {
  REFLECTED;
};

/// The opening activities and the ranked races. Adds nothing to its base.
class OpeningActivityWindow : public CommonTabPageWindow {
  REFLECTED;
};

}  // namespace game
