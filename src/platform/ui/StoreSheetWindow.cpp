#include "platform/ui/StoreSheetWindow.h"

#include "engine/canvas/Canvas.h"
#include "engine/input/Input.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "ui/framework/UIManager.h"

namespace game {

COMPONENT(StoreSheetWindow, WindowBase, FIELDS(ProductText, PriceText), ACTIONS(OnBuy, OnCancel));

namespace {

// Above every layer of the root canvas, the waiting mask's 900 among them.
constexpr int kOverTheGame = 950;

}  // namespace

void StoreSheetWindow::Ask(const std::string& product, const std::string& price, std::function<void(bool pay)> answer) {
  const Ref<StoreSheetWindow> sheet = UIManager::Instance().OpenWindowReturnWin<StoreSheetWindow>(kPopUp);
  if (!sheet) return answer(false);
  sheet->Show(product, price, std::move(answer));
}

void StoreSheetWindow::Show(const std::string& product, const std::string& price,
                            std::function<void(bool pay)> answer) {
  // A sheet asked again answers the earlier question no.
  Answer(false);
  answer_ = std::move(answer);
  asked_ = true;
  // The store's sheet lies over the game, its waiting mask included, as a store's own screen does.
  LeastOrder = kOverTheGame;
  if (canvas) canvas->SetSortingOrder(kOverTheGame);
  ProductText->SetText(product);
  PriceText->SetText(price);
}

bool StoreSheetWindow::IsUp() {
  const Ref<StoreSheetWindow> sheet = UIManager::Instance().FindWindow<StoreSheetWindow>();
  return sheet && sheet->answer_ && sheet->node->ActiveInHierarchy();
}

void StoreSheetWindow::OnBuy() {
  asked_ = false;
  Answer(true);
  FinishWindow();
}

void StoreSheetWindow::OnCancel() {
  asked_ = false;
  Answer(false);
  FinishWindow();
}

// Gone, or pushed aside by a window that opened by itself, the question is answered no: that window stands under the
// purchase's waiting mask, and a sheet hidden behind it could never be answered.
void StoreSheetWindow::DoDisable() {
  WindowBase::DoDisable();
  Answer(false);
}

// The store's question holds nothing that the game's server sends: a re-read (the line back, a late reply) leaves it
// open and its purchase under way.
void StoreSheetWindow::ReadWhatItShows() {}

void StoreSheetWindow::OnUpdate() {
  // A question answered by anything but its buttons is over: the sheet goes with it, never left with a Buy that pays
  // nothing.
  if (!answer_) {
    if (std::exchange(asked_, false) && winStatus == WindowStatus::Active) FinishWindow();
    return;
  }
  if (!Input::WasPressed(Key::Escape)) return;
  // Taken from the frame, so that the quit question, polling after the sheet has gone, does not see it.
  Input::Consume(Key::Escape);
  OnCancel();
}

void StoreSheetWindow::Answer(bool pay) {
  if (const std::function<void(bool)> answer = std::exchange(answer_, nullptr)) answer(pay);
}

}  // namespace game
