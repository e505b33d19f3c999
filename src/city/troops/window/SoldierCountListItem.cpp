/*
 * Backs list rows in which a number of soldiers is picked, and a plain display of a soldier kind
 * with a count. A row gets its entry through SetData, which passes it to Init and then shows the
 * row. The slider and the add and remove actions all change the same picked count, check it
 * against 0 and maxCount, and then call RefreshCountShow, which does nothing here and is left to
 * derived rows.
 */
#include "city/troops/window/SoldierCountListItem.h"

#include "city/troops/Soldier.h"
#include "city/troops/window/SoldierUpgradeWindow.h"
#include "config/army/Armies.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "ui/helpers/Icons.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

RECORD(SoldierCountListItem::UI, OPTIONAL(window, slider, icon, iconBg, count, maxCount, power, name));
COMPONENT(SoldierCountListItem, BaseListViewItem, FIELDS(ui),
          ACTIONS(OnClick_AddSoldier, OnClick_RemoveSoldier, OnClick_ChangeSoldier));
COMPONENT(SoldierItemBase, Component, OPTIONAL(IconImg, NameTxt, NumTxt));

namespace {
constexpr std::string_view kUnknown = "???";
}

void SoldierCountListItem::SetData(const std::any& entry, Ref<ListView> listView) {
  BaseListViewItem::SetData(entry, listView);
  Init(entry);
  node->SetActive(true);
}

void SoldierCountListItem::Init(const std::any& entry) {
  // The pointer form of any_cast gives null for an entry of another type instead of throwing, so
  // data ends up none.
  const auto given = std::any_cast<Ptr<SoldierCountItemData>>(&entry);
  data = given ? *given : nullptr;
  // A row can be given a new entry many times. Without clearing first, each one would add another
  // slider handler.
  RemoveListeners();
  AddListeners();
}

void SoldierCountListItem::AddListeners() {
  if (ui.slider) {
    ui.slider->onValueChanged.Add(this, [this](float value) { OnClick_ChangeSoldier(static_cast<int>(value)); });
  }
}

void SoldierCountListItem::RemoveListeners() {
  if (ui.slider) ui.slider->onValueChanged.Clear();
}

void SoldierCountListItem::RefreshCountShow() {}

void SoldierCountListItem::OnClick_AddSoldier() {
  if (seleteCount >= maxCount) return;
  ++seleteCount;
  RefreshCountShow();
}

void SoldierCountListItem::OnClick_RemoveSoldier() {
  if (seleteCount <= 0) return;
  --seleteCount;
  RefreshCountShow();
}

void SoldierCountListItem::OnClick_ChangeSoldier(int value) {
  // With maxCount 50, a value of 70 becomes 50 and -3 becomes 0.
  seleteCount = value > maxCount ? maxCount : value < 0 ? 0 : value;
  RefreshCountShow();
}

void SoldierItemBase::SetData(int, int soldierID, int num) {
  const auto row = ToSoldierDefine(soldierID);
  if (IconImg) IconImg->SetSprite(UIUtils::GetIconByString(row ? std::string_view(row->HeadIcon) : std::string_view()));
  if (NameTxt) NameTxt->SetText(row ? ToLanguage(row->NameId) : std::string(kUnknown));
  if (NumTxt) NumTxt->SetText(num < 0 ? std::string(kUnknown) : std::to_string(num));
}

void SoldierItemBase::Reset() {
  for (const auto& child : node->Children()) {
    const std::string& name = child->Name();
    // The first match wins and bound parts are left alone. A child called "IconName" becomes the
    // icon while none is bound, and otherwise can still become the name.
    if (!IconImg && name.find("Icon") != std::string::npos) {
      IconImg = child->Get<Image>();
    } else if (!NameTxt && name.find("Name") != std::string::npos) {
      NameTxt = child->Get<Text>();
    } else if (!NumTxt && name.find("Num") != std::string::npos) {
      NumTxt = child->Get<Text>();
    }
  }
}

}  // namespace game
