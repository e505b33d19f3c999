#include "ui/tabs/CommonTabPageWindow.h"

#include <set>

#include "assets/AC_UI.h"
#include "common/text/Parse.h"
#include "engine/scene/Reflect.h"
#include "engine/tasks/PressContext.h"
#include "engine/text/Text.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/WaitingView.h"
#include "ui/helpers/Dialogs.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/tabs/TabPageWindowButton.h"

namespace game {
namespace {

constexpr TextId kCannotLeavePage{10715}, kNoPageYet{19802};

}  // namespace

COMPONENT(CommonTabPageWindow, WindowBase, OPTIONAL(TitleNameCode, TabPageRoot));
COMPONENT(DailyActivityWindow, CommonTabPageWindow);
COMPONENT(OpeningActivityWindow, CommonTabPageWindow);

// ---- Hooks

void CommonTabPageWindow::OnAwake() {
  if (!TabPageRoot) {
    TabPageRoot = AC_UI::GetAsset<Node>(AC_UI::Items::TabPageRoot, node)->Get<game::TabPageRoot>();
    TabPageRoot->Title->SetText(ToLanguage(TitleNameCode));
  }
  // Made after the base looked for it, so that opening animations find the layout.
  if (!mainRoot) mainRoot = TabPageRoot->node->FindDeep("mainRoot", false);
  TabPageRoot->ClickBackBtnAction = {this, &CommonTabPageWindow::OnClickClose};
  ShowOrClosePageNode(false);
  TabPageHub::AddPagesFromHub(this);
  if (const Ref<UICanvasRoot> root = UICanvasRoot::Instance(); root && root->WaitingView)
    root->WaitingView->OnShownChanged.Add(this, &CommonTabPageWindow::ShowLoadingSymbol);
}

void CommonTabPageWindow::DoDisable() {
  WindowBase::DoDisable();
  // Hidden under a full-screen window the page stays the current one, so that it reloads when the window is back on
  // top; returned to the pool or destroyed, reopening at the same code shows it afresh.
  if (winStatus != WindowStatus::Hide) {
    _curPageCode = _shownPageCode = _openedAtCode = 0;
    _readWhenLoaded = false;
  }
}

void CommonTabPageWindow::DoReactive() {
  DoReactiveHot();
  OnReactive.Raise();
  const bool held = std::exchange(_readWhenLoaded, false);
  if (_isLoading || !PageShows(_curPageCode)) {
    // Back on top with no page on show (its answer lost while the window was covered): shown as a fresh opening shows.
    ShowWhatTheOpeningMeant();
    return;
  }
  for (const TabPage& page : _pages) {
    if (page.PageCode != _curPageCode || !page.Content) continue;
    if (auto* reactive = page.Content->RawGet<IReactivePage>()) {
      reactive->OnReactive();
    } else if (held) {
      ReadAgain();
    }
    return;
  }
}

void CommonTabPageWindow::DoDisactive() { DoDisactiveHot(); }

void CommonTabPageWindow::DynamicCall(const List<std::string>& param) {
  if (param.empty()) return;
  // A page that cannot show yet gives way to the first that can; a window with none says so and closes.
  _openedAtCode = ParseInt(param[0]);
  if (ShowPageOrTheNext(_openedAtCode)) return;
  UIUtils::SimpleTips(ToLanguage(kNoPageYet));
  FinishWindow();
}

bool CommonTabPageWindow::ShowPageOrTheNext(int pageCode) {
  if (const TabPage* page = FindPage(pageCode); page && CanShow(*page)) {
    ShowPage(pageCode);
    return true;
  }
  for (const TabPage& page : _pages) {
    if (CanShow(page) && IsOffered(page)) {
      ShowPage(page.PageCode);
      return true;
    }
  }
  return false;
}

void CommonTabPageWindow::DoReactiveHot() {}
void CommonTabPageWindow::DoDisactiveHot() {}

// ---- Pages

void CommonTabPageWindow::AddPage(int pageCode, int parentCode, int nameId, AC_UI::Items prefab, std::any param,
                                  TabCaseCodeEnum caseCode) {
  AddPageByCode(pageCode, parentCode, nameId, AC_UI::ToStringQuick(prefab), std::move(param), caseCode);
}

void CommonTabPageWindow::AddPageByCode(int pageCode, int parentCode, int nameId, std::string_view prefab,
                                        std::any param, TabCaseCodeEnum caseCode) {
  // Named by their codes, so that a path finds each.
  const auto makeButton = [&](AC_UI::Items kind, int code) {
    const Ref<Node> made = AC_UI::GetAsset<Node>(kind, TabPageRoot->ButtonNode);
    made->SetName(fmt::format("{}_{}", AC_UI::ToStringQuick(kind), code));
    return made->Get<TabPageWindowButton>();
  };
  TabPage page{
      .PageCode = pageCode, .ParentCode = parentCode, .param = std::move(param), .prefab = std::string(prefab)};
  if (parentCode == 0) {
    page.Button = makeButton(AC_UI::Items::TabPageWindowButton, pageCode);
    page.Button->SetPageCode(pageCode, nameId, caseCode);
    page.Button->SetOnClick({this, [this](int code) { ShowPage(code); }});
  } else {
    for (const TabPage& other : _pages) {
      if (other.ParentCode == parentCode) {
        page.ParentButton = other.ParentButton;
        break;
      }
    }
    if (!page.ParentButton) {
      page.ParentButton = makeButton(AC_UI::Items::TabPageWindowButton, parentCode);
      page.ParentButton->SetPageCode(parentCode, nameId, caseCode);
      page.ParentButton->SetOnClick({this, &CommonTabPageWindow::OnClickParentButton});
    }
    page.Button = makeButton(AC_UI::Items::TabPageWindowButton_Child, pageCode);
    page.Button->SetPageCode(pageCode, nameId, caseCode);
    page.Button->SetOnClick({this, [this](int code) { ShowPage(code); }});
  }
  _pages.push_back(std::move(page));
}

CommonTabPageWindow::TabPage* CommonTabPageWindow::FindPage(int pageCode) {
  for (TabPage& page : _pages) {
    if (page.PageCode == pageCode) return &page;
  }
  return nullptr;
}

Task<> CommonTabPageWindow::ShowPage(int pageCode) {
  if (_isLoading || (pageCode == _curPageCode && PageShows(pageCode)) || !FindPage(pageCode) ||
      !CanShow(*FindPage(pageCode)))
    co_return;
  if (!CurrentPageIsAllowExit()) {
    ShowRefusalTip();
    co_return;
  }
  const int previous = _curPageCode;
  _curPageCode = pageCode;
  UpdateButtonState();
  SetIsLoading(true);
  try {
    AddContentToWindow(*FindPage(pageCode));
  } catch (...) {
    LogCaught("CommonTabPageWindow.ShowPage");
  }
  const Ref<Node> content = FindPage(pageCode)->Content;
  if (!content) {
    // Its template could not be made: the previous page stays.
    SetIsLoading(false);
    _curPageCode = previous;
    UpdateButtonState();
    ReadWhatWasHeld();
    co_return;
  }
  if (auto* prefab = content->RawGet<ITabPagePrefab>()) {
    bool ready = false;
    // At the time-out of the page's read the window is the player's again, on the page it showed, while the read
    // still waits for its late answer.
    bool gaveUp = false;
    const engine::HeldWhileWaiting loading([this, previous, &gaveUp] {
      gaveUp = true;
      SetIsLoading(false);
      _curPageCode = previous;
      UpdateButtonState();
      ReadWhatWasHeld();
    });
    try {
      ready = co_await prefab->WaitForShow();
    } catch (...) {
      LogCaught("CommonTabPageWindow.ShowPage");
    }
    if (gaveUp) {
      // The late answer shows its page as one in time would, unless the player has asked for another meanwhile.
      if (!ready || _isLoading || _curPageCode != previous || IsDestroyed()) co_return;
      _curPageCode = pageCode;
    } else {
      SetIsLoading(false);
    }
    if (!ready) {
      _curPageCode = previous;
      UpdateButtonState();
      ReadWhatWasHeld();
      co_return;
    }
  } else {
    SetIsLoading(false);
  }
  for (const TabPage& page : _pages) {
    if (page.Content) page.Content->SetActive(page.PageCode == pageCode);
  }
  ShowOrClosePageNode(true);
  _shownPageCode = pageCode;
  UpdateButtonState();
  ReadWhatWasHeld();
}

// Shown again, the window would leave its page (`DoDisable`): the page alone reads again.
void CommonTabPageWindow::ReadWhatItShows() {
  if (winStatus != WindowStatus::Active) return;
  if (!_isLoading && PageShows(_curPageCode)) {
    ReadThePageAgain(_curPageCode);
  } else {
    ShowWhatTheOpeningMeant();
  }
}

void CommonTabPageWindow::ShowWhatTheOpeningMeant() {
  if (_isLoading) {
    // The load under way may yet fail, or bring what the line's return or the new day made old: read once it ends.
    _readWhenLoaded = true;
    return;
  }
  // The page failed to come (its answer lost, late or refused), which left no page shown: it is asked for again.
  const int wanted = _curPageCode != 0 ? _curPageCode : _openedAtCode;
  if (wanted != 0 && !PageShows(wanted)) ShowPageOrTheNext(wanted);
}

void CommonTabPageWindow::ReadWhatWasHeld() {
  if (!std::exchange(_readWhenLoaded, false)) return;
  if (winStatus == WindowStatus::Active) {
    ReadAgain();
  } else if (winStatus == WindowStatus::Hide) {
    _readWhenLoaded = true;  // made when the window is back on top
  }
}

bool CommonTabPageWindow::PageShows(int pageCode) const {
  if (pageCode == 0 || pageCode != _shownPageCode || !TabPageRoot->PageNode->ActiveSelf()) return false;
  for (const TabPage& page : _pages) {
    if (page.PageCode == pageCode) return page.Content && page.Content->ActiveSelf();
  }
  return false;
}

// Another page shown meanwhile is left as it was shown.
Task<> CommonTabPageWindow::ReadThePageAgain(int pageCode) {
  TabPage* page = FindPage(pageCode);
  if (!page || !page->Content) co_return;
  auto* prefab = page->Content->RawGet<ITabPagePrefab>();
  if (!prefab || !page->Content->ActiveSelf()) co_return;
  co_await prefab->WaitForShow();
}

void CommonTabPageWindow::AddContentToWindow(TabPage& page) {
  if (page.Content) return;
  page.Content = AC_UI::GetAssetFromUI<Node>(page.prefab, TabPageRoot->PageNode);
  if (!page.Content) return;
  CallOnAddPage(page.PageCode, page.Content, page.param);
  page.Content->SetActive(false);
}

void CommonTabPageWindow::CallOnAddPage(int pageCode, Ref<Node> content, const std::any& param) {
  if (auto* prefab = content->RawGet<ITabPagePrefab>()) prefab->OnAddPage(pageCode, param);
}

void CommonTabPageWindow::OnClickParentButton(int parentCode) {
  for (const auto& [button, children] : GetButtonTree()) {
    if (button->PageCode != parentCode) continue;
    if (!children.empty()) ShowPage(children[0]->PageCode);
    return;
  }
}

void CommonTabPageWindow::OnClickClose() {
  if (_isLoading) return;
  if (CurrentPageIsAllowExit()) {
    FinishWindow();
  } else {
    ShowRefusalTip();
  }
}

bool CommonTabPageWindow::CurrentPageIsAllowExit() const {
  for (const TabPage& page : _pages) {
    if (page.PageCode != _curPageCode || !page.Content) continue;
    auto* prefab = page.Content->RawGet<ITabPagePrefab>();
    return !prefab || prefab->AllowExit();
  }
  return true;
}

bool CommonTabPageWindow::CanShow(const TabPage& page) { return page.Content || AC_UI::IsIn_AC_UI(page.prefab); }

bool CommonTabPageWindow::IsOffered(const TabPage& page) {
  const Ref<TabPageWindowButton> key = page.ParentCode == 0 ? page.Button : page.ParentButton;
  return key && TabPageHub::IsOpen(key->PageCode, key->CoseCode);
}

void CommonTabPageWindow::ShowRefusalTip() const { UIUtils::SimpleTips(ToLanguage(kCannotLeavePage)); }

// ---- Look

void CommonTabPageWindow::SetIsLoading(bool loading) {
  _isLoading = loading;
  ShowLoadingSymbol();
}

void CommonTabPageWindow::ShowLoadingSymbol() {
  const Ref<UICanvasRoot> root = UICanvasRoot::Instance();
  const bool screenWaits = root && root->WaitingView && root->WaitingView->IsWaiting() != 0;
  TabPageRoot->LoadingSymbol->SetActive(_isLoading && !screenWaits);
}

void CommonTabPageWindow::ShowOrClosePageNode(bool show) { TabPageRoot->PageNode->SetActive(show); }

CommonTabPageWindow::ButtonTree CommonTabPageWindow::GetButtonTree() const {
  ButtonTree tree;
  const auto entryOf = [&](const Ref<TabPageWindowButton>& key) -> List<Ref<TabPageWindowButton>>& {
    for (auto& [button, children] : tree) {
      if (button == key) return children;
    }
    return tree.emplace_back(key, List<Ref<TabPageWindowButton>>{}).second;
  };
  for (const TabPage& page : _pages) {
    if (page.ParentCode == 0) {
      entryOf(page.Button);
    } else {
      entryOf(page.ParentButton).push_back(page.Button);
    }
  }
  return tree;
}

void CommonTabPageWindow::UpdateButtonState() {
  // A page whose template the content lacks is not offered, nor a group of such pages only.
  std::set<const TabPageWindowButton*> showable;
  for (const TabPage& page : _pages) {
    if (!CanShow(page)) continue;
    showable.insert(page.Button.Get());
    if (page.ParentButton) showable.insert(page.ParentButton.Get());
  }
  ButtonTree open;
  for (auto entry : GetButtonTree()) {
    auto& [button, children] = entry;
    for (const Ref<TabPageWindowButton>& child : children) {
      if (!showable.contains(child.Get())) child->SetActive(false);
    }
    std::erase_if(children, [&](const auto& child) { return !showable.contains(child.Get()); });
    if (showable.contains(button.Get()) && TabPageHub::IsOpen(button->PageCode, button->CoseCode)) {
      open.push_back(entry);
      continue;
    }
    button->SetActive(false);
    for (const Ref<TabPageWindowButton>& child : children) child->SetActive(false);
  }
  for (int i = 0; i < open.Count(); ++i) {
    const auto& [button, children] = open[i];
    button->SetActive(true);
    button->ShowLine(i, open.Count());
    button->ShowRedPoint(TabPageHub::GetRedPoint(button->PageCode, button->CoseCode));
    if (children.empty()) {
      button->SetHighlight(button->PageCode == _shownPageCode);
      button->SetParentSymbolState(TabPageWindowButton::ParentSymbolState::Disable);
      continue;
    }
    bool selected = false;
    for (int j = 0; j < children.Count(); ++j) {
      children[j]->ShowLine(j, children.Count());
      const bool current = children[j]->PageCode == _shownPageCode;
      children[j]->SetHighlight(current);
      selected |= current;
    }
    button->SetHighlight(selected);
    button->SetParentSymbolState(selected ? TabPageWindowButton::ParentSymbolState::Expand
                                          : TabPageWindowButton::ParentSymbolState::Normal);
    for (const Ref<TabPageWindowButton>& child : children) child->SetActive(selected);
  }
}

}  // namespace game
