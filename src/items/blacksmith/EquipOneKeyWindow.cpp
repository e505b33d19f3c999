/*
 * Lets the player tick quality grades and then takes apart or recycles the matching items with a
 * single request. The window builds one pooled option per grade in the config, and each option
 * counts the bag items that would go. Confirming gathers the ticked grades, asks once, and sends
 * them through TakePart or Recycle. An item change shows the options anew, which also clears the
 * ticks. If a smithy opened the window, its refreshing is held back from Show until DoDisable.
 */
#include "items/blacksmith/EquipOneKeyWindow.h"

#include "assets/AC_UI.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/app/Global.h"
#include "config/items/Items.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "items/ItemManager.h"
#include "items/blacksmith/BlackSmithWindow.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "protocol/app/Session.h"
#include "protocol/items/Crafting.h"
#include "protocol/items/Items.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ColorUtils.h"
#include "ui/widgets/SmallAnimations.h"

namespace game {

COMPONENT(EquipOneKeyItem, Component, FIELDS(name, Icon, num, shook), OPTIONAL(SelectItems, UnSelectItems),
          ACTIONS(OnClick));
COMPONENT(EquipOneKeyWindow, WindowBase, FIELDS(tittleTxt, btnTxt, ItemMod), ACTIONS(OnCofirmClick, CloseWindow));

namespace {

constexpr TextId kTakeApart{10804}, kRecycle{10807}, kTitle{10809}, kNothingTicked{10814}, kWarnGrades{10816},
    kAskHero{15832}, kAskEquip{13125}, kTakenApart{10793}, kRecycled{10796};
// The grade whose pieces are kept from recycling until they were worked on.
constexpr int32_t kGuardedGrade = 3;

// The document and its manager must exist at the time of the call.
ItemManager& Items() { return *GameDocument::Instance()->ItemManager; }

// A grade without a quality row gives an empty name.
std::string GradeName(int32_t grade) {
  const auto quality = TableLoaderExtension::ToItemQuatityDefine(grade);
  return quality ? ColorUtils::withColor(ToLanguage(TextId{quality->ColorNameId}), grade) : std::string{};
}

}  // namespace

// The item must have a row, which Show checks before calling. For the guarded grade one sign of
// work is enough: a piece at Level 1 and QhLevel 1 passes with a single gem set, and fails with
// empty sockets.
bool EquipOneKeyItem::CanRecycle(const ItemBase& item) {
  if (item.GetItemDefine()->Grade != kGuardedGrade) return true;
  const auto& equip = item.itemData->Equip;
  if (!equip) return false;
  if (equip->Level > 1 || equip->QhLevel > 1) return true;
  return std::ranges::any_of(equip->Gems, [](const auto& gem) { return gem->ValId > 0; });
}

// Clears the tick and counts anew, so a tick does not outlast a refresh.
void EquipOneKeyItem::Show(int32_t grade, bool isHero, bool isTakeApart) {
  IsSelect = false;
  Select(false);
  const int kind = static_cast<int>(isHero ? ItemType::ItemHerosp : ItemType::ItemOutfit);
  int32_t amount = 0;
  for (const Ptr<ItemBase>& item : Items().GetItemsInBag()) {
    const auto row = item->GetItemDefine();
    if (!row || row->Grade != grade) continue;
    // Taking apart counts whole stacks, so stacks of 3 and 4 give 7. Recycling counts one per
    // piece, looks at outfits whatever isHero says, and leaves out those CanRecycle refuses.
    if (isTakeApart && row->Kind == kind) amount += item->ItemNumer();
    if (!isTakeApart && row->Kind == static_cast<int>(ItemType::ItemOutfit) && CanRecycle(*item)) ++amount;
  }
  _itemnum = amount;
  num->SetText("x" + UIUtils::ResourceFormatByInt(amount));
  Grade = grade;
  const auto quality = TableLoaderExtension::ToItemQuatityDefine(grade);
  if (quality) Icon->SetSprite(AC_UI::GetAssetFromUI<Sprite>(quality->PoinIcon));
  name->SetText(GradeName(grade));
}

void EquipOneKeyItem::OnClick() {
  // A grade with nothing to give cannot be ticked; the option shakes instead, so an empty grade
  // does not reach the confirm step.
  if (_itemnum == 0) {
    shook->Shook(1);
    return;
  }
  IsSelect = !IsSelect;
  Select(IsSelect);
}

void EquipOneKeyItem::Select(bool on) {
  for (const Ref<Node>& item : SelectItems) item->SetActive(on);
  for (const Ref<Node>& item : UnSelectItems) item->SetActive(!on);
}

void EquipOneKeyWindow::DoEnable() { Items().OnItemChangeAction.Add(this, &EquipOneKeyWindow::OnItemCHange); }

void EquipOneKeyWindow::DoDisable() {
  Items().OnItemChangeAction.Remove(this, &EquipOneKeyWindow::OnItemCHange);
  // The reference is emptied as it is read, so the smithy is released once. The block has to be
  // lifted before OnItemChange is called, as the smithy holds its refresh back while the flag is
  // set.
  if (const Ref<BlackSmithWindow> smithy = std::exchange(_blackSmith, {})) {
    smithy->refreshBlock = false;
    smithy->OnItemChange();
  }
}

// Serves both the opening and the later refreshes. Without a smithy the stored one stays as it is,
// and passing the same one again changes nothing.
void EquipOneKeyWindow::Show(bool isHero, bool isTakeApart, Ref<BlackSmithWindow> blackSmith) {
  if (blackSmith) {
    _blackSmith = blackSmith;
    blackSmith->refreshBlock = true;
  }
  _isHero = isHero;
  _isTakeApart = isTakeApart;
  tittleTxt->SetText(FormatText(kTitle, CmdName()));
  btnTxt->SetText(FormatText(kTitle, CmdName()));
  if (!_pool) _pool = std::make_unique<GoPool<EquipOneKeyItem>>(ItemMod);
  // Options of the previous showing go back to the pool first, or a refresh would list the grades
  // twice.
  _pool->RecycleAll();
  // An entry that is not a number is logged and skipped: "2,3,x" still gives the options for 2 and
  // 3.
  for (const std::string& part : Split(TableLoader::GlobalConfig().OneKeyEquipGrade, ',')) {
    const auto grade = TryParseInt(part);
    if (!grade) {
      Log::Error("OneKeyEquipGrade: '{}' is not a grade", part);
      continue;
    }
    _pool->Get(true)->Show(*grade, isHero, isTakeApart);
  }
}

std::string EquipOneKeyWindow::CmdName() const { return ToLanguage(_isTakeApart ? kTakeApart : kRecycle); }

// The pool keeps its options in a set, so they are sorted by their place among their siblings. The
// chosen grades and the names in the warning then follow the order on screen.
List<Ref<EquipOneKeyItem>> EquipOneKeyWindow::Options() const {
  List<Ref<EquipOneKeyItem>> options;
  if (!_pool) return options;
  for (const Ref<EquipOneKeyItem>& option : _pool->InUsingSet()) options.push_back(option);
  std::ranges::sort(options, {}, [](const Ref<EquipOneKeyItem>& option) { return option->node->SiblingIndex(); });
  return options;
}

void EquipOneKeyWindow::OnCofirmClick() {
  List<int32_t> chosen;
  for (const Ref<EquipOneKeyItem>& option : Options()) {
    if (option->IsSelect) chosen.push_back(option->Grade);
  }
  if (chosen.empty()) {
    UIUtils::SimpleTips(ToLanguage(kNothingTicked), 0.6f, 1.2f);
    return;
  }
  // Grades that ask before breaking are named in the question. With 3 and 4 ticked and only 4
  // marked so, the warning lists the name of 4 alone.
  List<std::string> warned;
  for (const int32_t grade : chosen) {
    const auto quality = TableLoaderExtension::ToItemQuatityDefine(grade);
    if (quality && quality->IsAskWhenBreak == 1) warned.push_back(GradeName(grade));
  }
  const std::string warning = warned.empty() ? std::string{} : ToLanguage(kWarnGrades) + Join(",", warned) + "\r\n";
  // The grades are captured by value, because an item change while the question is open clears the
  // ticks.
  UIUtils::MsgWindowAsk(FormatText(_isHero ? kAskHero : kAskEquip, CmdName(), warning),
                        {this,
                         [this, chosen] {
                           if (_isTakeApart)
                             TakePart(chosen);
                           else
                             Recycle(chosen);
                         }},
                        {});
}

// Sends grades and no item id. The window stays open after the reply, and new counts come through
// OnItemCHange.
Task<> EquipOneKeyWindow::TakePart(List<int32_t> grades) {
  const auto reply =
      co_await SendWithAwaiter<SC_OperState>(this, CS_ItemCut{.Type = _isHero ? 0 : 1, .Grade = grades}, true);
  if (reply.IsSuccess() && reply.Result->State == 1) UIUtils::SimpleTips(ToLanguage(kTakenApart), 0.6f, 1.2f);
}

Task<> EquipOneKeyWindow::Recycle(List<int32_t> grades) {
  const auto reply = co_await SendWithAwaiter<SC_OperState>(this, CS_EquipRecovery{.Grade = grades}, true);
  if (reply.IsSuccess() && reply.Result->State == 1) UIUtils::SimpleTips(ToLanguage(kRecycled), 0.6f, 1.2f);
}

void EquipOneKeyWindow::CloseWindow() { FinishWindow(); }

void EquipOneKeyWindow::OnItemCHange() { Show(_isHero, _isTakeApart, _blackSmith); }

}  // namespace game
