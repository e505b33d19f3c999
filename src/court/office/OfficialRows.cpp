/*
 * Fills the grid rows of the rank window: promotion targets, item costs, bonuses and unlocked
 * features. Each row class takes a type-erased entry in SetData, casts it to the one type it knows
 * and passes the parts to a show method, which looks up table rows and writes texts, icons and
 * marks; an entry of another type changes nothing. A condition row also keeps its table row and
 * whether it counts as done, so that a later press of its button finds the right jump and the
 * window can count progress.
 */
#include "court/office/OfficialRows.h"

#include "assets/AC_UI.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/court/Offices.h"
#include "config/items/Items.h"
#include "config/player/Bonuses.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "protocol/court/Offices.h"
#include "ui/helpers/Descriptions.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/helpers/QuickOpen.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ColorUtils.h"
#include "ui/widgets/UISelectGroup.h"

namespace game {

RECORD(OfficialConditionItem::Data, FIELDS(content, num, goBtn, stateSelect));
COMPONENT(OfficialConditionItem, EasyGridItem, FIELDS(data), ACTIONS(GoBtn));
COMPONENT(OfficialBuffItem, EasyGridItem, FIELDS(content, forward, behind, arrow));
COMPONENT(OfficialFuncOpenItem, EasyGridItem, FIELDS(nameTxt, iconImg));
COMPONENT(OfficialFuncBuffItem, EasyGridItem, FIELDS(nameTxt, iconImg, numTxt));

namespace {

constexpr TextId kItemCost{67001};
// Stands in place of a jump for an item source that leads nowhere.
constexpr std::string_view kNoJump = "_";
constexpr int kNotDone = 1, kDone = 2;

// Truncates toward zero; a divisor of 0 gives 0.
int Percent(const AdditiveDefine& row) { return row.Format != 0 ? row.Value / row.Format : 0; }

std::string Green(std::string_view text) { return ColorUtils::withColor(text, ColorUtils::GREEN); }

// Whole percents only: Value 250 with Format 100 gives 2, shown as a green "2%".
std::string PercentText(const AdditiveDefine& row) { return Green(Format("{0}%", Percent(row))); }

// The first source of an item that leads somewhere.
std::optional<std::string> FirstJump(const ItemDefine& item) {
  for (const auto& [description, jump] : UIUtils::ToItemDescAndPath(item.GetPath)) {
    if (jump != kNoJump) return jump;
  }
  return std::nullopt;
}

}  // namespace

// ---- Conditions

void OfficialConditionItem::SetData(const std::any& entry) {
  // For the dynamic rank the window fills its grid with plain ints. The cast fails on those, so
  // the row is left for the window to write itself.
  const auto* condition = std::any_cast<OfficialCondition>(&entry);
  if (!condition) return;
  done_ = condition->isItem ? ShowItem(condition->id, condition->count, condition->current)
                            : Show(condition->id, condition->record, condition->current);
}

// A negative `current` means the shown rank is already passed, so the target is done whatever the
// record says. Otherwise only State 1 counts, and without a record the row stands at 0 and not
// done.
bool OfficialConditionItem::Show(int32_t id, const Ptr<GuanZhiTargetInfo>& condition, int current) {
  IsItem = false;
  define = ToGuanZhiTargetDefine(id);
  SetContent(ToLanguage(define->DesId));
  bool done = false;
  int number = 0;
  if (current < 0) {
    done = true;
    number = condition ? condition->Cur : 0;
  } else if (condition) {
    done = condition->State == 1;
    number = condition->Cur;
  }
  SetState(done);
  // The required number is the last piece of Data: "7:2:30" gives 30, a text without ':' is read
  // whole, and an unreadable piece gives 0.
  const auto parts = Split(define->Data, ':');
  const int required = parts.empty() ? 0 : TryParseInt(parts.back()).value_or(0);
  SetNum(done, number, required);
  const bool canGo = !define->QuickOpen.empty() && !define->QuickOpen.front().empty();
  // The jump is offered only at the player's effective rank, for an open target whose first
  // command isn't empty. SetGoBtn takes the reverse: whether to hide the button.
  SetGoBtn(!(current == 0 && !done && canGo));
  return done;
}

// A cost has no server record; the count held at this moment decides. Holding 30 of 50 is not
// done, but with `current` at -1 the same row is done.
bool OfficialConditionItem::ShowItem(int32_t id, int32_t count, int current) {
  IsItem = true;
  itemDefine = ToItemDefine(id);
  if (!itemDefine) {
    SetActive(false);
    return false;
  }
  const int owned = UIUtils::GetItemNumByConfigId(id);
  SetContent(FormatText(kItemCost, ColorUtils::withColor(ToLanguage(itemDefine->NameId), itemDefine->Grade),
                        UIUtils::ResourceFormatByInt(count)));
  const bool done = owned >= count || current < 0;
  SetState(done);
  SetNum(done, owned, count);
  SetGoBtn(!(!done && current == 0 && FirstJump(*itemDefine)));
  return done;
}

void OfficialConditionItem::SetContent(std::string content) { data.content->SetText(std::move(content)); }

void OfficialConditionItem::SetState(bool complete) { data.stateSelect->Show(complete ? kDone : kNotDone); }

// The number shows only while the row is open. It is capped at the requirement, so 70 of 50 is
// written as 50/50.
void OfficialConditionItem::SetNum(bool complete, int num, int max) {
  data.num->SetActive(!complete);
  data.num->SetText(
      Format("{0}/{1}", UIUtils::ResourceFormatByInt(std::min(num, max)), UIUtils::ResourceFormatByInt(max)));
}

void OfficialConditionItem::SetGoBtn(bool disable) { data.goBtn->SetActive(!disable); }

// IsItem tells which of the two kept table rows belongs to the last entry; the other may be left
// from an earlier one.
void OfficialConditionItem::GoBtn() {
  if (IsItem) {
    GoItemBtn();
  } else {
    GoConditionBtn();
  }
}

void OfficialConditionItem::GoItemBtn() {
  if (!itemDefine) return;
  // The jump is looked up again rather than kept from ShowItem, and its comma-separated parts
  // become the commands.
  if (const auto jump = FirstJump(*itemDefine)) UIUtils::QuestsQuickOpen(Split(*jump, ','));
}

void OfficialConditionItem::GoConditionBtn() {
  if (!define || define->QuickOpen.empty() || define->QuickOpen.front().empty()) return;
  List<std::string> commands;
  // Copied, since the table row is const and the list is moved into the call.
  for (const auto& command : define->QuickOpen) commands.push_back(command);
  UIUtils::QuestsQuickOpen(std::move(commands));
}

// ---- Bonuses

void OfficialBuffItem::SetData(const std::any& entry) {
  if (const auto* pair = std::any_cast<IntPair>(&entry)) ShowData(*pair);
}

// The value comes from the entry, not from the Additive row, because the window may have added two
// bonuses together. A value of 1500 with Format 100 shows 15; a Format of 0 shows the value
// undivided.
void OfficialBuffItem::ShowData(IntPair entry) {
  const auto row = ToAdditiveDefine(entry.x);
  content->SetText(ToLanguage(row->DescId));
  forward->SetActive(false);
  arrow->SetActive(false);
  const int value = row->Format != 0 ? entry.y / row->Format : entry.y;
  behind->SetText(Green(Format(row->ValueFormat, value)));
}

// Shows the row's own Value, and hides `forward` and the arrow, which ShowNormalAndPlus may have
// switched on.
void OfficialBuffItem::ShowPlus(const AdditiveDefine& additive) {
  content->SetText(ToLanguage(additive.DescId));
  forward->SetActive(false);
  arrow->SetActive(false);
  behind->SetText(PercentText(additive));
}

// Sets two bonuses side by side under the description of `normal`, and switches back on what the
// other two methods hide.
void OfficialBuffItem::ShowNormalAndPlus(const AdditiveDefine& normal, const AdditiveDefine& plus) {
  content->SetText(ToLanguage(normal.DescId));
  forward->SetActive(true);
  forward->SetText(PercentText(normal));
  arrow->SetActive(true);
  behind->SetActive(true);
  behind->SetText(PercentText(plus));
}

// ---- Functions

void OfficialFuncOpenItem::SetData(const std::any& entry) {
  // An unreadable text id becomes 0.
  if (const auto* pair = std::any_cast<StringPair>(&entry)) ShowData(pair->x, TryParseInt(pair->y).value_or(0));
}

void OfficialFuncOpenItem::ShowData(std::string_view icon, int languageId) {
  nameTxt->SetText(ToLanguage(languageId));
  iconImg->SetSprite(AC_UI::GetAssetFromUI<Sprite>(std::string(icon)));
}

void OfficialFuncBuffItem::SetData(const std::any& entry) {
  // Here x is the Additive id and y the icon, the other way round from OfficialFuncOpenItem.
  const auto* pair = std::any_cast<StringPair>(&entry);
  if (!pair) return;
  const auto row = ToAdditiveDefine(TryParseInt(pair->x).value_or(0));
  ShowData(pair->y, ToLanguage(row->DescId), UIUtils::GetAdditiveValueDes(*row));
}

void OfficialFuncBuffItem::ShowData(std::string_view icon, std::string_view name, std::string_view num) {
  nameTxt->SetText(std::string(name));
  iconImg->SetSprite(AC_UI::GetAssetFromUI<Sprite>(std::string(icon)));
  // Only the plus sign gets this green; the number keeps the text it came with.
  numTxt->SetText(ColorUtils::withColor("+", Color{0, 1, 0, 1}) + std::string(num));
}

}  // namespace game
