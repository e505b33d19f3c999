#include "ui/items/SmallDialogs.h"

#include "assets/AC_UI.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/items/Items.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/layout/Layout.h"
#include "engine/core/Reset.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/helpers/Navigation.h"
#include "ui/items/ItemShowView.h"
#include "ui/localisation/LanguageManager.h"

namespace game {
namespace {

constexpr int kGoldItem = 10;
constexpr TextId kStringPTest{10471}, kStringPSelf{10472};

}  // namespace

COMPONENT(AskWithImgWindow, WindowBase, FIELDS(askMesTxt), ACTIONS(OnOk, OnNotOk));
RECORD(UseItemHint::UI, FIELDS(hintContent, costIcon, costItem, confirmName, layout));
COMPONENT(UseItemHint, WindowBase, FIELDS(ui), ACTIONS(OnClick_Confirm, OnClick_Cancel));
COMPONENT(NoticeBoardWindow, WindowBase, FIELDS(noticeTxt));
COMPONENT(IconAndText, Component, FIELDS(Icon, Num), ACTIONS(OnAddClick));
RECORD(RewardListItem::UI, FIELDS(item));
COMPONENT(RewardListItem, EasyGridItem, FIELDS(ui), ACTIONS(OnClick_Select));
SETTINGS(MulStringPool);

// The pointer form of any_cast gives null for an entry of another type instead of throwing, and
// the overload below handles null.
void RewardListItem::SetData(const std::any& entry) { SetData(std::any_cast<IntPair>(&entry)); }

void RewardListItem::SetData(const IntPair* pair) {
  if (!pair) {
    data = {};
    return;
  }
  data = *pair;
  ui.item->SetConfigId(data.x, data.y, true);
}

void RewardListItem::OnClick_Select() {
  if (clickback) clickback(data.x);
}

void AskWithImgWindow::Show(std::string_view askMes, Callback<void(bool)> onClick) {
  _onClick = std::move(onClick);
  askMesTxt->SetText(askMes);
}

void AskWithImgWindow::OnOk() {
  _onClick(true);
  FinishWindow();
}

void AskWithImgWindow::OnNotOk() {
  _onClick(false);
  FinishWindow();
}

void UseItemHint::Init(std::string_view showContent, std::string_view costInfo, Action ok, Action no) {
  SetCost(costInfo);
  ui.hintContent->SetText(showContent);
  // The caller's action runs while the window is still open; closing comes after it.
  confirm = {this, [this, ok] {
               ok();
               FinishWindow();
             }};
  cancel = {this, [this, no] {
              no();
              FinishWindow();
            }};
}

// "5:3" asks for 3 of item 5. If enough are owned, say 8, the row shows "3/8", the need first.
// Otherwise it shows the gold price, in red when the player's gold is below it. The red is only a
// sign: confirming still runs the caller's action.
void UseItemHint::SetCost(std::string_view costInfo) {
  const List<std::string> parts = Split(costInfo, ':');
  if (parts.Count() < 2) {
    ui.layout->SetActive(false);
    return;
  }
  ui.layout->SetActive(true);
  const int id = ParseInt(parts[0]);
  const int need = ParseInt(parts[1]);
  const auto [enough, owned, gold] = UIUtils::GetItemCostMes(id, need);
  if (enough) {
    ui.costIcon->SetSprite(UIUtils::GetItemIconByConfigID(id));
    ui.costItem->SetText(Format("{0}/{1}", need, owned));
  } else {
    ui.costIcon->SetSprite(UIUtils::GetItemIconByConfigID(kGoldItem));
    const std::string price = ToText(gold);
    ui.costItem->SetText(UIUtils::GetItemNumByConfigId(kGoldItem) < gold ? Format("<color=#C3362F>{0}</color>", price)
                                                                         : price);
  }
  // The texts have just changed width, so the row is laid out again at once.
  Layout::RebuildNow(ui.layout);
}

void UseItemHint::OnClick_Confirm() { Confirm(); }
void UseItemHint::OnClick_Cancel() { Cancel(); }
void UseItemHint::Confirm() { confirm(); }
void UseItemHint::Cancel() { cancel(); }

void NoticeBoardWindow::DynamicCall(const List<std::string>& param) {
  noticeTxt->SetText(param.empty() ? std::string() : param[0]);
}

void IconAndText::Show(int id, int numNeed) {
  Id = id;
  // An unknown id leaves the icon as it was, while the count is still written. A known item whose
  // icon name is not in AC_UI gets an empty sprite.
  if (const Maybe<const ItemDefine> row = IsItemExsists(id) ? ToItemDefine(id) : nullptr) {
    Icon->SetSprite(AC_UI::IsIn_AC_UI(row->IconName) ? AC_UI::GetAssetFromUI<Sprite>(row->IconName) : nullptr);
  }
  Num->SetText(UIUtils::GetItemNumHaveAndNeedString(numNeed, id));
}

void IconAndText::OnAddClick() {
  if (IsItemExsists(Id)) UIUtils::OpenItemDetailWindow(Id, false);
}

StringP& StringP::Ins() {
  static Resettable<std::unique_ptr<StringP>> instance;
  // The constructor is private, which std::make_unique could not reach, hence the plain new.
  if (!*instance) instance->reset(new StringP());
  return **instance;
}

StringP::StringP() {
  map["test"] = ToLanguage(kStringPTest);
  const std::string self = ToLanguage(kStringPSelf);
  // The key is itself a translated text, so it depends on the language in use when the table is
  // built.
  map[self] = self;
}

// try_emplace leaves an existing entry alone and otherwise stores the key as its own value: the
// first Get("abc") adds "abc" and returns it.
std::string StringP::Get(const std::string& key) { return map.try_emplace(key, key).first->second; }

}  // namespace game
