/*
 * Shows a running job with its remaining time and the items that can shorten it, talking to the
 * job through `ISpeedUpMenuLogic`. `Show` reads the fixed facts once and builds the option rows;
 * `OnUpdate` then polls the time left, redraws when the second changes, offers the free finish and
 * closes at the end. The window and its rows share the `Option` objects, so a count changed in one
 * place is seen in the other. Rows send their speed-ups to the job and read their count again
 * afterwards. Actions on the job do not close the window themselves: the falling remaining time
 * does.
 */
#include "city/speedup/SpeedUpWindow.h"

#include <cmath>
#include "config/items/ItemIds.h"

#include "city/hud/AdditiveTypeDefine.h"
#include "city/hud/BuffManager.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "common/value/Numbers.h"
#include "config/city/Buildings.h"
#include "config/items/Items.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "items/ItemManager.h"
#include "items/model/ItemBase.h"
#include "items/window/ItemUseDialogWindow.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "player/PlayerManager.h"
#include "protocol/items/Purchases.h"
#include "protocol/player/Player.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Descriptions.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/helpers/Navigation.h"
#include "ui/items/ItemShowView.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ButtonEffect.h"
#include "ui/widgets/ColorUtils.h"
#include "ui/widgets/NumInputSlider.h"
#include "ui/widgets/UISelectGroup.h"

namespace game {

COMPONENT(SpeedUpWindow, WindowBase, FIELDS(time, unitName, unitNum, speedUpCostNum, slider, uGUIListView),
          OPTIONAL(BtnSelect), ACTIONS(Cancel, FreeLevelUp, OnClose));
COMPONENT(SpeedUpOption, BaseListViewItem,
          FIELDS(itemShowView, num, speedUpGold, buyPropGold, go_GoldContent, go_buyContent, go_continuousUse, go_Use,
                 propName, desc),
          ACTIONS(SpeedUp, BuyItem, ChooseCount));

namespace {

// These functions get special treatment: the first two may show the free finish, the third turns
// cancel into close.
constexpr int32_t kUpgradeFunction = 2;
constexpr int32_t kResearchFunction = 5;
constexpr int32_t kHealFunction = 12;
constexpr int kNormalSet = 1, kFreeSet = 2;

constexpr TextId kFreeTimeCoversIt{10724};
constexpr TextId kNotEnoughGold{10728};
constexpr TextId kAskBuy{10730};
constexpr TextId kAskCancel{10732};
constexpr TextId kCancelJob{60003}, kClose{60012};

// Before the document or its buff manager exists the bonus reads as 0, so nothing is offered for
// free.
float BuffValue(int32_t type) {
  const auto document = GameDocument::Instance();
  return document && document->BuffManager ? document->BuffManager->GetValueByType(type) : 0.f;
}

// The player's gold as the record's resources hold it, 0 without an entry.
int64_t GoldHeld() {
  const auto entry = GameDocument::Instance()->PlayerManager->ResourceDataDic.Get(ItemResType::Gold);
  return entry ? entry->Num() : 0;
}

// The first stack's count; gold counts as one stack of the player's amount.
int32_t FirstStackCount(int32_t itemId) {
  // Gold is held in 64 bits and has to be narrowed to the row's 32-bit count.
  if (itemId == kGold) return SaturateCast<int32_t>(GoldHeld());
  const auto stack = GameDocument::Instance()->ItemManager->GetItemBaseByModelID(itemId);
  return stack ? stack->ItemNumer() : 0;
}

void ShowTip(TextId id) { UIUtils::SimpleTips(ToLanguage(id), UIUtils::TipsShowTime, UIUtils::TipsFadeTime); }

}  // namespace

// ---- The window

Ref<SpeedUpWindow> SpeedUpWindow::Open(Ptr<ISpeedUpMenuLogic> menu) {
  const auto window = UIManager::Instance().OpenWindowReturnWin<SpeedUpWindow>(kPopUp);
  // If no window could be opened, the job is dropped and the caller gets the empty reference.
  if (window) window->Show(std::move(menu));
  return window;
}

// Clears what an earlier job may have left, so the same window can show another one. The -1
// differs from a count of zero or more seconds, which makes the first update draw.
void SpeedUpWindow::Show(Ptr<ISpeedUpMenuLogic> menu) {
  speedUpMenu = std::move(menu);
  freeShown_ = false;
  timeOver_ = false;
  shownLeft_ = -1;
  ShowSet(kNormalSet);
  // Has to be known before the first `OnUpdate`, which divides by it.
  sum = speedUpMenu->TotalTime();
  unitName->SetText(speedUpMenu->ProductName());
  unitNum->SetText(speedUpMenu->ProductNum());
  const int32_t function = speedUpMenu->FuncitonID();
  currBuildingFunctionDefine = ToBuildingFunctionDefine(function);
  isBuildingLevelUp = function == kUpgradeFunction;
  isScienceLevelUp = function == kResearchFunction;
  isHealing_ = function == kHealFunction;
  // A healing cannot be cancelled, so its button offers what it does: closing the window.
  if (BtnSelect) {
    for (const char* path : {"normal/cancel", "free/cancel"}) {
      const Ref<Node> button = BtnSelect->node->Find(path);
      const Ref<Text> label = button ? button->GetInChildren<Text>(true) : nullptr;
      if (label) label->SetText(ToLanguage(isHealing_ ? kClose : kCancelJob));
    }
  }
  // Without a function row the list is empty and the window still shows the time.
  options_ = currBuildingFunctionDefine ? SpeedUpOption::BuildOptions(speedUpMenu, *currBuildingFunctionDefine)
                                        : List<Ptr<SpeedUpOption::Option>>{};
  uGUIListView->UpdateList(options_);
  // Fills the texts at once instead of a frame later; a job with less than a second left closes
  // the window right here.
  OnUpdate();
}

void SpeedUpWindow::ShowSet(int set) {
  if (BtnSelect) BtnSelect->Show(set);
}

// With 600 seconds in all and 150 left, the bar stands at 1 - 150 / 600 = 0.75. `timeOver_` and
// the window status stop further work once closing has begun.
void SpeedUpWindow::OnUpdate() {
  if (!speedUpMenu || timeOver_ || winStatus == WindowStatus::End) return;
  const int32_t left = speedUpMenu->RemainingTime();
  // The texts change once a second at most; an unchanged second redraws nothing.
  if (left != shownLeft_) {
    shownLeft_ = left;
    // A job of no length counts as done.
    slider->SetFillAmount(sum > 0 ? 1.f - static_cast<float>(left) / sum : 1.f);
    speedUpCostNum->SetText(std::to_string(UIUtils::GetValueByTimeToResOrMoney(static_cast<float>(left), kGold)));
    // The rows depend on the clock too: the gold price follows the time left, and the job may stop
    // taking speed-ups.
    uGUIListView->RefreshAllItems();
    time->SetText(UIUtils::ToTimespanFormatStrInShort(left, false));
  }
  // With a bonus of 300 seconds the free buttons appear once 300 or fewer are left. They then stay
  // until `Show` starts another job, even if the time left grows again.
  if (!freeShown_) {
    const bool covered = (isBuildingLevelUp && BuffValue(AdditiveTypeDefine::BuildFreeTime) >= left) ||
                         (isScienceLevelUp && BuffValue(AdditiveTypeDefine::KejiFreeTime) >= left);
    if (covered) {
      freeShown_ = true;
      ShowSet(kFreeSet);
    }
  }
  if (left < 1) {
    // Set before the callback and the closing, so a further update cannot run them a second time.
    timeOver_ = true;
    speedUpMenu->TimeOverCallBack();
    FinishWindow();
  }
}

void SpeedUpWindow::DoEnable() {
  WindowBase::DoEnable();
  const auto document = GameDocument::Instance();
  // Item and gold changes lead to the same recount, since the gold row's count comes from the
  // player's resources and not from the bag.
  document->ItemManager->OnItemChangeAction.Add(this, &SpeedUpWindow::ReadCounts);
  document->PlayerManager->resourceEvent.Add(this, [this](const auto&) { ReadCounts(); });
}

void SpeedUpWindow::DoDisable() {
  // The document and its managers may already be gone when the window is disabled. `RemoveAll`
  // takes the owner, which suits the gold handler: it is a lambda and has no name to remove it by.
  if (const auto document = GameDocument::Instance()) {
    if (document->ItemManager) document->ItemManager->OnItemChangeAction.RemoveAll(this);
    if (document->PlayerManager) document->PlayerManager->resourceEvent.RemoveAll(this);
  }
  WindowBase::DoDisable();
}

// A piece bought and then refused by the job (a march too close to its end) stays in the bag, and the gold row's
// count is the gold held: both show what the bag and the purse hold once the purchase has reached them. Prices and
// seconds stay as they were at opening.
void SpeedUpWindow::ReadCounts() {
  bool changed = false;
  // The rows hold these same objects, so writing `num` here is enough for the next redraw.
  for (const auto& option : options_) {
    const int32_t count = FirstStackCount(option->define->Id);
    // Compared before the new count is stored; the other way round no change would ever be seen.
    changed |= count != option->num;
    option->num = count;
  }
  if (changed) uGUIListView->RefreshAllItems();
}

Task<> SpeedUpWindow::Cancel() {
  if (isHealing_) {
    FinishWindow();
    co_return;
  }
  // The job is held across the question, so the answer applies to the one asked about even if the
  // window has been given another meanwhile.
  const Ptr<ISpeedUpMenuLogic> menu = speedUpMenu;
  if (!menu || !co_await UIUtils::MsgWindowAskAwait(ToLanguage(kAskCancel))) co_return;
  // The window closes on the first frame on which nothing is left.
  co_await menu->Cancel();
}

// Returns while the request is still running; the window closes through `OnUpdate` once the job
// reports less than a second.
void SpeedUpWindow::FreeLevelUp() {
  if (speedUpMenu) speedUpMenu->FreeSpeedUp();
}

void SpeedUpWindow::OnClose() { FinishWindow(); }

// ---- The rows

int32_t SpeedUpOption::ItemSeconds(const ItemDefine& item) {
  // The length is the second comma-separated field: "3, 300" gives 300. A missing or unreadable
  // field gives 0, which `GuardFreeTime` and `ChooseCount` take as no known length.
  const auto parts = Split(item.Data, ',');
  if (parts.size() < 2) return 0;
  return TryParseInt(Trim(parts[1])).value_or(0);
}

List<Ptr<SpeedUpOption::Option>> SpeedUpOption::BuildOptions(const Ptr<ISpeedUpMenuLogic>& menu,
                                                             const BuildingFunctionDefine& function) {
  List<Ptr<Option>> options;
  const auto& items = *GameDocument::Instance()->ItemManager;
  // Entries read id:flag. "10:0,21:1,x" gives a gold row and, if item 21 exists, a row for it that
  // may be used several at a time; x is no number and is skipped.
  for (const auto& entry : Split(function.Speeditem, ',', EmptyPieces::Drop)) {
    const auto pair = Split(entry, ':');
    const auto id = TryParseInt(Trim(pair[0]));
    if (!id) continue;
    const auto define = items.GetItemDefineByID(*id);
    // The tables name existing items; a stray id is left out rather than drawn blank.
    if (!define) continue;
    auto option = New<Option>();
    option->speedUpMenu = menu;
    option->define = define;
    option->multiple = pair.size() > 1 && Trim(pair[1]) == "1";
    option->num = FirstStackCount(*id);
    // The seconds are filled in just for rows with the multiple flag and at least one piece at
    // this moment.
    if (option->num > 0 && option->multiple) option->sec = ItemSeconds(*define);
    // Rounded up, so a table price of 4.2 is shown and checked as 5.
    option->price = static_cast<int32_t>(std::ceil(define->Gold));
    options.push_back(std::move(option));
  }
  return options;
}

void SpeedUpOption::SetData(const std::any& data, Ref<ListView> listView) {
  BaseListViewItem::SetData(data, listView);
  // Replaces the option of a row that may have shown another, which is why the tasks below compare
  // it again after waiting.
  option = *DataAs<Ptr<Option>>(data);
  Redraw();
}

void SpeedUpOption::Redraw() {
  // The four parts start hidden because the row may still show those of its previous state; the
  // branches below then switch on what applies.
  go_GoldContent->SetActive(false);
  go_buyContent->SetActive(false);
  go_continuousUse->SetActive(false);
  go_Use->SetActive(false);
  const ItemDefine& define = *option->define;
  itemShowView->SetConfigId(define.Id, option->num, true);
  // The row names the item beside the icon.
  if (itemShowView->vItemName) itemShowView->vItemName->node->SetActive(false);
  node->SetName(Format("SpeedUpOption{0}", define.Id));
  propName->SetText(ToLanguage(define.NameId));
  desc->SetText(ToLanguage(define.DescId));
  num->SetText(std::to_string(option->num));
  const auto priced = [&](const Ref<Text>& text) {
    text->SetText(std::to_string(option->price));
    // Only more gold than the price is white: an equal amount is red, though the purchase goes ahead.
    text->SetColor(GoldHeld() > option->price ? ColorUtils::WHITE : ColorUtils::RED);
  };
  if (define.Id == kGold) {
    go_GoldContent->SetActive(true);
    // The gold row shows what finishing now costs, as the window's header does: the gold item's own price column
    // says nothing of the job.
    option->price =
        UIUtils::GetValueByTimeToResOrMoney(static_cast<float>(option->speedUpMenu->RemainingTime()), kGold);
    priced(speedUpGold);
  } else if (option->num > 0) {
    go_Use->SetActive(true);
    // Choosing an amount makes sense from two pieces on; a single one has the plain use button.
    go_continuousUse->SetActive(option->multiple && option->num > 1);
  } else {
    go_buyContent->SetActive(true);
    priced(buyPropGold);
  }
  // A job that would refuse a speed-up now offers none: every way of spending on it goes grey and takes no tap.
  const bool takes = option->speedUpMenu->TakesSpeedUps();
  for (const Ref<Node>& part : {go_GoldContent, go_buyContent, go_continuousUse, go_Use}) {
    const Ref<Button> button = part->Get<Button>();
    // A button already in the right state is left alone, so its effect is not set again on each
    // redraw.
    if (!button || button->Interactable() == takes) continue;
    if (const auto effect = part->Get<ButtonEffect>()) effect->SetStatus(!takes, false);
    button->SetInteractable(takes);
  }
}

// Reads the bag again instead of subtracting, so the number is right whether the job took the
// pieces or refused them.
void SpeedUpOption::ReadCount() {
  option->num = FirstStackCount(option->define->Id);
  Redraw();
}

// The bonus type comes from the row of the job's present function; without a row there is no free
// time.
float SpeedUpOption::GetFreeSpeedUpTime() {
  const auto function = ToBuildingFunctionDefine(option->speedUpMenu->FuncitonID());
  return function ? BuffValue(function->FreeTimeBuffId) : 0.f;
}

// Stops an item from being spent on time that the bonus already covers. With 300 free seconds, 400
// left gives 100 and passes, while 300 left gives 0 and shows the tip. An option without known
// seconds passes unchecked.
bool SpeedUpOption::GuardFreeTime() {
  if (option->sec == 0) return true;
  const float left = static_cast<float>(option->speedUpMenu->RemainingTime()) - GetFreeSpeedUpTime();
  if (left > 0) return true;
  ShowTip(kFreeTimeCoversIt);
  return false;
}

Task<> SpeedUpOption::SpeedUp() {
  if (!option || !GuardFreeTime()) co_return;
  // The row can be given another option or be destroyed during the wait. The local pointer keeps
  // the option in use, and `IsDestroyed` is asked before the member is touched.
  const Ptr<Option> used = option;
  co_await used->speedUpMenu->SpeedUp(used->define->Id, 1);
  if (!IsDestroyed() && option == used) ReadCount();
}

// The order matters: free time and gold are checked before the player is asked, and the job is
// sped up once the purchase has succeeded.
Task<> SpeedUpOption::BuyItem() {
  if (!option || !GuardFreeTime()) co_return;
  const Ptr<Option> bought = option;
  // An equal amount is enough: 50 gold buys at a price of 50.
  if (GoldHeld() < bought->price) {
    ShowTip(kNotEnoughGold);
    co_return;
  }
  const auto gold = ToItemDefine(kGold);
  const std::string goldName = gold ? ToLanguage(gold->NameId) : std::string();
  if (!co_await UIUtils::MsgWindowAskAwait(FormatText(kAskBuy, bought->price, goldName))) co_return;
  const auto reply =
      co_await SendWithAwaiter<SC_FastBuyItem>(this, CS_FastBuyItem{.ItemId = bought->define->Id, .ItemNum = 1});
  if (!reply.IsSuccess() || reply.Result->Result != 1 || IsDestroyed()) co_return;
  // The new piece goes to the job straight away, through the option chosen before the question.
  co_await bought->speedUpMenu->SpeedUp(bought->define->Id, 1);
  if (!IsDestroyed() && option == bought) ReadCount();
}

void SpeedUpOption::ChooseCount() {
  if (!option) return;
  int32_t needed = 0;
  if (option->sec != 0) {
    const float left = static_cast<float>(option->speedUpMenu->RemainingTime()) - GetFreeSpeedUpTime();
    if (left <= 0) {
      ShowTip(kFreeTimeCoversIt);
      return;
    }
    // Rounded up so that the pieces cover the rest: 1000 seconds left with 300 free leaves 700,
    // and at 60 a piece 11.67 becomes 12.
    needed = static_cast<int32_t>(std::ceil(left / static_cast<float>(option->sec)));
  }
  const int32_t id = option->define->Id;
  // Never more than the player holds: 12 needed with 5 in the bag starts at 5. Without known
  // seconds `needed` stays 0, and so does the start.
  const int32_t start = std::min(UIUtils::GetItemNumByConfigId(id), needed);
  const auto dialog =
      UIUtils::OpenItemUseDialogByConfigID(id, start, {this, [this](int n) { UseCount(n); }}, {}, kPopUp);
  // The dialog may not have opened, or may have no slider.
  if (dialog && dialog->InputSlider) dialog->InputSlider->Num.SetValue(start);
}

// Runs when the dialog reports its amount, by which time the row may have changed, so the option
// is read afresh and tested. The free-time check was made before the dialog opened and is not
// repeated.
Task<> SpeedUpOption::UseCount(int32_t count) {
  const Ptr<Option> used = option;
  if (!used) co_return;
  co_await used->speedUpMenu->SpeedUp(used->define->Id, count);
  if (!IsDestroyed() && option == used) ReadCount();
}

}  // namespace game
