/*
 * Turns the table rows of one kind into pages and draws one page at a time. Display parses the
 * rows, stores the result and opens the first page. The arrow handlers then move _curPageIndex and
 * call ShowPage, which redraws texts, pictures, arrows and dots from the stored pages, so Display
 * has to run first.
 */
#include "guide/book/PPTTutorialWindow.h"

#include "assets/AC_UI.h"
#include "common/pool/GameObjectPool.h"
#include "config/guide/Guide.h"
#include "config/store/TableLoader.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "ui/localisation/LanguageManager.h"

namespace game {
namespace {

constexpr std::string_view kDotTemplate = "PageNodePoint";

/// A row leaves a title or subtitle to a later row with 0.
std::string TextOrEmpty(int id) { return id == 0 ? std::string() : ToLanguage(id); }

void ShowPicture(const Ref<Image>& image, const Ref<Text>& info, const PPTTutorialWindow::Item& item) {
  info->SetText(item.Info);
  image->SetActive(true);
  image->SetSprite(AC_UI::GetAssetFromUI<Sprite>(PPTTutorialWindow::GetName(item.Img)));
}

}  // namespace

COMPONENT(PageNodePoint, Component, FIELDS(SelectedSymbol));
COMPONENT(PageNodes, Component);
COMPONENT(PPTTutorialWindow, WindowBase,
          FIELDS(Title, SubTitle, StepImgLeft, StepImgRight, InfoLeft, InfoRight, leftObj, rightObj, LeftArrow,
                 RightArrow, PageNodes),
          ACTIONS(OnClickRight, OnClickLeft));

// ---- Dots

void PageNodes::Refresh(int selectedIndex, int count) {
  if (!_pool) _pool = GameObjectPool::CreateSetActivePool("PageNodes");
  const Ref<Node> dot = AC_UI::GetAssetFromUI<Node>(kDotTemplate, {}, true);
  // The mark is set on every dot, not just the new ones, because a reused dot still shows its
  // state from the page before.
  _pool->ConstrainAndGetList<PageNodePoint>(dot, node, count, [selectedIndex](Ref<PageNodePoint> point, int i) {
    point->SelectedSymbol->SetActive(i == selectedIndex);
  });
}

void PageNodes::OnDestroy() {
  // The pool is made by the first Refresh, so there is none if no page was ever shown.
  if (_pool) _pool->node->Destroy();
  _pool = {};
}

// ---- Window

PPTTutorialWindow::TutorialObj PPTTutorialWindow::ParsePPTCofig(int kindId) {
  TutorialObj tutorial{.Kind = kindId};
  List<Maybe<const PPTTutorialDefine>> rows;
  for (const auto row : TableLoader::Config().PPTTutorial()) {
    if (row->Kind == kindId) rows.push_back(row);
  }
  // Rows numbered 0, 0, 1 and 3 give two pages, of two items and one: page 2 comes up empty, so
  // the row of page 3 is not reached. Counting up also puts the pages in order, whatever the order
  // of the table.
  for (int page = 0;; ++page) {
    Page shown;
    for (const auto& row : rows) {
      if (row->Page != page) continue;
      // The first title found wins, and a later page may still supply it; a subtitle is sought
      // afresh for each page.
      if (tutorial.Title.empty()) tutorial.Title = TextOrEmpty(row->TitleId);
      if (shown.SubTitle.empty()) shown.SubTitle = TextOrEmpty(row->SubtitleId);
      shown.Items.push_back({.Img = row->Img, .Info = ToLanguage(row->InfoId)});
    }
    if (shown.Items.empty()) return tutorial;
    tutorial.Pages.push_back(std::move(shown));
  }
}

void PPTTutorialWindow::Display(int kindId) {
  _tutorialObj = ParsePPTCofig(kindId);
  Title->SetText(_tutorialObj.Title);
  // ShowPage indexes the list without a check, so a kind without pages stops after the title.
  if (_tutorialObj.Pages.empty()) return;
  _curPageIndex = 0;
  ShowPage(0);
}

void PPTTutorialWindow::ShowPage(int pageIndex) {
  const int count = _tutorialObj.Pages.Count();
  const Page& page = _tutorialObj.Pages[pageIndex];
  RightArrow->SetActive(pageIndex + 1 != count);
  LeftArrow->SetActive(pageIndex != 0);
  PageNodes->Refresh(pageIndex, count);
  SubTitle->SetText(page.SubTitle);
  leftObj->SetActive(!page.Items.empty());
  rightObj->SetActive(page.Items.Count() >= 2);
  if (!page.Items.empty()) ShowPicture(StepImgLeft, InfoLeft, page.Items[0]);
  if (page.Items.Count() >= 2) {
    ShowPicture(StepImgRight, InfoRight, page.Items[1]);
  } else {
    // Clears what a page with two pictures left on the right side.
    InfoRight->SetText("");
    StepImgRight->SetActive(false);
  }
}

void PPTTutorialWindow::OnClickRight() {
  // Tested before the index moves, so ShowPage gets a valid one: of 3 pages, index 1 goes on to 2
  // and index 2 closes the window.
  if (_curPageIndex >= _tutorialObj.Pages.Count() - 1) return FinishWindow();
  ShowPage(++_curPageIndex);
}

void PPTTutorialWindow::OnClickLeft() {
  if (_curPageIndex == 0) return FinishWindow();
  ShowPage(--_curPageIndex);
}

std::string PPTTutorialWindow::GetName(std::string_view imageName) {
  std::string localized = LanguageManager::ToLanguageAssetName(imageName, false);
  return AC_UI::IsIn_AC_UI(localized) ? localized : std::string(imageName);
}

}  // namespace game
