/*
 * Builds a tutorial book from the configuration table and plays it as a chain of coroutines.
 * SetGrid prepares hidden pages and PlayPPT shows them in list order, so the grid has to be set
 * first. The button handlers only raise two flags, which the coroutines poll through TurnRequested
 * while text types and while a finished page waits.
 */
#include "guide/book/GuideBookWindow.h"

#include <algorithm>

#include "assets/AC_UI.h"
#include "config/guide/Guide.h"
#include "config/store/TableLoader.h"
#include "engine/canvas/Image.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Text.h"
#include "guide/dialog/DialogTyper.h"
#include "ui/lists/UIGridCount.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(GuideBookItem, Component, FIELDS(img, dialog));
COMPONENT(GuideBookWindow, WindowBase, FIELDS(count, top, down, left, right, pageText, content),
          ACTIONS(OnNext, OnClick));

// ---- Page

void GuideBookItem::ShowData(Maybe<const PPTTutorialDefine> row) {
  define = std::move(row);
  dialog->WordText->SetText("");
  const std::string localized = LanguageManager::ToLanguageAssetName(define->Img, false);
  img->SetSprite(AC_UI::GetAssetFromUI<Sprite>(AC_UI::IsIn_AC_UI(localized) ? localized : define->Img));
}

Task<> GuideBookItem::ShowText(Callback<bool()> onNext) {
  const std::string text = ToLanguage(define->InfoId);
  const Ref<Text> page = dialog->WordText;
  co_await dialog->Run(text, {this, [onNext, text, page] {
                                if (!onNext || !onNext()) return true;
                                page->SetText(text);
                                return false;
                              }});
}

// ---- Book

void GuideBookWindow::ShowPPT(int type) { SetGrid(type); }

void GuideBookWindow::SetGrid(int type) {
  books = {};
  List<Maybe<const PPTTutorialDefine>> rows;
  for (const auto row : TableLoader::Config().PPTTutorial()) {
    if (row->Kind == type) rows.push_back(row);
  }
  std::erase_if(rows, [](const Maybe<const PPTTutorialDefine>& row) {
    return row->Kind == kShortBook && row->Page > kShortBookLastPage;
  });
  count->SetCount(rows.Count());
  for (int i = 0; i < count->ItemUsed.Count(); ++i) {
    const Ref<Node> page = count->ItemUsed[i];
    const Ref<GuideBookItem> item = page->Get<GuideBookItem>();
    page->SetActive(false);
    // A grid node without the component is skipped, so books can be shorter than rows; the page
    // counter goes by books.
    if (!item) continue;
    item->ShowData(rows[i]);
    books.push_back(item);
  }
}

Task<> GuideBookWindow::PlayPPT() {
  _clicked = false;
  for (int i = 0; i < books.Count(); ++i) {
    pageText->SetText(Format("{0}/{1}", i + 1, books.Count()));
    co_await ShowDialog(books[i]);
    // A skip leaves the loop before the page is hidden, so it stays visible until the window
    // closes.
    if (_clicked) break;
    books[i]->SetActive(false);
  }
  FinishWindow();
}

Task<> GuideBookWindow::ShowDialog(Ref<GuideBookItem> item) {
  _next = false;
  item->SetActive(true);
  co_await item->ShowText({this, &GuideBookWindow::TurnRequested});
  // Clears the press that completed the text, which would otherwise turn the page as well.
  // _clicked is kept, so a skip passes straight through the wait below.
  _next = false;
  while (!TurnRequested()) co_await NextFrame(this);
}

void GuideBookWindow::OnNext() { _next = true; }

void GuideBookWindow::OnClick() { _clicked = true; }

// Each border gets half the space beside the content plus 20, within its limits: a screen 1280
// wide with content 1140 wide gives 140 / 2 + 20 = 90, while equal widths give 20, raised to 80.
void GuideBookWindow::SetSize() {
  const Vec2 area = content->Size();
  const float h = (static_cast<float>(Screen::Width()) - area.x) / 2 + 20;
  const float v = (static_cast<float>(Screen::Height()) - area.y) / 2 + 20;
  left->SetWidth(std::clamp(h, 80.f, 100.f));
  right->SetWidth(std::clamp(h, 80.f, 100.f));
  top->SetHeight(std::clamp(v, 50.f, 80.f));
  down->SetHeight(std::clamp(v, 124.f, 150.f));
}

}  // namespace game
