/*
 * Shows how many higher gems a stack of lower ones can make and sends the chosen amount to the
 * server. Show finds the stack and its rule, then sets the slider's range; slider changes come
 * back through OnDataChanged, which rewrites both counts. OnConfirm reads the amount from the
 * slider and closes the window after the reply.
 */
#include "items/blacksmith/GemMakeWindow.h"

#include "common/text/Format.h"
#include "config/items/Equipment.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "items/ItemManager.h"
#include "items/model/ItemBase.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "protocol/app/Session.h"
#include "protocol/items/Equipment.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/items/ItemShowView.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(GemMakeWindow, WindowBase, FIELDS(lowGem, hightGem, slider, rateText), OPTIONAL(desText),
          ACTIONS(OnConfirm, CloseWindow));

namespace {

constexpr TextId kChooseAmount{10687}, kCannotCompose{10688};
constexpr float kTipShown = 0.6f, kTipFade = 1.2f;

}  // namespace

void GemMakeWindow::Show(int64_t itemId) {
  const auto& items = *GameDocument::Instance()->ItemManager;
  _lowGemData = items.GetItemBaseByID(itemId);
  // Without the stack there is nothing for confirm to spend: the window goes as for a gem without a rule.
  _def = _lowGemData ? items.HighGemIdByLowGemId(static_cast<int>(_lowGemData->ModelID())) : nullptr;
  if (!_lowGemData || !_def) {
    UIUtils::SimpleTips(ToLanguage(kCannotCompose), kTipShown, kTipFade);
    FinishWindow();
    return;
  }
  lowGem->SetConfigId(_def->LowId, _def->Num, true);
  hightGem->SetConfigId(_def->HighId, _def->Num, true);
  rateText->SetText(fmt::format("{0}%", _def->Probability));
  // Num lower gems go into one higher gem: 17 held at 5 apiece gives 3 at the most. A Num of zero
  // gives an empty range instead of a division by zero.
  const int most = _def->Num > 0 ? _lowGemData->ItemNumer() / _def->Num : 0;
  slider->Set(0, most, this, most, 1);
  // Called directly so that the counts match the slider's starting value.
  OnDataChanged(slider->Num.Value());
}

// For an amount of 3 at 5 apiece, the lower gem reads 15 against the held count and the higher one
// reads 3.
void GemMakeWindow::OnDataChanged(int newNum) {
  if (!_def || !_lowGemData) return;
  if (const auto count = lowGem->GetItemNumText()) {
    count->SetText(UIUtils::ResourceFormatByInt(newNum * _def->Num) + "/" +
                   UIUtils::ResourceFormatByInt(_lowGemData->ItemNumer()));
  }
  if (const auto count = hightGem->GetItemNumText()) count->SetText(UIUtils::ResourceFormatByInt(newNum));
}

Task<> GemMakeWindow::OnConfirm() {
  const int amount = slider->Num.Value();
  // An amount of zero, as when the stack is too small for one gem, is answered with a tip and
  // nothing is sent.
  if (amount < 1 || !_lowGemData) {
    UIUtils::SimpleTips(ToLanguage(kChooseAmount), kTipShown, kTipFade);
    co_return;
  }
  co_await SendWithAwaiter<SC_OperState>(this, CS_GemMake{.LowId = _lowGemData->id, .Num = amount}, true);
  FinishWindow();
}

void GemMakeWindow::CloseWindow() { FinishWindow(); }

}  // namespace game
