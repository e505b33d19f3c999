/*
 * Shows the enchantment slots of one piece and sends the request to enchant the chosen one. Each
 * showing recycles the pooled rows, takes the slot count and cost from the row of the piece's
 * grade, and gives a filled slot its attribute with the highest value the enchantment table holds
 * for it. A click checks that a slot is chosen and then that the cost is covered, waits for the
 * item manager's answer and shows the piece it returns.
 */
#include "items/equipment/EquipMagicPanel.h"

#include <limits>

#include "assets/AC_Audio.h"
#include "assets/AudioManagerExtension.h"
#include "common/text/Format.h"
#include "config/items/Equipment.h"
#include "config/items/Items.h"
#include "config/store/TableLoader.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/core/Reset.h"
#include "engine/scene/Reflect.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Text.h"
#include "items/ItemManager.h"
#include "items/equipment/EquipAttrNameAndNum.h"
#include "items/equipment/EquipWindow.h"
#include "items/model/ItemBase.h"
#include "network/GameDocument.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/helpers/Dialogs.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(FumoAttrUI, Component, FIELDS(desc, attrVal), OPTIONAL(title, maxVal, toggle));
COMPONENT(EquipMagicPanel, Component, FIELDS(info, cost, fumoMod), OPTIONAL(noSlots, enchantButton, EffectWaitTime),
          ACTIONS(FMClick));

namespace {

constexpr TextId kSlotTitle{11245}, kBestValue{11246}, kCleared{11247}, kEmptySlot{11248}, kChooseASlot{11293},
    kEnchantShort{11294};
constexpr float kTipShown = 0.6f, kTipFade = 1.2f;

void Tip(TextId id) { UIUtils::SimpleTips(ToLanguage(id), kTipShown, kTipFade); }

struct MaxValues {
  bool built = false;
  std::map<int32_t, float> values;
};
// Built once per run, on the first showing of any enchant page.
engine::Resettable<MaxValues> _maxFumoVal;

// Searches the rows in table order and takes the first with this Quality; null when there is none.
Maybe<const EquipFMExtDefine> SlotsOfGrade(int32_t grade) {
  for (const auto& row : TableLoader::Config().EquipFMExt()) {
    if (row->Quality == grade) return row;
  }
  return nullptr;
}

}  // namespace

// ---- A slot ----

void FumoAttrUI::SetData(const ParseExcelStringTool::Paras& paras, int slot, float best) {
  pos = slot;
  desc->SetText(paras.strKey);
  std::string value = "+" + EquipAttrNameAndNum::Decimal(paras.val);
  if (toggle) toggle->SetOnWithoutNotify(false);
  if (title) title->SetText(FormatText(kSlotTitle, pos));
  // A best of 0 stands for no known maximum, and the text is then the value alone, such as
  // "+12.5".
  if (best != 0) value += FormatText(kBestValue, EquipAttrNameAndNum::Decimal(best));
  attrVal->SetText(value);
}

void FumoAttrUI::Default(int slot) {
  pos = slot;
  desc->SetText(ToLanguage(kEmptySlot));
  attrVal->SetText("");
  if (title) title->SetText(FormatText(kSlotTitle, pos));
}

void FumoAttrUI::Clear() {
  desc->SetText(ToLanguage(kCleared));
  attrVal->SetText("");
  node->SetActive(false);
}

// ---- The page ----

const std::map<int32_t, float>& EquipMagicPanel::MaxFumoValues() {
  if (!_maxFumoVal->built) {
    _maxFumoVal->built = true;
    for (const auto& row : TableLoader::Config().EquipFM()) {
      for (const auto& paras : ParseExcelStringTool::ParseAttrStrToListParas(row->Prop)) {
        // Starts at the lowest float and not at 0, so that an attribute with only negative values
        // keeps its real maximum: -5 and -2 give -2.
        const auto [found, _] = _maxFumoVal->values.try_emplace(paras.key, std::numeric_limits<float>::lowest());
        found->second = std::max(found->second, paras.val);
      }
    }
  }
  return _maxFumoVal->values;
}

void EquipMagicPanel::ShowData(const Ptr<ItemBase>& itemBase) {
  const auto& best = MaxFumoValues();
  currItem = itemBase;
  if (info) info->ShowData(itemBase);
  if (!fumoPool) fumoPool = std::make_unique<GoPool<FumoAttrUI>>(fumoMod);
  // FMClick looks for the chosen toggle among the rows in use, so the old rows must be given back
  // before the early return below.
  fumoPool->RecycleAll();
  const auto slots = SlotsOfGrade(itemBase->GetItemDefine()->Grade);
  // A grade without slots (no row, or a count of 0) shows none and no cost, so that nothing of the piece shown
  // before can be sent.
  const bool enchantable = slots && slots->Count > 0;
  if (noSlots) noSlots->SetActive(!enchantable);
  cost->node->SetActive(enchantable);
  if (enchantButton) enchantButton->SetActive(enchantable);
  if (!enchantable) return;
  const auto filled = itemBase->PropsFumo();
  // Slots are numbered from 1, matching the keys of the piece's enchantments.
  for (int slot = 1; slot <= slots->Count; ++slot) {
    const Ref<FumoAttrUI> row = fumoPool->Get(true);
    const auto held = filled.Find(slot);
    // A slot shows only the first attribute of its list; a slot with an empty list counts as
    // empty.
    if (held && *held && !(*held)->parasList.empty()) {
      const auto& first = (*held)->parasList.front();
      const auto top = best.find(first.key);
      row->SetData(first, slot, top != best.end() ? top->second : 0);
    } else {
      row->Default(slot);
    }
    // Set after both branches: SetData turns the toggle off, while Default leaves it as the pooled
    // row last had it. Without a notification, restoring the choice does not act like a click.
    if (row->toggle) row->toggle->SetOnWithoutNotify(slot == _selectedPos);
  }
  List<IntPair> costs;
  for (const auto& paras : ParseExcelStringTool::ParseItemStrToListParas(slots->Consume)) {
    // The parsed value is a float, and the cast cuts it to a whole count.
    costs.push_back({paras.key, static_cast<int>(paras.val)});
  }
  cost->ShowItem(costs);
}

Task<> EquipMagicPanel::FMClick() {
  if (!currItem || !fumoPool) co_return;
  Ref<FumoAttrUI> chosen;
  for (const Ref<FumoAttrUI>& row : fumoPool->GetInUseList()) {
    if (row->toggle && row->toggle->IsOn()) {
      chosen = row;
      break;
    }
  }
  if (!chosen) {
    Tip(kChooseASlot);
    co_return;
  }
  if (!cost->enaugh) {
    Tip(kEnchantShort);
    co_return;
  }
  // A local of the coroutine, so it lasts through the request and the wait for the effect, and
  // ends on each way out.
  const UICanvasRoot::MaskWhile mask;
  cost->ShowEffect();
  // The page can be destroyed while the request runs; this reference is tested afterwards, before
  // any member is used.
  const Ref<EquipMagicPanel> self = this;
  // Stored before the request, because ShowData reads it on success to turn the same slot's toggle
  // on again.
  _selectedPos = chosen->pos;
  const Ptr<ItemBase> enchanted = co_await GameDocument::Instance()->ItemManager->EquipFumo(currItem, _selectedPos);
  if (!self) co_return;
  if (enchanted) {
    AudioManagerExtension::PlaySound(AC_Audio::Items::zhuangbei_fumo);
    ShowData(enchanted);
  }
  // Reached after a failed request too, so the cost effect gets its time in both cases before it
  // is hidden.
  co_await WaitSeconds(EffectWaitTime, this);
  cost->HideEffect();
}

}  // namespace game
