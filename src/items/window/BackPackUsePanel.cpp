// The bag's inline use panel and its amount. Nothing opens the panel; it is kept whole so that a layout that does
// open it works.

#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "config/items/Items.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/render/Sprite.h"
#include "engine/text/InputField.h"
#include "engine/text/Text.h"
#include "items/ItemManager.h"
#include "items/window/BackPackWindow.h"
#include "network/GameDocument.h"
#include "ui/items/ItemShowControler.h"
#include "ui/items/ItemShowView.h"
#include "ui/localisation/LanguageManager.h"

namespace game {
namespace {

constexpr TextId kCannotUse{10684};

ItemManager& Items() { return *GameDocument::Instance()->ItemManager; }

}  // namespace

// ---- The amount

ItemUseDialogViewModel::ItemUseDialogViewModel(Ref<BackPackWindow> window) : view(std::move(window)) {
  // Input field and slider both feed `toUseItemNumber`, whose change handler writes the amount
  // back to both. The write-back uses the calls without notification, otherwise each control would
  // set off the other again. The handlers capture `this`, so the model must live as long as they
  // can be called.
  view->itemUseNumberInput->onValueChanged.Add(view, [this](const std::string& text) { OnInputChanged(text); });
  view->itemUseNumberSlider->onValueChanged.Add(
      view, [this](float value) { toUseItemNumber.SetValue(static_cast<int>(value)); });
  toUseItemNumber.OnValueChanged.Add(view, [this](int, int amount) {
    view->itemUseNumberSlider->SetValueWithoutNotify(static_cast<float>(amount));
    view->itemUseNumberInput->SetTextWithoutNotify(ToText(amount));
  });
}

void ItemUseDialogViewModel::OnInputChanged(const std::string& text) {
  const std::optional<int> typed = TryParseInt(text);
  if (!typed) Log::Error("物品输入数量不是数字！");
  try {
    // Text that is no number becomes -1, which `chageNum` always rejects, so both kinds of bad
    // input end in the same handler. Typing "abc" while the amount is 5 logs twice and puts 5
    // back.
    chageNum(typed.value_or(-1));
  } catch (const std::exception&) {
    Log::Error("物品输入数量不合理！");
    view->itemUseNumberInput->SetTextWithoutNotify(ToText(toUseItemNumber.Value()));
  }
}

void ItemUseDialogViewModel::chageNum(int n) {
  // Tested before anything is stored, so a rejected number leaves the amount untouched. With 10
  // owned, 1 to 10 pass, while 0 and 11 throw, as does any number when no item is chosen.
  if (!itemInUse || n < 1 || n > itemInUse->ItemNumer()) throw ArgumentError("number err");
  toUseItemNumber.SetValue(n);
}

void ItemUseDialogViewModel::refreshDialog() {
  itemInUse = Items().GetItemBaseByID(view->ChosenItemId());
  // The chosen item may be gone. The controls then keep their earlier content, but `itemInUse` is
  // null and `chageNum` refuses every amount.
  if (!itemInUse) return;
  const int count = itemInUse->ItemNumer();
  // The range is set before the value, so the slider already reaches the full count when it
  // receives it. The whole stack is the amount proposed at first.
  view->itemUseNumberSlider->SetMinValue(1);
  view->itemUseNumberSlider->SetMaxValue(static_cast<float>(count));
  toUseItemNumber.SetValue(count);
  // Announces the amount explicitly, so slider and field are filled even when the count equals the
  // amount held from an earlier opening.
  toUseItemNumber.invokeThisValue();
  view->itemUseMaxText->SetText(ToText(count));
  view->itemUseDialogIcon->SetSprite(view->getIconSpritByID(itemInUse->ModelID()));
  if (const auto row = Items().ItemConfigMap.Get(itemInUse->ModelID())) {
    view->itemUseDialogItemDescribt->SetText(ToLanguage(row->DescId));
    view->itemUseDialogItemName->SetText(ToLanguage(row->NameId));
  }
}

// ---- The panel's handlers

void BackPackWindow::toggleItemUseDiaLog(bool show) {
  // Refreshed before the panel is activated, so it does not appear with the previous item's data.
  if (show && itemUseDialogViewModel) itemUseDialogViewModel->refreshDialog();
  if (itemUseDialog) itemUseDialog->SetActive(show);
}

void BackPackWindow::OnDialogItemUseButtonClicked() {
  try {
    const int amount = itemUseDialogViewModel->toUseItemNumber.Value();
    Items().UseItemByID(_chosenItemId, amount);
    Log::Info("using item :{}", amount);
    // Reached only if the use call did not throw; after an exception the panel stays open with its
    // amount.
    toggleItemUseDiaLog(false);
  } catch (const std::exception&) {
    Log::Info(ToLanguage(kCannotUse));
  }
}

void BackPackWindow::OnItemUseNumberChangeClicked(int step) {
  try {
    // The step may be negative. At amount 1 a step of -1 asks for 0, which `chageNum` rejects.
    itemUseDialogViewModel->chageNum(itemUseDialogViewModel->toUseItemNumber.Value() + step);
  } catch (const std::exception&) {
    // Out of range: the amount stays.
  }
}

void BackPackWindow::OnItemUseMaskClicked() { toggleItemUseDiaLog(false); }

void BackPackWindow::OnUIItem(int configId) {
  if (!TestItemView) return;
  const auto controler = ItemShowControler::GetNewItemShowControler(configId, true);
  controler->SetSelected(TestBool);
  controler->ShowItemToView(*TestItemView);
}

}  // namespace game
