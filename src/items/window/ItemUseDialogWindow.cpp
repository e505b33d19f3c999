/*
 * Lets the player pick an amount of one item with a slider, then hands that amount to a callback
 * or uses the item directly. Show has to run before the buttons can work, because it stores the
 * item, both callbacks and the souls per fragment. DynamicCall reaches Show from string
 * parameters, with neither callback and without the hero fragment mode. OnDataChanged rewrites the
 * soul text for a new amount, and both button handlers close the window, except for a use click at
 * amount 0.
 */
#include "items/window/ItemUseDialogWindow.h"

#include "assets/AudioManagerExtension.h"
#include "common/text/Parse.h"
#include "config/items/Items.h"
#include "config/store/TableLoader.h"
#include "engine/canvas/Graphic.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "items/ItemManager.h"
#include "network/GameDocument.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/items/ItemShowControler.h"
#include "ui/items/ItemShowView.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(ItemUseDialogWindow, WindowBase, FIELDS(ItemShowView, InputSlider, Tittle, CanGetSoulText),
          ACTIONS(OnUseClicked, OnBlackBGClicked));

namespace {

constexpr TextId kFragmentTitle{10704}, kNoneOwned{10705}, kNoneChosen{10706}, kSoulYield{10707};

}  // namespace

void ItemUseDialogWindow::Show(Ptr<ItemBase> item, Callback<void(int)> confimAction, Action cancel, int requested,
                               bool isHeroFrag) {
  _isHeroFrag = isHeroFrag;
  CanGetSoulText->node->SetActive(isHeroFrag);
  const ItemDefine& row = *item->GetItemDefine();
  if (isHeroFrag) {
    // Takes the souls per fragment from the quality row whose Level equals the item's Grade.
    // Without such a row the earlier value stays, which is 0 in a new window.
    for (const auto quality : TableLoader::Config().ItemQuatity()) {
      if (quality->Level != row.Grade) continue;
      _oneFragSoulNum = quality->HeroSoulNumber;
      break;
    }
    SetTittle(ToLanguage(kFragmentTitle));
  }
  _itemToUse = item;
  _confimAction = std::move(confimAction);
  cancelAction = std::move(cancel);
  if (item->ItemNumer() == 0) {
    UIUtils::SimpleTips(ToLanguage(kNoneOwned));
    FinishWindow();
    return;  // nothing is left to fill once it closed
  }
  New<ItemShowControler>()->SetItemUUID(item->id)->ShowItemToView(*ItemShowView);
  // The smallest of the three limits wins: 10 requested, 7 owned and an IsBatch of 5 give a slider
  // from 0 to 5. It starts at 1 when UseNum is 1, otherwise at the maximum, and the outer min
  // keeps that 1 from passing a smaller maximum.
  const int max = std::min({requested, item->ItemNumer(), row.IsBatch});
  const int start = std::min(row.UseNum == 1 ? 1 : max, max);
  InputSlider->Set(0, max, this, start, 1);
  if (InputSlider->MinNumText) InputSlider->MinNumText->SetColor(Color(1, 1, 1, 0));
  InputSlider->Num.invokeThisValue();
}

void ItemUseDialogWindow::OnDataChanged(int newNum) {
  // Widened to 64 bits before multiplying, so a large amount cannot overflow an int.
  if (_isHeroFrag) CanGetSoulText->SetText(FormatText(kSoulYield, int64_t{newNum} * _oneFragSoulNum));
}

void ItemUseDialogWindow::OnUseClicked() {
  const int amount = InputSlider->Num.Value();
  if (amount == 0) {
    UIUtils::SimpleTips(ToLanguage(kNoneChosen));
    return;
  }
  if (_confimAction) {
    _confimAction(amount);
  } else {
    GameDocument::Instance()->ItemManager->UseItem(_itemToUse, amount);
  }
  FinishWindow();
}

void ItemUseDialogWindow::OnBlackBGClicked() {
  if (cancelAction) cancelAction();
  AudioManagerExtension::PlaySound(AC_Audio::Items::tips_guanbi);
  FinishWindow();
}

void ItemUseDialogWindow::SetTittle(const std::string& text) { Tittle->SetText(text); }

// A missing or unreadable id closes the window like an item that is not in the bag.
void ItemUseDialogWindow::DynamicCall(const List<std::string>& param) {
  WindowBase::DynamicCall(param);
  const std::optional<int> id = param.empty() ? std::nullopt : TryParseInt(param[0]);
  const int requested = param.size() >= 2 ? TryParseInt(param[1]).value_or(1) : 1;
  const Ptr<ItemBase> item = id ? GameDocument::Instance()->ItemManager->GetItemBaseByModelID(*id) : nullptr;
  if (!item) {
    FinishWindow();
    Log::Error("该物品没有在背包之中");
    return;
  }
  Show(item, {}, {}, requested, false);
}

}  // namespace game
